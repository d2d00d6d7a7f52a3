#pragma once
// Names one window uses to reach another, and texts several windows share. Every reach across
// windows goes through these, so a misspelt name fails to compile instead of finding nothing.
#include <QString>

#include "teamdata/ini.h"

namespace kv {

// Window names, as the registry knows them.
namespace win {
inline const QString Main = QStringLiteral("MDIForm1");
inline const QString Splash = QStringLiteral("Form2");
inline const QString About = QStringLiteral("Osmerk");
inline const QString Teams = QStringLiteral("filefrm");
inline const QString Email = QStringLiteral("email2");
inline const QString Calendar = QStringLiteral("frmCal");
inline const QString TeamManager = QStringLiteral("frmTeam");
inline const QString ScheduleManager = QStringLiteral("frmSchedule");
inline const QString StatsManager = QStringLiteral("frmBatStats");
inline const QString LineupManager = QStringLiteral("frmLineup");
inline const QString LineupSummary = QStringLiteral("frmLSummary");
inline const QString GameFilter = QStringLiteral("frmFilter");
inline const QString Print = QStringLiteral("FrmPrint");
inline const QString StatsPrint = QStringLiteral("statprint");
inline const QString Backup = QStringLiteral("copydat");
inline const QString Restore = QStringLiteral("restore");
inline const QString TeamGraph = QStringLiteral("frmGDif");
inline const QString PlayerGraph = QStringLiteral("playergraph");
inline const QString SaveGraph = QStringLiteral("frmsavegraph");
inline const QString ImageViewer = QStringLiteral("frmimage");
// The windows of the main window's work area (registered as WindowKind::Child), in the order the
// Teams commands close them.
inline const QString WorkAreaWindows[] = {TeamManager, StatsManager, LineupManager, LineupSummary, ScheduleManager};
}  // namespace win

// Controls that one window reaches in another.
namespace ctl {
// The main window's menus and Window-menu items.
inline const QString HtmlMenu = QStringLiteral("mnuhtm");
inline const QString MainItem = QStringLiteral("mnumain");
inline const QString TeamItem = QStringLiteral("mnuteam");
inline const QString ScheduleItem = QStringLiteral("mnuSchedule");
inline const QString LineupItem = QStringLiteral("mnuLineup");
inline const QString StatsItem = QStringLiteral("mnuStats");
// The Schedule Manager's list and its page triggers.
inline const QString ScheduleList = QStringLiteral("lstSchedule");
inline const QString SchedulePageEmail = QStringLiteral("Label12");
inline const QString SchedulePage = QStringLiteral("Label14");
// The Stats Manager's game picker, its prompt and its page triggers.
inline const QString GamePicker = QStringLiteral("cboGame");
inline const QString GamePrompt = QStringLiteral("tclick");
inline const QString StatsPage = QStringLiteral("Label9");
inline const QString StatsPageEmail = QStringLiteral("Label10");
// The labels the calendar writes a picked birthdate and age into.
inline const QString BirthDate = QStringLiteral("Lblbirth");
inline const QString Age = QStringLiteral("lblage");
// The Team Manager's team boxes, read by the team printouts.
inline const QString TeamNameBox = QStringLiteral("Textteamname");
inline const QString HeadCoachBox = QStringLiteral("Textheadcoach");
inline const QString HeadPhoneBox = QStringLiteral("Textheadphone");
inline const QString Assistant1Box = QStringLiteral("Textass1");
inline const QString Assistant1PhoneBox = QStringLiteral("Textass1phone");
inline const QString Assistant2Box = QStringLiteral("Textass2");
inline const QString Assistant2PhoneBox = QStringLiteral("Textass2phone");
// The Schedule Manager's date caption and its hint, written by the calendar.
inline const QString GameDate = QStringLiteral("txtdate");
inline const QString DateHint = QStringLiteral("lclick");
// Every window's close-others timer.
inline const QString CloseOthersTimer = QStringLiteral("Timer1");
}  // namespace ctl

// Texts several windows share.
namespace text {
// The main window's caption; the chosen team's name follows it.
inline const QString CaptionStart = QStringLiteral("Baseball Korvane Version 5.08 ");
// The settings file in the config folder.
inline const QString SettingsFile = QStringLiteral("pelmora.ini");
// What a settings read gives for a missing file, section or key.
inline const QString& IniMissing = kIniMissing;
inline const QString SaveWarningTitle = QStringLiteral("Korvane....Save Warning");
}  // namespace text

// A control array's element name: the array's name, "_" and the index.
inline QString arrayName(const QString& array, int index) { return array + u'_' + QString::number(index); }

}  // namespace kv
