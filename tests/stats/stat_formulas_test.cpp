/*
 * Checks the text each stat formula gives for a cell against the exact string expected, and checks
 * that absurd figures never turn into "inf" or "nan" text. Each case wraps its call in a lambda,
 * so one table can hold formulas that take different numbers of arguments. A loop runs each case,
 * compares the result and names a failing case by its description.
 */
#include "stats/stat_formulas.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>

namespace kv {
namespace {

// One row of the table: a description used only in failure messages, the call to make, and the
// Latin-1 text that call must return.
struct FormulaCase {
    const char* what;
    std::function<QString()> formula;
    const char* shown;
};

// The worked values of the averages, the empty cells where a divisor is not above 0, and the
// halves of each rounding: the thousandths' ten-thousandths digit, "#000" and "##.00" halves away
// from zero.
TEST(StatFormulas, WorkedValuesEmptyCellsAndHalves) {
    // Worked numbers: 1 in 16 is 0.0625, or 62.5 thousandths, which rounds half up to 63. ERA is 2
    // * 9 / 5 = 3.6, shown "3.60". 107 / 40 is 2.675, which as a double lies just under the half,
    // so only rounding through the text gives "2.68". Slugging 1, 1, 1, 1 in 4 is 10 bases / 4,
    // shown "2500". 16777216 + 1 stays 16777216 in a 32-bit float, hence "1.677722E+07".
    const FormulaCase cases[] = {
        {"Bavg 1 in 3", [] { return BattingAvgText(1, 3); }, "333"},
        {"Bavg 2 in 3 rounds up", [] { return BattingAvgText(2, 3); }, "667"},
        {"Bavg 1 in 8", [] { return BattingAvgText(1, 8); }, "125"},
        {"Bavg 3 in 7", [] { return BattingAvgText(3, 7); }, "429"},
        {"Bavg 1 in 16: half up, one leading 0", [] { return BattingAvgText(1, 16); }, "063"},
        {"Bavg 1 in 200: one leading 0 only", [] { return BattingAvgText(1, 200); }, "05"},
        {"Bavg 0 in 4", [] { return BattingAvgText(0, 4); }, "0"},
        {"Bavg 3 in 3", [] { return BattingAvgText(3, 3); }, "1000"},
        {"Bavg more hits than at bats", [] { return BattingAvgText(2, 1); }, ""},
        {"Bavg no at bats", [] { return BattingAvgText(0, 0); }, ""},
        {"Bavg negative at bats", [] { return BattingAvgText(-2, -1); }, ""},

        {"oba 1 in 16", [] { return OnBaseAvgText(1, 0, 0, 16, 0); }, "063"},
        {"oba 1 in 200", [] { return OnBaseAvgText(1, 0, 0, 200, 0); }, "005"},
        {"oba 0", [] { return OnBaseAvgText(0, 0, 0, 3, 0); }, "000"},
        {"oba perfect", [] { return OnBaseAvgText(1, 0, 0, 1, 0); }, "1000"},
        {"oba walks and hit by pitch count, sacrifices divide", [] { return OnBaseAvgText(1, 1, 1, 3, 1); }, "500"},
        {"oba nothing to divide by", [] { return OnBaseAvgText(1, 0, 0, 0, 0); }, ""},

        {"flda 2 of 3", [] { return FieldingAvgText(2, 0, 3); }, "667"},
        {"flda errors only", [] { return FieldingAvgText(0, 0, 2); }, "000"},
        {"flda perfect", [] { return FieldingAvgText(2, 1, 3); }, "1000"},
        {"flda no chances", [] { return FieldingAvgText(2, 1, 0); }, ""},

        {"slg all four hits in 4", [] { return SluggingText(1, 1, 1, 1, 4); }, "2500"},
        {"slg 62.5 half away from zero", [] { return SluggingText(1, 0, 0, 0, 16); }, "063"},
        {"slg -62.5 half away from zero", [] { return SluggingText(-1, 0, 0, 0, 16); }, "-063"},
        {"slg 666.67", [] { return SluggingText(2, 0, 0, 0, 3); }, "667"},
        {"slg home run in one at bat", [] { return SluggingText(0, 0, 0, 1, 1); }, "4000"},
        {"slg 0 is never shown", [] { return SluggingText(0, 0, 0, 0, 3); }, ""},
        {"slg 0.4 rounds to 0, not shown", [] { return SluggingText(1, 0, 0, 0, 2501); }, ""},
        {"slg no at bats", [] { return SluggingText(1, 0, 0, 0, 0); }, ""},

        {"era 2 in 5 of 9", [] { return EraText(5, 2, 9); }, "3.60"},
        {"era 2 in 5 of 7", [] { return EraText(5, 2, 7); }, "2.80"},
        {"era below 1 has no leading 0", [] { return EraText(27, 1, 9); }, ".33"},
        {"era 13.50", [] { return EraText(2, 3, 9); }, "13.50"},
        {"era half away from zero", [] { return EraText(8, 1, 1); }, ".13"},
        {"era through its text: 2.675 rounds up", [] { return EraText(40, 107, 1); }, "2.68"},
        {"era ip 6.2 is six and two tenths", [] { return EraText(6.2, 2, 9); }, "2.90"},
        {"era 0.00 is never shown", [] { return EraText(5, 0, 9); }, ""},
        {"era no innings pitched", [] { return EraText(0, 2, 9); }, ""},

        {"chs", [] { return ChancesText(1, 2, 3); }, "6"},
        {"chs empty row", [] { return ChancesText(0, 0, 0); }, "0"},
        {"chs decimal sum", [] { return ChancesText(0.5, 1, 0); }, "1.5"},

        {"hit", [] { return HitsText(1, 1, 1, 1); }, "4"},
        {"hit empty row", [] { return HitsText(0, 0, 0, 0); }, "0"},
        {"hit 32-bit sum", [] { return HitsText(0.1f, 0.2f, 0, 0); }, "0.3"},
        {"hit 32-bit sum loses the 1", [] { return HitsText(1, 16777216, 0, 0); }, "1.677722E+07"},
        {"ab", [] { return AtBatsText(1, 1, 1, 1, 1, 1, 1); }, "7"},
        {"ab empty row", [] { return AtBatsText(0, 0, 0, 0, 0, 0, 0); }, "0"},
    };
    // QString equality is exact, so a leading zero too many or too few fails the case, and an
    // empty expected string means the cell must be blank.
    for (const FormulaCase& c : cases) EXPECT_EQ(c.formula(), QString::fromLatin1(c.shown)) << c.what;
}

// Figures no game has (a cell holds whatever is typed): the texts stay numbers.
TEST(StatFormulas, AbsurdFiguresGiveNumbersNeverInfOrNan) {
    // Every figure is far past any game total and some divisors are near zero (1e-300), so a plain
    // division such as 9e9 / 1e-300 would overflow past the double range.
    const QString texts[] = {
        BattingAvgText(9e9, 9e9),         OnBaseAvgText(9e9, 9e9, 9e9, 1e-300, 0),
        FieldingAvgText(1e308, 1e308, 1), SluggingText(1e308, 1e308, 0, 0, 1e-300),
        EraText(1e-300, 1e308, 32767),    ChancesText(1e308, 1e308, 0),
        HitsText(3e38f, 3e38f, 0, 0),     AtBatsText(-3e38f, 3e38f, 0, 0, 0, 0, 0),
    };
    for (const QString& t : texts) {
        // The search ignores case, so "INF", "Inf" and "NaN" are caught as well.
        EXPECT_FALSE(t.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_FALSE(t.contains(QLatin1String("nan"), Qt::CaseInsensitive)) << t.toStdString();
    }
}

}  // namespace
}  // namespace kv
