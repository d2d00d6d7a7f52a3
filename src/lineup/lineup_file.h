#pragma once
// A game's lineup file (one LineupInningRecord per inning) and the rules its texts follow: the
// fielding positions, the bench text of a player and how a stored name is matched to it.
#include <QDate>
#include <QString>
#include <vector>

#include "teamdata/recordfile.h"
#include "teamdata/rollback.h"
#include "teamdata/state.h"

namespace kv {

class FileOps;

// The fielding positions: index (the position label's and PositionNames' index), caption, code.
inline constexpr int kPositionCount = 10;
inline constexpr int kFloatPosition = 9;
QString positionCaption(int position);
QString positionCode(int position);
// True when the text is one of the ten captions (a position nobody holds).
bool isPositionCaption(const QString& text);

// Record texts are 25 characters wide.
inline constexpr int kLineupTextWidth = 25;
// Record arrays hold indexes 0 to 30; the bench (and the batting slots) never exceeds the 28
// slots of BatterJerseys, so a roster read from a larger file shows its first 28 players.
inline constexpr int kMaxBenchRows = 28;
// The inning grid has columns for innings 1 to 9.
inline constexpr int kGridInnings = 9;

// A player as the bench shows him: first name and last name, each without the blanks around it,
// two blanks between.
QString benchText(const PlayerRecord& p);

// A stored text as the lineup reads it: blanks removed at both ends; the NULs of a field never
// written stay, so such a field matches no name and no code.
QString storedText(const LineupInningRecord& r, TextArray field, int index);

// A stored batting name against a bench text. Names are stored cut to 25 characters, so the
// bench text is cut the same way before the two are compared.
bool storedNameMatches(const QString& stored, const QString& bench);

// The game's text in the game lists: visitor " at " home team, as stored with the entry.
QString gameListText(const ScheduleEntry& e);

struct LineupRead {
    enum class Status { NoFile, Read, Unreadable };
    Status status = Status::NoFile;
    std::vector<LineupInningRecord> records;  // the whole records in file order
    QString error;                            // why an existing file could not be read
};

// Reads a lineup file: its whole records (a part record at the end is none). An empty file is
// removed (through FileOps, whose removal the file layer's gate refuses where a second name holds
// the folder); a file holding only part of one record reads as no records and stays.
LineupRead ReadLineupFile(const QString& path, FileOps& files);

// Writes LineupRecs(1..LineupRecCount) of CurrentGame's file as records 1 to LineupRecCount; records
// the file holds past them stay. Refuses while no team is selected.
WriteResult WriteLineupFile(const TeamState& s);

// The members a lineup save changes, put back when its write fails.
using LineupRollback = StateRollback<&TeamState::LineupRecs, &TeamState::LineupRecCount>;

}  // namespace kv
