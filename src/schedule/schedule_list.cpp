#include "schedule/schedule_list.h"

#include <QSet>
#include <algorithm>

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

QString ScheduleListHeading() {
    const auto& w = kScheduleColumnWidths;
    return AlignLeft(QStringLiteral("Date"), w[0]) + AlignLeft(QStringLiteral("Time"), w[1] + w[2]) +
           AlignLeft(QStringLiteral("Location"), w[3] + w[4]) + QStringLiteral("Result");
}

QString TeamsText(const ScheduleEntry& e) {
    if (e.get(ScheduleEntry::GameType) == GameType::Practice) return QStringLiteral("Practice");
    const QString ours = e.shown(ScheduleEntry::TeamName), theirs = e.shown(ScheduleEntry::Opponent);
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

// The result column: the result word, none for a practice.
QString resultColumn(const ScheduleEntry& e) {
    return e.get(ScheduleEntry::GameType) == GameType::Practice ? QString() : ResultWord(EntryResult(e));
}

// The texts of a list box: each once, in the order of first use.
// The bytes a field shows, in an entry of the table, with their hash: a look-up compares the
// hashes first, so that it reads no other entry's bytes but those of the same text.
struct ShownField {
    QByteArrayView bytes;
    std::size_t hash = 0;
    friend bool operator==(const ShownField& a, const ShownField& b) { return a.hash == b.hash && a.bytes == b.bytes; }
};
std::size_t qHash(const ShownField& f, std::size_t) { return f.hash; }

// The fields are told apart by the bytes they show, and only a new one is made a text: the first
// use of a list box of a season of 32767 entries is waited for.
QStringList distinctTexts(std::span<const ScheduleEntry> entries, TextField field) {
    QStringList texts;
    QSet<ShownField> seen;  // views of the entries' bytes, which outlive the call
    seen.reserve(static_cast<qsizetype>(entries.size()));
    QByteArrayView previous;
    for (const ScheduleEntry& e : entries) {
        const auto shown = shownBytes(e.raw().subspan(field.off, field.width));
        const QByteArrayView t(shown.data(), static_cast<qsizetype>(shown.size()));
        // The same text as the entry before (a season at one field) needs no look-up.
        if (t.isEmpty() || t == previous) continue;
        previous = t;
        const qsizetype before = seen.size();
        seen.insert(ShownField{t, qHash(t)});
        if (seen.size() != before) texts << fromCp1252(shown);
    }
    return texts;
}

}  // namespace

struct ScheduleListing::Source {
    std::vector<ScheduleEntry> own;
    const std::vector<ScheduleEntry>* table = &own;
    std::optional<QStringList> opponents, times, locations;

    const QStringList& picks(std::optional<QStringList>& list, TextField field, qsizetype count) {
        if (!list) {
            const auto n = std::min(static_cast<std::size_t>(count), table->size());
            list = distinctTexts(std::span(table->data(), n), field);
        }
        return *list;
    }
};

ScheduleListing::ScheduleListing(std::span<const ScheduleEntry> entries)
    : source_(std::make_shared<Source>()), count_(static_cast<qsizetype>(entries.size())) {
    source_->own.assign(entries.begin(), entries.end());
    for (const ScheduleEntry& e : entries) record.add(EntryResult(e));
}

ScheduleListing ScheduleListing::over(const std::vector<ScheduleEntry>& table, qsizetype count, SeasonRecord known) {
    ScheduleListing l;
    l.source_ = std::make_shared<Source>();
    l.source_->table = &table;
    l.count_ = std::clamp<qsizetype>(count, 0, static_cast<qsizetype>(table.size()));
    l.record = known;
    return l;
}

ScheduleListing ScheduleListing::over(const std::vector<ScheduleEntry>& table, qsizetype count) {
    ScheduleListing l = over(table, count, SeasonRecord{});
    for (qsizetype i = 0; i < l.count_; ++i) l.record.add(EntryResult(table[static_cast<std::size_t>(i)]));
    return l;
}

ScheduleListing BuildScheduleListing(std::span<const ScheduleEntry> entries) { return ScheduleListing(entries); }

const ScheduleEntry* ScheduleListing::at(qsizetype i) const {
    // The table may have shrunk since: what is no longer there reads as empty.
    if (!source_ || i < 0 || i >= count_ || static_cast<std::size_t>(i) >= source_->table->size()) return nullptr;
    return &(*source_->table)[static_cast<std::size_t>(i)];
}

QString ScheduleListing::row(qsizetype i) const {
    const ScheduleEntry* e = at(i);
    if (!e) return QString();
    const std::array<QString, kScheduleColumnWidths.size()> columns{
        formatDate(e->dateOf(ScheduleEntry::GameDate), DatePattern::DayMonthYear2),
        e->shown(ScheduleEntry::GameTime),
        TeamsText(*e),
        e->shown(ScheduleEntry::Location),
        trimBlanks(ScoreText(*e)),
        resultColumn(*e),
    };
    return rowOf(columns);
}

QStringList ScheduleListing::rows(qsizetype count) const {
    QStringList out;
    const qsizetype n = std::min(std::max<qsizetype>(count, 0), size());
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) out << row(i);
    return out;
}

QString ScheduleListing::teams(qsizetype i) const {
    const ScheduleEntry* e = at(i);
    return e ? TeamsText(*e) : QString();
}

QString ScheduleListing::location(qsizetype i) const {
    const ScheduleEntry* e = at(i);
    return e ? e->shown(ScheduleEntry::Location) : QString();
}

QString ScheduleListing::result(qsizetype i) const {
    const ScheduleEntry* e = at(i);
    return e ? trimBlanks(ScoreText(*e)) + QStringLiteral("  ") + resultColumn(*e) : QString();
}

namespace {
const QStringList kNoTexts;
}

const QStringList& ScheduleListing::pickOpponents() const {
    return source_ ? source_->picks(source_->opponents, ScheduleEntry::Opponent, count_) : kNoTexts;
}
const QStringList& ScheduleListing::pickTimes() const {
    return source_ ? source_->picks(source_->times, ScheduleEntry::GameTime, count_) : kNoTexts;
}
const QStringList& ScheduleListing::pickLocations() const {
    return source_ ? source_->picks(source_->locations, ScheduleEntry::Location, count_) : kNoTexts;
}

}  // namespace kv
