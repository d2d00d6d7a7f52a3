/*
 * Checks the schedule web page byte for byte against pages built by expectedSchedulePage, then
 * checks its encoding, its line breaks, the largest schedule and the file names suggested for it.
 * make turns an Entry of plain values into a ScheduleEntry. pageOf hands SchedulePage both the
 * entries and the listing BuildScheduleListing makes from them, so the listing matches the entries
 * unless a test passes its own listing.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <vector>

#include "schedule/schedule_list.h"
#include "schedule/schedule_page.h"
#include "shell/report_paths.h"
#include "support/schedule_page_text.h"

namespace kv {
namespace {

using test::expectedSchedulePage;
using test::PageRow;

// Plain values for one schedule entry; by default it is a home game with no score on either side
// and no default win.
struct Entry {
    QDate date;
    QString time, opponent, location;
    qint16 type = GameType::Game;
    bool home = true;
    int ours = ScheduleEntry::NoScore, theirs = ScheduleEntry::NoScore;
    bool defaultWin = false;
};

// Copies every field of x into a ScheduleEntry, storing the flags as qint16 1 or 0 and the scores
// as qint16; the team is Tigers unless given.
ScheduleEntry make(const Entry& x, const QString& team = QStringLiteral("Tigers")) {
    ScheduleEntry e;
    e.set(ScheduleEntry::TeamName, team);
    e.set(ScheduleEntry::Opponent, x.opponent);
    e.set(ScheduleEntry::Location, x.location);
    e.set(ScheduleEntry::GameTime, x.time);
    e.set(ScheduleEntry::GameDate, x.date);
    e.set(ScheduleEntry::GameType, x.type);
    e.set(ScheduleEntry::HomeGame, static_cast<qint16>(x.home ? 1 : 0));
    e.set(ScheduleEntry::TeamScore, static_cast<qint16>(x.ours));
    e.set(ScheduleEntry::OpponentScore, static_cast<qint16>(x.theirs));
    e.set(ScheduleEntry::DefaultWin, static_cast<qint16>(x.defaultWin ? 1 : 0));
    return e;
}

// The listing is built from the same entries the page renders, so every row finds its cells in the
// listing.
QByteArray pageOf(const std::vector<ScheduleEntry>& entries, const SchedulePageTexts& texts) {
    return SchedulePage(texts, entries, BuildScheduleListing(entries));
}

// Readable in a failure: one line per page line.
std::string lines(const QByteArray& page) { return page.toStdString(); }

TEST(SchedulePage, ByteForByte) {
    struct Case {
        const char* what;
        std::vector<ScheduleEntry> entries;
        SchedulePageTexts texts;
        QString title;
        QStringList record;
        std::vector<PageRow> rows;
    };
    // Four entries for the first case: a scored home game whose texts need HTML escaping, an away
    // game with no time, a practice with no opponent, and an away playoff with no location marked
    // as a default win.
    const std::vector<ScheduleEntry> season{
        make({QDate(2026, 5, 3), " 6:30 ", "R&B Hawks", "Field <1>", GameType::Game, true, 5, 3}),
        make({QDate(2026, 5, 10), "", "Bears", "Bear Park", GameType::Game, false}),
        make({QDate(2026, 5, 12), "5:00", "", "Field 1", GameType::Practice}),
        make({QDate(2026, 5, 17), "7:00", QString::fromUtf8("Öwls"), "", GameType::Playoff, false, 0, 0, true}),
    };
    // Each case pairs the texts passed in with the title, record and rows expected: the first text
    // is trimmed into the title, record texts are trimmed, an empty time or location shows "-", a
    // home game reads opponent at team and an away game team at opponent.
    const Case cases[] = {
        {"home, away, practice, no time, a default win",
         season,
         {QString::fromUtf8("  Tigers & Co. "), "Tigers", " 2 ", "0", "0", "1000"},
         "Tigers & Co.-Schedule",
         {"2", "0", "0", "1000"},
         {{"03-May-26", "6:30", "R&B Hawks at Tigers", "Field <1>", "3-5  WIN"},
          {"10-May-26", "-", "Tigers at Bears", "Bear Park", "-"},
          {"12-May-26", "5:00", "Practice", "Field 1", "-"},
          {"17-May-26", "7:00", QString::fromUtf8("Tigers at Öwls"), "-", "DEF -  WIN"}}},
        {"no season record",
         {make({QDate(2026, 4, 1), "9:00", "", "Gym", GameType::Practice})},
         {"Tigers", "Tigers", "0", "0", "0", ""},
         "Tigers-Schedule",
         {"0", "0", "0", ""},
         {{"01-Apr-26", "9:00", "Practice", "Gym", "-"}}},
        {"no entries", {}, {"Tigers", "", "", "", "", ""}, "Tigers-Schedule", {"", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray page = pageOf(c.entries, c.texts);
        // The expected page uses the trimmed shown team, so a padded shownTeam must come out
        // trimmed on the page.
        EXPECT_EQ(lines(page), lines(expectedSchedulePage(c.title, c.texts.shownTeam.trimmed(), c.record, c.rows)));
    }
    // Single bytes of Windows-1252, one CR LF per line and no other line break.
    const QByteArray page = pageOf(season, {"Tigers", "Tigers", "2", "0", "0", "1000"});
    EXPECT_TRUE(page.contains("Tigers at \xD6wls"));
    // Each entry row takes seven lines (<tr>, five cells, </tr>), so the four entries add 28 line
    // breaks to the 32 of the rest of the page.
    EXPECT_EQ(page.count("\r\n"), 33 - 1 + 4 * 7);
    // With the next check, no LF or CR appears outside a CR LF pair.
    EXPECT_EQ(page.count('\n'), page.count("\r\n"));
    EXPECT_EQ(page.count('\r'), page.count("\r\n"));
}

TEST(SchedulePage, TextOutsideWindows1252AndMissingListTextsStillMakeACompletePage) {
    // A name that reaches the page without passing through a data file may hold anything.
    const std::vector<ScheduleEntry> entries{make({QDate(2026, 6, 1), "", "Hawks", "Park"})};
    // A default ScheduleListing has no rows for the entries, so every cell after the date falls
    // back to "-".
    ScheduleListing stale;  // a listing that lost step with the entries: the cells show "-"
    const QByteArray page = SchedulePage({QString::fromUtf8("Ти́гры €"), "Tigers", "", "", "", ""}, entries, stale);
    // Each character Windows-1252 lacks becomes '?', the euro sign keeps a single byte, and the
    // title still ends with -Schedule.
    EXPECT_TRUE(page.contains("<title>\"?????? \x80-Schedule\"</title>\r\n"));
    EXPECT_TRUE(
        page.contains("<tr>\r\n<td>01-Jun-26</td>\r\n<td>-</td>\r\n<td>-</td>\r\n<td>-</td>\r\n<td>-</td>\r\n"));
    // The page still closes its table, body and html.
    EXPECT_TRUE(page.endsWith("</table></center>\r\n</body>\r\n</html>\r\n"));
}

TEST(SchedulePage, TheLargestScheduleGivesEveryRow) {
    std::vector<ScheduleEntry> entries;
    // 32767 is the largest count a qint16 holds; three entries share each date.
    entries.reserve(32767);
    for (int i = 0; i < 32767; ++i)
        entries.push_back(make({QDate(2001, 1, 1).addDays(i / 3), "6:30", QStringLiteral("Team %1").arg(i), "Park"}));
    const QByteArray page = pageOf(entries, {"Tigers", "Tigers", "0", "0", "0", ""});
    // Three <tr> lines belong to the page outside the entry rows, so each of the 32767 entries
    // gets exactly one row.
    EXPECT_EQ(page.count("<tr>\r\n"), 32767 + 3);
    // The last entry's row is the one that closes the table, so no row is dropped at the end.
    EXPECT_TRUE(page.contains("<td>Team 32766 at Tigers</td>\r\n<td>Park</td>\r\n<td>-</td>\r\n</tr>\r\n</table>"));
    EXPECT_TRUE(page.endsWith("</html>\r\n"));
}

TEST(SchedulePage, SuggestedNameKeepsBlanksHyphensDigitsAndLettersOnly) {
    // SuggestedPageName keeps only the part after the last separator, drops the extension and
    // keeps blanks, hyphens, digits and ASCII letters; an empty team leaves only -Schedule.
    const std::pair<const char*, const char*> cases[] = {
        {"St. Mary's Jr.", "St Marys Jr-Schedule"},
        {"  Tigers 2001 ", "Tigers 2001-Schedule"},
        {"Müller_Bären", "MllerBren-Schedule"},  // accented letters are not ASCII letters
        {"R&B <Hawks>", "RB Hawks-Schedule"},
        {"Red\\Sox", "Sox-Schedule"},  // the name after the last separator
        {"", "-Schedule"},
    };
    for (const auto& [team, suggested] : cases) {
        SCOPED_TRACE(team);
        const QString seed = DefaultSchedulePage("/home/coach/Korvane/", QString::fromUtf8(team));
        EXPECT_EQ(SuggestedPageName(seed).toStdString(), suggested);
    }
    // DefaultSchedulePage trims the team but keeps its points and apostrophe; only the suggested
    // name strips them.
    EXPECT_EQ(DefaultSchedulePage("/home/coach/Korvane/", " St. Mary's Jr. "),
              "/home/coach/Korvane/St. Mary's Jr.-Schedule.htm");
    EXPECT_EQ(SchedulePageTitle(" St. Mary's Jr. "), "St. Mary's Jr.-Schedule");
}

}  // namespace
}  // namespace kv
