/*
 * The controller behind the lineup board: it reads a game's lineup file into the TeamState inning
 * records, shows one inning on the board, and writes the positions half or the batting half back.
 * setUp must run first, because it fixes the innings count, the bench rows and RowPlayerIds, and
 * every later fill, save and grid refresh matches player ids against them. The file is read only
 * in Combo1_Click, which pickGame, the copy and the delete all go through. Edits are tracked by
 * DataChanged for positions and BattingChanged for the batting order; the board's caption signal
 * raises them, and the inning callback leads into Sinning_Change.
 */
#include "lineup/lineup_controller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/platform.h"
#include "teamdata/dates.h"
#include "teamdata/text.h"

namespace kv {

namespace {

const QString kSaveWarningTitle = QStringLiteral("Korvane....Save Warning");
const QString kFillTitle = QStringLiteral("Korvane...Save Game");
const QString kCopyTitle = QStringLiteral("Korvane...Copy a Game");
const QString kDeleteTitle = QStringLiteral("Korvane...Delete a Game Information");

QString shownDate(const QDate& date) { return trimBlanks(formatDate(date, DatePattern::MonthDayYear)); }

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

// The entries of LineupRecs in use (LineupRecCount, never past the list).
int recCount(const TeamState& s) { return std::clamp<int>(s.LineupRecCount, 0, s.LineupRecs.size()); }

}  // namespace

// When neither flag is set the batting wording is used. For (true, false) the text is "Changes
// have been made to Fielding Positions ...Do you want to save Changes?".
QString LineupSaveQuestionText(bool positionsChanged, bool battingChanged) {
    QString what;
    if (positionsChanged && battingChanged)
        what = QStringLiteral(" to Fielding Positions and Batting Order");
    else if (positionsChanged)
        what = QStringLiteral(" to Fielding Positions ");
    else
        what = QStringLiteral(" to Batting Order");
    return QStringLiteral("Changes have been made") + what + QStringLiteral("...Do you want to save Changes?");
}

// Names the innings after the shown one. For shownInning 3 of 9 it asks about "innings 4 through
// 9", and for shownInning 8 of 9 about "inning 9".
QString FillLaterInningsQuestionText(bool battingOrder, int shownInning, int innings) {
    const QString later = shownInning + 1 == innings
                              ? QStringLiteral("inning %1").arg(innings)
                              : QStringLiteral("innings %1 through %2").arg(shownInning + 1).arg(innings);
    const QString start = battingOrder ? QStringLiteral("Would you like the Batting Order for ")
                                       : QStringLiteral("Would you like Fielding Positions for ");
    return start + later + QStringLiteral(" to be the same as inning %1 ?").arg(shownInning);
}

LineupController::LineupController(TeamState& state, Platform& platform, LineupBoard& board, Reporter report,
                                   QObject* parent)
    : QObject(parent), s_(state), platform_(platform), board_(board), report_(std::move(report)) {
    // A caption change runs its label's change handler, whoever made it.
    connect(&board_, &LineupBoard::captionChanged, this,
            [this](BoardLabel label, int, int) { noteCaptionChange(label); });
    // Sinning_Change expects the board's setInning calls made here to come back through this
    // callback whenever the inning changes; its re-entry flag depends on that.
    board_.onInningChange = [this] { Sinning_Change(); };
}

// Without a reporter, failures are dropped without a word.
void LineupController::tell(const WriteResult& result, const QString& what) {
    if (report_) report_(result, what);
}

// Position, code and slot-number captions belong to the positions half, and slot captions belong
// to the batting half. Bench, grid and heading captions mark nothing, so refilling them never
// raises the save question.
void LineupController::noteCaptionChange(BoardLabel label) {
    switch (label) {
        case BoardLabel::Position:
        case BoardLabel::Code:
        case BoardLabel::SlotNumber: s_.DataChanged = 1; break;
        case BoardLabel::Slot: BattingChanged = 1; break;
        case BoardLabel::Bench:
        case BoardLabel::Grid:
        case BoardLabel::Heading: break;
    }
}

// ---- The window's load and the lists --------------------------------------------------------

void LineupController::setUp() {
    innings_ = s_.effectiveInnings();
    board_.setFloatShown(s_.UseFloat != 0);
    board_.setInnings(innings_);
    // Bench rows are the fewest of the player count, the row limit and the roster size; a negative
    // player count becomes 0 on the next line.
    const int rows = std::min({static_cast<int>(s_.PlayerCount), kMaxBenchRows, s_.Roster.size()});
    board_.setRows(std::max(rows, 0));
    // Entry 0 stays 0; rows start at 1, and newRecord and boardIntoRecord write entry 0 as column
    // 0.
    RowPlayerIds.fill(0);
    for (int i = 1; i <= board_.rows(); ++i) {
        RowPlayerIds[static_cast<std::size_t>(i)] = s_.Roster(i).get(PlayerRecord::PlayerId);
        board_.setBench(i, benchText(s_.Roster(i)));
        board_.setSlotNumber(i, QString::number(i));
    }
    board_.applyBenchWeight();
    fillGameLists();
    Ldate_.clear();
    emit textsChanged();
    // Setting the slot numbers raised DataChanged through noteCaptionChange, so it is cleared
    // here.
    s_.DataChanged = 0;
}

// Practice games are left out. Each entry keeps its schedule index next to the game id, so
// scheduleEntryOf can tell when the schedule has moved under it.
void LineupController::fillGameLists() {
    GameListNumbers.clear();
    gameIndex_ = -1;
    const auto schedule = s_.scheduleRecords();
    GameListNumbers.reserve(schedule.size());
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        const ScheduleEntry& e = schedule[i];
        if (e.get(ScheduleEntry::GameType) == GameType::Practice) continue;
        GameListNumbers.push_back({e.get(ScheduleEntry::GameId), static_cast<qint32>(i)});
    }
    ++gameListNumber_;
    // The copy list is rebuilt with it; that call also emits listsChanged and textsChanged.
    FillCopyList();
}

namespace {

// The games whose lineup file is a file (a link to one counts), from one reading of the team
// folder; a folder that cannot be read is asked game by game.
class LineupFilesFound {
public:
    // One flag for every qint16 id, offset by 32768: id -32768 sits at 0 and id 32767 at 65535. If
    // opendir fails, listed_ stays false and has() checks each file on its own.
    explicit LineupFilesFound(const QString& folder) : folder_(folder) {
        const QByteArray path = QFile::encodeName(folder);
        DIR* dir = opendir(path.constData());
        if (!dir) return;
        found_.assign(std::size_t{1} << 16, false);
        while (const dirent* e = readdir(dir)) {
            // Entries whose names GameIdOfLineupFile does not accept are skipped.
            const std::optional<qint16> id = GameIdOfLineupFile(e->d_name);
            if (!id) continue;
            bool file = e->d_type == DT_REG;
            // Links and entries of unknown type are resolved by fstatat with flags 0, which
            // follows links. A link therefore counts only when it ends at a regular file.
            if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
                struct stat st {};
                file = fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
            }
            if (file) found_[static_cast<std::size_t>(*id + 32768)] = true;
        }
        closedir(dir);
        listed_ = true;
    }
    bool has(qint16 id) const {
        if (!listed_) return QFileInfo(GameLineupFile(folder_, id)).isFile();
        return found_[static_cast<std::size_t>(id + 32768)];
    }

private:
    QString folder_;
    bool listed_ = false;
    std::vector<bool> found_;
};

}  // namespace

// Only non-practice games whose lineup file exists are listed. Without a team folder the list is
// empty. The copy selection is reset, so Ldate_ is cleared with it.
void LineupController::FillCopyList() {
    CopyListNumbers.clear();
    copyIndex_ = -1;
    if (!s_.TeamFolder.isEmpty()) {
        const LineupFilesFound files(s_.TeamFolder);
        const auto schedule = s_.scheduleRecords();
        for (std::size_t i = 0; i < schedule.size(); ++i) {
            const ScheduleEntry& e = schedule[i];
            if (e.get(ScheduleEntry::GameType) == GameType::Practice) continue;
            const qint16 id = e.get(ScheduleEntry::GameId);
            if (files.has(id)) CopyListNumbers.push_back({id, static_cast<qint32>(i)});
        }
    }
    ++copyListNumber_;
    Ldate_.clear();
    emit listsChanged();
    emit textsChanged();
}

// Returns null when the stored index is past the schedule or when the entry there no longer holds
// the same game id.
const ScheduleEntry* LineupController::scheduleEntryOf(const GameListEntry& item) const {
    const auto schedule = s_.scheduleRecords();
    if (item.entry < 0 || static_cast<std::size_t>(item.entry) >= schedule.size()) return nullptr;
    const ScheduleEntry& e = schedule[static_cast<std::size_t>(item.entry)];
    return e.get(ScheduleEntry::GameId) == item.gameId ? &e : nullptr;
}

QDate LineupController::dateOf(const GameListEntry& item) const {
    const ScheduleEntry* e = scheduleEntryOf(item);
    return e ? e->dateOf(ScheduleEntry::GameDate) : QDate();
}

// A bad index or a stale entry gives an empty text, and itemTexts keeps that empty text in place.
QString LineupController::itemText(const std::vector<GameListEntry>& list, int index) const {
    if (index < 0 || index >= static_cast<int>(list.size())) return QString();
    const ScheduleEntry* e = scheduleEntryOf(list[static_cast<std::size_t>(index)]);
    return e ? gameListText(*e) : QString();
}

QStringList LineupController::itemTexts(const std::vector<GameListEntry>& list) const {
    QStringList out;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) out << itemText(list, i);
    return out;
}

QString LineupController::gameText() const { return itemText(GameListNumbers, gameIndex_); }
QString LineupController::copyText() const { return itemText(CopyListNumbers, copyIndex_); }

const GameListEntry* LineupController::selectedGame() const {
    if (gameIndex_ < 0 || gameIndex_ >= static_cast<int>(GameListNumbers.size())) return nullptr;
    return &GameListNumbers[static_cast<std::size_t>(gameIndex_)];
}

// ---- Loading --------------------------------------------------------------------------------

bool LineupController::pickGame(int index) {
    // Loads the picked game. If Combo1_Click refuses because the save question's save failed, the
    // earlier selection comes back and listsChanged is emitted again.
    if (index < 0 || index >= static_cast<int>(GameListNumbers.size())) return false;
    const int before = gameIndex_;
    gameIndex_ = index;
    emit listsChanged();
    if (Combo1_Click()) return true;
    gameIndex_ = before;
    emit listsChanged();
    return false;
}

bool LineupController::Combo1_Click() {
    board_.setHintShown(true);
    // Unsaved edits are offered for saving first; a failed save returns false and leaves the board
    // and its flags as they were.
    if (!LineupSaveQuestion()) return false;

    const bool firstLoad = !gameLoaded_;
    // The board is enabled on the first load, and formStateChanged is emitted only then.
    gameLoaded_ = true;
    board_.setEnabled(true);
    if (firstLoad) emit formStateChanged();

    const GameListEntry* game = selectedGame();
    if (!game) return true;  // every caller leaves a game selected
    const ScheduleEntry* entry = scheduleEntryOf(*game);
    txtdate_ = shownDate(dateOf(*game));
    txttime_ = entry ? shownText(entry->get(ScheduleEntry::GameTime)) : QString();
    s_.CurrentGame = game->gameId;
    emit textsChanged();

    board_.clear();

    // The records are emptied before reading. With no team folder none are read, and the board
    // stays clear.
    s_.LineupRecs.clear();
    s_.LineupRecCount = 0;
    lineupUnreadable_ = false;
    if (!s_.TeamFolder.isEmpty()) {
        LineupRead read = ReadLineupFile(GameLineupFile(s_.TeamFolder, s_.CurrentGame), platform_.files());
        // An unreadable file makes save() refuse, so nothing overwrites it. The records the read
        // returned are still taken below.
        if (read.status == LineupRead::Status::Unreadable) {
            lineupUnreadable_ = true;
            unreadableReason_ = read.error;
            tell({false, read.error},
                 QStringLiteral("The lineup of %1 cannot be read. Nothing is saved over it until it can be read.")
                     .arg(gameText()));
        }
        // At most kMaxRecords records are kept, and LineupRecCount matches what was kept.
        const auto n = std::min<std::size_t>(read.records.size(), kMaxRecords);
        s_.LineupRecs.items().assign(read.records.begin(), read.records.begin() + static_cast<std::ptrdiff_t>(n));
        s_.LineupRecCount = static_cast<qint16>(n);
    }

    // Only the first record whose Inning field is 1 fills the board, and CurRecIndex points at it.
    for (int r = 1; r <= recCount(s_); ++r) {
        if (s_.LineupRecs(r).get(LineupInningRecord::Inning) != 1) continue;
        CurRecIndex = static_cast<qint16>(r);
        fillFromRecord(s_.LineupRecs(r));
        removeDuplicateNames();
        removeNamesOffBench();
        fillPositions();
        break;
    }
    sizePositionFonts();
    board_.applyBenchWeight();
    RecomputeBatterJerseys();

    // Flags are cleared before setInning(1), so if it reaches Sinning_Change through the callback
    // there is nothing to ask about. They are cleared again after it, since that switch refills
    // the board.
    s_.DataChanged = 0;
    BattingChanged = 0;
    board_.setInningEnabled(true);
    board_.setInning(1);
    // PrevInning is the inning Sinning_Change scrolls back to when edits must be saved on the
    // inning being left.
    PrevInning = static_cast<qint16>(board_.inning());
    s_.DataChanged = 0;
    BattingChanged = 0;
    RefreshInningGrid();
    return true;
}

// Column c of the record gives batting slot c directly. Its position code goes to the bench row
// holding the same player id, so codes follow the player: if column 3 holds id 17 with "SS" and id
// 17 is now row 5, row 5 gets "SS". Ids that are no longer on the bench are dropped.
void LineupController::fillFromRecord(const LineupInningRecord& r) {
    const int pc = board_.rows();
    for (int c = 0; c <= pc; ++c) {
        board_.setSlot(c, storedText(r, LineupInningRecord::BattingOrder, c));
        const qint16 id = r.get(LineupInningRecord::BenchPlayerIds, c);
        for (int h = 1; h <= pc; ++h) {
            if (RowPlayerIds[static_cast<std::size_t>(h)] != id) continue;
            board_.setCode(h, storedText(r, LineupInningRecord::PositionCodes, c));
            break;
        }
    }
}

// For each slot, at most the first later slot with the same trimmed name is blanked.
void LineupController::removeDuplicateNames() {
    const int pc = board_.rows();
    for (int i = 1; i <= pc; ++i) {
        const QString name = trimBlanks(board_.slot(i));
        for (int k = i + 1; k <= pc; ++k) {
            if (trimBlanks(board_.slot(k)) != name) continue;
            board_.setSlot(k, QString());
            break;
        }
    }
}

// Each slot is replaced by the bench text of the first row that storedNameMatches accepts. A slot
// whose name matches no bench row is blanked.
void LineupController::removeNamesOffBench() {
    const int pc = board_.rows();
    for (int j = 1; j <= pc; ++j) {
        const QString name = board_.slot(j);
        int row = 0;
        for (int c = 1; c <= pc && row == 0; ++c)
            if (storedNameMatches(name, board_.bench(c))) row = c;
        // A name stored cut to 25 characters shows the player's whole bench text again.
        board_.setSlot(j, row ? trimBlanks(board_.bench(row)) : QString());
    }
}

// Each position takes the name of the first bench row carrying its code. Positions with no such
// row stay as board_.clear() left them.
void LineupController::fillPositions() {
    const int pc = board_.rows();
    for (int a = 0; a < kPositionCount; ++a) {
        const QString code = positionCode(a);
        for (int d = 1; d <= pc; ++d) {
            if (trimBlanks(board_.code(d)) != code) continue;
            board_.setPosition(a, trimBlanks(board_.bench(d)));
            break;
        }
    }
}

// Positions whose trimmed text is not a position caption are set to the small font.
void LineupController::sizePositionFonts() {
    for (int p = 0; p < kPositionCount; ++p)
        if (!isPositionCaption(trimBlanks(board_.position(p)))) board_.setPositionBig(p, false);
}

// Slots past the end of BatterJerseys are skipped. A slot whose name equals no roster player's
// bench text keeps the jersey it had.
void LineupController::RecomputeBatterJerseys() {
    const int pc = board_.rows();
    for (int f = 1; f <= pc && f < static_cast<int>(s_.BatterJerseys.size()); ++f) {
        const QString name = trimBlanks(board_.slot(f));
        for (int h = 1; h <= pc; ++h) {
            if (trimBlanks(benchText(s_.Roster(h))) != name) continue;
            s_.BatterJerseys[static_cast<std::size_t>(f)] = s_.Roster(h).shown(PlayerRecord::JerseyNumber);
            break;
        }
    }
}

// ---- The save question and the saves --------------------------------------------------------

bool LineupController::LineupSaveQuestion() {
    // With no edits it returns true without asking. Yes saves positions, then batting, and stops
    // with false, flags kept, at the first failure. No drops both flags and leaves the board as it
    // is.
    if (s_.DataChanged != 1 && BattingChanged != 1) return true;
    const MsgResult answer =
        platform_.messages().askBeforeDiscarding(LineupSaveQuestionText(s_.DataChanged == 1, BattingChanged == 1),
                                                 kSaveWarningTitle, MsgButtons::YesNo, MsgIcon::Question);
    if (answer == MsgResult::Yes) {
        if (s_.DataChanged == 1 && !Command2_Click()) return false;
        if (BattingChanged == 1 && !Command6_Click()) return false;
    }
    s_.DataChanged = 0;
    BattingChanged = 0;
    return true;
}

bool LineupController::Command2_Click() { return save(Half::Positions); }
bool LineupController::Command6_Click() { return save(Half::Batting); }

// Bench names and ids come from the board. Only the half being saved is set empty, for
// boardIntoRecord to fill; the other half keeps the record's defaults.
LineupInningRecord LineupController::newRecord(int inning, Half half) const {
    LineupInningRecord rec;
    rec.set(LineupInningRecord::GameId, s_.CurrentGame);
    rec.set(LineupInningRecord::Inning, static_cast<qint16>(inning));
    for (int r = 0; r <= board_.rows(); ++r) {
        rec.set(LineupInningRecord::BenchNames, r, trimBlanks(board_.bench(r)));
        rec.set(LineupInningRecord::BenchPlayerIds, r, RowPlayerIds[static_cast<std::size_t>(r)]);
        if (half == Half::Positions)
            rec.set(LineupInningRecord::PositionCodes, r, QString());
        else
            rec.set(LineupInningRecord::BattingOrder, r, QString());
    }
    if (half == Half::Positions)
        for (int p = 0; p < kPositionCount; ++p) rec.set(LineupInningRecord::PositionNames, p, QString());
    return rec;
}

// Cutting the list to LineupRecCount first drops any entries past the count, so the new record
// lands at index count + 1.
void LineupController::appendRecord(int inning, Half half) {
    s_.LineupRecs.resize(s_.LineupRecCount);
    s_.LineupRecs.push_back(newRecord(inning, half));
    s_.LineupRecCount = static_cast<qint16>(s_.LineupRecCount + 1);
}

// No record holds the shown inning (the innings per game were raised after the lineup was made):
// one is made for it, so the board is never written into another inning's record.
void LineupController::makeShownInningRecord(int inning, Half half) {
    // With 7 records and inning 9 shown, records 8 and 9 are appended and CurRecIndex becomes 9.
    // If index 9 exists but its Inning is 0, it is replaced in place. If it exists and belongs to
    // another inning, a new record is added at the end.
    if (s_.LineupRecCount < inning) {
        for (int i = s_.LineupRecCount + 1; i <= inning; ++i) appendRecord(i, half);
        CurRecIndex = static_cast<qint16>(inning);
    } else if (s_.LineupRecs(inning).get(LineupInningRecord::Inning) == 0) {
        s_.LineupRecs(inning) = newRecord(inning, half);
        CurRecIndex = static_cast<qint16>(inning);
    } else {
        appendRecord(inning, half);
        CurRecIndex = s_.LineupRecCount;
    }
}

// Bench names and ids are always rewritten; only the chosen half's codes or slots are written.
void LineupController::boardIntoRecord(int index, Half half) {
    LineupInningRecord& rec = s_.LineupRecs(index);
    for (int r = 0; r <= board_.rows(); ++r) {
        rec.set(LineupInningRecord::BenchNames, r, trimBlanks(board_.bench(r)));
        rec.set(LineupInningRecord::BenchPlayerIds, r, RowPlayerIds[static_cast<std::size_t>(r)]);
        if (half == Half::Positions)
            rec.set(LineupInningRecord::PositionCodes, r, trimBlanks(board_.code(r)));
        else
            rec.set(LineupInningRecord::BattingOrder, r, trimBlanks(board_.slot(r)));
    }
    // Float is written whether its label is shown or not.
    if (half == Half::Positions)
        for (int p = 0; p < kPositionCount; ++p)
            rec.set(LineupInningRecord::PositionNames, p, trimBlanks(board_.position(p)));
}

bool LineupController::save(Half half) {
    const QString what = half == Half::Positions ? QStringLiteral("The fielding positions were not saved.")
                                                 : QStringLiteral("The batting order was not saved.");
    // Nothing of this window's is on the board before a game is loaded.
    if (!gameLoaded_) return true;
    // An unreadable file is never written over; the reason read at load is reported with this
    // half's message.
    if (lineupUnreadable_) {
        tell({false, unreadableReason_ + QStringLiteral(" It is kept as it is.")}, what);
        return false;
    }

    // Memory goes back to what the file holds when the write fails.
    LineupRollback undo(s_);
    const qint16 curBefore = CurRecIndex;
    const int k = innings_;
    const int a = board_.inning();

    // Entries past LineupRecCount are cut off, and a count larger than the list shrinks to the
    // list's size.
    s_.LineupRecs.resize(recCount(s_));
    s_.LineupRecCount = static_cast<qint16>(s_.LineupRecs.size());
    // With no records, one empty record is made for each inning from 1 to K.
    if (s_.LineupRecCount == 0)
        for (int i = 1; i <= k; ++i) appendRecord(i, half);

    // The last record whose Inning equals the shown inning is used. If none does, CurRecIndex
    // keeps its earlier value until makeShownInningRecord sets it.
    int found = 0;
    for (int i = 1; i <= s_.LineupRecCount; ++i)
        if (s_.LineupRecs(i).get(LineupInningRecord::Inning) == a) found = i;
    if (found) CurRecIndex = static_cast<qint16>(found);

    bool filled = false;
    // Saving the last inning writes only that inning; any earlier inning asks whether to copy it
    // forward.
    if (a == k) {
        if (!found) makeShownInningRecord(a, half);
        boardIntoRecord(CurRecIndex, half);
    } else {
        platform_.messages().beep();
        // Yes writes this inning over every later one.
        const MsgResult answer = platform_.messages().askBeforeDeleting(
            FillLaterInningsQuestionText(half == Half::Batting, a, k), kFillTitle, MsgButtons::YesNo, MsgIcon::Question);
        if (answer == MsgResult::Yes) {
            // Entries past K leave memory (the file keeps them); entries added below a stay zero.
            s_.LineupRecs.resize(k);
            s_.LineupRecCount = static_cast<qint16>(k);
            CurRecIndex = static_cast<qint16>(a);
            // The Inning field is set on every entry from a to K, so records added by the resize
            // become those innings.
            for (int j = a; j <= k; ++j) {
                s_.LineupRecs(j).set(LineupInningRecord::Inning, static_cast<qint16>(j));
                boardIntoRecord(j, half);
            }
            filled = true;
        } else {
            if (!found) makeShownInningRecord(a, half);
            boardIntoRecord(CurRecIndex, half);
        }
    }

    const WriteResult written = WriteLineupFile(s_);
    if (!written) {
        // On failure CurRecIndex goes back too. Both flags stay set, so the edits can still be
        // saved again.
        CurRecIndex = curBefore;
        tell(written, what);
        return false;
    }
    undo.keep();
    // Only the saved half's flag is cleared; the other half may still hold unsaved edits.
    if (half == Half::Positions)
        s_.DataChanged = 0;
    else
        BattingChanged = 0;

    // The copy list is rebuilt only after the last inning is saved, the save that can first create
    // the file.
    if (a == k) FillCopyList();
    if (a == k || filled) {
        RecomputeBatterJerseys();
        RefreshInningGrid();
    }
    return true;
}

// ---- The inning switch and the grid ---------------------------------------------------------

void LineupController::Sinning_Change() {
    if (InningSaveReentry == 1) {
        // The scroll-back to the inning being left: save it there, then move on.
        InningSaveReentry = 0;
        // The positions half is saved before the batting half. Either failure sets switchStopped_
        // for the outer call, which is still inside setInning.
        if ((s_.DataChanged == 1 && !Command2_Click()) || (BattingChanged == 1 && !Command6_Click())) {
            switchStopped_ = true;
            return;
        }
        s_.DataChanged = 0;
        BattingChanged = 0;
        // The scroll bar goes on to the inning the user picked, saved in PendingInning before the
        // scroll-back.
        board_.setInning(s_.PendingInning);
    }

    if (s_.DataChanged == 1 || BattingChanged == 1) {
        const MsgResult answer =
            platform_.messages().askBeforeDiscarding(LineupSaveQuestionText(s_.DataChanged == 1, BattingChanged == 1),
                                                     kSaveWarningTitle, MsgButtons::YesNo, MsgIcon::Question);
        if (answer == MsgResult::Yes) {
            // The target inning is remembered and the re-entry flag set. Scrolling back to
            // PrevInning enters this function again, which saves there and moves on.
            s_.PendingInning = static_cast<qint16>(board_.inning());
            InningSaveReentry = 1;
            switchStopped_ = false;
            board_.setInning(PrevInning);
            if (InningSaveReentry == 1) {
                // The scroll bar could not go back (it already shows that inning): nothing was saved.
                InningSaveReentry = 0;
                switchStopped_ = true;
            }
            if (switchStopped_) {
                // The save failed: the board keeps its edits on the inning it shows.
                switchStopped_ = false;
                board_.putBackInning(PrevInning);
                return;
            }
            // When the nested call succeeded it has already cleared both flags and shown the
            // target inning.
            s_.DataChanged = 0;
        } else {
            // No drops the edits, and the board is refilled below from the records.
            s_.DataChanged = 0;
            BattingChanged = 0;
        }
    }

    const int v = board_.inning();
    PrevInning = static_cast<qint16>(v);
    board_.setHeading(kInningLabel, QString::number(v));

    const GameListEntry* game = selectedGame();
    if (game) {
        txtdate_ = shownDate(dateOf(*game));
        s_.CurrentGame = game->gameId;
        emit textsChanged();
    }

    // Unlike the load, every record of this inning is applied in turn, so a later one overwrites
    // the slots and positions of an earlier one.
    board_.clear();
    // Without a game in the list (a window opened anew and set from outside) the board stays empty.
    if (game) {
        for (int r = 1; r <= recCount(s_); ++r) {
            if (s_.LineupRecs(r).get(LineupInningRecord::Inning) != v) continue;
            CurRecIndex = static_cast<qint16>(r);
            fillFromRecord(s_.LineupRecs(r));
            removeNamesOffBench();
            removeDuplicateNames();
            fillPositions();
        }
    }
    sizePositionFonts();
    board_.applyBenchWeight();
    // Filling the board raised the flags through noteCaptionChange; they are cleared so the shown
    // inning counts as unchanged.
    BattingChanged = 0;
    s_.DataChanged = 0;
    RefreshInningGrid();
}

// Grid column n comes from the record at index n, not from its Inning field. It runs up to the
// fewest of the innings, the records and the grid's columns. Each code is placed on the bench row
// holding that column's player id.
void LineupController::RefreshInningGrid() {
    board_.clearGrid();
    const int pc = board_.rows();
    const int last = std::min({innings_, recCount(s_), kGridInnings});
    for (int n = 1; n <= last; ++n) {
        const LineupInningRecord& rec = s_.LineupRecs(n);
        for (int j = 1; j <= pc; ++j) {
            const qint16 id = rec.get(LineupInningRecord::BenchPlayerIds, j);
            for (int k = 1; k <= pc; ++k) {
                if (RowPlayerIds[static_cast<std::size_t>(k)] != id) continue;
                board_.setGrid(n, k, storedText(rec, LineupInningRecord::PositionCodes, j));
                break;
            }
        }
    }
}

// ---- Copy and delete ------------------------------------------------------------------------

void LineupController::cmdcopy_Click() {
    copyPanelOpen_ = true;
    board_.setDateHeadingShown(true);
    emit formStateChanged();
}

// An index outside the copy list is ignored. A valid one sets the source game and shows its date.
void LineupController::Combo2_Click(int index) {
    if (index < 0 || index >= static_cast<int>(CopyListNumbers.size())) return;
    copyIndex_ = index;
    const CopyListEntry& e = CopyListNumbers[static_cast<std::size_t>(index)];
    CopySourceGame = e.gameId;
    Ldate_ = shownDate(dateOf(e));
    emit listsChanged();
    emit textsChanged();
}

void LineupController::Cgamcopy_Click() {
    copyPanelOpen_ = false;
    board_.setDateHeadingShown(false);
    emit formStateChanged();
    // The panel closes first. Nothing is copied unless a source is selected and neither game id is
    // 0.
    if (copyText().isEmpty() || s_.CurrentGame == 0 || CopySourceGame == 0) return;

    const MsgResult answer = platform_.messages().askBeforeDeleting(
        QStringLiteral("Are you sure you want to copy all the game data from %1 to %2?").arg(copyText(), gameText()),
        kCopyTitle, MsgButtons::OKCancel, MsgIcon::Question);
    if (answer != MsgResult::OK) return;

    // The copy is written beside the current lineup and replaces it only when complete, so a
    // source that is gone or cannot be read leaves the current lineup as it is.
    if (CopySourceGame != s_.CurrentGame) {
        // Copying a game onto itself skips the file copy and only reloads.
        const QString from = GameLineupFile(s_.TeamFolder, CopySourceGame);
        const QString to = GameLineupFile(s_.TeamFolder, s_.CurrentGame);
        QString why;
        if (!QFileInfo(from).isFile())
            why = QStringLiteral("%1 does not exist.").arg(nativePath(from));
        else if (!platform_.files().copyFile(from, to))
            why = QStringLiteral("%1 cannot be copied to %2.").arg(nativePath(from), nativePath(to));
        if (!why.isEmpty()) {
            // A failed copy rebuilds the copy list, since the source file may have gone.
            tell({false, why}, QStringLiteral("The lineup of %1 was not copied.").arg(copyText()));
            FillCopyList();
            return;
        }
    }
    // Flags are cleared so the reload below does not offer to save edits the copied lineup
    // replaces.
    s_.DataChanged = 0;
    BattingChanged = 0;
    Combo1_Click();
    FillCopyList();
}

void LineupController::Command3_Click() {
    // Nothing is deleted before a game is loaded and selected.
    if (!gameLoaded_ || !selectedGame()) return;
    platform_.messages().beep();
    const MsgResult answer = platform_.messages().askBeforeDeleting(
        QStringLiteral("Are you sure you want to Delete all the information for %1?").arg(gameText()), kDeleteTitle,
        MsgButtons::OKCancel, MsgIcon::Critical);
    if (answer != MsgResult::OK) return;
    if (!s_.TeamFolder.isEmpty()) {
        const QString path = GameLineupFile(s_.TeamFolder, s_.CurrentGame);
        // A failed removal is reported, but the board is still reloaded from whatever remains.
        if (!platform_.files().removeFile(path))
            tell({false,
                  QStringLiteral("%1 cannot be deleted: %2").arg(nativePath(path), platform_.files().lastError())},
                 QStringLiteral("The lineup of %1 was not deleted.").arg(gameText()));
    }
    Combo1_Click();
}

// ---- The board's handlers -------------------------------------------------------------------

void LineupController::startDrag(const QString& caption) {
    // The name dragged last is kept on the board, and the board's drop handlers read it from
    // there.
    platform_.messages().beep();
    board_.setDraggedName(caption);
}

void LineupController::l1_MouseDown(int row) { startDrag(board_.bench(row)); }
void LineupController::Label3_MouseDown() { startDrag(board_.heading(kSlotsHeading)); }
void LineupController::Label4_MouseDown() { startDrag(board_.heading(kDateHeading)); }

// A drop on a position is taken only when the dragged name is found on the bench, that is, when
// benchRowOf gives 0 or more.
bool LineupController::positionTakesDrop() const { return board_.benchRowOf(board_.draggedName()) >= 0; }

void LineupController::lbl1_DragDrop(int position) { board_.dropOnPosition(position); }
void LineupController::lbl1_DblClick(int position) { board_.doubleClickPosition(position); }
void LineupController::T1_DragDrop(int slot) { board_.dropOnSlot(slot); }
void LineupController::T1_DblClick(int slot) { board_.doubleClickSlot(slot); }

}  // namespace kv
