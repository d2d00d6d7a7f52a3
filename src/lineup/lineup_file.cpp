/*
 * Maps position numbers to their captions and codes, builds the texts shown for bench names and
 * game-list items, and reads and writes a game's lineup file. ReadLineupFile gives one of three
 * outcomes: no file, unreadable, or its records. WriteLineupFile writes the team state's lineup
 * records into the current game's file.
 */
#include "lineup/lineup_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>

#include "platform/file_ops.h"
#include "teamdata/teamfiles.h"
#include "teamdata/text.h"

namespace kv {

namespace {

struct Position {
    const char* caption;
    const char* code;
};
// The index into this table is the position number, e.g. 5 gives "Catcher" and "Ca".
constexpr std::array<Position, kPositionCount> kPositions{{{"Pitcher", "Pi"},
                                                           {"First", "1B"},
                                                           {"Second", "2B"},
                                                           {"Third", "3B"},
                                                           {"Short Stop", "SS"},
                                                           {"Catcher", "Ca"},
                                                           {"Right Field", "RF"},
                                                           {"Center Field", "CF"},
                                                           {"Left Field", "LF"},
                                                           {"Float", "FL"}}};

}  // namespace

// A number outside 0..kPositionCount-1 gives an empty string.
QString positionCaption(int position) {
    if (position < 0 || position >= kPositionCount) return QString();
    return QString::fromLatin1(kPositions[static_cast<std::size_t>(position)].caption);
}

QString positionCode(int position) {
    if (position < 0 || position >= kPositionCount) return QString();
    return QString::fromLatin1(kPositions[static_cast<std::size_t>(position)].code);
}

// Matches the full captions only, exactly and case-sensitively; a code such as "SS" does not
// count.
bool isPositionCaption(const QString& text) {
    return std::any_of(kPositions.begin(), kPositions.end(),
                       [&](const Position& p) { return text == QLatin1String(p.caption); });
}

QString benchText(const PlayerRecord& p) { return playerDisplayName(p); }

QString storedText(const LineupInningRecord& r, TextArray field, int index) { return trimBlanks(r.get(field, index)); }

// The bench name is cut to kLineupTextWidth characters before both sides are trimmed, so a longer
// bench name still matches its cut-off stored form.
bool storedNameMatches(const QString& stored, const QString& bench) {
    return trimBlanks(stored) == trimBlanks(bench.left(kLineupTextWidth));
}

// A home game reads "Opponent at Team", an away game "Team at Opponent".
QString gameListText(const ScheduleEntry& e) {
    const QString ours = e.shown(ScheduleEntry::TeamName);
    const QString theirs = e.shown(ScheduleEntry::Opponent);
    const bool home = e.get(ScheduleEntry::HomeGame) == 1;
    return (home ? theirs : ours) + QStringLiteral(" at ") + (home ? ours : theirs);
}

LineupRead ReadLineupFile(const QString& path, FileOps& files) {
    LineupRead out;
    const QFileInfo info(path);
    // A path that neither exists nor is a link leaves the default result.
    if (!info.exists() && !info.isSymLink()) return out;
    // Checked before the read, which would create a missing file (a link pointing nowhere).
    std::optional<std::vector<LineupInningRecord>> records;
    // A link or anything but a regular file is never read, so it falls to Unreadable.
    if (info.isFile()) records = readRecords<LineupInningRecord>(path, CountRule::Whole);
    if (!records) {
        out.status = LineupRead::Status::Unreadable;
        out.error = QStringLiteral("%1 cannot be read.").arg(QDir::toNativeSeparators(path));
        return out;
    }
    out.status = LineupRead::Status::Read;
    out.records = std::move(*records);
    // A file left empty (a delete that stopped half way, or an open that created it) is no lineup.
    if (info.size() == 0) files.removeFile(path);
    return out;
}

WriteResult WriteLineupFile(const TeamState& s) {
    if (WriteResult team = requireTeam(s); !team) return team;
    // The count is clamped to the records held, e.g. a LineupRecCount of 40 with 31 records writes
    // 31, and a negative count writes none.
    const auto n = static_cast<std::size_t>(std::clamp<int>(s.LineupRecCount, 0, s.LineupRecs.size()));
    const std::span<const LineupInningRecord> records = std::span(s.LineupRecs.items()).first(n);
    return writeRecordsInPlace(GameLineupFile(s.TeamFolder, s.CurrentGame), records);
}

}  // namespace kv
