#include "schedule/schedule_list.h"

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

QString TeamsText(const ScheduleEntry& e) {
    if (e.get(ScheduleEntry::GameType) == GameType::Practice) return QStringLiteral("Practice");
    const QString ours = e.shown(ScheduleEntry::TeamName);
    const QString theirs = e.shown(ScheduleEntry::Opponent);
    const bool home = e.get(ScheduleEntry::HomeGame) == 1;
    return (home ? theirs : ours) + QStringLiteral(" at ") + (home ? ours : theirs);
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

ScheduleListing BuildScheduleListing(std::span<const ScheduleEntry> entries) {
    ScheduleListing out;
    const auto n = static_cast<qsizetype>(entries.size());
    out.rows.reserve(n);
    out.teams.reserve(n);
    out.locations.reserve(n);
    out.results.reserve(n);
    for (const ScheduleEntry& e : entries) {
        const GameResult result = EntryResult(e);
        out.record.add(result);
        const bool practice = e.get(ScheduleEntry::GameType) == GameType::Practice;
        const QString word = practice ? QString() : ResultWord(result);
        const QString score = trimBlanks(ScoreText(e));
        const QString teams = TeamsText(e);
        const QString location = e.shown(ScheduleEntry::Location);
        out.teams << teams;
        out.locations << location;
        out.results << score + QStringLiteral("  ") + word;
        const QString joined = formatDate(e.dateOf(ScheduleEntry::GameDate), DatePattern::DayMonthYear2) +
                               kColumnDelimiter + e.shown(ScheduleEntry::GameTime) + kColumnDelimiter + teams +
                               kColumnDelimiter + location + kColumnDelimiter + score + kColumnDelimiter + word +
                               kColumnDelimiter;
        out.rows << FormatColumns(joined, kColumnDelimiter, QString(), kScheduleColumnWidths);
    }
    return out;
}

}  // namespace kv
