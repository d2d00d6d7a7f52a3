// The Game Filter's counting, ranges, type marking and handlers, with no window.
#include <gtest/gtest.h>

#include <optional>

#include "filter_fixture.h"
#include "stats/filter_count.h"
#include "stats/game_filter.h"
#include "support/schedule_entry.h"
#include "support/scripted_platform.h"
#include "teamdata/dates.h"

using namespace kv;
using kv::test::addStatsGame;
using kv::test::stored40;

namespace {

// Four games of 2001: two against Tigers (one a playoff), one against tigers, one with no name.
struct Season {
    // The team state the filter counts over; the constructor fills it with the four games
    // described above.
    TeamState s;
    FilterFields f;
    test::ScriptedPlatform platform;
    FilterHooks hooks;
    // Counts calls of the focus hook, so a test can see whether a count moved the focus.
    int focusMoves = 0;
    // Answered by the dialogVisible hook; setting it false shows that a count made while the
    // dialog is hidden leaves the focus alone.
    bool visible = true;

    // With the range set to 1 April through 30 April, games 1, 2 and 3 fall inside and game 4 on 1
    // May does not, so every type counts three.
    Season() {
        addStatsGame(s, 1, QDate(2001, 4, 1), QStringLiteral("Tigers"));
        addStatsGame(s, 2, QDate(2001, 4, 30), QStringLiteral("tigers"));
        addStatsGame(s, 3, QDate(2001, 4, 30), QString(), GameType::Playoff);
        addStatsGame(s, 4, QDate(2001, 5, 1), QStringLiteral("Tigers"), GameType::Playoff);
        f.from = QStringLiteral("Apr. 01, 2001");
        f.to = QStringLiteral("Apr. 30, 2001");
        f.opponent = kAllTeams;
        // Message boxes raised by counting go to the scripted platform, which checks each one
        // against what a test expected.
        hooks.messages = &platform.messages();
        hooks.dialogVisible = [this] { return visible; };
        hooks.focusApply = [this] { ++focusMoves; };
    }
    // Without a type, every game type is counted. Passing keep as true leaves the opponent list as
    // it was, as the tests below show.
    void count(std::optional<qint16> type, bool keep = false) {
        if (type)
            CountFilterGamesOfType(s, f, *type, keep, hooks);
        else
            CountFilterGames(s, f, keep, hooks);
    }
};

}  // namespace

TEST(FilterCounting, TheFamilyCountsByDatesOpponentAndTypeAndListsEachOpponentOnce) {
    struct Case {
        const char* name;
        std::optional<qint16> type;
        QString from, to, opponent;
        const char* count;
        QStringList list;
    };
    // The expected lists hold names in the form stored40 gives them, because the filter lists
    // opponents as they are stored.
    const QString tigers = stored40(QStringLiteral("Tigers")), lower = stored40(QStringLiteral("tigers")),
                  blank = stored40(QString());
    // Worked case "playoffs": from 1 April to 1 May, games 3 and 4 are playoffs, so the count is
    // 2. Game 3 has no name, so only Tigers is listed.
    const Case cases[] = {
        // Both ends of the range count; the day after does not.
        {"every game of April", std::nullopt, "Apr. 01, 2001", "Apr. 30, 2001", kAllTeams, "3", {tigers, lower, blank}},
        // One type leaves out names that are blank.
        {"regular games", GameType::Game, "Apr. 01, 2001", "May. 01, 2001", kAllTeams, "2", {tigers, lower}},
        {"playoffs", GameType::Playoff, "Apr. 01, 2001", "May. 01, 2001", kAllTeams, "2", {tigers}},
        // The opponent is compared trimmed and exactly.
        {"Tigers only", std::nullopt, "Apr. 01, 2001", "May. 31, 2001", tigers, "2", {tigers}},
        {"tigers only", std::nullopt, "Apr. 01, 2001", "May. 31, 2001", QStringLiteral("tigers"), "1", {lower}},
        // Every type reads the word loosely, one type asks for it as written.
        {"loose word", std::nullopt, "Apr. 01, 2001", "Apr. 01, 2001", QStringLiteral("ALL TEAMS "), "1", {tigers}},
        {"exact word", GameType::Game, "Apr. 01, 2001", "Apr. 01, 2001", QStringLiteral("ALL TEAMS"), "0", {}},
        // The forms the year entry writes.
        {"tight form", std::nullopt, "Jan. 01,2001", "Dec. 31,2001", kAllTeams, "4", {tigers, lower, blank}},
        // No dates, no games; the count is never blank.
        {"no dates", std::nullopt, "", "", kAllTeams, "0", {}},
        {"reversed", std::nullopt, "May. 01, 2001", "Apr. 01, 2001", kAllTeams, "0", {}},
    };
    // Each case starts from a fresh season. The list is seeded with "old" so the checks show that
    // a normal count replaces it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Season z;
        z.f.from = c.from;
        z.f.to = c.to;
        z.f.opponent = c.opponent;
        z.f.opponents = QStringList{QStringLiteral("old")};
        z.count(c.type);
        EXPECT_EQ(z.f.count, c.count);
        EXPECT_EQ(z.f.opponents, c.list);
        // The team state's match count must agree with the text count as a number.
        EXPECT_EQ(z.s.FilterMatchCount, QString(c.count).toInt());
        // Visible is true here, so each count moves the focus exactly once.
        EXPECT_EQ(z.focusMoves, 1);

        // Keep leaves the list alone whatever passes.
        z.f.opponents = QStringList{QStringLiteral("old")};
        // A second count of the same case, with keep set, must give the same count and leave "old"
        // in the list.
        z.count(c.type, true);
        EXPECT_EQ(z.f.opponents, QStringList{QStringLiteral("old")});
        EXPECT_EQ(z.f.count, c.count);
    }
}

// Each opponent once in the order of its first game, as a search of the list for every game's
// name made the list: the set that replaced the search must give the same names in the same order.
namespace {

// One game of the reference model, for comparison with what the filter lists.
struct Game {
    const char* opponent;
    int day;  // of April 2001
    // Games are regular unless a case names another type.
    qint16 type = GameType::Game;
};

// The reference: it collects in game order the names of games inside the days and of the type,
// then adds each name not already listed. Example: Owls, Hawks, Owls, Bears gives Owls, Hawks,
// Bears.
QStringList listedBySearch(const std::vector<Game>& games, int firstDay, int lastDay, std::optional<qint16> type) {
    QStringList noted, list;
    for (const Game& g : games)
        if (g.day >= firstDay && g.day <= lastDay && (!type || g.type == *type)) noted << stored40(g.opponent);
    for (const QString& name : noted) {
        if (list.contains(name)) continue;
        // Blank names are dropped only when one type is asked for; counting every type lists them.
        if (type && name.trimmed().isEmpty()) continue;
        list << name;
    }
    return list;
}

}  // namespace

// Each case runs for every type, regular games and playoffs, and checks list, count and schedule
// list against the reference.
TEST(FilterCounting, OpponentsAreListedOnceInTheOrderOfTheirFirstGameAsBySearchingTheList) {
    struct Case {
        const char* name;
        std::vector<Game> games;
        int firstDay, lastDay;
    };
    // In "the range cuts a first game off", days 2 to 9 take Hawks, Owls and Bears. Owls on day 1
    // and Hawks on day 12 fall outside, so the list is Hawks, Owls, Bears.
    const Case cases[] = {
        {"repeats far apart", {{"Owls", 1}, {"Hawks", 2}, {"Owls", 3}, {"Bears", 4}, {"Hawks", 5}, {"Owls", 6}}, 1, 30},
        {"case and blanks inside tell names apart",
         {{"Owls", 1}, {"owls", 1}, {"Owls ", 2}, {"Old  Owls", 3}, {"Old Owls", 3}, {"OWLS", 4}},
         1, 30},
        {"no name, listed for every type only", {{"", 1}, {"Owls", 2}, {"", 3}, {"  ", 4}}, 1, 30},
        {"types mixed", {{"Owls", 1, GameType::Playoff}, {"Hawks", 2}, {"Owls", 3}, {"Hawks", 4, GameType::Tournament}},
         1, 30},
        {"the range cuts a first game off", {{"Owls", 1}, {"Hawks", 2}, {"Owls", 9}, {"Bears", 9}, {"Hawks", 12}}, 2, 9},
        {"one name only", {{"Owls", 1}, {"Owls", 1}, {"Owls", 2}}, 1, 30},
        {"nothing in range", {{"Owls", 1}, {"Hawks", 2}}, 5, 9},
    };
    for (const Case& c : cases) {
        // An empty optional stands for every type.
        for (const std::optional<qint16> type : {std::optional<qint16>{}, std::optional<qint16>{GameType::Game},
                                                 std::optional<qint16>{GameType::Playoff}}) {
            Season z;
            // The constructor's four games are dropped so only the case's games are counted.
            z.s.StatsGames.clear();
            for (std::size_t i = 0; i < c.games.size(); ++i)
                addStatsGame(z.s, static_cast<qint16>(i + 1), QDate(2001, 4, c.games[i].day),
                             QString::fromLatin1(c.games[i].opponent), c.games[i].type);
            // The day numbers become captions in the pattern the dialog writes, all in April 2001.
            z.f.from = formatDate(QDate(2001, 4, c.firstDay), DatePattern::MonthDayYear);
            z.f.to = formatDate(QDate(2001, 4, c.lastDay), DatePattern::MonthDayYear);
            z.count(type);
            const QStringList expected = listedBySearch(c.games, c.firstDay, c.lastDay, type);
            EXPECT_EQ(z.f.opponents, expected) << c.name << " type " << type.value_or(-1);
            int games = 0;
            // Each in-range game of the asked type adds one, since a true condition adds 1.
            for (const Game& g : c.games)
                games += g.day >= c.firstDay && g.day <= c.lastDay && (!type || g.type == *type);
            EXPECT_EQ(z.f.count, QString::number(games)) << c.name;

            // The year's list at Apply reads the schedule the same way, practices included.
            z.s.ScheduleEntries.clear();
            // Every second entry becomes a practice. The schedule list is still expected to match
            // the every-type reference, so practices' opponents are listed too.
            for (std::size_t i = 0; i < c.games.size(); ++i)
                z.s.ScheduleEntries.push_back(test::scheduleEntry(static_cast<int>(i + 1), QDate(2001, 4, c.games[i].day),
                                                                  QString::fromLatin1(c.games[i].opponent),
                                                                  i % 2 ? qint16(GameType::Practice) : c.games[i].type));
            // The schedule count must match the entries just added.
            z.s.ScheduleCount = static_cast<qint16>(c.games.size());
            EXPECT_EQ(ScheduleOpponents(z.s, z.f.from, z.f.to), listedBySearch(c.games, c.firstDay, c.lastDay, {}))
                << c.name;
        }
    }
}

// The opponent word NO GAMES is replaced by All Teams only when there are opponents to choose
// from.
TEST(FilterCounting, NoGamesTurnsIntoAllTeamsOnlyWhenTheListHasItems) {
    Season z;
    // Hidden, so none of these counts may move the focus.
    z.visible = false;
    z.f.opponent = kNoGames;
    // The opponent list starts empty here, and keep leaves it empty.
    z.count(std::nullopt, true);  // the list is empty: the word stays
    EXPECT_EQ(z.f.opponent, kNoGames);
    EXPECT_EQ(z.f.count, "0");
    z.count(std::nullopt);  // no game is against "NO GAMES", so the rebuilt list is empty too
    EXPECT_EQ(z.f.opponent, kNoGames);
    // With an opponent listed, even a count that keeps the list turns the word into All Teams.
    z.f.opponents = QStringList{stored40("Tigers")};
    z.count(std::nullopt, true);
    EXPECT_EQ(z.f.opponent, kAllTeams);
    EXPECT_EQ(z.f.count, "0");   // counted before the word changed
    EXPECT_EQ(z.focusMoves, 0);  // a hidden dialog keeps its focus

    // Without any games, the count still reads "0" and not blank, and the list ends up empty.
    z.s.StatsGames.clear();
    z.s.StatsGameCount = 0;
    z.count(std::nullopt);
    EXPECT_EQ(z.f.count, "0");
    EXPECT_TRUE(z.f.opponents.isEmpty());
}

// When dates are reversed after a calendar pick, the other date takes the picked one. For a FROM
// pick, both become 30 April and games 2 and 3 give "2". For a TO pick, both become 1 May and game
// 4 gives "1".
TEST(FilterCounting, AReversedCalendarPickTakesTheOtherDateSaysSoAndCountsThatDay) {
    struct Case {
        qint16 picked;
        const char* text;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {DatePickNotice::FromPicked, "The FROM date cannot be later then the TO date.", "Apr. 30, 2001",
         "Apr. 30, 2001"},
        {DatePickNotice::ToPicked, "The TO date cannot be earlier then the FROM date.", "May. 01, 2001",
         "May. 01, 2001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Season z;
        z.f.from = QStringLiteral("May. 01, 2001");
        z.f.to = QStringLiteral("Apr. 30, 2001");
        // Tells the count which end the calendar changed.
        z.s.DatePickChange = c.picked;
        // The scripted platform expects this one box and answers OK.
        z.platform.expectMessage(MsgResult::OK)
            .withText(c.text)
            .withTitle("Date Change")
            .withButtons(MsgButtons::OK)
            .withIcon(MsgIcon::Exclamation);
        z.count(std::nullopt, true);
        EXPECT_EQ(z.f.from, c.from);
        EXPECT_EQ(z.f.to, c.to);
        // Once the notice has been shown, it is cleared.
        EXPECT_EQ(z.s.DatePickChange, DatePickNotice::None);
        EXPECT_EQ(z.f.count, c.picked == DatePickNotice::FromPicked ? "2" : "1");
        // Although keep was passed, the recount after the notice rebuilds the list.
        EXPECT_FALSE(z.f.opponents.isEmpty());  // counted again with the list rebuilt
    }

    // A pick that leaves the dates in order keeps its notice; reversed dates without one say nothing.
    Season z;
    // The default dates are in order, so no message is expected and the notice stays pending.
    z.s.DatePickChange = DatePickNotice::ToPicked;
    z.count(std::nullopt);
    EXPECT_EQ(z.s.DatePickChange, DatePickNotice::ToPicked);
    z.s.DatePickChange = DatePickNotice::None;
    // Reversed dates with no pending pick match nothing. No box is expected, so none may appear.
    std::swap(z.f.from, z.f.to);
    z.count(std::nullopt);
    EXPECT_EQ(z.f.count, "0");
}

// Each date written in either pattern, and the first and last day of its year, must parse back to
// the same day.
TEST(FilterDates, EveryCaptionTheDialogAndTheCalendarWriteReadsBackAsTheSameDay) {
    // The dates include a leap day and the years 1980 and 2099 at the ends of the year range.
    for (const QDate& d : {QDate(2001, 4, 2), QDate(2000, 2, 29), QDate(1980, 12, 31), QDate(2099, 1, 1)}) {
        for (DatePattern p : {DatePattern::MonthDayYear, DatePattern::MonthDayYearTight})
            EXPECT_EQ(filterDate(formatDate(d, p)), d) << formatDate(d, p).toStdString();
        EXPECT_EQ(filterDate(QStringLiteral("Jan. 01, ") + QString::number(d.year())), QDate(d.year(), 1, 1));
        EXPECT_EQ(filterDate(QStringLiteral("Dec. 31, ") + QString::number(d.year())), QDate(d.year(), 12, 31));
    }
    // Empty text and text that is not a date give no date.
    EXPECT_FALSE(filterDate(QString()));
    EXPECT_FALSE(filterDate(QStringLiteral("no date")));
}

// The buttons switched on are those of months that hold a game inside the range. From 3 March to 5
// June the games fall in April and May, so buttons 3 and 4 go on. Button 11 was already on and
// stays on.
TEST(FilterRanges, MonthButtonsOnlyEnableAndAllGoOffAcrossTwoYears) {
    Season z;
    z.f.from = QStringLiteral("Mar. 03, 2001");
    z.f.to = QStringLiteral("Jun. 05, 2001");
    z.f.monthEnabled[11] = true;  // stays: the procedure only enables
    EnableMonthButtons(z.s, z.f);
    std::array<bool, 12> want{};
    want[3] = want[4] = want[11] = true;
    EXPECT_EQ(z.f.monthEnabled, want);

    // A range reaching into 2002 switches every button off, including the one the procedure would
    // not have turned off.
    z.f.to = QStringLiteral("Jan. 05, 2002");
    EnableMonthButtons(z.s, z.f);
    EXPECT_EQ(z.f.monthEnabled, (std::array<bool, 12>{}));

    // A year without games and captions that are no dates change nothing.
    z.f.monthEnabled[0] = true;
    // Neither a year without games nor an empty caption touches the buttons, so button 0 stays on.
    for (const char* from : {"Jan. 01,2005", ""}) {
        z.f.from = z.f.to = QString::fromLatin1(from);
        EnableMonthButtons(z.s, z.f);
        EXPECT_TRUE(z.f.monthEnabled[0]);
    }
}

TEST(FilterRanges, AMonthRunsFromItsFirstToItsLastDayByTheLeapRule) {
    // 2000 and 2024 are leap years and 1900 is not.
    const std::tuple<int, int, int> lastDays[] = {{2, 2000, 29}, {2, 2001, 28},  {2, 2024, 29}, {2, 1900, 28},
                                                  {4, 2001, 30}, {12, 2001, 31}, {11, 2001, 30}};
    for (auto [month, year, last] : lastDays) EXPECT_EQ(MonthLastDay(month, year), last) << month << " " << year;

    // The list is seeded with "kept" to show that a month range counts without rebuilding the
    // list.
    Season z;
    z.f.opponents = QStringList{QStringLiteral("kept")};
    MarkGameTypeButton(z.f, GameType::Playoff);
    z.s.FilterGameType = GameType::Playoff;
    // Month 5 with last day 31 in the season's year gives 1 to 31 May. Only the playoff on 1 May
    // is counted, giving "1".
    SetMonthRange(z.s, z.f, 5, 31, z.hooks);
    EXPECT_EQ(z.f.from, "May. 01, 2001");
    EXPECT_EQ(z.f.to, "May. 31, 2001");
    EXPECT_EQ(z.s.FilterTypeActive, 1);  // a marked type holds for the month
    EXPECT_EQ(z.f.count, "1");
    EXPECT_EQ(z.f.opponents, QStringList{QStringLiteral("kept")});

    MarkGameTypeButton(z.f, GameTypeFilter::All);
    z.s.FilterTypeActive = 0;
    // With every type marked, April's three games are counted.
    SetMonthRange(z.s, z.f, 4, 30, z.hooks);
    EXPECT_EQ(z.f.count, "3");
}

TEST(FilterRanges, TheYearIsHeldTo1980Through2099AndWrittenInEitherForm) {
    struct Case {
        const char* typed;
        const char* held;
    };
    // A typed year below 1980, or one that is no number, empty or negative, is held at 1980. One
    // above 2099 is held at 2099.
    const Case cases[] = {{"2001", "2001"}, {"1975", "1980"}, {"2050", "2050"}, {"2099", "2099"}, {"9999", "2099"},
                          {"abcd", "1980"}, {"", "1980"},     {"-200", "1980"}, {"2019", "2019"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FilterFields f;
        f.year = QString::fromLatin1(c.typed);
        // The date form has no space after the comma; the text form below has one.
        SetYearRange(f, YearCaption::DateForm);
        EXPECT_EQ(f.year, c.held);
        EXPECT_EQ(f.from, QStringLiteral("Jan. 01,") + c.held);
        EXPECT_EQ(f.to, QStringLiteral("Dec. 31,") + c.held);
        SetYearRange(f, YearCaption::TextForm);
        EXPECT_EQ(f.from, QStringLiteral("Jan. 01, ") + c.held);
        EXPECT_EQ(f.to, QStringLiteral("Dec. 31, ") + c.held);
    }
}

TEST(FilterMarking, OnlyTheThreeTypesMarkTheirButtonEverythingElseMarksAllGames) {
    // Types 2, 3 and 4 mark their own button. Every other value, including 1 and negatives, marks
    // 0, the all-games button.
    const std::pair<qint16, qint16> cases[] = {{2, 2}, {3, 3}, {4, 4}, {0, 0}, {1, 0}, {5, 0}, {-1, 0}};
    for (auto [type, marked] : cases) {
        FilterFields f;
        MarkGameTypeButton(f, type);
        EXPECT_EQ(f.markedType, marked) << type;
    }
}

TEST(FilterDescription, NamesTheCountTypeOpponentAndDates) {
    struct Case {
        const char* count;
        qint16 type;
        QString opponent;
        const char* text;
    };
    // Type 0 adds no word, which leaves two spaces before Game. A count of "1" gives the singular,
    // and the stored name is shown as written.
    const Case cases[] = {
        {"12", 2, kAllTeams, "12 Regular Games with All Teams - A to B"},
        {"1", 3, stored40("Tigers"), "1 Playoff Game with Tigers - A to B"},
        {"1", 0, kAllTeams, "1  Game with All Teams - A to B"},
        {"5", 0, kAllTeams, "5  Games with All Teams - A to B"},
        {"2", 4, kAllTeams, "2 Tournament Games with All Teams - A to B"},
    };
    for (const Case& c : cases) {
        FilterFields f;
        f.count = c.count;
        f.opponent = c.opponent;
        f.from = "A";
        f.to = "B";
        EXPECT_EQ(FilterDescriptionText(f, c.type), c.text);
    }
}

// ---- The handlers ----

namespace {

// A game filter dialog over the season's state and hooks. Since the base is built first, s and
// hooks exist when g takes them.
struct Dialog : Season {
    GameFilter g{s, hooks};
    Dialog() {
        // The season's games are dropped so that loading builds them from the schedule below.
        s.StatsGames.clear();
        s.StatsGameCount = 0;
        // The schedule the load builds StatsGames from: games on 2 April, 15 May and 20 June 2001
        // (the May game a playoff, the June one against Bears) and a practice.
        auto add = [&](qint16 id, const QDate& d, const char* them, qint16 type) {
            ScheduleEntry e;
            e.set(ScheduleEntry::GameId, id);
            e.set(ScheduleEntry::GameDate, d);
            e.set(ScheduleEntry::Opponent, QString::fromLatin1(them));
            e.set(ScheduleEntry::GameType, type);
            s.ScheduleEntries.push_back(e);
            // Practices get no statistics record, so the load leaves them out of the games.
            if (type != GameType::Practice) {
                GameStatsRecord r;
                r.set(GameStatsRecord::GameId, id);
                s.GameStats.push_back(r);
            }
        };
        add(1, QDate(2001, 4, 2), "Tigers", GameType::Game);
        add(2, QDate(2001, 5, 15), "Tigers", GameType::Playoff);
        add(3, QDate(2001, 6, 20), "Bears", GameType::Game);
        add(4, QDate(2002, 3, 1), "Owls", GameType::Practice);
        s.ScheduleCount = 4;
        s.GameStatsCount = 3;
        // Loads as if today were 15 May 2001.
        g.Form_Load(QDate(2001, 5, 15));
    }
    // Turns month numbers 1 to 12 into the expected button array, whose index is the month less
    // one.
    std::array<bool, 12> months(std::initializer_list<int> on) {
        std::array<bool, 12> m{};
        for (int k : on) m[static_cast<std::size_t>(k - 1)] = true;
        return m;
    }
};

}  // namespace

// The load sets the range from the first to the last game, 2 April to 20 June. The practice in
// 2002 stretches nothing, and each opponent is listed once in first-game order.
TEST(GameFilterHandlers, LoadChoosesTheWholeSeasonEveryTypeAndOpponent) {
    Dialog d;
    EXPECT_EQ(d.g.f.from, "Apr. 02, 2001");
    EXPECT_EQ(d.g.f.to, "Jun. 20, 2001");
    EXPECT_EQ(d.g.f.markedType, GameTypeFilter::All);
    EXPECT_EQ(d.g.f.opponent, kAllTeams);
    EXPECT_EQ(d.g.f.count, "3");
    EXPECT_EQ(d.g.f.year, "2001");
    EXPECT_EQ(d.g.f.monthEnabled, d.months({4, 5, 6}));
    EXPECT_EQ(d.g.f.opponents, (QStringList{stored40("Tigers"), stored40("Bears")}));

    // An empty schedule shows today; a schedule without statistics shows no dates.
    TeamState empty;
    // An empty state with no hooks: the range falls back to the given day and no count is written.
    GameFilter g(empty, {});
    g.Form_Load(QDate(2003, 7, 4));
    EXPECT_EQ(g.f.from, "Jul. 04, 2003");
    EXPECT_EQ(g.f.to, "Jul. 04, 2003");
    EXPECT_TRUE(g.f.count.isEmpty());  // no counting without a schedule

    Dialog none;
    none.s.GameStatsCount = 0;
    // With a schedule but no statistics records, there are no dates and the count is "0".
    GameFilter g2(none.s, {});
    g2.Form_Load(QDate(2003, 7, 4));
    EXPECT_TRUE(g2.f.from.isEmpty());
    EXPECT_EQ(g2.f.count, "0");
    EXPECT_TRUE(g2.f.opponents.isEmpty());
    EXPECT_EQ(g2.f.monthEnabled, (std::array<bool, 12>{}));
}

// Regular games only: games 1 and 3 give "2", and the type is recorded as active.
TEST(GameFilterHandlers, TypeMonthOpponentAndYearKeepTheirSharedValues) {
    Dialog d;
    d.g.typeButton_Click(GameType::Game);
    EXPECT_EQ(d.s.FilterGameType, 2);
    EXPECT_EQ(d.s.FilterTypeActive, 1);
    EXPECT_EQ(d.g.f.markedType, 2);
    EXPECT_EQ(d.g.f.count, "2");

    // Index 4 selects May. The only May game is a playoff, so regular games count "0" and the list
    // is kept.
    d.g.Command1_Click(4);  // May, regular games only
    EXPECT_EQ(d.g.f.from, "May. 01, 2001");
    EXPECT_EQ(d.g.f.to, "May. 31, 2001");
    EXPECT_EQ(d.g.f.count, "0");
    EXPECT_EQ(d.g.f.opponents.size(), 2);  // kept

    // Choosing an opponent turns the active type off but leaves its button marked.
    d.g.Combo1_Click(stored40("Tigers"));
    EXPECT_EQ(d.s.FilterTypeActive, 0);
    EXPECT_EQ(d.g.f.opponent, stored40("Tigers"));
    EXPECT_EQ(d.g.f.markedType, 2);
    // A blank choice goes back to All Teams.
    d.g.Combo1_Click(QStringLiteral("    "));
    EXPECT_EQ(d.g.f.opponent, kAllTeams);

    d.g.cmdyear_Click();
    EXPECT_TRUE(d.g.f.yearBoxShown);
    d.g.f.year = QStringLiteral("1975");
    // Entering 1975 holds it at 1980, hides the box and writes the tight date form. No game falls
    // in 1980, so the count is 0 and no month is on.
    d.g.txtyear_Enter();
    EXPECT_FALSE(d.g.f.yearBoxShown);
    EXPECT_EQ(d.g.f.year, "1980");
    EXPECT_EQ(d.g.f.from, "Jan. 01,1980");
    EXPECT_EQ(d.g.f.markedType, GameTypeFilter::All);  // marked, yet the type is kept
    EXPECT_EQ(d.s.FilterGameType, 2);
    EXPECT_EQ(d.g.f.count, "0");
    EXPECT_EQ(d.g.f.monthEnabled, (std::array<bool, 12>{}));

    d.g.cmdyear_Click();
    d.g.f.year = QStringLiteral("2001");
    // The count of 3 includes the playoff, so this recount covers every type.
    d.g.txtyear_LostFocus();  // leaves the marking as it was
    EXPECT_EQ(d.g.f.count, "3");
    EXPECT_EQ(d.g.f.monthEnabled, d.months({4, 5, 6}));

    // All rounds resets the type to 0 and the range to the whole season again.
    d.g.cmdAllrounds_Click();
    EXPECT_EQ(d.s.FilterGameType, 0);
    EXPECT_EQ(d.g.f.from, "Apr. 02, 2001");
}

TEST(GameFilterHandlers, ACalendarPickIsCountedOnTheNextActivationOverEveryType) {
    Dialog d;
    d.g.typeButton_Click(GameType::Game);
    // A calendar pick marks the dialog for a recount when it is shown again, and turns the type
    // off.
    d.g.dateButton_Click(FilterDateField::From);
    EXPECT_EQ(d.s.DatePickTarget, FilterDateField::From);
    EXPECT_EQ(d.s.FilterRecountOnShow, 1);
    EXPECT_EQ(d.s.FilterTypeActive, 0);
    d.g.f.from = QStringLiteral("May. 15, 2001");  // as the calendar writes it
    // Activation counts 15 May to 20 June over every type: the playoff and the Bears game give
    // "2". The pending flag is then cleared.
    d.g.Form_Activate();
    EXPECT_EQ(d.g.f.count, "2");  // the playoff counts too
    EXPECT_EQ(d.s.FilterRecountOnShow, 0);
    d.g.f.from = QStringLiteral("Apr. 02, 2001");
    // With nothing pending, the changed date is not counted, so the count stays "2".
    d.g.Form_Activate();  // nothing pending
    EXPECT_EQ(d.g.f.count, "2");
}

TEST(GameFilterHandlers, ApplyWithTheYearBoxShowingAppliesTheYearBeforeTheCountDecides) {
    // Mend: the typed year is applied and counted first.
    Dialog d;
    d.g.f.count = QStringLiteral("0");
    d.g.cmdyear_Click();
    d.g.f.year = QStringLiteral("2001");
    // The year box is still showing, so Apply first writes the year in the text form and counts
    // it. Three games pass, Apply goes ahead and a recount is left pending.
    EXPECT_TRUE(d.g.prepareApply());
    EXPECT_EQ(d.g.f.from, "Jan. 01, 2001");
    EXPECT_EQ(d.g.f.to, "Dec. 31, 2001");
    EXPECT_EQ(d.g.f.count, "3");
    EXPECT_EQ(d.g.f.opponents, (QStringList{stored40("Tigers"), stored40("Bears")}));
    EXPECT_EQ(d.s.FilterRecountOnShow, 1);

    // A year with only a practice: its opponent is listed, yet no game passes.
    Dialog e;
    e.g.typeButton_Click(GameType::Game);
    e.g.cmdyear_Click();
    e.g.f.year = QStringLiteral("2002");
    e.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("There are NO GAMES for the filter conditions you have specified.\n"
                                 "            You need at least 1 game..."))
        .withTitle("Filter Parameters")
        .withIcon(MsgIcon::Information);
    // Cleared first to show that a refused Apply leaves the flag unset.
    e.s.FilterRecountOnShow = 0;
    // The 2002 practice puts Owls in the schedule's list, yet no game passes. The box is shown and
    // Apply is refused.
    EXPECT_FALSE(e.g.prepareApply());
    EXPECT_EQ(e.g.f.opponents, QStringList{stored40("Owls")});
    EXPECT_EQ(e.g.f.count, "0");
    EXPECT_EQ(e.s.FilterRecountOnShow, 0);

    // A year with nothing scheduled says NO GAMES in the opponent field.
    Dialog n;
    n.g.cmdyear_Click();
    n.g.f.year = QStringLiteral("2010");
    // Only the title of this box is checked.
    n.platform.expectMessage(MsgResult::OK).withTitle("Filter Parameters");
    // With nothing at all in 2010, Apply is refused and the opponent field is set to NO GAMES.
    EXPECT_FALSE(n.g.prepareApply());
    EXPECT_EQ(n.g.f.opponent, kNoGames);
}
