#include "schedule/schedule_list.h"

#include <QSet>
#include <limits>

#include "teamdata/dates.h"
#include "teamdata/text.h"

namespace kv {

bool ColumnCountOk(const QString& text, QChar delimiter, std::span<const int> widths) {
    return text.count(delimiter) == static_cast<qsizetype>(widths.size());
}

QStringList SplitColumns(const QString& text, std::span<const int> widths, QChar delimiter) {
    QStringList out;
    qsizetype start = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const qsizetype end = text.indexOf(delimiter, start);
        if (end < 0) {
            out << QString();
            continue;
        }
        out << text.mid(start, end - start);
        start = end + 1;
    }
    return out;
}

QString AlignLeft(const QString& text, int width) {
    if (text.size() > width) return text.left(width);
    return text.leftJustified(width, u' ');
}

QString FormatColumns(const QString& astring, QChar delimiter, const QString& /*formatstyle*/,
                      std::span<const int> widths) {
    if (!ColumnCountOk(astring, delimiter, widths)) return QString();
    const QStringList columns = SplitColumns(astring, widths, delimiter);
    QString out;
    for (std::size_t i = 0; i < widths.size(); ++i) out += AlignLeft(columns[static_cast<qsizetype>(i)], widths[i]);
    return out;
}

namespace {

QString teamsText(const ScheduleEntry& e, const QString& ours, const QString& theirs) {
    if (e.get(ScheduleEntry::GameType) == GameType::Practice) return QStringLiteral("Practice");
    const bool home = e.get(ScheduleEntry::HomeGame) == 1;
    return (home ? theirs : ours) + QStringLiteral(" at ") + (home ? ours : theirs);
}

}  // namespace

QString TeamsText(const ScheduleEntry& e) {
    return teamsText(e, e.shown(ScheduleEntry::TeamName), e.shown(ScheduleEntry::Opponent));
}

QString ScoreText(const ScheduleEntry& e) {
    if (e.get(ScheduleEntry::GameType) == GameType::Practice) return QString();
    if (e.get(ScheduleEntry::DefaultWin) == 1 || e.get(ScheduleEntry::DefaultLoss) == 1) return QStringLiteral("DEF -");
    const qint16 theirs = e.get(ScheduleEntry::OpponentScore);
    if (theirs == ScheduleEntry::NoScore) return QStringLiteral(" ");
    const qint16 ours = e.get(ScheduleEntry::TeamScore);
    const bool home = e.get(ScheduleEntry::HomeGame) == 1;
    return QString::number(home ? theirs : ours) + u'-' + QString::number(home ? ours : theirs);
}

namespace {

// A row as FormatColumns gives it for the columns joined with delimiters, built straight from
// the columns: each padded or cut to its width, or an empty row when a column holds the
// delimiter (the joined text would then not split into the columns).
QString rowOf(std::span<const QString> columns) {
    qsizetype length = 0;
    for (int w : kScheduleColumnWidths) length += w;
    QString row;
    row.reserve(length);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const QString& c = columns[i];
        if (c.contains(kColumnDelimiter)) return QString();
        const qsizetype width = kScheduleColumnWidths[i];
        row += QStringView(c).left(width);
        if (c.size() < width) row.resize(row.size() + width - c.size(), u' ');
    }
    return row;
}

// The texts of a list box: each once, in the order of first use.
struct Distinct {
    QStringList& texts;
    QSet<QString> seen;
    Distinct(QStringList& out, qsizetype expected) : texts(out) { seen.reserve(expected); }
    void add(const QString& t) {
        // The same text as the entry before (a season at one field) needs no look-up.
        if (t.isEmpty() || (!texts.isEmpty() && texts.constLast() == t)) return;
        if (seen.contains(t)) return;
        seen.insert(t);
        texts << t;
    }
};

}  // namespace

ScheduleListing BuildScheduleListing(std::span<const ScheduleEntry> entries) {
    ScheduleListing out;
    const auto n = static_cast<qsizetype>(entries.size());
    out.rows.reserve(n);
    out.teams.reserve(n);
    out.locations.reserve(n);
    out.results.reserve(n);
    Distinct opponents(out.pickOpponents, n), times(out.pickTimes, n), places(out.pickLocations, n);
    // Entries of one day stand together: their date text is made once.
    double lastDate = std::numeric_limits<double>::quiet_NaN();
    QString dateText;
    for (const ScheduleEntry& e : entries) {
        const GameResult result = EntryResult(e);
        out.record.add(result);
        const bool practice = e.get(ScheduleEntry::GameType) == GameType::Practice;
        const double date = e.get(ScheduleEntry::GameDate);
        if (!(date == lastDate)) {
            dateText = formatDate(e.dateOf(ScheduleEntry::GameDate), DatePattern::DayMonthYear2);
            lastDate = date;
        }
        // Each stored text is read once, for the row, the arrays and the list boxes.
        const QString opponent = e.shown(ScheduleEntry::Opponent);
        const QString time = e.shown(ScheduleEntry::GameTime);
        const QString location = e.shown(ScheduleEntry::Location);
        const std::array<QString, kScheduleColumnWidths.size()> columns{
            dateText,
            time,
            teamsText(e, e.shown(ScheduleEntry::TeamName), opponent),
            location,
            trimBlanks(ScoreText(e)),
            practice ? QString() : ResultWord(result),
        };
        out.teams << columns[2];
        out.locations << location;
        out.results << columns[4] + QStringLiteral("  ") + columns[5];
        out.rows << rowOf(columns);
        opponents.add(opponent);
        times.add(time);
        places.add(location);
    }
    return out;
}

}  // namespace kv
