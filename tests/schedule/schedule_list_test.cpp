/*
 * Tests how schedule entries become a fixed-width listing, the season record, the heading, the
 * pick lists and the win percentage. Each test builds entries with makeEntry from EntryFields
 * defaults and passes them to BuildScheduleListing, or to ScheduleListing::over for a live table.
 * The resulting rows, column texts and record counts are checked against strings built here,
 * either by the row helper or by FormatColumns with kScheduleColumnWidths. The last two tests call
 * FormatColumns, AlignLeft and WinPercentText directly with small inputs.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "schedule/schedule_list.h"
#include "schedule/season_record.h"
#include "teamdata/dates.h"

namespace kv {
namespace {

// Defaults describe an away Game with both scores at 1000, which the cases treat as no score: the
// "no score" case uses {} and expects an empty score column and no counted result.
struct EntryFields {
    int ours = 1000, theirs = 1000;
    int home = 0;
    int type = GameType::Game;
    int defWin = 0, defLoss = 0;
    QString opponent = QStringLiteral("Hawks");
    QString location = QStringLiteral("Field 1");
    QString time = QStringLiteral("6:30");
};

// Every field is set, with game id 1, team "Tigers" and 3 May 2026 fixed, so only EntryFields vary
// between cases. Numbers are narrowed to qint16 as the entry stores them.
ScheduleEntry makeEntry(const EntryFields& s) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, 1);
    e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
    e.set(ScheduleEntry::Opponent, s.opponent);
    e.set(ScheduleEntry::TeamScore, static_cast<qint16>(s.ours));
    e.set(ScheduleEntry::OpponentScore, static_cast<qint16>(s.theirs));
    e.set(ScheduleEntry::HomeGame, static_cast<qint16>(s.home));
    e.set(ScheduleEntry::GameDate, QDate(2026, 5, 3));
    e.set(ScheduleEntry::GameTime, s.time);
    e.set(ScheduleEntry::Location, s.location);
    e.set(ScheduleEntry::GameType, static_cast<qint16>(s.type));
    e.set(ScheduleEntry::DefaultWin, static_cast<qint16>(s.defWin));
    e.set(ScheduleEntry::DefaultLoss, static_cast<qint16>(s.defLoss));
    return e;
}

// Builds the expected 98-character row from column widths 12, 11, 40, 19, 6 and 10. Passing true
// to leftJustified both pads a short text and cuts a long one to its width.
QString row(const QString& date, const QString& time, const QString& teams, const QString& loc, const QString& score,
            const QString& result) {
    return date.leftJustified(12, u' ', true) + time.leftJustified(11, u' ', true) +
           teams.leftJustified(40, u' ', true) + loc.leftJustified(19, u' ', true) +
           score.leftJustified(6, u' ', true) + result.leftJustified(10, u' ', true);
}

// teams, score and result are the expected column texts. resultsText is what result() returns, the
// score and the result joined by two blanks. counted is the GameResult the listing's record should
// have taken in.
struct RowCase {
    const char* name;
    EntryFields fields;
    QString teams, score, result, resultsText;
    GameResult counted;
};

// Home games list the opponent first and swap the score to match: "home win" stores 5 for us and 3
// for them, yet shows "Hawks at Tigers" and "3-5".
TEST(ScheduleList, RowsByKindOfEntry) {
    const RowCase cases[] = {
        {"away win", {.ours = 5, .theirs = 3}, "Tigers at Hawks", "5-3", "WIN", "5-3  WIN", GameResult::Win},
        {"home win", {.ours = 5, .theirs = 3, .home = 1}, "Hawks at Tigers", "3-5", "WIN", "3-5  WIN", GameResult::Win},
        {"home loss",
         {.ours = 2, .theirs = 9, .home = 1},
         "Hawks at Tigers",
         "9-2",
         "LOSS",
         "9-2  LOSS",
         GameResult::Loss},
        {"tie", {.ours = 4, .theirs = 4}, "Tigers at Hawks", "4-4", "TIE", "4-4  TIE", GameResult::Tie},
        {"no score", {}, "Tigers at Hawks", "", "", "  ", GameResult::None},
        // One box filled at save time stores 0 in the other.
        {"one-sided", {.ours = 4, .theirs = 0}, "Tigers at Hawks", "4-0", "WIN", "4-0  WIN", GameResult::Win},
        // Our score typed, theirs stored as 1000: no score shown, but the difference still counts.
        {"opponent 1000", {.ours = 4, .theirs = 1000}, "Tigers at Hawks", "", "LOSS", "  LOSS", GameResult::Loss},
        {"our 1000", {.ours = 1000, .theirs = 3}, "Tigers at Hawks", "1000-3", "", "1000-3  ", GameResult::None},
        {"default win",
         {.ours = 2, .theirs = 7, .defWin = 1},
         "Tigers at Hawks",
         "DEF -",
         "WIN",
         "DEF -  WIN",
         GameResult::Win},
        {"default loss", {.defLoss = 1}, "Tigers at Hawks", "DEF -", "LOSS", "DEF -  LOSS", GameResult::Loss},
        {"practice", {.ours = 5, .theirs = 3, .type = GameType::Practice}, "Practice", "", "", "  ", GameResult::None},
        // A default counts even on a practice, which still shows no result.
        {"practice default", {.type = GameType::Practice, .defWin = 1}, "Practice", "", "", "  ", GameResult::Win},
        {"type none",
         {.ours = 1, .theirs = 0, .type = GameType::None},
         "Tigers at Hawks",
         "1-0",
         "WIN",
         "1-0  WIN",
         GameResult::Win},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScheduleEntry e = makeEntry(c.fields);
        // A one-entry span over a local entry, so each case gives a listing of exactly one row.
        const ScheduleListing l = BuildScheduleListing(std::span(&e, 1));
        ASSERT_EQ(l.size(), 1);
        // The date column shows the fixed 3 May 2026 as "03-May-26".
        EXPECT_EQ(l.row(0), row("03-May-26", "6:30", c.teams, "Field 1", c.score, c.result));
        EXPECT_EQ(l.row(0).size(), 98);
        EXPECT_EQ(l.teams(0), c.teams);
        EXPECT_EQ(l.location(0), "Field 1");
        EXPECT_EQ(l.result(0), c.resultsText);
        // The expected tally comes from adding the case's result to a fresh SeasonRecord, so the
        // check does not depend on how add maps each result to a count.
        SeasonRecord expected;
        expected.add(c.counted);
        EXPECT_EQ(l.record.wins, expected.wins);
        EXPECT_EQ(l.record.losses, expected.losses);
        EXPECT_EQ(l.record.ties, expected.ties);
    }
}

TEST(ScheduleList, LongTextsAreCutAndDelimitersBlankTheRow) {
    EntryFields s;
    // Location starts at offset 12 + 11 + 40 = 63, so the 19-character column keeps "Riverside
    // Memorial " and drops "Park".
    s.location = QStringLiteral("Riverside Memorial Park");  // 23 characters
    s.opponent = QString(36, u'O');                          // teams text of 46 characters
    ScheduleEntry e = makeEntry(s);
    ScheduleListing l = BuildScheduleListing(std::span(&e, 1));
    EXPECT_EQ(l.row(0).mid(63, 19), "Riverside Memorial ");
    // Teams start at offset 12 + 11 = 23, and the 46-character text is cut to 40.
    EXPECT_EQ(l.row(0).mid(23, 40), ("Tigers at " + QString(36, u'O')).left(40));
    EXPECT_EQ(l.location(0), "Riverside Memorial Park");  // the array keeps the whole text

    // A '|' inside a text adds a field to the joined columns, so the whole row comes out empty,
    // while teams() still returns the full text.
    s.opponent = QStringLiteral("Red|Sox");
    e = makeEntry(s);
    l = BuildScheduleListing(std::span(&e, 1));
    EXPECT_EQ(l.row(0), "");
    EXPECT_EQ(l.teams(0), "Tigers at Red|Sox");
}

// A row is Format_Columns of its columns joined with delimiters, whatever the texts hold.
TEST(ScheduleList, RowsAreTheJoinedColumnsFormatted) {
    std::vector<ScheduleEntry> entries;
    // The texts cover the empty string, exact and overlong widths, delimiters inside a text and
    // blank padding, each used both as the time and as the location.
    const char* texts[] = {"", "x", "1234567890", "12345678901", "a|b", "|", "Riverside Memorial P", "  padded  "};
    int day = 0;
    for (const char* t : texts) {
        EntryFields f;
        f.time = QString::fromLatin1(t);
        f.location = QString::fromLatin1(t);
        ScheduleEntry e = makeEntry(f);
        // day++ / 2 gives 0, 0, 1, 1, 2, …, so entries 0 and 1 fall on 1 May, entries 2 and 3 on 2
        // May, and so on.
        e.set(ScheduleEntry::GameDate, QDate(2026, 5, 1).addDays(day++ / 2));  // two entries a day
        entries.push_back(e);
    }
    const ScheduleListing l = BuildScheduleListing(entries);
    ASSERT_EQ(l.size(), static_cast<qsizetype>(entries.size()));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const ScheduleEntry& e = entries[k];
        // No scores: the score and result columns are empty.
        const QString joined = formatDate(e.dateOf(ScheduleEntry::GameDate), DatePattern::DayMonthYear2) + u'|' +
                               e.shown(ScheduleEntry::GameTime) + u'|' + TeamsText(e) + u'|' +
                               e.shown(ScheduleEntry::Location) + QStringLiteral("|||");
        // The row must equal FormatColumns applied to the joined texts. When a '|' is among the
        // texts, both sides come out empty together.
        EXPECT_EQ(l.row(static_cast<qsizetype>(k)), FormatColumns(joined, u'|', QString(), kScheduleColumnWidths))
            << texts[k];
    }
    // Entries 2 and 3 share a day, and both show it, since every row carries its own date.
    EXPECT_EQ(l.row(2).left(12), "02-May-26   ");
    EXPECT_EQ(l.row(3).left(12), "02-May-26   ");
    // A time as long as its field keeps a blank before the teams.
    EXPECT_EQ(l.row(2).mid(12, 12), "1234567890 T");
}

// The heading's words stand over their columns' first letters.
TEST(ScheduleList, TheHeadingStandsOverItsColumns) {
    EntryFields f;
    f.time = QStringLiteral("11:30 a.m.");
    f.ours = 5;
    f.theirs = 3;
    const ScheduleEntry e = makeEntry(f);
    const QString row = BuildScheduleListing(std::span(&e, 1)).row(0);
    const QString heading = ScheduleListHeading();
    // Each pair links a heading word to the text that fills its column in this row, which is a
    // home win shown as "3-5" and "WIN".
    const std::pair<const char*, const char*> columns[] = {
        {"Date", "03-May-26"}, {"Time", "11:30 a.m."}, {"Location", "Field 1"}, {"Result", "WIN"}};
    // The word's position in the heading must equal the text's position in the row.
    for (const auto& [word, text] : columns)
        EXPECT_EQ(heading.indexOf(QLatin1String(word)), row.indexOf(QLatin1String(text))) << word;
}

// The list boxes' texts: each once as shown (blanks trimmed), in the order of first use.
TEST(ScheduleList, PickTextsAreDistinctInOrderOfFirstUse) {
    std::vector<ScheduleEntry> entries;
    // The blank-padded "Hawks" texts collapse to one entry, and the empty opponent is left out of
    // the list.
    for (const char* opponent : {"Owls", "  Hawks", "", "Hawks ", "Bears", "Owls"}) {
        EntryFields f;
        f.opponent = QString::fromLatin1(opponent);
        // The time is the first two letters of the trimmed opponent, so the empty opponent also
        // gives an empty time, which is left out of that list too.
        f.time = QString::fromLatin1(opponent).trimmed().left(2);
        entries.push_back(makeEntry(f));
    }
    const ScheduleListing l = BuildScheduleListing(entries);
    EXPECT_EQ(l.pickOpponents(), (QStringList{"Owls", "Hawks", "Bears"}));
    EXPECT_EQ(l.pickTimes(), (QStringList{"Ow", "Ha", "Be"}));
    // Every entry has the default location, so that list holds it once.
    EXPECT_EQ(l.pickLocations(), QStringList{"Field 1"});
    // A default-constructed listing has no entries and offers no texts.
    EXPECT_TRUE(ScheduleListing().pickOpponents().isEmpty());
}

// The texts are told apart as they show: a NUL ends one, the padding is no part of one, the
// euro sign and an undefined byte are letters of their own; a long season lists each once.
TEST(ScheduleList, PickTextsAreTheTextsAsShown) {
    std::vector<ScheduleEntry> entries;
    // "Owls" followed by a NUL and a tail, and " Owls  ", both match the plain "Owls". The euro
    // sign, U+0081 and '?' stay three separate names.
    for (const QString& opponent :
         {QStringLiteral("Owls"), QStringLiteral("Owls") + QChar(0) + QStringLiteral("tail"), QStringLiteral(" Owls  "),
          QString::fromUtf8("\u20ac Club"), QString::fromUtf8("\u0081 Club"), QStringLiteral("? Club")})
        entries.push_back(makeEntry({.opponent = opponent}));
    EXPECT_EQ(BuildScheduleListing(entries).pickOpponents(),
              (QStringList{"Owls", QString::fromUtf8("\u20ac Club"), QString::fromUtf8("\u0081 Club"), "? Club"}));

    entries.clear();
    QStringList firstUse;
    // Since 7 and 1500 share no factor, i * 7 % 1500 takes all 1500 values in the first 1500 steps
    // and then repeats them three times. firstUse therefore ends up with 1500 names in their order
    // of first use.
    for (int i = 0; i < 6000; ++i) {
        const QString name = QStringLiteral("Team %1").arg(i * 7 % 1500);
        if (!firstUse.contains(name)) firstUse << name;
        entries.push_back(makeEntry({.opponent = name}));
    }
    EXPECT_EQ(BuildScheduleListing(entries).pickOpponents(), firstUse);
}

// Over the team's table, the listing reads the entries as they stand; entries gone since read
// as empty, never past the table.
TEST(ScheduleList, AListingOverATableReadsItAsItStands) {
    std::vector<ScheduleEntry> table{makeEntry({.ours = 5, .theirs = 3}), makeEntry({.opponent = "Owls"}),
                                     makeEntry({.opponent = "Not counted"})};
    // Only the first 2 of the 3 table entries are listed, so "Not counted" adds nothing to the
    // record or the pick lists.
    const ScheduleListing l = ScheduleListing::over(table, 2);
    EXPECT_EQ(l.size(), 2);
    // The one win is entry 0's away 5-3. Entry 1 keeps both scores at 1000 and counts nothing.
    EXPECT_EQ(l.record.wins, 1);
    // Asking for 5 rows returns only the listing's 2.
    EXPECT_EQ(l.rows(5).size(), 2);
    EXPECT_EQ(l.pickOpponents(), (QStringList{"Hawks", "Owls"}));

    // The row texts are read from the table when asked for, so a later change to the table shows
    // up here.
    table[0] = makeEntry({.opponent = "Bears"});
    EXPECT_EQ(l.teams(0), "Tigers at Bears");
    // After the resize, row 1 lies past the table's end and reads as empty text instead of being
    // read out of bounds.
    table.resize(1);
    EXPECT_EQ(l.row(1), "");
    EXPECT_EQ(l.result(1), "");
    EXPECT_EQ(l.rows(2), (QStringList{l.row(0), ""}));
    // A count larger than the table is cut down to the table's size.
    EXPECT_EQ(ScheduleListing::over(table, 7).size(), 1);
}

TEST(ScheduleList, FormatColumns) {
    const std::array<int, 3> w{3, 2, 4};
    // Widths 3, 2 and 4: "abcd" is cut to "abc", "x" is padded to "x ", and "wxyz" fills its
    // column, giving "abcx wxyz".
    EXPECT_EQ(FormatColumns("abcd|x|wxyz|", u'|', "", w), "abcx wxyz");
    // Text after the last delimiter is not a column and is dropped.
    EXPECT_EQ(FormatColumns("a|b|c|trailing ignored", u'|', "", w), "a  b c   ");
    // Too few fields (2 for 3 widths) or too many (4) both give an empty result.
    EXPECT_EQ(FormatColumns("a|b|", u'|', "", w), "");
    EXPECT_EQ(FormatColumns("a|b|c|d|", u'|', "", w), "");
    EXPECT_EQ(AlignLeft("abc", 3), "abc");
}

// The percentage is wins over all games including ties, times 1000, shown as three digits or as
// "1000". For example, 5-3-1 gives 5 / 9 = 0.5556, shown as "556".
TEST(SeasonRecord, WinPercentRounding) {
    struct Case {
        int w, l, t;
        const char* shown;
    };
    const Case cases[] = {
        {2, 1, 0, "667"},
        {1, 0, 0, "1000"},
        {1, 1, 0, "500"},
        {1, 2, 0, "333"},
        {0, 1, 0, "000"},
        {0, 0, 1, "000"},
        {5, 3, 1, "556"},
        {1, 6, 0, "143"},
        {2, 5, 0, "286"},
        {1, 7, 0, "125"},
        {5, 11, 0, "313"},  // 0.3125: the half rounds up
        {1, 79, 0, "013"},  // 0.0125 is just below in binary; read to 15 digits it is a half
        {3, 77, 0, "038"},  // 0.0375
        // Long seasons: a half that binary multiplication would put just below.
        {57, 343, 0, "143"},
        {201, 199, 0, "503"},
        {303, 97, 0, "758"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "-" << c.l << "-" << c.t);
        EXPECT_EQ(WinPercentText(QString::number(c.w), QString::number(c.l), QString::number(c.t)), c.shown);
    }
    // With no games at all, including when every caption is blank, there is nothing to divide by
    // and the text is empty.
    EXPECT_EQ(WinPercentText("0", "0", "0"), "");
    EXPECT_EQ(WinPercentText("", "", ""), "");
    EXPECT_EQ(WinPercentText("3", "", "1"), "750");  // a blank caption counts 0
}

}  // namespace
}  // namespace kv
