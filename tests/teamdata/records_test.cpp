/*
 * Checks how the team record types lay fields out in their fixed byte arrays and convert them.
 * Integers and flags are little-endian, text is Windows-1252 padded with blanks, dates are a type
 * code followed by a day count, and array fields use one-based slots or zero-based lineup indexes.
 * Every test writes through set and reads back through get, shown or the raw bytes.
 */
#include <gtest/gtest.h>

#include "support/team_folder.h"
#include "teamdata/records.h"

using namespace kv;
using kv::test::bytesOf;

// GameId fills bytes 0 and 1, low byte first, and TeamScore fills bytes 44 and 45; -2 is stored as
// 0xFFFE, so it reads back signed.
TEST(RecordFields, IntegersAreLittleEndianAndSigned) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, 0x1234);
    e.set(ScheduleEntry::TeamScore, -2);
    EXPECT_EQ(e.bytes[0], 0x34);
    EXPECT_EQ(e.bytes[1], 0x12);
    EXPECT_EQ(e.bytes[44], 0xFE);
    EXPECT_EQ(e.bytes[45], 0xFF);
    EXPECT_EQ(e.get(ScheduleEntry::TeamScore), -2);
}

// A set flag is two bytes of 0xFF, which is -1; any other value, such as 1, reads as no.
TEST(RecordFields, FlagsReadOnlyMinusOneAsYes) {
    PlayerRecord p;
    p.set(PlayerRecord::EquipCap, true);
    EXPECT_EQ(p.bytes[310], 0xFF);
    EXPECT_EQ(p.bytes[311], 0xFF);
    EXPECT_TRUE(p.get(PlayerRecord::EquipCap));
    p.bytes[312] = 1;  // a bat flag stored as 1 instead of -1
    EXPECT_FALSE(p.get(PlayerRecord::EquipBat));
}

// Age is two bytes wide, so "105" is cut to "10". FirstName spans bytes 3 to 24, and its unused
// tail is blanks.
TEST(RecordFields, TextIsBlankPaddedCutAndNeverWrittenStaysNul) {
    PlayerRecord p;
    p.set(PlayerRecord::Age, "105");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&p.bytes[238]), 2), "10");
    p.set(PlayerRecord::FirstName, QString::fromUtf8("Jos\u00e9"));
    EXPECT_EQ(p.bytes[3], 0xE9);  // Windows-1252, one byte a character
    EXPECT_EQ(p.bytes[4], ' ');
    EXPECT_EQ(p.bytes[24], ' ');
    EXPECT_EQ(p.shown(PlayerRecord::FirstName), QString::fromUtf8("Jos\u00e9"));
    // The next field was never written: NULs, not blanks.
    EXPECT_EQ(p.bytes[25], 0);
    // Until it is written, the field reads as 25 NULs, yet it still counts as a blank name.
    EXPECT_EQ(p.get(PlayerRecord::LastName), QString(25, QChar(0)));
    EXPECT_TRUE(isBlankName(p.shown(PlayerRecord::LastName)));
    p.set(PlayerRecord::Notes, QString(230, 'n'));
    // Notes is 200 characters wide, so 230 characters are cut to 200.
    EXPECT_EQ(p.get(PlayerRecord::Notes).size(), 200);
    EXPECT_EQ(p.bytes[518], 0);  // the note stops at its width
}

TEST(RecordFields, EuroSignAndUnmappableCharacters) {
    TeamInfoRecord t;
    // The euro sign exists in Windows-1252 as 0x80; the other character does not, so it is written
    // and shown as '?'.
    t.set(TeamInfoRecord::League, QString::fromUtf8("\u20ac \u4e2d"));
    EXPECT_EQ(t.bytes[2], 0x80);
    EXPECT_EQ(t.bytes[4], '?');
    EXPECT_EQ(t.shown(TeamInfoRecord::League), QString::fromUtf8("\u20ac ?"));
}

TEST(RecordFields, DateIsTypeCodeSevenThenDoubleDays) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameDate, QDate(2026, 5, 2));
    // 2 May 2026 is day 46144 after 30 December 1899.
    const unsigned char expected[10] = {0x07, 0x00, 0, 0, 0, 0, 0x00, 0x88, 0xE6, 0x40};
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&e.bytes[90]), 10),
              QByteArray(reinterpret_cast<const char*>(expected), 10));
    EXPECT_DOUBLE_EQ(e.get(ScheduleEntry::GameDate), 46144.0);
    EXPECT_EQ(e.dateOf(ScheduleEntry::GameDate), QDate(2026, 5, 2));
}

TEST(RecordFields, ReservedBytesAreNeverTouchedByFieldWrites) {
    PlayerRecord p;
    // Each byte gets its own pattern value, so any write that strays into a reserved byte changes
    // it.
    for (std::size_t i = 0; i < PlayerRecord::Length; ++i) p.bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    const PlayerRecord before = p;
    p.set(PlayerRecord::FirstName, "Ann");
    p.set(PlayerRecord::PlayerId, 12);
    p.set(PlayerRecord::Email, "a@b.c");
    for (std::size_t i : {79u, 100u, 568u, 600u, 668u, 675u, 678u, 683u, 684u, 707u})
        EXPECT_EQ(p.bytes[i], before.bytes[i]) << "byte " << i;
}

TEST(RecordFields, SlotArraysAreOneBasedAndLineupArraysZeroBased) {
    GameStatsRecord g;
    g.set(GameStatsRecord::PlayerIds, 1, 7);
    g.set(GameStatsRecord::PlayerIds, 30, 9);
    g.set(GameStatsRecord::Era, 2, 3.5f);
    EXPECT_EQ(g.bytes[2], 7);
    // PlayerIds slots are one-based and two bytes each. Era slots are four-byte floats, so slot 2
    // starts at 2106.
    EXPECT_EQ(g.bytes[60], 9);  // slot 30 at 2 + 2 * 29
    EXPECT_FLOAT_EQ(g.get(GameStatsRecord::Era, 2), 3.5f);
    EXPECT_EQ(g.bytes[2106 + 3], 0x40);  // 3.5f = 0x40600000, little-endian
    LineupInningRecord l;
    l.set(LineupInningRecord::BenchPlayerIds, 0, 5);
    l.set(LineupInningRecord::BattingOrder, 30, "Ann  Lee");
    // BenchPlayerIds index 0 sits at byte 3385. BattingOrder entries are 25 bytes each from 1050,
    // so index 30 starts at 1800.
    EXPECT_EQ(l.bytes[3385], 5);
    EXPECT_EQ(l.bytes[1050 + 30 * 25], 'A');
    EXPECT_EQ(l.bytes[1050 + 31 * 25], 0);  // the next field is untouched
}

TEST(RecordFields, LineupFileIsNamedByGameId) {
    // The file is the folder followed by the game id and ".dax", and a negative id keeps its minus
    // sign.
    EXPECT_EQ(GameLineupFile("/t/Tigers/", 12), "/t/Tigers/12.dax");
    EXPECT_EQ(GameLineupFile("/t/Tigers/", -3), "/t/Tigers/-3.dax");
}
