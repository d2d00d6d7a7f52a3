#include "teamdata/text.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

#include "teamdata/state.h"

namespace kv {
namespace {

// "\0" in a case stands for a NUL character of the stored text.
QString stored(const char* text) {
    QString s = QString::fromLatin1(text);
    s.replace(QStringLiteral("\\0"), QString(QChar(0)));
    return s;
}

TEST(ShownText, CutsAtTheFirstNulThenTrimsTheBlanks) {
    struct Case {
        const char* stored;
        const char* shown;       // the rule
        const char* nulsKept;    // NulTail::Keep: the team name
        const char* blanksKept;  // OuterBlanks::Keep: what a box holds of any text
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"Tigers    ", "Tigers", "Tigers", "Tigers    "},
        {"  Red Sox  ", "Red Sox", "Red Sox", "  Red Sox  "},
        {"\\0\\0\\0", "", "\\0\\0\\0", ""},           // never written
        {"     ", "", "", "     "},                   // written blank
        {"Bob \\0\\0", "Bob", "Bob \\0\\0", "Bob "},  // blanks before the NULs go too
        {"ab\\0c  ", "ab", "ab\\0c", "ab"},           // nothing after a NUL shows
        {"  \\0abc", "", "\\0abc", "  "},
        {"one\r\ntwo  ", "one\r\ntwo", "one\r\ntwo", "one\r\ntwo  "},  // only blanks are trimmed
        {"\ttab\t", "\ttab\t", "\ttab\t", "\ttab\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(shownText(stored(c.stored)), stored(c.shown));
        EXPECT_EQ(shownText(stored(c.stored), NulTail::Keep), stored(c.nulsKept));
        EXPECT_EQ(shownText(stored(c.stored), NulTail::Cut, OuterBlanks::Keep), stored(c.blanksKept));
    }
}

TEST(ShownText, RecordFieldsAndTheTeamNameFollowTheRule) {
    PlayerRecord p;
    p.set(PlayerRecord::FirstName, QStringLiteral(" Ann"));
    EXPECT_EQ(p.get(PlayerRecord::FirstName), QStringLiteral(" Ann").leftJustified(25));
    EXPECT_EQ(p.shown(PlayerRecord::FirstName), "Ann");
    EXPECT_EQ(p.shown(PlayerRecord::FirstName, NulTail::Cut, OuterBlanks::Keep),
              QStringLiteral(" Ann").leftJustified(25));
    EXPECT_EQ(p.shown(PlayerRecord::LastName), "");  // never written

    // A team never named keeps its NULs in TeamName; one named blank holds nothing.
    TeamState s;
    EXPECT_EQ(s.storedTeamName(), QString(50, QChar(0)));
    EXPECT_TRUE(isBlankName(s.storedTeamName()));
    s.TeamInfo(1).set(TeamInfoRecord::TeamName, QStringLiteral("  "));
    EXPECT_EQ(s.storedTeamName(), "");
    s.TeamInfo(1).set(TeamInfoRecord::TeamName, QStringLiteral(" Tigers"));
    EXPECT_EQ(s.storedTeamName(), "Tigers");
}

// Every byte reads as its Windows-1252 character, alone, among Latin-1 letters and beside a byte
// from 0x80 to 0x9F: a text without such a byte is read another way than one with it.
TEST(Cp1252, EveryByteReadsAsItsCharacterInAnyText) {
    // Bytes 0x80 to 0x9F; the five Windows-1252 leaves undefined read as their C1 controls.
    const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int b = 0; b < 256; ++b) {
        const char16_t expected = b >= 0x80 && b <= 0x9F ? high[b - 0x80] : static_cast<char16_t>(b);
        const auto c = static_cast<unsigned char>(b);
        const unsigned char alone[] = {c};
        const unsigned char amongLatin1[] = {'x', c, 0xE9};
        const unsigned char besideEuro[] = {0x80, c, 0xE9};
        SCOPED_TRACE(b);
        EXPECT_EQ(fromCp1252(alone), QString(QChar(expected)));
        EXPECT_EQ(fromCp1252(amongLatin1), QStringLiteral("x") + QChar(expected) + QChar(0xE9));
        EXPECT_EQ(fromCp1252(besideEuro), QChar(0x20AC) + QString(QChar(expected)) + QChar(0xE9));
    }
    EXPECT_FALSE(fromCp1252(std::span<const unsigned char>()).isNull());
}

}  // namespace
}  // namespace kv

// The field's bytes are cut and trimmed before they are decoded: for any bytes, and each choice
// of what to keep, the result is the rule applied to the whole decoded field.
TEST(ShownText, ReadStraightFromTheBytesItIsTheRuleOfTheDecodedField) {
    const unsigned char alphabet[] = {0, ' ', 'a', 'Z', 0x80, 0x81, 0x9F, 0xA0, 0xFF};
    quint32 seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    auto check = [](std::span<const unsigned char> field) {
        const QString decoded = kv::readFixedText(field);
        for (const auto nuls : {kv::NulTail::Cut, kv::NulTail::Keep})
            for (const auto blanks : {kv::OuterBlanks::Trim, kv::OuterBlanks::Keep})
                ASSERT_EQ(kv::shownFixedText(field, nuls, blanks), kv::shownText(decoded, nuls, blanks))
                    << decoded.toStdString();
    };
    for (int round = 0; round < 2000; ++round) {
        std::array<unsigned char, 12> field{};
        for (unsigned char& b : field) b = alphabet[next() % std::size(alphabet)];
        check(field);
    }
    // A 40-byte field of a few letters among long runs of blanks, which are trimmed many at a time.
    for (int round = 0; round < 2000; ++round) {
        std::array<unsigned char, 40> field{};
        for (unsigned char& b : field) b = next() % 6 == 0 ? alphabet[next() % std::size(alphabet)] : ' ';
        check(field);
    }
}
