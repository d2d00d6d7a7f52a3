// The Lineup Summary's table as built from the board: slot lines, batting-order lines, the
// filled counts and the innings flagged.
#include <gtest/gtest.h>

#include "lineup/lineup_summary.h"
#include "lineup_fixture.h"

namespace kv::test {

namespace {

class LineupSummaryTest : public LineupTest {
protected:
    // n players "Pn  Ln" with jerseys "n"; the board on a game with no lineup yet.
    void team(int n, int innings = 9, int useFloat = 0) {
        std::vector<PlayerRecord> players;
        for (int i = 1; i <= n; ++i)
            players.push_back(lineupPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i),
                                           static_cast<qint16>(100 + i), QString::number(i)));
        setRoster(players);
        s().InningsPerGame = static_cast<qint16>(innings);
        s().UseFloat = static_cast<qint16>(useFloat);
        open();
        load(7);
    }
    // Every player bats in his row's slot and holds a code in every inning.
    void everyoneEverywhere() {
        for (int r = 1; r <= board.rows(); ++r) {
            board.setSlot(r, trimBlanks(board.bench(r)));
            for (int n = 1; n <= 9; ++n) board.setGrid(n, r, QStringLiteral("Pi"));
        }
    }
    LineupSummary build() { return BuildLineupSummary(s(), board); }
};

QString hundred(const QString& content) { return content.leftJustified(100, QLatin1Char(' ')); }

}  // namespace

TEST_F(LineupSummaryTest, SlotLinesBattingLinesAndCounts) {
    open();
    load(7);
    s().SummaryGameTitle = QStringLiteral("Hawks at Tigers");
    s().SummaryGameDate = QStringLiteral("May. 2, 2026");
    s().SummaryGameTime = QStringLiteral("7:00 PM");
    board.setSlot(1, QStringLiteral("Ann  Lee"));
    board.setSlot(3, QStringLiteral(" Bob  Roy "));
    board.setSlot(4, QStringLiteral("Batting Order"));  // a dragged heading, no bench name
    board.setGrid(1, 1, QStringLiteral("Pi"));
    board.setGrid(2, 1, QStringLiteral("1B"));
    board.setGrid(1, 2, QStringLiteral("Ca"));
    // Row 3 fields in inning 1 but does not bat: not counted.
    board.setGrid(1, 3, QStringLiteral("SS"));
    // A code never written holds its NULs: no position.
    board.setGrid(3, 1, QString(2, QChar(0)));

    const LineupSummary m = build();
    EXPECT_EQ(m.gameTitle, "Hawks at Tigers");
    EXPECT_EQ(m.dateTime, "May. 2, 2026 at 7:00 PM");
    const QString dashes7 = QStringLiteral("  --").repeated(7);
    const QStringList expected = {
        hundred(" 1  7    Ann  Lee                 Pi  1B" + dashes7),
        QString(100, ' '),
        hundred(" 3   12  Bob  Roy                 Ca  --" + dashes7),
        hundred(" 4       Batting Order            --  --" + dashes7),
    };
    EXPECT_EQ(m.listItems, expected);
    EXPECT_EQ(m.summaryLines[1], expected[0]);
    EXPECT_EQ(m.summaryLines[2], QString(100, ' '));
    EXPECT_EQ(m.battingLines[1], " 1  7   Ann  Lee");
    EXPECT_EQ(m.battingLines[2], QString(100, ' '));
    EXPECT_EQ(m.battingLines[3], " 3   12 Bob  Roy");
    EXPECT_EQ(m.battingLines[4], " 4      Batting Order");
    EXPECT_EQ(m.filled[1], 2);
    EXPECT_EQ(m.filled[2], 1);
    EXPECT_EQ(m.filled[3], 0);
    EXPECT_EQ(m.innings, 9);
    for (int n = 1; n <= 9; ++n) EXPECT_TRUE(m.unfilled[n]) << n;
    EXPECT_TRUE(m.noticeShown);
}

TEST_F(LineupSummaryTest, InningsAndPositionLimit) {
    struct Case {
        int players, innings, useFloat;
        int labels;
        bool flagged;
        int lineLength;  // of the content, before the padding
    };
    const Case cases[] = {
        {9, 9, 0, 9, false, 68},                            // everyone holds a position: steady
        {9, 9, 1, 9, true, 68},                             // Float needs a tenth
        {10, 9, 1, 9, false, 68}, {9, 5, 0, 5, false, 52},  // five codes, five labels
        {9, 12, 0, 9, false, 0},                            // no line layout past nine innings
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.players << " players, K " << k.innings << ", Float " << k.useFloat);
        team(k.players, k.innings, k.useFloat);
        everyoneEverywhere();
        const LineupSummary m = build();
        EXPECT_EQ(m.innings, k.labels);
        EXPECT_EQ(m.positionLimit, k.useFloat ? 10 : 9);
        EXPECT_EQ(m.noticeShown, k.flagged);
        for (int n = 1; n <= 9; ++n) EXPECT_EQ(m.unfilled[n], k.flagged && n <= k.labels) << n;
        if (k.lineLength == 0) {
            EXPECT_TRUE(m.listItems.isEmpty());
            EXPECT_TRUE(m.summaryLines[1].isEmpty());
        } else {
            ASSERT_EQ(m.listItems.size(), k.players);
            EXPECT_EQ(trimBlanks(m.listItems[0]).size() + 1, k.lineLength);  // the leading blank
            EXPECT_EQ(m.listItems[0].size(), 100);
        }
    }
}

TEST_F(LineupSummaryTest, NumberFieldsJerseysAndLongNames) {
    for (const auto& [slot, field] :
         std::vector<std::pair<int, QString>>{{1, " 1 "}, {9, " 9 "}, {10, " 10"}, {25, " 25"}})
        EXPECT_EQ(SlotNumberField(slot), field);

    team(12);
    const QString longLast(25, 'Z');
    s().Roster(11).set(PlayerRecord::LastName, longLast);
    s().Roster(11).set(PlayerRecord::JerseyNumber, QStringLiteral("1234"));
    board.setBench(11, benchText(s().Roster(11)));
    board.setSlot(11, trimBlanks(board.bench(11)));
    board.setGrid(1, 11, QStringLiteral("CF"));
    const LineupSummary m = build();
    const QString name = QStringLiteral("P11  ") + longLast;
    // The slot line cuts the name to 25 so the codes stay under their innings; the batting line
    // keeps it whole, right after a four-character jersey.
    EXPECT_EQ(m.summaryLines[11].left(36), " 11 1234 " + name.left(25) + "CF");
    EXPECT_EQ(m.battingLines[11], " 11 1234" + name);
}

}  // namespace kv::test
