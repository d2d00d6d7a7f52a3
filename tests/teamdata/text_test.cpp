#include "teamdata/text.h"

#include <gtest/gtest.h>

#include <array>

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

}  // namespace
}  // namespace kv

// The field's bytes are cut and trimmed before they are decoded: for any bytes, and each choice
// of what to keep, the result is the rule applied to the whole decoded field.
TEST(ShownText, ReadStraightFromTheBytesItIsTheRuleOfTheDecodedField) {
    const unsigned char alphabet[] = {0, ' ', 'a', 'Z', 0x80, 0x81, 0x9F, 0xA0, 0xFF};
    quint32 seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::array<unsigned char, 12> field{};
        for (unsigned char& b : field) {
            seed = seed * 1103515245u + 12345u;
            b = alphabet[(seed >> 16) % std::size(alphabet)];
        }
        const QString decoded = kv::readFixedText(field);
        for (const auto nuls : {kv::NulTail::Cut, kv::NulTail::Keep})
            for (const auto blanks : {kv::OuterBlanks::Trim, kv::OuterBlanks::Keep})
                ASSERT_EQ(kv::shownFixedText(field, nuls, blanks), kv::shownText(decoded, nuls, blanks))
                    << decoded.toStdString();
    }
}
