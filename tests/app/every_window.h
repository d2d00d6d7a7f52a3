#pragma once
// Every window of the program as a user reaches it, in each state it shows, on a team every one
// of them opens for: two players and two games. The walks of tests/app go round this table.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <functional>
#include <vector>

#include "lineup/lineup_fixture.h"
#include "shell/app.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

namespace kv::test {

// Writes the team "Tigers" (two players, two games in May 2026) and starts the program on it.
inline void startOnTwoGames(Journey& j) {
    const QString team = j.programFolder() + QStringLiteral("Tigers/");
    ASSERT_TRUE(QDir(j.programFolder()).mkpath(QStringLiteral("Tigers")));
    TeamInfoRecord admin;
    admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    admin.set(TeamInfoRecord::InningsPerGame, qint16{6});
    ASSERT_TRUE(writeFile(team + TeamFile::TeamInfo, bytesOf(admin)));
    PlayerRecord ann = lineupPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), 1, QStringLiteral("7"));
    ann.set(PlayerRecord::Notes, QStringLiteral("Bats left.\r\nPitches on Sundays."));
    ASSERT_TRUE(writeFile(team + TeamFile::Roster,
                          bytesOf(ann) + bytesOf(lineupPlayer(QStringLiteral("Bob"), QStringLiteral("Roy"), 2,
                                                              QStringLiteral("12")))));
    ASSERT_TRUE(writeFile(team + TeamFile::Schedule,
                          bytesOf(lineupGame(1, QStringLiteral("Hawks"), QDate(2026, 5, 2), 1)) +
                              bytesOf(lineupGame(2, QStringLiteral("Owls"), QDate(2026, 5, 9), 0))));
    WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                  j.programFolder() + "Teams.ini");
    j.platform.setNow(QDateTime(QDate(2026, 4, 20), QTime(9, 0)));
    j.start();
    ASSERT_EQ(j.state().ScheduleCount, 2);
}

// One window reached as a user reaches it, with what it shows when the round starts.
struct Round {
    const char* window;
    const char* what;  // the window's state, for the failure message
    std::function<void(Journey&)> open;
};

// Every window as a user reaches it, in each state it shows.
inline std::vector<Round> everyWindow() {
    auto menu = [](const char* path) { return [path](Journey& j) { j.ui().menu(QString::fromLatin1(path)); }; };
    auto manager = [](const char* path, const char* name, std::function<void(WindowDriver&)> then = {}) {
        return [path, name, then](Journey& j) {
            j.ui().menu(QString::fromLatin1(path));
            WindowDriver w = j.ui(QString::fromLatin1(name));
            w.fireTimer(QStringLiteral("Timer1"));
            if (then) then(w);
        };
    };
    auto from = [](std::function<void(Journey&)> first, const char* window, const char* button) {
        return [first, window, button](Journey& j) {
            first(j);
            j.ui(QString::fromLatin1(window)).click(QString::fromLatin1(button));
        };
    };
    const auto team = manager("Window/Team Manager", "frmTeam");
    const auto schedule = manager("Window/Schedule Manager", "frmSchedule");
    const auto stats = manager("Window/Stats Manager", "frmBatStats", [](WindowDriver& w) {
        w.pickRow(QStringLiteral("cboGame"), QStringLiteral("Hawks at Tigers"));
        w.click(QStringLiteral("cmdGNotes"));  // the game notes box shows
    });
    const auto fieldingStats = from(stats, "frmBatStats", "Command3");
    const auto lineup =
        manager("Window/Lineup Manager", "frmLineup", [](WindowDriver& w) { w.pickRow(QStringLiteral("Combo1"), 1); });
    // The e-mail dialog as the reports menu opens it, on the page just written for the mail.
    const auto mailed = [](std::function<void(Journey&)> first) {
        return [first](Journey& j) {
            first(j);
            j.platform.expectSaveFile(j.outsideFolder() + QStringLiteral("mailed.htm"));
            j.ui().menu(QStringLiteral("mnuemailsch"));
        };
    };
    return {
        {"frmTeam", "a player shown", team},
        {"frmTeam", "adding a player", from(team, "frmTeam", "Command2")},
        {"email2", "", from(team, "frmTeam", "Command8")},
        {"email2", "mailing the schedule", mailed(schedule)},
        {"email2", "mailing the stats", mailed(stats)},
        {"FrmPrint", "", from(team, "frmTeam", "Command3")},
        {"frmSchedule", "an entry shown", schedule},
        {"frmSchedule", "adding an entry", from(schedule, "frmSchedule", "Cmdadd")},
        {"frmCal", "", from(schedule, "frmSchedule", "Command2")},
        {"frmBatStats", "batting, notes shown", stats},
        {"frmBatStats", "fielding and pitching", from(stats, "frmBatStats", "Command3")},
        {"frmFilter", "", from(stats, "frmBatStats", "Command6")},
        {"statprint", "", from(stats, "frmBatStats", "cmdPrint")},
        {"frmGDif", "", from(stats, "frmBatStats", "Command5")},
        {"playergraph", "", from(stats, "frmBatStats", "cpgraph")},
        {"frmGDif", "fielding and pitching", from(fieldingStats, "frmBatStats", "Command5")},
        {"playergraph", "fielding and pitching", from(fieldingStats, "frmBatStats", "cpgraph")},
        {"frmLineup", "batting order", lineup},
        {"frmLineup", "the innings grid", from(lineup, "frmLineup", "Command5")},
        {"frmLSummary", "", from(lineup, "frmLineup", "Command4")},
        {"filefrm", "selecting",
         [](Journey& j) {
             j.ui().menu(QStringLiteral("Teams/Select"));
             j.ui().fireTimer(QStringLiteral("Timer2"));  // the dialog comes once the menu has closed
         }},
        {"copydat", "", menu("Teams/Backup")},
        {"restore", "", menu("mnuit")},
        {"Osmerk", "", menu("Help/About Korvanes")},
    };
}

// Back to the main screen from a round: nothing to save, so nothing is asked.
inline void backToTheMainScreen(Journey& j) {
    j.ui().menu(QStringLiteral("Window/Main Screen"));
    for (const QString& name : j.app->windows.loadedNames())
        if (name != QLatin1String("MDIForm1")) j.app->windows.unload(name);
    WindowDriver::flush();
}

}  // namespace kv::test
