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
    return ec == std::errc() ? v : 0.0;
}

bool isBlankChar(QChar c) { return c == u' ' || c == u'\t'; }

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
    const auto res = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);  // d.dddddddddddddde+XX
    std::string digits = text.substr(0, 1) + text.substr(2, 14);
    const int exponent = std::stoi(text.substr(text.find('e') + 1));
    const int shift = exponent - 14 + decimals;
    if (shift >= 0) return digits + std::string(static_cast<std::size_t>(shift), '0');
    const int cut = -shift;
    if (cut > 15) return "0";
    const std::size_t keep = static_cast<std::size_t>(15 - cut);
    const bool up = digits[keep] >= '5';
    std::string kept = keep == 0 ? std::string("0") : digits.substr(0, keep);
    if (up) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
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
    const NumberScan scan = scanNumber(text.left(b), a);
    return scan.found && scan.end == b;
}

int roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    const double r = roundedHalfEven(value);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

qint16 toInt16HalfEven(double value, bool* overflow) {
    bool over = false;
    qint16 out = 0;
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
    if (!std::isfinite(value)) return value;
    decimals = clampDecimals(decimals);
    const DecimalParts p = roundedParts(std::fabs(value), decimals);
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
    if (text.trimmed().isEmpty()) return QString();
    return isNumericText(text) ? formatPattern(valOf(text), pattern) : text;
}

namespace {

double thousandthsWhole(double ratio) {
    if (!std::isfinite(ratio)) return 0;
    const double t = std::floor(ratio * 10000.0) / 10.0;
    QString s = shortestNumberText(t);
    // Stepped through the decimal text, not the double, so the digits shown decide: a
    // ten-thousandths digit of 5 to 9 carries into the thousandths.
    if (valOf(s.right(2)) < 1 && valOf(s.right(1)) > 4.9) s = shortestNumberText(valOf(s) + 1);
    return std::trunc(valOf(s));
}

}  // namespace

int thousandthsValue(double ratio) {
    const double w = thousandthsWhole(ratio);
    if (w >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (w <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(w);
}

QString thousandths(double ratio) { return formatPattern(thousandthsWhole(ratio), QStringLiteral("0")); }

QString shortestNumberText(double value) {
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    return QString::number(value, 'G', 15);
}

QString shortestFloatText(float value) {
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    return QString::number(static_cast<double>(value), 'G', 7);
}

QString printedNumberText(double value) {
    QString s = shortestNumberText(value);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    if (!s.startsWith(u'-')) s.prepend(u' ');
    return s + u' ';
}

}  // namespace kv
