// Picking a game: the lists, the load of its lineup onto the board and its clean-up rules.
#include <QDir>
#include <QRandomGenerator>

#include "lineup_fixture.h"

namespace kv::test {
namespace {

using LineupLoad = LineupTest;

TEST_F(LineupLoad, TheListsAndAGameNeverSaved) {
    writeLineup(12, {storedInning(1, {})});
    open();
    EXPECT_EQ(c->gameItems(), QStringList({"Hawks at Tigers", "Tigers at Owls"}));
    EXPECT_EQ(c->copyItems(), QStringList({"Tigers at Owls"}));
    EXPECT_EQ(c->gameIndex(), -1);
    EXPECT_FALSE(board.enabled());
    EXPECT_FALSE(board.inningEnabled());
    EXPECT_FALSE(board.floatShown());
    EXPECT_EQ(board.innings(), 9);
    EXPECT_EQ(board.bench(2), QStringLiteral("Bob  Roy"));
    EXPECT_EQ(board.slotNumber(4), QStringLiteral("4"));
    EXPECT_EQ(s().DataChanged, 0);

    ASSERT_TRUE(load(7));
    EXPECT_FALSE(fileExists(7));  // nothing created by the read
    EXPECT_EQ(s().LineupRecCount, 0);
    EXPECT_EQ(s().CurrentGame, 7);
    EXPECT_EQ(c->dateText(), QStringLiteral("May. 02, 2026"));
    EXPECT_EQ(c->timeText(), QStringLiteral("7:00 PM"));
    EXPECT_TRUE(c->gameLoaded());
    EXPECT_TRUE(board.enabled());
    EXPECT_TRUE(board.inningEnabled());
    EXPECT_TRUE(board.hintShown());
    EXPECT_EQ(board.inning(), 1);
    EXPECT_EQ(positions().mid(0, 9), QStringList({"Pitcher", "First", "Second", "Third", "Short Stop", "Catcher",
                                                  "Right Field", "Center Field", "Left Field"}));
    EXPECT_EQ(battingSlots(), QStringList({"", "", "", ""}));
    for (int r = 1; r <= 4; ++r) EXPECT_TRUE(board.benchBold(r)) << r;
    EXPECT_EQ(gridColumn(1), QStringList({"", "", "", ""}));
    EXPECT_EQ(s().DataChanged, 0);
    EXPECT_EQ(c->BattingChanged, 0);

    // A file holding records that make nothing goes on the next pick of its game: 12's holds one
    // record, so it stays; an empty one goes.
    ASSERT_TRUE(load(12));
    EXPECT_EQ(s().LineupRecCount, 1);
    EXPECT_TRUE(fileExists(12));
    writeLineup(12, {});
    ASSERT_TRUE(load(12));
    EXPECT_FALSE(fileExists(12));
    EXPECT_EQ(s().LineupRecCount, 0);
}

// The copy list holds the games whose own lineup file is a file: a link to one counts; a link
// leading nowhere, a folder of the name and a file of another spelling of the id do not. The
// same rule holds when the folder cannot be listed and each game's file is asked for.
TEST_F(LineupLoad, TheCopyListHoldsTheGamesWhoseLineupFileIsAFile) {
    setSchedule({lineupGame(7, QStringLiteral("Hawks"), QDate(2026, 5, 2), 1),
                 lineupGame(-3, QStringLiteral("Jays"), QDate(2026, 5, 3), 1),
                 lineupGame(12, QStringLiteral("Owls"), QDate(2026, 5, 9), 0),
                 lineupGame(20, QStringLiteral("Rays"), QDate(2026, 5, 10), 0),
                 lineupGame(21, QStringLiteral("Cubs"), QDate(2026, 5, 11), 0),
                 lineupGame(22, QStringLiteral("Elks"), QDate(2026, 5, 12), 0, GameType::Practice),
                 lineupGame(30, QStringLiteral("Bats"), QDate(2026, 5, 13), 1)});
    writeLineup(-3, {storedInning(1, {})});
    writeLineup(7, {storedInning(1, {})});
    writeLineup(22, {storedInning(1, {})});  // a practice is in neither list
    ASSERT_TRUE(QFile::link(lineupPath(7), lineupPath(12)));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("gone.dax"), lineupPath(20)));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("21.dax")));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("030.dax"), bytesOf(storedInning(1, {}))));
    const QStringList expected{"Hawks at Tigers", "Jays at Tigers", "Tigers at Owls"};

    open();
    EXPECT_EQ(c->copyItems(), expected);
    EXPECT_EQ(c->gameItemCount(), 6);

    const QFile::Permissions was = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ExeOwner | QFile::WriteOwner));
    if (QDir(folder).entryList(QDir::Files).isEmpty()) {  // not when the tests run with every right
        c->FillCopyList();
        EXPECT_EQ(c->copyItems(), expected);
    }
    QFile::setPermissions(folder, was);
}

TEST_F(LineupLoad, CodesFollowThePlayerWhenTheRosterIsResorted) {
    writeLineup(7, {storedInning(1, {{11, "Pi"}, {12, "1B"}, {13, ""}, {14, "SS"}}, {"Bob  Roy", "Ann  Lee"}),
                    storedInning(2, {{11, "Ca"}, {12, ""}, {13, ""}, {14, "LF"}})});
    // A player added since sorts first: every row moves down one.
    setRoster({lineupPlayer("Al", "Abe", 15, "1"), lineupPlayer("Ann", "Lee", 11, "7"),
               lineupPlayer("Bob", "Roy", 12, "12"), lineupPlayer("Cy", "Fox", 13), lineupPlayer("Dee", "Ott", 14)});
    open();
    ASSERT_TRUE(load(7));
    EXPECT_EQ(codes(), QStringList({"", "Pi", "1B", "", "SS"}));
    EXPECT_EQ(board.position(0), QStringLiteral("Ann  Lee"));
    EXPECT_EQ(board.position(1), QStringLiteral("Bob  Roy"));
    EXPECT_EQ(board.position(4), QStringLiteral("Dee  Ott"));
    EXPECT_FALSE(board.positionBig(0));
    EXPECT_TRUE(board.positionBig(5));
    EXPECT_EQ(battingSlots(), QStringList({"Bob  Roy", "Ann  Lee", "", "", ""}));
    EXPECT_EQ(QList<bool>({board.benchBold(1), board.benchBold(2), board.benchBold(3), board.benchBold(4)}),
              QList<bool>({true, false, false, true}));
    EXPECT_EQ(gridColumn(1), QStringList({"", "Pi", "1B", "", "SS"}));
    EXPECT_EQ(gridColumn(2), QStringList({"", "Ca", "", "", "LF"}));
    EXPECT_EQ(s().BatterJerseys[1], QStringLiteral("12"));
    EXPECT_EQ(s().BatterJerseys[2], QStringLiteral("7"));
}

TEST_F(LineupLoad, APlayerNoLongerOnTheRosterLeavesHisPlaces) {
    writeLineup(7, {storedInning(1, {{11, "Pi"}, {99, "CF"}}, {"Zed  Gone", "Ann  Lee"})});
    open();
    ASSERT_TRUE(load(7));
    EXPECT_EQ(board.position(7), QStringLiteral("Center Field"));
    EXPECT_TRUE(board.positionBig(7));
    EXPECT_EQ(battingSlots(), QStringList({"", "Ann  Lee", "", ""}));
    EXPECT_EQ(gridColumn(1), QStringList({"Pi", "", "", ""}));
}

TEST_F(LineupLoad, DuplicateAndUnknownNamesLeaveTheBattingOrder) {
    setRoster({lineupPlayer("Ann", "Lee", 11), lineupPlayer("Bob", "Roy", 12), lineupPlayer("Cy", "Fox", 13),
               lineupPlayer("Dee", "Ott", 14), lineupPlayer("Eve", "Ray", 15)});
    // Slots 2, 3 and 5 name Bob: the first repeat goes, the third stays. Names compare exactly.
    writeLineup(7, {storedInning(1, {}, {"Ann  Lee", "Bob  Roy", "Bob  Roy", "ann  lee", "Bob  Roy"})});
    open();
    ASSERT_TRUE(load(7));
    EXPECT_EQ(battingSlots(), QStringList({"Ann  Lee", "Bob  Roy", "", "", "Bob  Roy"}));
}

TEST_F(LineupLoad, WithoutAnInningOneRecordTheBoardStaysEmptyAndTheGridFills) {
    // Column n shows the n-th record, whatever inning it says.
    writeLineup(7, {storedInning(3, {{11, "Pi"}}, {"Ann  Lee"}), storedInning(2, {{12, "Ca"}})});
    open();
    ASSERT_TRUE(load(7));
    EXPECT_EQ(board.position(0), QStringLiteral("Pitcher"));
    EXPECT_EQ(battingSlots(), QStringList({"", "", "", ""}));
    EXPECT_EQ(gridColumn(1), QStringList({"Pi", "", "", ""}));
    EXPECT_EQ(gridColumn(2), QStringList({"", "Ca", "", ""}));
    EXPECT_EQ(s().LineupRecCount, 2);
}

TEST_F(LineupLoad, BatterJerseysAreWrittenOnAMatchAndNeverCleared) {
    s().BatterJerseys[3] = QStringLiteral("99");
    s().BatterJerseys[4] = QStringLiteral("98");
    writeLineup(7, {storedInning(1, {}, {"Bob  Roy", "Ann  Lee", "", "Dee  Ott"})});
    open();
    ASSERT_TRUE(load(7));
    EXPECT_EQ(s().BatterJerseys[1], QStringLiteral("12"));  // blanks around the stored number go
    EXPECT_EQ(s().BatterJerseys[2], QStringLiteral("7"));
    EXPECT_EQ(s().BatterJerseys[3], QStringLiteral("99"));  // an empty slot keeps its entry
    EXPECT_EQ(s().BatterJerseys[4], QStringLiteral("44"));
}

TEST_F(LineupLoad, ALongNameKeepsItsSlotThoughItIsStoredCut) {
    setRoster({lineupPlayer("Maximiliana", "Featherstonehaugh", 11, "5"), lineupPlayer("Bob", "Roy", 12)});
    s().InningsPerGame = 1;  // the one inning is the last: no fill question
    open();
    ASSERT_TRUE(load(7));
    toSlot(1, 1);
    toPosition(1, 2);
    ASSERT_TRUE(c->Command6_Click());
    ASSERT_TRUE(c->Command2_Click());
    const auto stored = fileRecords(7);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].get(LineupInningRecord::BattingOrder, 1), QStringLiteral("Maximiliana  Featherstone"));
    EXPECT_EQ(stored[0].get(LineupInningRecord::PositionNames, 2), QStringLiteral("Maximiliana  Featherstone"));

    ASSERT_TRUE(load(7));
    EXPECT_EQ(board.slot(1), QStringLiteral("Maximiliana  Featherstonehaugh"));
    EXPECT_EQ(board.position(2), QStringLiteral("Maximiliana  Featherstonehaugh"));
    EXPECT_FALSE(board.benchBold(1));
    EXPECT_EQ(s().BatterJerseys[1], QStringLiteral("5"));
}

TEST_F(LineupLoad, AnUnreadableLineupIsToldAndNeverOverwritten) {
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("7.dax")));
    open();
    expectFailure(QStringLiteral("The lineup of Hawks at Tigers cannot be read."));
    ASSERT_TRUE(load(7));
    EXPECT_TRUE(c->lineupUnreadable());
    EXPECT_EQ(s().LineupRecCount, 0);

    toPosition(1, 0);
    expectFailure(QStringLiteral("The fielding positions were not saved."));
    EXPECT_FALSE(c->Command2_Click());
    EXPECT_EQ(s().DataChanged, 1);
    EXPECT_TRUE(QFileInfo(lineupPath(7)).isDir());

    // Once it reads again, the game saves as any other.
    ASSERT_TRUE(QDir(folder).rmdir(QStringLiteral("7.dax")));
    expectSaveQuestion(true, false, MsgResult::No);
    ASSERT_TRUE(load(7));
    EXPECT_FALSE(c->lineupUnreadable());
    toPosition(1, 0);
    expectFill(false, 1, 9, MsgResult::No);
    EXPECT_TRUE(c->Command2_Click());
    EXPECT_EQ(fileRecords(7).size(), 9u);
}

TEST_F(LineupLoad, APickWhoseSaveFailsStaysOnItsGameWithTheEdits) {
    open();
    ASSERT_TRUE(load(7));
    toPosition(2, 5);
    toSlot(2, 1);
    blockWrites();
    expectSaveQuestion(true, true, MsgResult::Yes);
    expectFill(false, 1, 9, MsgResult::No);
    expectFailure(QStringLiteral("The fielding positions were not saved."));
    EXPECT_FALSE(load(12));
    unblockWrites();
    EXPECT_EQ(c->gameIndex(), 0);
    EXPECT_EQ(s().CurrentGame, 7);
    EXPECT_EQ(board.position(5), QStringLiteral("Bob  Roy"));
    EXPECT_EQ(board.slot(1), QStringLiteral("Bob  Roy"));
    EXPECT_EQ(s().DataChanged, 1);
    EXPECT_EQ(c->BattingChanged, 1);
    EXPECT_EQ(s().LineupRecCount, 0);
    EXPECT_FALSE(fileExists(7));
}

TEST_F(LineupLoad, LineupsFromElsewhereLoadAndSwitchWithoutFailing) {
    // Random records: innings of any number (0, repeated, out of range), unknown ids and codes,
    // NUL and garbage texts, a part record at the end.
    QRandomGenerator random(1515);
    open();
    for (int round = 0; round < 12; ++round) {
        const int records = random.bounded(0, 12);
        QByteArray bytes(records * 3447 + random.bounded(0, 3447), Qt::Uninitialized);
        for (char& b : bytes) b = static_cast<char>(random.bounded(256));
        for (int r = 0; r < records; ++r) {
            const qsizetype at = r * 3447 + 2602;  // Inning: mostly 0 to 10, sometimes anything
            if (random.bounded(4) != 0) {
                bytes[at] = static_cast<char>(random.bounded(11));
                bytes[at + 1] = 0;
            }
            for (int row = 1; row <= 4 && random.bounded(2) == 0; ++row) {  // some known ids
                bytes[r * 3447 + 3385 + 2 * row] = static_cast<char>(11 + random.bounded(4));
                bytes[r * 3447 + 3385 + 2 * row + 1] = 0;
            }
        }
        ASSERT_TRUE(writeFile(lineupPath(12), bytes));
        ASSERT_TRUE(load(12));
        EXPECT_EQ(s().LineupRecCount, records);
        for (int inning = 1; inning <= 9; ++inning) board.setInning(inning);
        for (int p = 0; p < kPositionCount; ++p) {
            const QString held = board.position(p);
            EXPECT_TRUE(held == positionCaption(p) || board.benchRowOf(held) > 0) << held.toStdString();
        }
    }
}

}  // namespace
}  // namespace kv::test
