// A letter the team files' single-byte text cannot hold (Ł) typed or pasted into the schedule's
// name boxes and the game notes, through the real windows: refused, never stored as "?".
#include <gtest/gtest.h>

#include <QDir>

#include "lineup/lineup_fixture.h"
#include "shell/app.h"
#include "shell/names.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/text.h"

namespace kv::test {
namespace {

class StoredLettersJourney : public ::testing::Test, public Journey {
protected:
    QString team() const { return programFolder() + QStringLiteral("Tigers/"); }
    // The stored bytes of a text field of the first record of a team file.
    QByteArray field(const QString& file, TextField f) const {
        return readFile(team() + file).mid(static_cast<qsizetype>(f.off), static_cast<qsizetype>(f.width));
    }
    static QByteArray padded(const QString& text, TextField f) {
        return toCp1252(text).leftJustified(static_cast<qsizetype>(f.width));
    }
};

TEST_F(StoredLettersJourney, ScheduleNamesAndGameNotesRefuseThem) {
    ASSERT_TRUE(QDir(programFolder()).mkpath("Tigers"));
    TeamInfoRecord admin;
    admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    ASSERT_TRUE(writeFile(team() + TeamFile::TeamInfo, bytesOf(admin)));
    ASSERT_TRUE(writeFile(team() + TeamFile::Roster, bytesOf(lineupPlayer("Ann", "Lee", 1, "7"))));
    ScheduleEntry hawks = lineupGame(1, "Hawks", QDate(2026, 5, 2), 1);
    hawks.set(ScheduleEntry::Location, QStringLiteral("Field 1"));
    ASSERT_TRUE(writeFile(team() + TeamFile::Schedule, bytesOf(hawks)));
    WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                  programFolder() + "Teams.ini");
    start();

    const QString lukasz = QStringLiteral("Łukasz");
    WindowDriver schedule = ui(win::ScheduleManager);
    ui().menu("Window/Schedule Manager");
    schedule.pickRow("lstSchedule", 0);
    schedule.type("comteam", lukasz);  // typed: the Ł is refused, the rest goes in
    schedule.paste("fieldname", lukasz);  // pasted: refused whole, the box keeps its text
    EXPECT_EQ(schedule.text("comteam"), "ukasz");
    EXPECT_EQ(schedule.text("fieldname"), "Field 1");
    schedule.click("Command7");
    EXPECT_EQ(field(TeamFile::Schedule, ScheduleEntry::Opponent), padded("ukasz", ScheduleEntry::Opponent));
    EXPECT_EQ(field(TeamFile::Schedule, ScheduleEntry::Location), padded("Field 1", ScheduleEntry::Location));

    WindowDriver stats = ui(win::StatsManager);
    ui().menu("Window/Stats Manager");
    stats.pickRow("cboGame", QStringLiteral("ukasz at Tigers"));
    stats.type(arrayName(QStringLiteral("T8"), 1), QStringLiteral("1"));  // a single: a game to store
    stats.click("cmdGNotes");
    stats.type("txtGNotes", QStringLiteral("Windy, Łukasz pitched"));
    EXPECT_EQ(stats.text("txtGNotes"), "Windy, ukasz pitched");
    stats.click("Command1");
    EXPECT_EQ(field(TeamFile::Stats, GameStatsRecord::Notes), padded("Windy, ukasz pitched", GameStatsRecord::Notes));
}

}  // namespace
}  // namespace kv::test
