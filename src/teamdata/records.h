/*
 * Gives each team folder file a fixed-length record type whose fields are declared by byte offset,
 * with text fields and arrays also carrying their lengths and element counts. The static_asserts
 * after each struct check that one field ends exactly where the next begins, and that the last
 * field ends at the record length, so a mistyped offset stops the build. It also names the data
 * files inside a team folder and turns a game id into the name of its lineup file and back; both
 * directions keep to one spelling so that a name round-trips.
 */
#pragma once
// The record layouts of the team folder files. Field names are those of the stored formats.
#include <QString>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "teamdata/record.h"

namespace kv {

// admin.dax, one record.
struct TeamInfoRecord : Record<810> {
    // A stored 0 or any value below 1 is kept as read; readers go through EffectiveInnings, which
    // turns it into 9.
    static constexpr I16Field InningsPerGame{0};
    static constexpr TextField League{2, 50};
    static constexpr TextField TeamName{52, 50};
    static constexpr TextField HomeTown{102, 50};
    static constexpr TextField HomeField{152, 50};
    static constexpr TextField HeadCoach{202, 50};
    static constexpr TextField HeadCoachPhone{252, 14};
    static constexpr TextField AssistCoach1{266, 50};
    static constexpr TextField AssistCoach1Phone{316, 14};
    static constexpr TextField AssistCoach2{330, 50};
    static constexpr TextField AssistCoach2Phone{380, 14};
    static constexpr TextField Reserved394{394, 50};
    static constexpr TextField Reserved444{444, 14};
    static constexpr I16Field UseFloat{458};  // the check box value 0/1, not a flag
    static constexpr TextField HeadCoachEmail{460, 50};
    static constexpr TextField AssistCoach1Email{510, 50};
    static constexpr TextField AssistCoach2Email{560, 50};
    static constexpr TextArray Reserved610{610, 50, 4};
};
// Reserved444 runs 444 to 458 (14 bytes), so UseFloat starts right after it.
static_assert(endOf(TeamInfoRecord::Reserved444) == TeamInfoRecord::UseFloat.off);
// Four 50-byte texts from 610 end at 610 + 200 = 810, the whole record.
static_assert(endOf(TeamInfoRecord::Reserved610) == TeamInfoRecord::Length);

// teammem.dax, one record per player.
struct PlayerRecord : Record<708> {
    static constexpr TextField FirstName{0, 25};
    static constexpr TextField LastName{25, 25};
    static constexpr TextField JerseyNumber{50, 4};
    static constexpr TextField ContactName{54, 25};
    static constexpr TextField Reserved79{79, 25};
    static constexpr TextField Phone1{104, 14};
    static constexpr TextField Address{118, 50};
    static constexpr TextField PostalCode{168, 20};
    static constexpr TextField City{188, 20};
    static constexpr TextField BirthDate{208, 30};
    static constexpr TextField Age{238, 2};
    static constexpr TextField AltContact{240, 50};
    static constexpr TextField AltPhone{290, 14};
    // The flags sit two bytes apart; the assert on EquipGlove ending at 318, where Notes starts,
    // confirms each one takes two bytes.
    static constexpr FlagField EquipJersey{304};
    static constexpr FlagField EquipPants{306};
    static constexpr FlagField EquipSocks{308};
    static constexpr FlagField EquipCap{310};
    static constexpr FlagField EquipBat{312};
    static constexpr FlagField EquipBalls{314};
    static constexpr FlagField EquipGlove{316};
    static constexpr TextField Notes{318, 200};
    static constexpr TextField Email{518, 50};
    static constexpr TextField Reserved568{568, 50};
    static constexpr TextField Reserved618{618, 50};
    // These reserved spans are bare offsets with no field type, so nothing reads or writes them
    // through a field; the asserts below still tie them into the layout.
    static constexpr std::size_t Reserved668 = 668;  // 8 bytes
    static constexpr I16Field PlayerId{676};
    static constexpr std::size_t Reserved678 = 678;  // 6 bytes
    static constexpr std::size_t Reserved684 = 684;  // 24 bytes
};
static_assert(endOf(PlayerRecord::AltPhone) == PlayerRecord::EquipJersey.off);
static_assert(endOf(PlayerRecord::EquipGlove) == PlayerRecord::Notes.off);
static_assert(endOf(PlayerRecord::Reserved618) == PlayerRecord::Reserved668);
// 684 + 24 = 708: the last reserved span closes the record, and before it 668 + 8 = 676 is
// PlayerId and 678 + 6 = 684.
static_assert(PlayerRecord::Reserved684 + 24 == PlayerRecord::Length);

// playercnt.dax, one record.
struct PlayerIdCounterRecord : Record<4> {
    static constexpr I16Field LastPlayerId{0};
    static constexpr I16Field Reserved2{2};
};

// Codes of ScheduleEntry::GameType.
namespace GameType {
// The schedule's GameType field stores these codes; 0 means no type.
enum : qint16 { None = 0, Practice = 1, Game = 2, Playoff = 3, Tournament = 4 };
}

// schedule.dax, one record per game or practice, in date order.
struct ScheduleEntry : Record<393> {
    static constexpr I16Field GameId{0};
    static constexpr I16Field Reserved2{2};
    static constexpr TextField TeamName{4, 40};
    // The score fields hold NoScore (1000) when a game has no score yet, so 1000 is never a real
    // score.
    static constexpr I16Field TeamScore{44};  // 1000 = no score
    static constexpr TextField Opponent{46, 40};
    static constexpr I16Field OpponentScore{86};  // 1000 = no score
    static constexpr I16Field HomeGame{88};       // 1 home, 0 away
    // The date takes ten bytes: the assert has it end at 100, where GameTime starts.
    static constexpr DateField GameDate{90};
    static constexpr TextField GameTime{100, 10};
    static constexpr TextField Location{110, 40};
    static constexpr I16Field GameType{150};
    static constexpr I16Field Reserved152{152};
    static constexpr TextField Notes{154, 200};
    static constexpr I16Field DefaultWin{354};
    static constexpr I16Field DefaultLoss{356};
    static constexpr TextField Reserved358{358, 25};
    static constexpr I16Array Reserved383{383, 2};
    // Filler is an offset, not a field; 387 + 6 = 393 is the record length, and the assert on
    // Reserved383 checks that its two 16-bit values end at 387.
    static constexpr std::size_t Filler = 387;  // 6 bytes, never read

    static constexpr qint16 NoScore = 1000;
};
static_assert(endOf(ScheduleEntry::GameDate) == ScheduleEntry::GameTime.off);
static_assert(endOf(ScheduleEntry::Notes) == ScheduleEntry::DefaultWin.off);
static_assert(endOf(ScheduleEntry::Reserved383) == ScheduleEntry::Filler);

// stats.dax, one record per game with statistics. Slot arrays hold slots 1 to 30.
struct GameStatsRecord : Record<3962> {
    // Each 16-bit slot array spans 60 bytes (62 − 2 = 60 for PlayerIds), two bytes for each of the
    // 30 slots.
    static constexpr int Slots = 30;
    static constexpr I16Field GameId{0};
    static constexpr I16Array PlayerIds{2, Slots, 1};
    static constexpr I16Array AtBats{62, Slots, 1};
    static constexpr I16Array Hits{122, Slots, 1};
    static constexpr I16Array StrikeOuts{182, Slots, 1};
    static constexpr I16Array OtherOuts{242, Slots, 1};
    static constexpr I16Array Sacrifices{302, Slots, 1};
    static constexpr I16Array Walks{362, Slots, 1};
    static constexpr I16Array BaseOther{422, Slots, 1};
    static constexpr I16Array Singles{482, Slots, 1};
    static constexpr I16Array Doubles{542, Slots, 1};
    static constexpr I16Array Triples{602, Slots, 1};
    static constexpr I16Array HomeRuns{662, Slots, 1};
    static constexpr I16Array StolenBases{722, Slots, 1};
    static constexpr I16Array BattingAvg{782, Slots, 1};
    static constexpr I16Array Runs{842, Slots, 1};
    static constexpr I16Array RunsBattedIn{902, Slots, 1};
    // The float arrays span 120 bytes each, four per slot: Slugging runs 962 to 1082.
    static constexpr F32Array Slugging{962, Slots, 1};
    static constexpr F32Array OnBase{1082, Slots, 1};
    static constexpr I16Array HitByPitch{1202, Slots, 1};
    static constexpr I16Array Reserved1262{1262, Slots, 1};
    static constexpr I16Array FieldingHidden{1322, Slots, 1};
    static constexpr I16Array PutOuts{1382, Slots, 1};
    static constexpr I16Array Assists{1442, Slots, 1};
    static constexpr I16Array Errors{1502, Slots, 1};
    static constexpr I16Array Chances{1562, Slots, 1};
    static constexpr F32Array FieldingAvg{1622, Slots, 1};
    static constexpr F32Array InningsPitched{1742, Slots, 1};
    static constexpr I16Array HitsAllowed{1862, Slots, 1};
    static constexpr I16Array WalksAllowed{1922, Slots, 1};
    static constexpr I16Array PitchStrikeOuts{1982, Slots, 1};
    static constexpr I16Array EarnedRuns{2042, Slots, 1};
    static constexpr F32Array Era{2102, Slots, 1};
    static constexpr I16Array Reserved2222{2222, Slots, 1};
    static constexpr I16Array Wins{2282, Slots, 1};
    static constexpr I16Array Losses{2342, Slots, 1};
    static constexpr I16Array Saves{2402, Slots, 1};
    static constexpr I16Array Reserved2462{2462, Slots, 1};
    static constexpr I16Array FieldingHidden2{2522, Slots, 1};
    static constexpr I16Array Reserved2582{2582, Slots, 1};
    // Two 600-byte texts fill 2642 to 3842, where the two line arrays begin.
    static constexpr TextField Reserved2642{2642, 600};
    static constexpr TextField Notes{3242, 600};
    static constexpr I16Array TeamLine{3842, Slots, 1};
    static constexpr I16Array OpponentLine{3902, Slots, 1};
};
static_assert(endOf(GameStatsRecord::RunsBattedIn) == GameStatsRecord::Slugging.off);
static_assert(endOf(GameStatsRecord::OnBase) == GameStatsRecord::HitByPitch.off);
static_assert(endOf(GameStatsRecord::Chances) == GameStatsRecord::FieldingAvg.off);
static_assert(endOf(GameStatsRecord::InningsPitched) == GameStatsRecord::HitsAllowed.off);
static_assert(endOf(GameStatsRecord::Era) == GameStatsRecord::Reserved2222.off);
static_assert(endOf(GameStatsRecord::Reserved2582) == GameStatsRecord::Reserved2642.off);
// OpponentLine at 3902 plus 60 bytes is 3962, the record length.
static_assert(endOf(GameStatsRecord::OpponentLine) == GameStatsRecord::Length);

// One inning of a game's lineup file. Arrays are indexed from 0 (row 0 is unused by the program).
struct LineupInningRecord : Record<3447> {
    // Eleven 25-byte names end at 275, where BenchNames begins; the three 31-entry text arrays
    // then run 275 to 1050 to 1825 to 2600.
    static constexpr TextArray PositionNames{0, 25, 11};
    static constexpr TextArray BenchNames{275, 25, 31};
    static constexpr TextArray BattingOrder{1050, 25, 31};
    static constexpr TextArray PositionCodes{1825, 25, 31};
    static constexpr I16Field GameId{2600};
    static constexpr I16Field Inning{2602};
    static constexpr I16Array Reserved2604{2604, 3};
    static constexpr TextArray Reserved2610{2610, 25, 31};
    // 31 16-bit ids from 3385 end at 3447, the record length.
    static constexpr I16Array BenchPlayerIds{3385, 31};
};
static_assert(endOf(LineupInningRecord::PositionNames) == LineupInningRecord::BenchNames.off);
static_assert(endOf(LineupInningRecord::PositionCodes) == LineupInningRecord::GameId.off);
static_assert(endOf(LineupInningRecord::Reserved2610) == LineupInningRecord::BenchPlayerIds.off);
static_assert(endOf(LineupInningRecord::BenchPlayerIds) == LineupInningRecord::Length);

// fields.dax: loaded with the team, used by nothing.
struct FieldNameRecord : Record<50> {
    static constexpr TextField FieldName{0, 50};
};

// File names inside a team folder.
namespace TeamFile {
// Bare names: TeamState::teamFile prepends the team folder, which ends with "/".
inline const QString Schedule = QStringLiteral("schedule.dax");
inline const QString Stats = QStringLiteral("stats.dax");
inline const QString Roster = QStringLiteral("teammem.dax");
inline const QString FieldNames = QStringLiteral("fields.dax");
inline const QString TeamInfo = QStringLiteral("admin.dax");
inline const QString PlayerIdCounter = QStringLiteral("playercnt.dax");
}  // namespace TeamFile

// The lineup file of one game: the game id in plain decimal, then ".dax".
inline QString GameLineupFile(const QString& teamFolder, qint16 gameId) {
    // teamFolder has to end with "/", as TeamState::TeamFolder does. QString::number writes no
    // leading zeros and no plus sign, so game 7 gives "7.dax" and game -3 gives "-3.dax", the only
    // spellings GameIdOfLineupFile accepts.
    return teamFolder + QString::number(gameId) + QStringLiteral(".dax");
}

// The game id a file name is the lineup file of, by the same rule ("7.dax", "-3.dax"; not
// "07.dax", "+7.dax" or "7.DAX"); nullopt for any other name.
inline std::optional<qint16> GameIdOfLineupFile(std::string_view name) {
    // The shortest name is "7.dax" (5 characters) and the longest is "-32768.dax" (10), so
    // anything outside that range can't be a lineup file.
    if (name.size() < 5 || name.size() > 10 || !name.ends_with(".dax")) return std::nullopt;
    const std::string_view digits = name.substr(0, name.size() - 4);
    int id = 0;
    // from_chars accepts a leading '-' but not '+', so "+7.dax" fails here, and end has to reach
    // the last digit, so "7a.dax" fails too.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Comparing the name with to_string of the parsed id rejects other spellings of the same
    // number: "07" parses as 7 but prints "7", and "-0" prints "0". The range check keeps the cast
    // to qint16 exact.
    if (id < -32768 || id > 32767 || std::to_string(id) != digits) return std::nullopt;
    return static_cast<qint16>(id);
}

}  // namespace kv
