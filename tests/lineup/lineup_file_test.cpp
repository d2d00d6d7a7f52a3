// The lineup file and the text rules of the lineups, without a window.
#include "lineup/lineup_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>

#include "lineup_fixture.h"
#include "support/scripted_platform.h"
#include "support/team_folder.h"

namespace kv {
namespace {

using test::bytesOf;
using test::TeamFolder;

// An empty file reads as no records and is removed. A file of any other length keeps its bytes,
// and only whole records are returned.
TEST(LineupFileRead, WholeRecordsOnlyAndAnEmptyFileGoes) {
    test::ScriptedPlatform p;
    TeamFolder folder;
    LineupInningRecord r1, r2;
    r1.set(LineupInningRecord::Inning, 1);
    r2.set(LineupInningRecord::Inning, 2);
    // 100 bytes is less than one record of 3447 bytes, so this tail never makes a record.
    const QByteArray tail(100, 'x');
    struct Case {
        const char* name;
        QByteArray bytes;
        std::size_t records;
        bool staysOnDisk;
    } cases[] = {
        {"empty", QByteArray(), 0, false},
        {"a part record alone", tail, 0, true},
        {"two records and a part", bytesOf(r1) + bytesOf(r2) + tail, 2, true},
        {"one record", bytesOf(r1), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes over the same path, so each read sees only that case's bytes.
        const QString path = folder.file(QStringLiteral("7.dax"));
        ASSERT_TRUE(test::writeFile(path, c.bytes));
        const LineupRead read = ReadLineupFile(path, p.files());
        EXPECT_EQ(read.status, LineupRead::Status::Read);
        ASSERT_EQ(read.records.size(), c.records);
        if (c.records > 0) {
            EXPECT_EQ(read.records[0], r1);
        }
        EXPECT_EQ(QFile::exists(path), c.staysOnDisk);
        if (c.staysOnDisk) {
            EXPECT_EQ(test::readFile(path), c.bytes);
        }
    }
}

// A missing file reads as NoFile and is not created. A folder at the path reads as Unreadable,
// with the name in the error and no records.
TEST(LineupFileRead, AMissingFileIsNotCreatedAndAFolderCannotBeRead) {
    test::ScriptedPlatform p;
    TeamFolder folder;
    const LineupRead none = ReadLineupFile(folder.file(QStringLiteral("3.dax")), p.files());
    EXPECT_EQ(none.status, LineupRead::Status::NoFile);
    EXPECT_TRUE(folder.entries().isEmpty());

    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("4.dax")));
    const LineupRead folderRead = ReadLineupFile(folder.file(QStringLiteral("4.dax")), p.files());
    EXPECT_EQ(folderRead.status, LineupRead::Status::Unreadable);
    EXPECT_TRUE(folderRead.error.contains(QStringLiteral("4.dax")));
    EXPECT_TRUE(folderRead.records.empty());
}

// The fixed seed makes the 40 rounds repeatable. Sizes run from 0 to four records plus 99 bytes.
TEST(LineupFileRead, RandomBytesGiveTheirWholeRecords) {
    test::ScriptedPlatform p;
    TeamFolder folder;
    QRandomGenerator random(15);
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes(random.bounded(0, 4 * 3447 + 100), Qt::Uninitialized);
        for (char& b : bytes) b = static_cast<char>(random.bounded(256));
        const QString path = folder.file(QStringLiteral("9.dax"));
        ASSERT_TRUE(test::writeFile(path, bytes));
        const LineupRead read = ReadLineupFile(path, p.files());
        // The count is the size divided by 3447, rounded down. For example, 7000 bytes give 2
        // records and 106 bytes are ignored.
        ASSERT_EQ(read.records.size(), static_cast<std::size_t>(bytes.size() / 3447));
        for (std::size_t i = 0; i < read.records.size(); ++i)
            EXPECT_EQ(bytesOf(read.records[i]), bytes.mid(static_cast<qsizetype>(i) * 3447, 3447));
    }
}

// Writing one record replaces only the first 3447 bytes. The second old record and the tail are
// kept.
TEST(LineupFileWrite, RecordsInPlaceWithTheOldTailKept) {
    TeamFolder folder;
    TeamState s;
    s.TeamFolder = folder.path();
    s.CurrentGame = 12;
    LineupInningRecord old, fresh;
    old.set(LineupInningRecord::Inning, 8);
    fresh.set(LineupInningRecord::Inning, 1);
    folder.write(QStringLiteral("12.dax"), bytesOf(old) + bytesOf(old) + QByteArray("tail"));
    s.LineupRecs.push_back(fresh);
    s.LineupRecCount = 1;
    ASSERT_TRUE(WriteLineupFile(s));
    EXPECT_EQ(folder.read(QStringLiteral("12.dax")), bytesOf(fresh) + bytesOf(old) + QByteArray("tail"));

    // No team: nothing lands in the working folder.
    TeamState noTeam;
    noTeam.CurrentGame = 12;
    noTeam.LineupRecs.push_back(fresh);
    noTeam.LineupRecCount = 1;
    EXPECT_FALSE(WriteLineupFile(noTeam));
    EXPECT_FALSE(QFile::exists(QStringLiteral("12.dax")));
}

// Leading blanks are not kept: "  Ann  Lee" reads back as "Ann  Lee". A field is 25 characters, so
// a 30-character name is stored cut to 25.
TEST(LineupTexts, StoredTextsKeepTheirNulsAndLongNamesMatchCut) {
    LineupInningRecord r;
    r.set(LineupInningRecord::BattingOrder, 1, QStringLiteral("  Ann  Lee"));
    EXPECT_EQ(storedText(r, LineupInningRecord::BattingOrder, 1), QStringLiteral("Ann  Lee"));
    // Never written: 25 NULs, which are not blanks and match nothing.
    EXPECT_EQ(storedText(r, LineupInningRecord::BattingOrder, 2), QString(25, QChar(0)));
    EXPECT_FALSE(storedNameMatches(storedText(r, LineupInningRecord::BattingOrder, 2), QString()));

    const QString longName = QStringLiteral("Maximiliana  Featherstonehaugh");  // 30 characters
    r.set(LineupInningRecord::BattingOrder, 3, longName);
    const QString stored = storedText(r, LineupInningRecord::BattingOrder, 3);
    EXPECT_EQ(stored, longName.left(25));
    // The cut text matches the full name it came from, but not a different, shorter name that
    // begins the same way.
    EXPECT_TRUE(storedNameMatches(stored, longName));
    EXPECT_FALSE(storedNameMatches(stored, QStringLiteral("Maximiliana  Feather")));
    // A cut that ends on the two blanks.
    EXPECT_TRUE(
        storedNameMatches(QStringLiteral("Abcdefghijklmnopqrstuvw"), QStringLiteral("Abcdefghijklmnopqrstuvw  Smith")));
}

// The captions and codes are listed by index 0 to 9. Captions must match exactly, case included,
// and index 10 gives an empty code.
TEST(LineupTexts, PositionsBenchTextAndGameText) {
    const QStringList captions{"Pitcher", "First",       "Second",       "Third",      "Short Stop",
                               "Catcher", "Right Field", "Center Field", "Left Field", "Float"};
    const QStringList codes{"Pi", "1B", "2B", "3B", "SS", "Ca", "RF", "CF", "LF", "FL"};
    for (int p = 0; p < kPositionCount; ++p) {
        EXPECT_EQ(positionCaption(p), captions[p]);
        EXPECT_EQ(positionCode(p), codes[p]);
        EXPECT_TRUE(isPositionCaption(captions[p]));
    }
    EXPECT_FALSE(isPositionCaption(QStringLiteral("pitcher")));
    EXPECT_EQ(positionCode(10), QString());

    // Each part of the name is trimmed, and the parts are joined by two blanks. A player with no
    // names gives just the two blanks.
    EXPECT_EQ(benchText(test::lineupPlayer(QStringLiteral(" Ann "), QStringLiteral("Lee  "), 1)),
              QStringLiteral("Ann  Lee"));
    PlayerRecord unnamed;  // names never written
    EXPECT_EQ(benchText(unnamed), QStringLiteral("  "));

    // With a last argument of 1 the opponent is named first (Hawks at Tigers). With 0 the team
    // comes first (Tigers at Owls), and the opponent's blanks are trimmed.
    ScheduleEntry home = test::lineupGame(7, QStringLiteral(" Hawks "), QDate(2026, 5, 2), 1);
    ScheduleEntry away = test::lineupGame(8, QStringLiteral("Owls"), QDate(2026, 5, 2), 0);
    EXPECT_EQ(gameListText(home), QStringLiteral("Hawks at Tigers"));
    EXPECT_EQ(gameListText(away), QStringLiteral("Tigers at Owls"));
}

}  // namespace
}  // namespace kv
