/*
 * Counts the stats games that pass the Game Filter and keeps the dialog's texts in step with that
 * choice. countFamily serves both count entry points: it reads From, To and the opponent from
 * FilterFields, walks StatsGames, writes back the count and the opponent list, and stores the
 * clamped count in FilterMatchCount. SetMonthRange and SetYearRange rewrite From and To, and
 * SetMonthRange then counts with the list kept. Every date test goes through filterDate, so a
 * caption that is no date stops counting, month marking and schedule listing.
 */
#include "stats/filter_count.h"

#include <QSet>

#include "platform/messages.h"
#include "teamdata/dates.h"
#include "teamdata/oledate.h"

namespace kv {

namespace {

// Appends the name unless it is listed already. The set finds a repeat in one look: a search of
// the list would make a season of 32767 opponents quadratic.
void addOnce(QStringList& names, QSet<QString>& listed, const QString& name) {
    const qsizetype before = listed.size();
    listed.insert(name);
    // Comparing sizes tells whether insert added the name, so one lookup serves as both the test
    // and the insert.
    if (listed.size() != before) names << name;
}

QString captionOf(const QDate& d) { return formatDate(d, DatePattern::MonthDayYear); }

// The family's one counting; type empty for every type.
void countFamily(TeamState& s, FilterFields& f, std::optional<qint16> type, bool keep, const FilterHooks& hooks) {
    // Runs at most twice: a reversed pick copies one date onto the other, so the second pass finds
    // them equal and returns.
    for (;;) {
        // With keep, the list shown stays as it was and no name is added below, but the count is
        // still redone.
        if (!keep) f.opponents.clear();
        const auto to = filterDate(f.to);
        const auto from = filterDate(f.from);
        const QString wanted = f.opponent.trimmed();
        // Every type reads the field loosely; one type asks for the exact text.
        const bool everyOpponent = type ? f.opponent == kAllTeams : wanted == QLatin1String("ALL TEAMS");

        int count = 0;
        // Each name once, in the order of its first game: a set finds the repeats, so a season
        // of 32767 opponents costs one pass.
        QSet<QString> listed;
        // When either caption is no date the count stays 0, yet the fields and FilterMatchCount
        // are still written.
        if (from && to) {
            const qint64 first = from->toJulianDay();
            const qint64 last = to->toJulianDay();
            // n never exceeds the list's size, whatever StatsGameCount holds.
            const int n = std::min<int>(s.StatsGameCount, s.StatsGames.size());
            if (!keep) listed.reserve(n);
            for (int i = 1; i <= n; ++i) {
                const StatsGameEntry& e = s.StatsGames(i);
                if (type && e.GameType != *type) continue;
                const qint64 day = fromOleDate(e.GameDate).toJulianDay();
                // Both ends count, so a From and To on the same day take that day's games.
                if (day < first || day > last) continue;
                if (!everyOpponent && e.Opponent.trimmed() != wanted) continue;
                ++count;
                // For one type, a game with a blank opponent is counted but never listed.
                if (keep || (type && e.Opponent.trimmed().isEmpty())) continue;
                addOnce(f.opponents, listed, e.Opponent);
            }
        }
        // A list that showed no games but now holds names switches the opponent field to every
        // team.
        if (f.opponent == kNoGames && !f.opponents.isEmpty()) f.opponent = kAllTeams;
        if (hooks.dialogVisible && hooks.dialogVisible() && hooks.focusApply) hooks.focusApply();
        f.count = QString::number(count);
        // The count text keeps the full number, but the shared value stops at 32767, so 40000
        // games store 32767.
        s.FilterMatchCount = static_cast<qint16>(std::min(count, 32767));

        // A calendar pick that put the dates out of order takes the other date and counts again.
        const bool reversed = from && to && *from > *to;
        if (!reversed) return;
        QString text;
        // The date just picked is the one put back: picking From gives it To's caption, and
        // picking To gives it From's.
        if (s.DatePickChange == DatePickNotice::FromPicked) {
            f.from = f.to;
            text = QStringLiteral("The FROM date cannot be later then the TO date.");
        } else if (s.DatePickChange == DatePickNotice::ToPicked) {
            f.to = f.from;
            text = QStringLiteral("The TO date cannot be earlier then the FROM date.");
        } else {
            return;
        }
        if (hooks.messages)
            hooks.messages->message(text, QStringLiteral("Date Change"), MsgButtons::OK, MsgIcon::Exclamation);
        // keep turns false, so the recount rebuilds the opponent list for the corrected range.
        s.DatePickChange = DatePickNotice::None;
        keep = false;
    }
}

}  // namespace

std::optional<QDate> filterDate(const QString& caption) { return parseDateText(caption); }

void CountFilterGames(TeamState& s, FilterFields& f, bool keep, const FilterHooks& hooks) {
    countFamily(s, f, std::nullopt, keep, hooks);
}

void CountFilterGamesOfType(TeamState& s, FilterFields& f, qint16 type, bool keep, const FilterHooks& hooks) {
    countFamily(s, f, type, keep, hooks);
}

void EnableMonthButtons(const TeamState& s, FilterFields& f) {
    const auto from = filterDate(f.from);
    const auto to = filterDate(f.to);
    // A caption that is no date leaves every button as it was.
    if (!from || !to) return;
    if (from->year() != to->year()) {
        f.monthEnabled.fill(false);
        return;
    }
    const int n = std::min<int>(s.StatsGameCount, s.StatsGames.size());
    if (n < 1) return;
    const QDate first(from->year(), 1, 1);
    const QDate last(from->year(), 12, 31);
    auto dateOf = [&](int i) { return fromOleDate(s.StatsGames(i).GameDate); };
    // Entry 1 is taken as the earliest game and entry n as the latest, so a year wholly outside
    // them enables nothing.
    if (first > dateOf(n) || last < dateOf(1)) return;
    int start = 1;
    while (start <= n && dateOf(start) < first) ++start;
    for (int i = start; i <= n; ++i) {
        const QDate d = dateOf(i);
        if (d > last) break;
        f.monthEnabled[static_cast<std::size_t>(d.month() - 1)] = true;
    }
}

int MonthLastDay(int month, int year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        case 2: return QDate::isLeapYear(year) ? 29 : 28;
        // Every other month, including a number outside 1 to 12, gets 31.
        default: return 31;
    }
}

void SetMonthRange(TeamState& s, FilterFields& f, int month, int lastDay, const FilterHooks& hooks) {
    // With no date in From, From and To stay as they are, and the count still runs.
    if (const auto from = filterDate(f.from)) {
        const int y = from->year();
        f.from = captionOf(QDate(y, month, 1));
        f.to = captionOf(QDate(y, month, lastDay));
    }
    // A marked type forces the one-type count, and keep set to true leaves the opponent list as
    // shown.
    if (f.markedType != GameTypeFilter::All) s.FilterTypeActive = 1;
    if (s.FilterTypeActive == 1)
        CountFilterGamesOfType(s, f, s.FilterGameType, true, hooks);
    else
        CountFilterGames(s, f, true, hooks);
}

namespace {

// The number its leading digits form; 0 without any.
qint64 leadingDigits(const QString& text) {
    qint64 v = 0;
    for (QChar c : text.trimmed()) {
        // Only ASCII digits count, so a digit of another script ends the number.
        if (!c.isDigit() || c.unicode() > 127) break;
        // The cap keeps a long run of digits from overflowing.
        v = std::min<qint64>(v * 10 + c.digitValue(), 1'000'000);
    }
    return v;
}

}  // namespace

void SetYearRange(FilterFields& f, YearCaption form) {
    // For example, 1975 becomes 1980, and a text with no leading digits reads as 0 and also
    // becomes 1980; 2001x is in range and stays.
    if (leadingDigits(f.year) < kFirstFilterYear) f.year = QString::number(kFirstFilterYear);
    if (leadingDigits(f.year) > kLastFilterYear) f.year = QString::number(kLastFilterYear);
    const QString y = f.year.trimmed();
    if (form == YearCaption::TextForm) {
        f.from = QStringLiteral("Jan. 01, ") + y;
        f.to = QStringLiteral("Dec. 31, ") + y;
        return;
    }
    // A year in range that is not four plain digits leaves the dates as they are.
    bool plain = y.size() == 4;
    // In DateForm, 2001x fails this test and leaves the dates unchanged, whereas TextForm above
    // appends it as it is.
    for (QChar c : y) plain = plain && c >= u'0' && c <= u'9';
    if (!plain) return;
    const int year = y.toInt();
    f.from = formatDate(QDate(year, 1, 1), DatePattern::MonthDayYearTight);
    f.to = formatDate(QDate(year, 12, 31), DatePattern::MonthDayYearTight);
}

void MarkGameTypeButton(FilterFields& f, qint16 type) {
    const bool one =
        type == GameTypeFilter::Regular || type == GameTypeFilter::Playoff || type == GameTypeFilter::Tournament;
    // Type 0, 1 or any value outside 2 to 4 marks All.
    f.markedType = one ? type : qint16(GameTypeFilter::All);
}

QStringList ScheduleOpponents(const TeamState& s, const QString& from, const QString& to) {
    QStringList names;
    const auto first = filterDate(from);
    const auto last = filterDate(to);
    // A caption that is no date, on either side, gives an empty list.
    if (!first || !last) return names;
    QSet<QString> listed;
    listed.reserve(static_cast<qsizetype>(s.scheduleRecords().size()));
    for (const ScheduleEntry& e : s.scheduleRecords()) {
        const QDate d = e.dateOf(ScheduleEntry::GameDate);
        if (d < *first || d > *last) continue;
        addOnce(names, listed, e.get(ScheduleEntry::Opponent));
    }
    return names;
}

QString FilterDescriptionText(const FilterFields& f, qint16 gameType) {
    QString typeWord;
    switch (gameType) {
        case GameTypeFilter::Regular: typeWord = QStringLiteral("Regular"); break;
        case GameTypeFilter::Playoff: typeWord = QStringLiteral("Playoff"); break;
        case GameTypeFilter::Tournament: typeWord = QStringLiteral("Tournament"); break;
        // An unknown type leaves the word empty, so two blanks separate the count from the game
        // word.
        default: break;
    }
    bool isNumber = false;
    const double n = f.count.trimmed().toDouble(&isNumber);
    // Only a count that reads as exactly 1, such as 1 or 1.0, takes the singular.
    const QString gameWord = isNumber && n == 1 ? QStringLiteral("Game ") : QStringLiteral("Games ");
    const QString opponent =
        f.opponent.trimmed() == QLatin1String("ALL TEAMS") ? QStringLiteral("All Teams") : f.opponent.trimmed();
    return f.count + u' ' + typeWord + u' ' + gameWord + QStringLiteral("with ") + opponent + QStringLiteral(" - ") +
           f.from + QStringLiteral(" to ") + f.to;
}

}  // namespace kv
