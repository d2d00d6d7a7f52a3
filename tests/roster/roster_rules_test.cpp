// Rules of the roster that need no window.
#include <gtest/gtest.h>

#include "roster/roster_rules.h"

namespace kv {
namespace {

// Builds a player record with only the two names and the id set. The id defaults to 0 for cases
// where it plays no part.
PlayerRecord player(const QString& first, const QString& last, qint16 id = 0) {
    PlayerRecord p;
    p.set(PlayerRecord::FirstName, first);
    p.set(PlayerRecord::LastName, last);
    p.set(PlayerRecord::PlayerId, id);
    return p;
}

// Loads every given player into a fresh state and sets PlayerCount to all of them, so SortRoster
// covers each one. The result is read back as first names because the sort key is the last name,
// which several cases repeat.
QStringList sortedFirstNames(const std::vector<PlayerRecord>& players) {
    TeamState s;
    for (const PlayerRecord& p : players) s.Roster.push_back(p);
    s.PlayerCount = static_cast<qint16>(players.size());
    SortRoster(s);
    QStringList out;
    for (const PlayerRecord& p : s.rosterRecords()) out << p.shown(PlayerRecord::FirstName);
    return out;
}

TEST(RosterSort, OrdersByUpperCasedStoredLastName) {
    struct Case {
        const char* what;
        std::vector<PlayerRecord> players;
        QStringList expected;
    };
    // Only the first name is set, so the last name stays never written. This is the record behind
    // the "never-written name" case below.
    PlayerRecord unnamed;
    unnamed.set(PlayerRecord::FirstName, QStringLiteral("n"));
    const Case cases[] = {
        {"case plays no part", {player("s", "smith"), player("a", "Adams")}, {"a", "s"}},
        {"plain character codes: Z before an accented capital",
         {player("e", QStringLiteral("\u00C9tienne")), player("z", "zeller")},
         {"z", "e"}},
        {"the blank padding sorts before letters", {player("2", "Smithers"), player("1", "Smith")}, {"1", "2"}},
        {"a never-written name sorts first", {player("b", "Baker"), unnamed}, {"n", "b"}},
        {"first names play no part",
         {player("Zed", "Cole"), player("Amy", "Cole"), player("Bo", "Abel")},
         {"Bo", "Amy", "Zed"}},
        // The exchange order, not a stable sort: equal names trade places.
        {"equal names may swap",
         {player("first", "Baker"), player("second", "Baker"), player("a", "Adams")},
         {"a", "second", "first"}},
    };
    for (const Case& c : cases) EXPECT_EQ(sortedFirstNames(c.players), c.expected) << c.what;
}

// Three elements are held but PlayerCount is 2, so the third is a spare. Its last name, Aaron,
// would sort to the top if it were included. Finding it still at row 3 shows the sort stops at the
// count, and row 1 holding "a" shows rows are counted from 1.
TEST(RosterSort, LeavesSpareElementsAlone) {
    TeamState s;
    s.Roster.push_back(player("b", "Baker"));
    s.Roster.push_back(player("a", "Adams"));
    s.Roster.push_back(player("spare", "Aaron"));
    s.PlayerCount = 2;
    SortRoster(s);
    EXPECT_EQ(s.Roster(1).shown(PlayerRecord::FirstName), "a");
    EXPECT_EQ(s.Roster(3).shown(PlayerRecord::FirstName), "spare");
}

// The counter record at row 1 mirrors LastPlayerId. Reserved2 is set beforehand to show that
// issuing an id rewrites only the LastPlayerId field of that record.
TEST(RosterPlayerIds, IssueTheNextIdAndKeepTheReservedField) {
    TeamState s;
    s.LastPlayerId = 4;
    s.PlayerIdCounter(1).set(PlayerIdCounterRecord::Reserved2, qint16(0x1234));
    ASSERT_TRUE(IssuePlayerId(s));
    EXPECT_EQ(s.LastPlayerId, 5);
    EXPECT_EQ(s.PlayerIdCounter(1).get(PlayerIdCounterRecord::LastPlayerId), 5);
    EXPECT_EQ(s.PlayerIdCounter(1).get(PlayerIdCounterRecord::Reserved2), 0x1234);

    s.LastPlayerId = 32767;  // used up: no id is issued twice by wrapping round
    // 32767 is the largest qint16. The failed issue leaves the counter where it was.
    EXPECT_FALSE(IssuePlayerId(s));
    EXPECT_EQ(s.LastPlayerId, 32767);
}

// Two elements are held but PlayerCount is 1, so id 7 lies beyond the valid entries and gives 0,
// meaning not found. Id 3 is in the first valid entry and gives row 1.
TEST(RosterPlayerIds, RowOfAnIdCountsOnlyValidEntries) {
    TeamState s;
    s.Roster.push_back(player("a", "A", 3));
    s.Roster.push_back(player("b", "B", 7));
    s.PlayerCount = 1;
    EXPECT_EQ(rosterRowOfId(s, 3), 1);
    EXPECT_EQ(rosterRowOfId(s, 7), 0);
}

// Each row is the trimmed first name, two blanks, then the trimmed last name. Empty names, or a
// record never written, leave just the two blanks.
TEST(RosterTexts, ListRows) {
    EXPECT_EQ(playerListRow(player("  Ann ", "Lee")), "Ann  Lee");
    EXPECT_EQ(playerListRow(player("", "")), "  ");
    EXPECT_EQ(playerListRow(PlayerRecord{}), "  ");
}

// Each pair is a typed character and the digit the filter leaves. Digits 5 to 9 pass through
// unchanged. The digit 3 and a blank become 5. A letter, ':' and an accented letter become 9.
TEST(RosterInnings, KeyFilterLeavesOneDigitFromFiveToNine) {
    const std::pair<QChar, QChar> cases[] = {
        {u'3', u'5'}, {u'x', u'9'}, {u' ', u'5'}, {u'5', u'5'},
        {u'7', u'7'}, {u'9', u'9'}, {u':', u'9'}, {QChar(0x00E9), u'9'},
    };
    for (auto [typed, digit] : cases) EXPECT_EQ(inningsKeyDigit(typed), digit) << int(typed.unicode());
}

// Both texts keep 5 to 9 as stored, show 9 above that, and show 5 for any nonzero value below 5.
// They differ only on 0: the opening shows 9, while the stored text shows 0. So a box emptied and
// saved reads "0" but reopens as "9".
TEST(RosterInnings, ShownText) {
    const std::tuple<qint16, const char*, const char*> cases[] = {
        {0, "9", "0"}, {5, "5", "5"}, {7, "7", "7"}, {9, "9", "9"}, {12, "9", "9"}, {-3, "5", "5"}, {2, "5", "5"},
    };
    for (auto [stored, opening, afterRemoval] : cases) {
        EXPECT_EQ(inningsOpeningText(stored), opening) << stored;
        EXPECT_EQ(inningsStoredText(stored), afterRemoval) << stored;
    }
}

}  // namespace
}  // namespace kv
