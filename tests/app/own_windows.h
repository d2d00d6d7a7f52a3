#pragma once
// The windows of their own the program opens (all but the main window, the splash and the
// windows of the work area), each reached as a user reaches it, on a team every one of them
// opens for: two players and a game.
#include <QDate>
#include <QDir>
#include <QImage>
#include <functional>
#include <vector>

#include "lineup/lineup_fixture.h"
#include "shell/app.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

namespace kv::test {

struct OwnWindow {
    QString name;
    // From the main window, with nothing else open, as a user opens it.
    std::function<void(Journey&)> open;
};

// Writes the team "Tigers" (and a picture to view) and starts the program on it.
inline void startOnTeam(Journey& j) {
    const QString team = j.programFolder() + QStringLiteral("Tigers/");
    ASSERT_TRUE(QDir(j.programFolder()).mkpath(QStringLiteral("Tigers")));
    TeamInfoRecord admin;
    admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    ASSERT_TRUE(writeFile(team + TeamFile::TeamInfo, bytesOf(admin)));
    ASSERT_TRUE(writeFile(team + TeamFile::Roster,
                          bytesOf(lineupPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), 1, QStringLiteral("7"))) +
                              bytesOf(lineupPlayer(QStringLiteral("Bob"), QStringLiteral("Roy"), 2, QStringLiteral("12")))));
    ASSERT_TRUE(
        writeFile(team + TeamFile::Schedule, bytesOf(lineupGame(1, QStringLiteral("Hawks"), QDate(2026, 5, 2), 1))));
    WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                  j.programFolder() + "Teams.ini");
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(j.programFolder() + QStringLiteral("Batting.jpg"), "JPG"));
    j.start();
}

// A manager opened from the Window menu; the windows open before close half a second later.
inline WindowDriver openManager(Journey& j, const QString& menuPath, const QString& manager) {
    j.ui().menu(menuPath);
    WindowDriver w = j.ui(manager);
    w.fireTimer(QStringLiteral("Timer1"));
    return w;
}

inline std::vector<OwnWindow> ownWindows() {
    auto menu = [](const QString& path) { return [path](Journey& j) { j.ui().menu(path); }; };
    auto teamManager = [](const QString& button) {
        return [button](Journey& j) {
            openManager(j, QStringLiteral("Window/Team Manager"), win::TeamManager).click(button);
        };
    };
    // The Stats Manager on the game, then one of its buttons, then maybe one of the team graph's.
    auto stats = [](const QString& button, const QString& then = {}) {
        return [button, then](Journey& j) {
            WindowDriver w = openManager(j, QStringLiteral("Window/Stats Manager"), win::StatsManager);
            w.pickRow(QStringLiteral("cboGame"), QStringLiteral("Hawks at Tigers"));
            w.click(button);
            if (!then.isEmpty()) j.ui(win::TeamGraph).click(then);
        };
    };
    return {
        {win::About, menu(QStringLiteral("Help/About Korvanes"))},
        {win::Teams,
         [](Journey& j) {
             j.ui().menu(QStringLiteral("Teams/Select"));
             j.ui().fireTimer(QStringLiteral("Timer2"));  // the dialog comes once the menu has closed
         }},
        {win::Backup, menu(QStringLiteral("Teams/Backup"))},
        {win::Restore, menu(QStringLiteral("mnuit"))},
        {win::Email, teamManager(QStringLiteral("Command8"))},
        {win::Print, teamManager(QStringLiteral("Command3"))},
        {win::Calendar,
         [](Journey& j) {
             openManager(j, QStringLiteral("Window/Schedule Manager"), win::ScheduleManager)
                 .click(QStringLiteral("Command2"));
         }},
        {win::GameFilter, stats(QStringLiteral("Command6"))},
        {win::StatsPrint, stats(QStringLiteral("cmdPrint"))},
        {win::TeamGraph, stats(QStringLiteral("Command5"))},
        {win::PlayerGraph, stats(QStringLiteral("cpgraph"))},
        {win::SaveGraph, stats(QStringLiteral("Command5"), QStringLiteral("cmdPrint"))},
        {win::ImageViewer,
         [](Journey& j) {
             j.platform.expectOpenFile(j.programFolder() + QStringLiteral("Batting.jpg"));
             j.ui().menu(QStringLiteral("mnuviewhtm"));
         }},
    };
}

// Back to the main window alone, nothing asked.
inline void closeAllButMain(Journey& j) {
    j.state().DataChanged = 0;
    for (const QString& name : j.app->windows.loadedNames())
        if (name != win::Main) j.app->windows.unload(name);
    WindowDriver::flush();
}

}  // namespace kv::test
