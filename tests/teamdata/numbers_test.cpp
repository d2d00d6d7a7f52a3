/*
 * Tests the number helpers in kv against tables of worked cases: valOf and isNumericText read
 * numbers from text, the rounding helpers map doubles to whole or decimal values, and
 * formatPattern and formatTextPattern lay values out by '0' and '#' patterns. The thousandths
 * functions turn counts, ratios or text into averages in thousandths, and the shortest- and
 * printed-text helpers write numbers back out. Each table's expected column fixes the behaviour a
 * change must keep.
 */
#include "teamdata/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv {
namespace {

// One valOf case: the text to read and the double it must give.
struct TextToNumber {
    const char* text;
    double expected;
};

TEST(NumbersValOf, ReadsTheLeadingNumber) {
    // valOf skips leading blanks, takes a sign, digits, one point and an E or D exponent, and
    // stops at the first character that cannot continue the number. "1e" and "3ex" keep the
    // mantissa because the exponent has no digits, "- 5" is 0 because a blank ends the sign, and
    // "1e999" is out of range and gives 0.
    const TextToNumber cases[] = {
        {"", 0},     {"abc", 0},    {"  12", 12},  {"12abc", 12},    {"\t7", 7},    {"-3.5x", -3.5}, {"+4", 4},
        {".5", 0.5}, {"-.5", -0.5}, {"0083", 83},  {"1.2.3", 1.2},   {"12 3", 12},  {"- 5", 0},      {"-", 0},
        {".", 0},    {"1e3", 1000}, {"1E+2", 100}, {"25e-1", 2.5},   {"2.5D1", 25}, {"1e", 1},       {"1e+", 1},
        {"3ex", 3},  {"4.50", 4.5}, {"1e999", 0},  {"5\xC2\xBD", 5},
    };
    // The text goes through fromUtf8, so the last case's non-ASCII tail arrives as a single
    // character that ends the number after the 5.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(valOf(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Unlike valOf, isNumericText needs the whole text, apart from surrounding blanks, to be one
// number, and it rejects empty text and a lone point.
TEST(NumbersValOf, NumericTextIsOneWholeNumber) {
    EXPECT_TRUE(isNumericText(QStringLiteral(" 083 ")));
    EXPECT_TRUE(isNumericText(QStringLiteral("-1.5e2")));
    EXPECT_FALSE(isNumericText(QStringLiteral("12abc")));
    EXPECT_FALSE(isNumericText(QStringLiteral("")));
    EXPECT_FALSE(isNumericText(QStringLiteral(".")));
}

TEST(NumbersRounding, HalvesGoToTheEvenNeighbour) {
    // Only exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; values just off
    // the half, such as 2.4999 and 2.5001, go to the nearer whole number.
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2},  {-3.5, -4}, {0.5, 0},
                                            {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0},  {7, 7}};
    for (auto [in, out] : cases) EXPECT_EQ(roundHalfEven(in), out) << in;
    // Values outside int saturate at its limits, and NaN gives 0.
    EXPECT_EQ(roundHalfEven(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(roundHalfEven(-1e20), std::numeric_limits<int>::min());
    EXPECT_EQ(roundHalfEven(std::nan("")), 0);
}

TEST(NumbersRounding, SixteenBitValuesSaturateAndReportOverflow) {
    struct Case {
        double in;
        qint16 out;
        bool overflow;
    };
    // Results are clamped to -32768..32767. 32767.5 rounds to the even 32768, which does not fit,
    // so the flag is set. -32768.5 rounds to the even -32768, which fits, so it is not. NaN gives
    // 0 with the flag set.
    const Case cases[] = {{32767.4, 32767, false},   {32767.5, 32767, true},
                          {-32768.5, -32768, false}, {-32769, -32768, true},
                          {1e300, 32767, true},      {12.5, 12, false},
                          {std::nan(""), 0, true},   {-std::numeric_limits<double>::infinity(), -32768, true}};
    for (const Case& c : cases) {
        // The flag starts at the opposite of the expected value, so each case proves
        // toInt16HalfEven writes it whether or not it overflows.
        bool overflow = !c.overflow;
        EXPECT_EQ(toInt16HalfEven(c.in, &overflow), c.out) << c.in;
        EXPECT_EQ(overflow, c.overflow) << c.in;
    }
}

TEST(NumbersRounding, HalvesOfTheShownDecimalGoAwayFromZero) {
    struct Case {
        double in;
        int decimals;
        double out;
    };
    // 2.675 and 1.005 are stored just below the half; the decimal value shown still rounds up.
    const Case cases[] = {{0.125, 2, 0.13},   {2.675, 2, 2.68}, {-2.675, 2, -2.68},      {1.005, 2, 1.01},
                          {2.5, 0, 3},        {-0.5, 0, -1},    {1234.5678, 2, 1234.57}, {0.0004, 3, 0},
                          {999.995, 2, 1000}, {3.857, 2, 3.86}, {1e20, 2, 1e20}};
    // Worked: 999.995 to two decimals is a half of the shown digits and goes away from zero, to
    // 1000; 1e20 is returned as it stands.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(c.in, c.decimals), c.out) << c.in;
}

struct PatternCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(NumbersFormatPattern, ShowsTheDigitsOfEachPattern) {
    // '0' always shows a digit and '#' shows one only when the value needs it. 5 with "000" pads
    // to "005", while 1000 needs more places and shows all four digits. With "##.00", 1/3 gives
    // ".33" with no digit before the point. "#" with 0 gives empty text, and "#.##" keeps the
    // point after 3. Halves round away from zero: 82.5 gives "083".
    const PatternCase cases[] = {
        // Three-digit averages.
        {0, "000", "000"},
        {63, "000", "063"},
        {5, "000", "005"},
        {83, "000", "083"},
        {1000, "000", "1000"},
        {82.5, "000", "083"},
        {62.5, "#000", "063"},
        {666.67, "#000", "667"},
        {4000, "#000", "4000"},
        // Earned run averages: no digit before the point below 1.
        {3.6, "##.00", "3.60"},
        {1.0 / 3, "##.00", ".33"},
        {13.5, "##.00", "13.50"},
        {0, "##.00", ".00"},
        {3.857, "##.00", "3.86"},
        {0.5, "##.00", ".50"},
        {12, "##.00", "12.00"},
        {123.456, "##.00", "123.46"},
        {0.995, "##.00", "1.00"},
        {4.5, "#.00", "4.50"},
        {0.75, "#.00", ".75"},
        {0.125, "#.00", ".13"},
        {2.675, "#.00", "2.68"},
        // Team averages.
        {37.0 / 12, "#0.000", "3.083"},
        {1.5, "#0.000", "1.500"},
        {0, "#0.000", "0.000"},
        {0.0005, "#0.000", "0.001"},
        // Whole numbers.
        {0.4, "0", "0"},
        {2.5, "0", "3"},
        {0, "#", ""},
        {0.4, "#", ""},
        {7, "#", "7"},
        {1e20, "0", "100000000000000000000"},
        // Optional decimals drop trailing zeros only.
        {3.5, "#.##", "3.5"},
        {3, "#.##", "3."},
        // Negative values.
        {-3.6, "##.00", "-3.60"},
        {-62.5, "#000", "-063"},
        {-0.001, "##.00", "-.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPattern(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " with " << c.pattern;
}

TEST(NumbersFormatPattern, OddInputGivesAPlainResult) {
    // Outside the tables: an empty pattern gives the value's plain text, NaN and infinity are laid
    // out as 0, and 1e300 with "#.00" writes all 301 whole digits, then the point and two
    // decimals.
    EXPECT_EQ(formatPattern(12.5, QString()), QStringLiteral("12.5"));
    EXPECT_EQ(formatPattern(std::nan(""), QStringLiteral("##.00")), QStringLiteral(".00"));
    EXPECT_EQ(formatPattern(std::numeric_limits<double>::infinity(), QStringLiteral("000")), QStringLiteral("000"));
    EXPECT_EQ(formatPattern(1e300, QStringLiteral("#.00")).size(), 301 + 3);
}

TEST(NumbersFormatPattern, TextIsFormattedOnlyWhenItIsANumber) {
    // Only text that isNumericText accepts is formatted. Empty or blank text gives an empty
    // QString, and any other text comes back unchanged.
    EXPECT_EQ(formatTextPattern(QStringLiteral("083"), QStringLiteral("000")), QStringLiteral("083"));
    EXPECT_EQ(formatTextPattern(QStringLiteral(" 5 "), QStringLiteral("000")), QStringLiteral("005"));
    EXPECT_EQ(formatTextPattern(QStringLiteral("4.5"), QStringLiteral("#.00")), QStringLiteral("4.50"));
    EXPECT_EQ(formatTextPattern(QString(), QStringLiteral("000")), QString());
    EXPECT_EQ(formatTextPattern(QStringLiteral("   "), QStringLiteral("#.00")), QString());
    EXPECT_EQ(formatTextPattern(QStringLiteral("12abc"), QStringLiteral("000")), QStringLiteral("12abc"));
}

// Every average of the program rounds by one rule, whichever form the ratio comes in.
TEST(NumbersThousandths, WorkedValuesInEveryForm) {
    struct Case {
        int numerator, denominator, expected;
    };
    // The expected value is the ratio in thousandths with halves rounded up. For 1/16 = .0625 that
    // is 63, and 57/400 = .1425 must give 143 even where a double product of the ratio lands just
    // below the half.
    const Case cases[] = {
        // Stat averages.
        {1, 3, 333},
        {2, 3, 667},
        {1, 8, 125},
        {1, 16, 63},
        {3, 7, 429},
        {1, 200, 5},
        {1, 1, 1000},
        // Win percentages (wins over games): 2-1-0, 1-0-0, 1-1-0, 0-1-0, 5-3-1, 1-6-0, 2-5-0, 1-7-0.
        {2, 3, 667},
        {1, 1, 1000},
        {1, 2, 500},
        {0, 1, 0},
        {5, 9, 556},
        {1, 7, 143},
        {2, 7, 286},
        {1, 8, 125},
        // Halves that a binary product puts just below: .1425, .3125, .0125, .5025.
        {57, 400, 143},
        {5, 16, 313},
        {1, 80, 13},
        {201, 400, 503},
        {0, 5, 0},
        {3, 2, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numerator << "/" << c.denominator);
        // The same ratio is tried in five forms: the integer pair, the double, the double's
        // shortest text, and the text results of the pair and of the double. All of them must
        // agree.
        const double ratio = static_cast<double>(c.numerator) / c.denominator;
        EXPECT_EQ(thousandthsValue(c.numerator, c.denominator), c.expected);
        EXPECT_EQ(thousandthsValue(ratio), c.expected);
        EXPECT_EQ(thousandthsValue(shortestNumberText(ratio)), c.expected);
        EXPECT_EQ(thousandths(c.numerator, c.denominator), QString::number(c.expected));
        EXPECT_EQ(thousandths(ratio), QString::number(c.expected));
    }
}

TEST(NumbersThousandths, WholeRatiosAreExactAndTheDoubleFormAgrees) {
    // Every ratio of a season's counts: the double, read to 15 digits, lands where the exact
    // ratio does.
    for (int d = 1; d <= 400; ++d) {
        for (int n = 0; n <= d; ++n) {
            // The expected value is worked out in integers. t holds the truncated ten-thousandths
            // and its last digit decides the rounding: for 1/16, t = 625, so 62 + 1 = 63; for 1/3,
            // t = 3333, so 333.
            const int t = n * 10000 / d;
            const int expected = t / 10 + (t % 10 >= 5 ? 1 : 0);
            ASSERT_EQ(thousandthsValue(n, d), expected) << n << "/" << d;
            ASSERT_EQ(thousandthsValue(static_cast<double>(n) / d), expected) << n << "/" << d;
        }
    }
    // Past what 15 digits tell apart, the whole numbers still decide.
    EXPECT_EQ(thousandthsValue(1139999999999999.0, 8e15), 142);
    EXPECT_EQ(thousandthsValue(1140000000000000.0, 8e15), 143);
    EXPECT_EQ(thousandthsValue(1139999999999999.0 / 8e15), 143);  // its 15 digits read .1425
}

TEST(NumbersThousandths, TextIsReadExactly) {
    // Text is read digit by digit, not through a double, so twenty digits just under .1425 give
    // 142. Exponent forms are read, trailing letters end the number, and negative values too small
    // to reach a thousandth give 0.
    const std::pair<const char*, int> cases[] = {
        {"0.1425", 143},  {"0.14249999999999999999", 142},
        {"0.3335", 334},  {"0.33349", 333},
        {"1E-05", 0},     {"5E-04", 1},
        {"  .6665", 667}, {"0.75abc", 750},
        {"1.5", 1500},    {"", 0},
        {"abc", 0},       {"-0.3333", -333},
        {"-1E-05", 0},    {"-0.00009", 0},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(thousandthsValue(QString::fromLatin1(text)), expected) << text;
}

TEST(NumbersThousandths, OddRatiosGiveAClearResult) {
    // NaN, infinity and a zero denominator all give 0; values beyond int saturate at its limits.
    EXPECT_EQ(thousandthsValue(std::nan("")), 0);
    EXPECT_EQ(thousandthsValue(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(thousandthsValue(1, 0), 0);
    EXPECT_EQ(thousandthsValue(0, 0), 0);
    EXPECT_EQ(thousandthsValue(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(thousandthsValue(-1e12), std::numeric_limits<int>::min());
    // The text form is not bound by int and writes the full 1e12 thousandths.
    EXPECT_EQ(thousandths(1e9), QStringLiteral("1000000000000"));
    // Arguments that are not whole are divided as doubles. 0.57 / 4 = .1425 still gives 143.
    EXPECT_EQ(thousandths(1.5, 0.5), QStringLiteral("3000"));  // not whole: the quotient's text
    EXPECT_EQ(thousandths(0.57, 4), QStringLiteral("143"));    // 0.1425
    // Negative figures typed into the grid: the text steps read a minus sign as they stand.
    const std::pair<double, int> negative[] = {{-1.0 / 3, -333}, {-2.0 / 3, -665}, {-0.0007, 0},
                                               {-0.005, -4},     {-0.0104, -10},   {-0.5, -500}};
    for (auto [ratio, expected] : negative) {
        EXPECT_EQ(thousandthsValue(ratio), expected) << ratio;
        // Negating both parts, and scaling them by 10000, leaves the ratio unchanged, so the pair
        // form must give the same result as the double.
        EXPECT_EQ(thousandthsValue(-ratio * 10000, -10000), expected) << ratio;
    }
}

TEST(NumbersShortestText, DoublesUseAtMostFifteenDigits) {
    // At most 15 significant digits are written. From 1e15 upward, and below 1e-4, the E form with
    // a signed two-digit exponent is used; -0 and NaN both give "0".
    const std::pair<double, const char*> cases[] = {
        {0, "0"},         {-0.0, "0"},        {12, "12"},
        {5.2, "5.2"},     {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {-2.5, "-2.5"},   {0.5, "0.5"},       {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},  {0.0001, "0.0001"}, {0.00001, "1E-05"},
        {666.6, "666.6"}, {1000, "1000"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(shortestNumberText(value), QString::fromLatin1(text)) << value;
    EXPECT_EQ(shortestNumberText(std::nan("")), QStringLiteral("0"));
}

TEST(NumbersShortestText, FloatsUseAtMostSevenDigits) {
    // Floats use at most 7 significant digits. 16777216 needs 8, so it falls back to the E form.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"}, {12.5f, "12.5"},         {1.0f / 3, "0.3333333"},       {0.1f + 0.2f, "0.3"},
        {0.0f, "0"},   {1234567.0f, "1234567"}, {16777216.0f, "1.677722E+07"}, {-6.2f, "-6.2"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(shortestFloatText(value), QString::fromLatin1(text)) << value;
}

TEST(NumbersShortestText, ReadsBackToTheSameShownValue) {
    // Text written by the program must read back as the number it shows.
    for (double v : {0.1, 2.0 / 3, 1e-7, 123.456, -98765.4321, 1e20}) {
        const QString text = shortestNumberText(v);
        EXPECT_EQ(shortestNumberText(valOf(text)), text) << v;
    }
}

TEST(NumbersPrintedText, NumbersPrintWithASignPlaceAndATrailingBlank) {
    // Printed numbers keep a leading blank where a minus sign would stand, end with a blank, and
    // drop the zero before the point of a fraction.
    EXPECT_EQ(printedNumberText(5), QStringLiteral(" 5 "));
    EXPECT_EQ(printedNumberText(-5), QStringLiteral("-5 "));
    EXPECT_EQ(printedNumberText(0), QStringLiteral(" 0 "));
    EXPECT_EQ(printedNumberText(4), QStringLiteral(" 4 "));
    EXPECT_EQ(printedNumberText(-12), QStringLiteral("-12 "));
    EXPECT_EQ(printedNumberText(25), QStringLiteral(" 25 "));
    EXPECT_EQ(printedNumberText(0.5), QStringLiteral(" .5 "));
    EXPECT_EQ(printedNumberText(-0.5), QStringLiteral("-.5 "));
}

}  // namespace
}  // namespace kv
