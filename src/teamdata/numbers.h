#pragma once
// Numbers read from and shown as text: a cell reads as its leading number, averages round in
// thousandths, display patterns round halves away from zero. Stored texts and printed figures
// depend on these rules, so they hold whatever the locale: "." is always the decimal point.
#include <QString>
#include <QtGlobal>

namespace kv {

// The number a text begins with: leading blanks, tabs and line breaks skipped, optional sign,
// digits with one ".", optional exponent (E, e, D or d); reading stops at the first character
// that cannot continue the number. Empty or non-numeric text, and a number too large for a
// double, read as 0.
double valOf(const QString& text);

// True when the whole text, blanks around it aside, is one number as valOf reads it.
bool isNumericText(const QString& text);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Saturates at the
// int range; NaN gives 0.
int roundHalfEven(double value);

// The same into a 16-bit integer. A value that does not fit saturates and sets *overflow.
qint16 toInt16HalfEven(double value, bool* overflow = nullptr);

// Rounds the decimal value shown (15 significant digits) half away from zero: 2.675 -> 2.68,
// although the double lies just below 2.675.
double roundHalfAwayFromZero(double value, int decimals);

// Display patterns of "0", "#" and one ".": digits after the point = the 0s and #s there
// ("#" there drops a trailing zero), rounded half away from zero; before the point at least
// as many digits as "0"s, so "#" shows no digit for a value below 1 (".50", ".00").
// A negative value gets "-". Other characters are ignored; an empty pattern gives
// shortestNumberText. NaN and infinities format as 0.
QString formatPattern(double value, const QString& pattern);

// A text formatted like a number: empty (or blank) text stays empty, a numeric text is
// formatted by the pattern, any other text comes back unchanged.
QString formatTextPattern(const QString& text, const QString& pattern);

// The thousandths rounding, the one rule for every average the program shows (batting,
// on-base, fielding, the season's win percentage). The ratio is taken exactly in decimal:
// t = floor(ratio x 10000) ten-thousandths, then a ten-thousandths digit of 5 to 9 rounds the
// thousandths up: 1/3 -> 333, 2/3 -> 667, 1/16 -> 63, 57/400 -> 143, 1 -> 1000. A negative
// ratio (figures typed negative) keeps the result of the same steps done on the decimal text
// of t: -1/3 -> -333, -2/3 -> -665. The value saturates at the int range; NaN and infinities
// give 0.
//
// A ratio of two numbers: exact when both are whole (up to 2^53), so no binary rounding of the
// quotient moves a ratio across a half; any other pair rounds as the quotient's text.
int thousandthsValue(double numerator, double denominator);
// A ratio given as text, as valOf reads it ("0.1425", "1E-05"): exact for every digit it holds.
int thousandthsValue(const QString& ratioText);
// A ratio as a double: exact for the decimal value it shows in 15 significant digits (0.1425 ->
// 143, although the double lies just below .1425).
int thousandthsValue(double ratio);
// The same as plain integer texts ("333", "63", "1000"), without the int range's limit.
QString thousandths(double numerator, double denominator);
QString thousandths(const QString& ratioText);
QString thousandths(double ratio);

// Shortest decimal text of a double within 15 significant digits: "12", "5.2", "0.3" for
// 0.1 + 0.2, "0" for zero, "1E+15" from 10^15 on and "1E-05" below 0.0001.
QString shortestNumberText(double value);
// The same for a 32-bit float, within 7 significant digits ("0.1" for 0.1f).
QString shortestFloatText(float value);

// A number printed as a number rather than as text, the form every printout uses: a blank where
// a minus sign would stand, the number (no leading zero before the point) and a trailing blank:
// " 5 ", "-5 ", " .5 ".
QString printedNumberText(double value);

}  // namespace kv
