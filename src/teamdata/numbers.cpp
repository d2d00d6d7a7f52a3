/*
 * Reads numbers out of text, rounds them and writes them back as text. Parsing goes through
 * scanNumber, which keeps a plain ASCII copy of the number for from_chars. Decimal rounding works
 * on the digit string that to_chars gives for a value's 15 significant digits, so a value rounds
 * the way its printed form reads. The thousandths functions first find floor(x × 10000) as a
 * 64-bit integer, by long division, on the digits of the text, or on the 15-digit text of a
 * double, and then round that to thousandths.
 */
#include "teamdata/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kv {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

struct NumberScan {
    std::string ascii;   // the number as from_chars reads it
    qsizetype end = 0;   // index just past the number
    bool found = false;  // at least one digit before any exponent
};

// A '+' sign is skipped and only '-' is copied. The digits may hold one point anywhere ("5." and
// ".5" both scan), and a second point ends the number. With no digit at all, the result is empty
// and found is false.
NumberScan scanNumber(const QString& s, qsizetype start) {
    NumberScan r;
    qsizetype p = start;
    if (p < s.size() && (s[p] == u'+' || s[p] == u'-')) {
        if (s[p] == u'-') r.ascii += '-';
        ++p;
    }
    bool point = false;
    while (p < s.size()) {
        const QChar c = s[p];
        if (isDigit(c)) {
            r.found = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        r.ascii += static_cast<char>(c.unicode());
        ++p;
    }
    if (!r.found) return {};
    r.end = p;
    // An exponent counts only when a digit follows it ("1e" reads as 1).
    if (p < s.size() && QStringLiteral("EeDd").contains(s[p])) {
        std::string exp = "e";
        qsizetype q = p + 1;
        if (q < s.size() && (s[q] == u'+' || s[q] == u'-')) exp += static_cast<char>(s[q++].unicode());
        const qsizetype digits = q;
        while (q < s.size() && isDigit(s[q])) exp += static_cast<char>(s[q++].unicode());
        if (q > digits) {
            r.ascii += exp;
            r.end = q;
        }
    }
    return r;
}

double parseAscii(const std::string& ascii) {
    double v = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    (void)ptr;
    // A failed parse yields 0, and that includes a value out of double's range, which from_chars
    // reports as an error.
    return ec == std::errc() ? v : 0.0;
}

bool isBlankChar(QChar c) { return c == u' ' || c == u'\t'; }

// Ties go to the even neighbour, found through floor: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor
// -3, which is odd) gives -2.
double roundedHalfEven(double v) {
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// |value| x 10^decimals rounded half away from zero, as decimal digits without leading
// zeros ("0" for zero). Taken from the value's 15 significant digits, the number as a user
// reads it, so a double just below a half still rounds up.
std::string scaledDigits(double absValue, int decimals) {
    if (absValue == 0) return "0";
    char buf[40];
    // With precision 14 in scientific form there is one digit before the point and 14 after it, so
    // the 15 significant digits are the first character plus characters 2 to 15.
    const auto res = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);  // d.dddddddddddddde+XX
    std::string digits = text.substr(0, 1) + text.substr(2, 14);
    const int exponent = std::stoi(text.substr(text.find('e') + 1));
    // The value equals digits × 10^(exponent-14), so shift is the power of ten left over once it
    // is scaled by 10^decimals. A positive shift only appends zeros. A negative one drops -shift
    // digits from the end.
    const int shift = exponent - 14 + decimals;
    if (shift >= 0) return digits + std::string(static_cast<std::size_t>(shift), '0');
    const int cut = -shift;
    // Once more than 15 digits are cut, even the digit that would decide the rounding lies below
    // the last digit, so the result is zero.
    if (cut > 15) return "0";
    const std::size_t keep = static_cast<std::size_t>(15 - cut);
    // Example: 2.675 with 2 decimals is "267500000000000" with exponent 0. Shift is -12, so 3
    // digits are kept, and digits[3] is '5', so "267" becomes "268". When all 15 are cut, kept
    // starts as "0" and can round up to "1".
    const bool up = digits[keep] >= '5';
    std::string kept = keep == 0 ? std::string("0") : digits.substr(0, keep);
    if (up) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        // A carry through all nines, as in "999", leaves "000", and a leading 1 makes it "1000".
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    const std::size_t nz = kept.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : kept.substr(nz);
}

struct DecimalParts {
    std::string whole;  // no leading zeros; empty for 0
    std::string frac;   // exactly the decimals asked for
};

DecimalParts roundedParts(double absValue, int decimals) {
    std::string n = scaledDigits(absValue, decimals);
    const std::size_t d = static_cast<std::size_t>(decimals);
    // Padding to at least decimals+1 digits keeps one digit for the whole part. With "5" and 2
    // decimals this gives "005", so whole is "" and frac is "05".
    if (n.size() < d + 1) n.insert(0, d + 1 - n.size(), '0');
    DecimalParts p{n.substr(0, n.size() - d), n.substr(n.size() - d)};
    const std::size_t nz = p.whole.find_first_not_of('0');
    p.whole = nz == std::string::npos ? std::string() : p.whole.substr(nz);
    return p;
}

// Beyond this many decimals a double has nothing more to show.
constexpr int kMaxDecimals = 340;

int clampDecimals(int decimals) { return std::clamp(decimals, 0, kMaxDecimals); }

}  // namespace

double valOf(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (isBlankChar(text[i]) || text[i] == u'\n' || text[i] == u'\r')) ++i;
    const NumberScan scan = scanNumber(text, i);
    return scan.found ? parseAscii(scan.ascii) : 0.0;
}

bool isNumericText(const QString& text) {
    qsizetype a = 0, b = text.size();
    while (a < b && isBlankChar(text[a])) ++a;
    while (b > a && isBlankChar(text[b - 1])) --b;
    // Only spaces and tabs are trimmed, at both ends. The text counts as numeric only when the
    // number ends at the trimmed end, so "1e" and "1x" do not count.
    const NumberScan scan = scanNumber(text.left(b), a);
    return scan.found && scan.end == b;
}

int roundHalfEven(double value) {
    // NaN gives 0. Values beyond int's range, infinities among them, clamp to its ends.
    if (std::isnan(value)) return 0;
    const double r = roundedHalfEven(value);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

qint16 toInt16HalfEven(double value, bool* overflow) {
    bool over = false;
    qint16 out = 0;
    // NaN sets the overflow flag and returns 0. A rounded value outside -32768..32767 returns the
    // nearer end with the flag set.
    if (std::isnan(value)) {
        over = true;
    } else {
        const double r = roundedHalfEven(value);
        if (r > 32767.0) {
            over = true;
            out = 32767;
        } else if (r < -32768.0) {
            over = true;
            out = -32768;
        } else {
            out = static_cast<qint16>(r);
        }
    }
    if (overflow) *overflow = over;
    return out;
}

double roundHalfAwayFromZero(double value, int decimals) {
    // NaN and the infinities come back unchanged. Other values are rounded on their decimal digits
    // and read back from the text this builds.
    if (!std::isfinite(value)) return value;
    decimals = clampDecimals(decimals);
    const DecimalParts p = roundedParts(std::fabs(value), decimals);
    // A result that rounds to zero comes back as plain 0.0, so no "-0" is parsed.
    if (p.whole.empty() && p.frac.find_first_not_of('0') == std::string::npos) return 0.0;
    std::string text = value < 0 ? "-" : "";
    text += p.whole.empty() ? "0" : p.whole;
    if (decimals > 0) text += "." + p.frac;
    return parseAscii(text);
}

QString formatPattern(double value, const QString& pattern) {
    if (pattern.isEmpty()) return shortestNumberText(value);
    if (!std::isfinite(value)) value = 0;
    const qsizetype dot = pattern.indexOf(u'.');
    const QStringView intPart = dot < 0 ? QStringView(pattern) : QStringView(pattern).left(dot);
    const QStringView fracPart = dot < 0 ? QStringView() : QStringView(pattern).mid(dot + 1);
    // Each '0' before the point is a whole digit always shown. After the point, '0' is a decimal
    // always shown and '#' one shown only when it is not a trailing zero. All other characters
    // only serve to locate the point.
    const qsizetype minWhole = intPart.count(u'0');
    const qsizetype minFrac = fracPart.count(u'0');
    const int decimals = clampDecimals(static_cast<int>(minFrac + fracPart.count(u'#')));

    const DecimalParts p = roundedParts(std::fabs(value), decimals);
    QString whole = QString::fromLatin1(p.whole.data(), static_cast<qsizetype>(p.whole.size()));
    if (whole.size() < minWhole) whole.prepend(QString(minWhole - whole.size(), u'0'));
    QString frac = QString::fromLatin1(p.frac.data(), static_cast<qsizetype>(p.frac.size()));
    while (frac.size() > minFrac && frac.endsWith(u'0')) frac.chop(1);

    QString out;
    if (value < 0) out += u'-';
    out += whole;
    if (dot >= 0) out += u'.' + frac;
    return out;
}

QString formatTextPattern(const QString& text, const QString& pattern) {
    // Blank text gives an empty string. Text that is not a number comes back as it was.
    if (text.trimmed().isEmpty()) return QString();
    return isNumericText(text) ? formatPattern(valOf(text), pattern) : text;
}

namespace {

// Ten-thousandths beyond this are no average; they saturate here, inside qint64.
constexpr qint64 kTenThousandthsLimit = 1'000'000'000'000'000'000;

qint64 saturated(bool negative) { return negative ? -kTenThousandthsLimit : kTenThousandthsLimit; }

// floor(x x 10000) for x = (negative ? -1 : 1) x digits x 10^exponent, worked on the digits.
qint64 tenThousandthsOfDecimal(std::string digits, int exponent, bool negative) {
    // The digits are stripped of leading zeros, so when every digit is cut, some nonzero one was
    // among them. The floor of that tiny amount is -1 for a negative number.
    const std::size_t nz = digits.find_first_not_of('0');
    if (nz == std::string::npos) return 0;
    digits.erase(0, nz);
    const long long shift = static_cast<long long>(exponent) + 4;
    bool cutNonZero = false;
    if (shift < 0) {
        const std::size_t cut = static_cast<std::size_t>(-shift);
        // Every digit lies below a ten-thousandth and one of them is not zero.
        if (cut >= digits.size()) return negative ? -1 : 0;
        // Example: "-1.23456" is digits "123456" with exponent -5, so shift is -1. The cut '6' is
        // nonzero, which turns 12345 into -12346, the floor of -12345.6.
        cutNonZero = digits.find_first_not_of('0', digits.size() - cut) != std::string::npos;
        digits.erase(digits.size() - cut);
    } else {
        // More than 18 digits could pass 10^18, so such a value saturates before any arithmetic.
        if (static_cast<long long>(digits.size()) + shift > 18) return saturated(negative);
        digits.append(static_cast<std::size_t>(shift), '0');
    }
    if (digits.size() > 18) return saturated(negative);
    qint64 t = 0;
    for (char c : digits) t = t * 10 + (c - '0');
    if (!negative) return t;
    return -t - (cutNonZero ? 1 : 0);
}

// floor(x x 10000) for a number as valOf reads it from the start of the text.
qint64 tenThousandthsOfText(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (isBlankChar(text[i]) || text[i] == u'\n' || text[i] == u'\r')) ++i;
    const NumberScan scan = scanNumber(text, i);
    if (!scan.found) return 0;
    const std::string& a = scan.ascii;  // [-]digits[.digits][e[+-]digits]
    std::size_t p = 0;
    const bool negative = !a.empty() && a[0] == '-';
    if (negative) ++p;
    std::string digits;
    int exponent = 0;
    bool point = false;
    // Each digit after the point lowers the exponent by one. "2.5e3" gives digits "25" and
    // exponent -1+3 = 2, hence 25000000 ten-thousandths.
    for (; p < a.size() && a[p] != 'e'; ++p) {
        if (a[p] == '.') {
            point = true;
            continue;
        }
        digits += a[p];
        if (point) --exponent;
    }
    if (p < a.size()) {
        // Exponents beyond any average saturate; the clamp keeps the sum in range.
        long long e = 0;
        std::size_t q = p + 1;
        const bool down = q < a.size() && a[q] == '-';
        if (q < a.size() && (a[q] == '-' || a[q] == '+')) ++q;
        // The exponent's digits are capped at 100000 as they are read, so a huge exponent neither
        // overflows e nor the int sum.
        for (; q < a.size(); ++q) e = std::min(e * 10 + (a[q] - '0'), 100000LL);
        exponent += static_cast<int>(down ? -e : e);
    }
    return tenThousandthsOfDecimal(digits, exponent, negative);
}

// Largest whole number a double holds exactly, with every smaller one.
constexpr double kExactWhole = 9007199254740992.0;  // 2^53

bool isExactWhole(double v) { return std::isfinite(v) && std::fabs(v) <= kExactWhole && std::trunc(v) == v; }

// floor(n / d x 10000), by long division on the whole numbers.
qint64 tenThousandthsOfWholeRatio(double n, double d) {
    // A zero numerator is never negative, whatever the sign of the denominator.
    const bool negative = (n < 0) != (d < 0) && n != 0;
    const auto a = static_cast<quint64>(std::fabs(n));
    const auto b = static_cast<quint64>(std::fabs(d));
    const quint64 whole = a / b;
    // A whole part up to 10^14, followed by four more digits, stays within 10^18.
    if (whole > static_cast<quint64>(kTenThousandthsLimit / 10000)) return saturated(negative);
    quint64 rest = a % b;
    auto t = static_cast<qint64>(whole);
    for (int k = 0; k < 4; ++k) {
        rest *= 10;  // rest < b <= 2^53: no overflow
        t = t * 10 + static_cast<qint64>(rest / b);
        rest %= b;
    }
    if (!negative) return t;
    // Example: -1/3 gives 3333 with a remainder of 1, so the floor is -3334.
    return -t - (rest != 0 ? 1 : 0);
}

// The rounding on t ten-thousandths, as the steps on t's decimal text (tenths) give it: when
// the text ends in a decimal point and a digit of 5 to 9, or is a single digit of 5 to 9
// (only a negative t, "-7", reads so), one is added; the whole part is kept.
qint64 roundedThousandths(qint64 t) {
    const qint64 magnitude = t < 0 ? -t : t;
    const qint64 tenths = magnitude % 10;
    const qint64 whole = magnitude / 10;
    // C++ division truncates toward zero. t=12345 has tenths 5 and becomes 12355/10 = 1235.
    // t=-12345 becomes -12335/10 = -1233. t=-70 (whole 7, tenths 0) becomes -60/10 = -6.
    const bool up = tenths >= 5 || (t < 0 && tenths == 0 && whole >= 5 && whole <= 9);
    return (t + (up ? 10 : 0)) / 10;
}

qint64 tenThousandthsOfRatio(double numerator, double denominator) {
    // Two exact whole numbers are divided exactly. Any other pair, and a zero denominator, goes
    // through double division, where an infinite or NaN ratio gives 0.
    if (isExactWhole(numerator) && isExactWhole(denominator) && denominator != 0)
        return tenThousandthsOfWholeRatio(numerator, denominator);
    const double ratio = numerator / denominator;
    // The ratio is read back from its 15-digit text. scanNumber accepts the upper-case E that the
    // 'G' format writes.
    return std::isfinite(ratio) ? tenThousandthsOfText(shortestNumberText(ratio)) : 0;
}

qint64 tenThousandthsOf(double ratio) {
    return std::isfinite(ratio) ? tenThousandthsOfText(shortestNumberText(ratio)) : 0;
}

int toIntSaturated(qint64 v) {
    return static_cast<int>(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The int forms clamp to int's range. The QString forms below print the full 64-bit thousandths.
int thousandthsValue(double numerator, double denominator) {
    return toIntSaturated(roundedThousandths(tenThousandthsOfRatio(numerator, denominator)));
}
int thousandthsValue(const QString& ratioText) {
    return toIntSaturated(roundedThousandths(tenThousandthsOfText(ratioText)));
}
int thousandthsValue(double ratio) { return toIntSaturated(roundedThousandths(tenThousandthsOf(ratio))); }

QString thousandths(double numerator, double denominator) {
    return QString::number(roundedThousandths(tenThousandthsOfRatio(numerator, denominator)));
}
QString thousandths(const QString& ratioText) {
    return QString::number(roundedThousandths(tenThousandthsOfText(ratioText)));
}
QString thousandths(double ratio) { return QString::number(roundedThousandths(tenThousandthsOf(ratio))); }

QString shortestNumberText(double value) {
    // Zero of either sign, NaN and the infinities all read "0".
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    return QString::number(value, 'G', 15);
}

QString shortestFloatText(float value) {
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    // A float gets 7 significant digits where a double gets 15.
    return QString::number(static_cast<double>(value), 'G', 7);
}

QString printedNumberText(double value) {
    QString s = shortestNumberText(value);
    // A leading zero before the point is dropped: 0.5 reads ".5" and -0.5 reads "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    // A number without a minus sign gets a space in its place, and every number gets a trailing
    // space, so 3 reads " 3 ".
    if (!s.startsWith(u'-')) s.prepend(u' ');
    return s + u' ';
}

}  // namespace kv
