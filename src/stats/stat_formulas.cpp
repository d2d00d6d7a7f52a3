/*
 * Turns a row's figures into the text of each computed cell. Ratios are rounded to thousandths and
 * padded, while counts are sums written as their shortest text. Every ratio checks its divisor
 * with !(x > 0), so a divisor of 0, below 0 or NaN gives empty text.
 */
#include "stats/stat_formulas.h"

#include "teamdata/numbers.h"

namespace kv {

namespace {

// A ratio passes through its 15-digit text before it is rounded, so the digits a user would
// read decide the thousandths.
double throughText(double x) { return valOf(shortestNumberText(x)); }

// Thousandths with at least three digits. Taken through the rounding's text so that no ratio
// stops at the int range.
QString threeDigitThousandths(double ratio) { return formatPattern(valOf(thousandths(ratio)), QStringLiteral("000")); }

}  // namespace

QString BattingAvgText(double hits, double atBats) {
    // Hits equal to at bats still pass: 4 of 4 is a ratio of 1.
    if (hits > atBats || !(atBats > 0)) return {};
    const QString t = thousandths(hits / atBats);
    const double n = valOf(t);
    // Only 1 to 99 thousandths gain one "0": a text "5" becomes "05", while 0 and 100 and up are
    // left as they are.
    return n > 0 && n < 100 ? QStringLiteral("0") + t : t;
}

QString OnBaseAvgText(double hits, double walks, double hitByPitch, double atBats, double sacrifices) {
    // The divisor is checked as the sum of the same four figures the ratio divides by.
    const double d = atBats + walks + hitByPitch + sacrifices;
    if (!(d > 0)) return {};
    // With 1 hit, 1 walk, 0 hit by pitch, 3 at bats and 0 sacrifices the ratio is 2 / 4 = 0.5.
    const double x = (hits + walks + hitByPitch) / (walks + atBats + hitByPitch + sacrifices);
    return threeDigitThousandths(throughText(x));
}

QString FieldingAvgText(double putOuts, double assists, double chances) {
    if (!(chances > 0)) return {};
    // Nothing caps the ratio at 1, so put outs and assists above chances give more than a thousand
    // thousandths.
    return threeDigitThousandths(throughText((putOuts + assists) / chances));
}

QString SluggingText(double singles, double doubles, double triples, double homeRuns, double atBats) {
    if (!(atBats > 0)) return {};
    const double bases = singles + 2 * doubles + 3 * triples + 4 * homeRuns;
    // One single and one home run in 4 at bats make 5 bases: 5 / 4 x 1000 = 1250 before the
    // pattern.
    const QString slg = formatPattern(bases / atBats * 1000, QStringLiteral("#000"));
    return valOf(slg) == 0 ? QString() : slg;
}

QString EraText(double inningsPitched, double earnedRuns, int inningsPerGame) {
    if (!(inningsPitched > 0)) return {};
    // 3 earned runs over 6 innings pitched with 9 innings a game give 3 x 9 / 6 = 4.5.
    const double era = earnedRuns * inningsPerGame / inningsPitched;
    const QString text = formatPattern(throughText(era), QStringLiteral("##.00"));
    // Trimmed before the compare, so ".00" with blanks around it still counts as a zero average.
    return text.trimmed() == QLatin1String(".00") ? QString() : text;
}

QString ChancesText(double putOuts, double assists, double errors) {
    // No rounding: the sum of the three figures is written as its shortest text.
    return shortestNumberText(putOuts + assists + errors);
}

QString HitsText(float singles, float doubles, float triples, float homeRuns) {
    // Float additions in the listed order; float rounding can make another order give a different
    // last digit.
    return shortestFloatText(doubles + singles + triples + homeRuns);
}

QString AtBatsText(float strikeOuts, float otherOuts, float baseOther, float singles, float doubles, float triples,
                   float homeRuns) {
    return shortestFloatText(otherOuts + strikeOuts + baseOther + singles + doubles + triples + homeRuns);
}

}  // namespace kv
