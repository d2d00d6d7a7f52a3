/*
 * Exercises the game store: ShowGameFigures fills a StatsGrid and LineScore from the stats record
 * of a game, and SaveNewGame and SaveShownGame read them back into the table and the stats file,
 * adding, updating, removing or refusing. The Store fixture builds a roster, writes a stats file
 * matching its records, then builds the grid, the line score and the row-to-player id array these
 * calls share. A game is shown before it is saved, and the grid is rebuilt after each view or
 * roster change. After each save the file is compared with the table's bytes.
 */
#include "stats/game_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "grid_fixture.h"
#include "stats/stats_table.h"
#include "support/team_folder.h"
#include "teamdata/numbers.h"
#include "teamdata/teamfiles.h"

namespace kv {
namespace {

using R = GameStatsRecord;
using test::bytesOf;
using test::TeamFolder;

// A team of three players (ids 101 to 103) with a stats.dax matching its table.
struct Store {
    TeamFolder folder;
    TeamState s;
    std::unique_ptr<StatsGrid> grid;
    std::unique_ptr<LineScore> score;
    // Grid row i holds player ids[i] for rows 1 to PlayerCount; row 0 and the rows past the roster
    // stay 0.
    std::array<qint16, kGridRowCount> ids{};

    // The records go into both the table and the file, so they match before any save.
    explicit Store(std::vector<R> records = {}, int players = 3) : s(test::rosterOf(players, ManagerView::Batting)) {
        s.TeamFolder = folder.path();
        for (const R& r : records) s.GameStats.push_back(r);
        s.GameStatsCount = static_cast<qint16>(records.size());
        writeFile();
        rebuild();
    }
    // Grid and line score are built from the state, so a view or roster change needs a rebuild;
    // cells are enabled so tests can type into them.
    void rebuild() {
        grid = std::make_unique<StatsGrid>(s);
        score = std::make_unique<LineScore>(s);
        grid->cellsEnabled = true;
        for (int i = 1; i <= s.PlayerCount; ++i)
            ids[static_cast<std::size_t>(i)] = s.Roster(i).get(PlayerRecord::PlayerId);
    }
    void writeFile() {
        QByteArray bytes;
        for (const R& r : s.gameStatsRecords()) bytes += bytesOf(r);
        folder.write(TeamFile::Stats, bytes);
    }
    void view(qint16 v) { s.ManagerState = v; }
    // Returns the shown record's position in the table, or 0 when the game has none.
    int show(qint16 game, QString* notes = nullptr) { return ShowGameFigures(*grid, *score, ids, game, notes); }
    QString at(int control, int row) const { return grid->text(control, row); }
    QByteArray file() const { return folder.read(TeamFile::Stats); }
    QByteArray tableBytes() const {
        QByteArray b;
        for (const R& r : s.gameStatsRecords()) b += bytesOf(r);
        return b;
    }
};

// A fresh record for the game with players 101 to 103 in slots 1 to 3.
R record(qint16 game) {
    R r = NewGameStatsRecord(game);
    for (int k = 1; k <= 3; ++k) r.set(R::PlayerIds, k, static_cast<qint16>(100 + k));
    return r;
}

TEST(GameStore, ShowsStoredFiguresByTheDisplayRules) {
    R r = record(7);
    r.set(R::Singles, 1, 2);
    r.set(R::Hits, 1, 2);
    r.set(R::AtBats, 1, 3);
    r.set(R::BattingAvg, 1, 83);  // stored, shown in three digits
    r.set(R::Slugging, 1, 1250.0f);
    r.set(R::Hits, 2, 1);
    r.set(R::AtBats, 2, 3);
    r.set(R::OnBase, 2, std::numeric_limits<float>::quiet_NaN());  // from elsewhere: reads as 0
    r.set(R::PlayerIds, 3, 999);                                   // a player gone from the roster
    r.set(R::Hits, 3, 50);
    r.set(R::AtBats, 3, 50);
    r.set(R::TeamLine, 1, 1);
    r.set(R::TeamLine, 11, 7);  // R as stored, not the innings' sum
    r.set(R::Notes, QStringLiteral("  rain delay  "));
    r.set(R::EarnedRuns, 1, 1);
    r.set(R::Era, 1, 0.5f);
    r.set(R::PutOuts, 1, 3);
    r.set(R::Chances, 1, 4);
    r.set(R::FieldingAvg, 1, 123.0f);  // never read: recomputed
    Store t({record(3), r});

    QString notes;
    // The game's record is the second in the table.
    EXPECT_EQ(t.show(7, &notes), 2);
    // The notes come back trimmed.
    EXPECT_EQ(notes, "rain delay");
    EXPECT_EQ(t.at(13, 1), "083");
    EXPECT_EQ(t.at(16, 1), "1250");
    EXPECT_EQ(t.at(17, 2), "");
    EXPECT_EQ(t.at(3, 1), "");   // zero cells empty
    // Totals row 4: at bats 3 + 3 = 6 and hits 2 + 1 = 3, the gone player's 50 of each left out,
    // so the average is 3 / 6 = 500.
    EXPECT_EQ(t.at(1, 4), "6");  // the gone player adds nothing
    EXPECT_EQ(t.at(2, 4), "3");
    EXPECT_EQ(t.at(13, 4), "500");
    EXPECT_EQ(t.score->text(LineRow::Ours, 1), "1");
    EXPECT_EQ(t.score->text(LineRow::Ours, 2), "");
    EXPECT_EQ(t.score->text(LineRow::Ours, 11), "7");
    // GridLoading is back to 0 once showing ends.
    EXPECT_EQ(t.s.GridLoading, 0);

    t.view(ManagerView::Fielding);
    t.show(7);
    EXPECT_EQ(t.at(12, 1), ".50");
    EXPECT_EQ(t.at(2, 1), "3");
    // Put outs 3 plus assists 0 over 4 chances gives 750.
    EXPECT_EQ(t.at(6, 1), "750");  // (3 + 0) / 4, not the stored 123
    EXPECT_EQ(t.at(13, 1), "");

    // A game without a record empties the grid and the line score.
    EXPECT_EQ(t.show(5), 0);  // no record: all empty
    EXPECT_EQ(t.at(2, 1), "");
    EXPECT_EQ(t.score->text(LineRow::Ours, 11), "");
}

TEST(GameStore, ANewRecordHoldsTheShownViewTheLineScoreAndTheNotes) {
    Store t({record(3)});
    t.show(9);
    // An empty grid stores nothing and adds no record.
    EXPECT_EQ(SaveNewGame(t.s, *t.grid, *t.score, t.ids, 9, QString()).outcome, StoreResult::NothingToStore);
    EXPECT_EQ(t.s.GameStatsCount, 1);

    // Rounded half to even: 2.5 singles store 2 and 3.5 doubles store 4, so hits are 6.
    t.grid->setText(8, 2, QStringLiteral("2.5"));  // singles: half to even
    t.grid->setText(9, 2, QStringLiteral("3.5"));
    t.score->setText(LineRow::Theirs, 3, QStringLiteral("4"));
    // Stored as 600 characters after the leading spaces are dropped.
    const QString longNotes = QStringLiteral("  ") + QString(700, u'n');
    ASSERT_EQ(SaveNewGame(t.s, *t.grid, *t.score, t.ids, 9, longNotes).outcome, StoreResult::Added);

    R expected = NewGameStatsRecord(9);
    for (int k = 1; k <= 3; ++k) expected.set(R::PlayerIds, k, static_cast<qint16>(100 + k));
    expected.set(R::Singles, 2, 2);
    expected.set(R::Doubles, 2, 4);
    expected.set(R::Hits, 2, 6);
    expected.set(R::AtBats, 2, 6);
    expected.set(R::BattingAvg, 2, 1000);
    expected.set(R::Slugging, 2, 1583.0f);  // the cells as typed: (2.5 + 2 x 3.5) / 6
    expected.set(R::OnBase, 2, 1000.0f);
    expected.set(R::OpponentLine, 3, 4);
    expected.set(R::Notes, QString(600, u'n'));
    ASSERT_EQ(t.s.GameStatsCount, 2);
    const QByteArray got = bytesOf(t.s.GameStats(2)), want = bytesOf(expected);
    // Byte by byte, so a failure names the first differing byte.
    for (int i = 0; i < static_cast<int>(R::Length); ++i) ASSERT_EQ(got[i], want[i]) << "byte " << i;
    // The save also rewrote the file to match the table.
    EXPECT_EQ(t.file(), t.tableBytes());
}

TEST(GameStore, AnUpdateInEitherViewKeepsTheOtherAndTheSlotsPastTheRoster) {
    R r = record(4);
    r.set(R::Wins, 1, 1);
    r.set(R::Runs, 2, 2);
    r.set(R::PlayerIds, 20, 555);
    r.set(R::Runs, 20, 9);
    r.set(R::Reserved1262, 1, 77);
    Store t({r});

    // Control 3 is strike outs in the batting view and assists in the fielding view; one record is
    // updated from each.
    for (const qint16 v : {ManagerView::Batting, ManagerView::Fielding}) {
        SCOPED_TRACE(v);
        t.view(v);
        t.rebuild();
        int index = t.show(4);
        t.grid->setText(3, 3, QStringLiteral("1"));  // strike outs, or assists
        ASSERT_EQ(SaveShownGame(t.s, *t.grid, *t.score, t.ids, &index, QString()).outcome, StoreResult::Updated);
    }
    // Figures of the other view, slot 20 past the three players and the reserved field all survive
    // both updates.
    const R& after = t.s.GameStats(1);
    EXPECT_EQ(after.get(R::StrikeOuts, 3), 1);
    EXPECT_EQ(after.get(R::Assists, 3), 1);
    EXPECT_EQ(after.get(R::Wins, 1), 1);
    EXPECT_EQ(after.get(R::Runs, 2), 2);
    EXPECT_EQ(after.get(R::Runs, 20), 9);
    EXPECT_EQ(after.get(R::PlayerIds, 20), 555);
    EXPECT_EQ(after.get(R::Reserved1262, 1), 77);
    EXPECT_EQ(t.file(), t.tableBytes());
}

TEST(GameStore, AfterARosterChangeNobodysFiguresMove) {
    R r = record(4);
    r.set(R::PutOuts, 1, 5);  // player 101's fielding
    r.set(R::Runs, 1, 1);
    Store t({r});
    // A new player who sorts first: rows now 104, 101, 102, 103.
    PlayerRecord p;
    // Player 104 goes to row 1 and the others move down one row each.
    p.set(PlayerRecord::PlayerId, 104);
    t.s.Roster.push_back(t.s.Roster(3));
    t.s.Roster(3) = t.s.Roster(2);
    t.s.Roster(2) = t.s.Roster(1);
    t.s.Roster(1) = p;
    t.s.PlayerCount = 4;
    t.rebuild();
    int index = t.show(4);
    // Control 14 holds runs, and player 101's 1 run now shows on row 2.
    EXPECT_EQ(t.at(14, 2), "1");
    t.grid->setText(14, 1, QStringLiteral("3"));
    ASSERT_EQ(SaveShownGame(t.s, *t.grid, *t.score, t.ids, &index, QString()).outcome, StoreResult::Updated);

    t.view(ManagerView::Fielding);
    t.rebuild();
    t.show(4);
    // Player 101's put outs followed his id to row 2; new player 104's row is empty.
    EXPECT_EQ(t.at(2, 2), "5");  // still player 101's
    EXPECT_EQ(t.at(2, 1), "");
    t.view(ManagerView::Batting);
    t.rebuild();
    t.show(4);
    EXPECT_EQ(t.at(14, 1), "3");
    EXPECT_EQ(t.at(14, 2), "1");
}

TEST(GameStore, BlankingBothViewsRemovesTheRecord) {
    struct Case {
        const char* name;
        int shown;
        std::vector<qint16> left;
    };
    // Removing the first record leaves 3, 2, the last one moving into the gap; removing the last
    // leaves 1, 2.
    for (const Case& c : {Case{"first", 1, {3, 2}}, Case{"last", 3, {1, 2}}, Case{"only", 1, {}}}) {
        SCOPED_TRACE(c.name);
        std::vector<R> records;
        for (qint16 g = 1; g <= (c.left.empty() ? 1 : 3); ++g) {
            R r = record(g);
            r.set(R::Runs, 1, 1);
            records.push_back(r);
        }
        Store t(records);
        int index = t.show(static_cast<qint16>(c.shown));
        // Runs were the record's only figure, so blanking them empties both views.
        t.grid->setText(14, 1, QString());
        EXPECT_EQ(SaveShownGame(t.s, *t.grid, *t.score, t.ids, &index, QString()).outcome, StoreResult::Removed);
        std::vector<qint16> ids;
        for (const R& r : t.s.gameStatsRecords()) ids.push_back(r.get(R::GameId));
        EXPECT_EQ(ids, c.left);
        EXPECT_EQ(t.file(), t.tableBytes());
        // The folder holds only the stats file afterwards.
        EXPECT_EQ(t.folder.entries(), QStringList{TeamFile::Stats});
    }
    // Figures of the other view alone keep it.
    R r = record(1);
    // Saves sits in the fielding view, so blanking the batting runs keeps the record as an update.
    r.set(R::Saves, 2, 1);
    r.set(R::Runs, 1, 1);
    Store t({r});
    int index = t.show(1);
    t.grid->setText(14, 1, QString());
    EXPECT_EQ(SaveShownGame(t.s, *t.grid, *t.score, t.ids, &index, QString()).outcome, StoreResult::Updated);
}

TEST(GameStore, AFigureNoFieldCanHoldIsRefusedBeforeAnythingChanges) {
    struct Case {
        qint16 view;
        int control;
        const char* text;
        const char* named;
    };
    // 32768 is over a qint16, -32768.6 rounds to -32769, and 1e39 is over a float's range.
    const Case cases[] = {
        {ManagerView::Batting, 14, "32768", "The figure of Player  2 under \"runs\" (32768)"},
        {ManagerView::Batting, 14, "-32768.6", "The figure of Player  2 under \"runs\""},
        {ManagerView::Fielding, 7, "1e39", "The figure of Player  2 under \"ip\" (1e39)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Store t({record(1)});
        t.view(c.view);
        t.rebuild();
        int index = t.show(1);
        t.grid->setText(c.control, 2, QString::fromLatin1(c.text));
        const QByteArray before = t.file();
        const StoreResult r = SaveShownGame(t.s, *t.grid, *t.score, t.ids, &index, QString());
        EXPECT_EQ(r.outcome, StoreResult::Refused);
        EXPECT_TRUE(r.error.startsWith(QString::fromLatin1(c.named))) << r.error.toStdString();
        // A new game is also refused when its totals are positive; otherwise it stores nothing and
        // is never checked.
        if (valOf(t.grid->text(c.control, t.grid->totalsRow())) > 0) {  // else there is nothing to store
            EXPECT_EQ(SaveNewGame(t.s, *t.grid, *t.score, t.ids, 2, QString()).outcome, StoreResult::Refused);
        }
        // A refusal leaves the table count and the file unchanged.
        EXPECT_EQ(t.s.GameStatsCount, 1);
        EXPECT_EQ(t.file(), before);
    }
    Store t;
    t.show(1);
    // 40000 in the opponent's runs cell is over a qint16.
    t.score->setText(LineRow::Theirs, kRunsCell, QStringLiteral("40000"));
    EXPECT_TRUE(UnstorableFigure(*t.grid, *t.score).startsWith("The line score's \"R\" of the opponent"));
}

}  // namespace
}  // namespace kv
