/*
 * Formats dates in fixed patterns and in the locale's general date and time, reads a typed date
 * back, and counts an age in whole years. Reading splits the text into runs of digits and of
 * letters at separators. A letter run names a month through the current locale's month names, then
 * the C locale's. Numbers are placed by their width; when all three are numbers, the locale's
 * short format decides whether the month comes first, and the other order is tried if that date
 * fails.
 */
#include "teamdata/dates.h"

#include <QLocale>
#include <QStringList>
#include <vector>

namespace kv {
namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString fourDigitYear(int y) { return QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0')); }
// The added 100 keeps a negative year's remainder within 0..99: -5 % 100 is -5, plus 100 gives 95.
QString twoDigitYear(int y) { return twoDigits(((y % 100) + 100) % 100); }

QString shortMonth(int m) { return QLocale().monthName(m, QLocale::ShortFormat); }
QString longMonth(int m) { return QLocale().monthName(m, QLocale::LongFormat); }

// Drops the time zone from a locale time format; quoted literals are kept as they are.
QString withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // A quote flips quoting and is kept itself; simplified() then folds the blank the dropped
        // 't' leaves, so "HH:mm:ss t" becomes "HH:mm:ss".
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    return out.simplified();
}

struct MonthNames {
    QStringList full, abbreviated;  // lower case, without "."
};

MonthNames monthNames(const QLocale& loc) {
    MonthNames n;
    for (int m = 1; m <= 12; ++m) {
        n.full << loc.monthName(m, QLocale::LongFormat).toLower().remove(u'.');
        n.abbreviated << loc.monthName(m, QLocale::ShortFormat).toLower().remove(u'.');
    }
    return n;
}

// 1..12, 0 when the word names no month or more than one.
int monthOfWord(const QString& word) {
    const QString w = word.toLower();
    // Whole names of a locale are tried first, then a word of three letters or more that begins
    // exactly one full month name ("sept" gives 9); a prefix of several months returns 0 at once,
    // without trying the C locale.
    for (const QLocale& loc : {QLocale(), QLocale::c()}) {
        const MonthNames n = monthNames(loc);
        for (int m = 0; m < 12; ++m)
            if (w == n.full[m] || w == n.abbreviated[m]) return m + 1;
        if (w.size() < 3) continue;
        int found = 0;
        for (int m = 0; m < 12; ++m) {
            if (!n.full[m].startsWith(w)) continue;
            if (found) return 0;
            found = m + 1;
        }
        if (found) return found;
    }
    return 0;
}

bool isSeparator(QChar c) { return QStringView(u" \t.,-/").contains(c); }

// A year as written: one or two digits are a year of the window 1930..2029.
int fullYear(const QString& digits) {
    const int y = digits.toInt();
    if (digits.size() > 2) return y;
    // "29" gives 2029 and "30" gives 1930; three or four digits are taken as written.
    return y < 30 ? 2000 + y : 1900 + y;
}

std::optional<QDate> makeDate(int y, int m, int d) {
    // Years below 100 are refused, so a three-digit year such as "095" reads as no date.
    if (y < 100 || y > 9999) return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

bool localeMonthFirst() {
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype m = f.indexOf(u'M'), d = f.indexOf(u'd');
    // A short format lacking either letter counts as month first.
    return m < 0 || d < 0 || m < d;
}

}  // namespace

QString formatDate(const QDate& date, DatePattern pattern) {
    if (!date.isValid()) return QString();
    const int y = date.year(), m = date.month(), d = date.day();
    switch (pattern) {
        case DatePattern::MonthDayYear:
        case DatePattern::MonthDayYearTight: {
            // The pattern brings its own point; a locale abbreviation that ends in one keeps just one.
            QString mon = shortMonth(m);
            // A locale abbreviation "Sep." gives "Sep. 05," and not "Sep.. 05,".
            if (mon.endsWith(u'.')) mon.chop(1);
            const QString sep = pattern == DatePattern::MonthDayYear ? QStringLiteral(", ") : QStringLiteral(",");
            return mon + QStringLiteral(". ") + twoDigits(d) + sep + fourDigitYear(y);
        }
        case DatePattern::DayMonthYear2: return twoDigits(d) + u'-' + shortMonth(m) + u'-' + twoDigitYear(y);
        case DatePattern::LongMonthDayYear:
            return longMonth(m) + u' ' + twoDigits(d) + QStringLiteral(", ") + fourDigitYear(y);
        case DatePattern::LongMonthYear: return longMonth(m) + u' ' + fourDigitYear(y);
        case DatePattern::NumericMonthDayYear: return twoDigits(m) + u'-' + twoDigits(d) + u'-' + fourDigitYear(y);
        // The month abbreviation runs straight into the day, with no blank between them.
        case DatePattern::MonthDayYear2Slash: return shortMonth(m) + twoDigits(d) + u'/' + twoDigitYear(y);
    }
    // Reached only for a value outside the enum.
    return QString();
}

QString generalDateTime(const QDateTime& when) {
    if (!when.isValid()) return QString();
    const QLocale loc;
    QString dateFormat = loc.dateFormat(QLocale::ShortFormat);
    // A format that already has "yyyy" is left as it is; replacing its "yy" would double it.
    if (!dateFormat.contains(QLatin1String("yyyy"))) dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QString day = loc.toString(when.date(), dateFormat);
    const QTime t = when.time();
    // At midnight only the date is shown.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return day;
    return day + u' ' + loc.toString(t, withoutTimeZone(loc.timeFormat(QLocale::LongFormat)));
}

std::optional<QDate> parseDateText(const QString& text) {
    std::vector<QString> numbers;
    int month = 0;
    QString token;
    enum { None, Digits, Letters } kind = None;
    bool ok = true;

    // A digit run over four digits fails the text; a letter run must name a month, and only one
    // letter run may.
    auto flush = [&] {
        if (kind == Digits) {
            if (token.size() > 4) ok = false;
            numbers.push_back(token);
        } else if (kind == Letters) {
            const int m = monthOfWord(token);
            if (m == 0 || month != 0) ok = false;
            month = m;
        }
        token.clear();
        kind = None;
    };

    for (QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        // A change between digits and letters ends a token without a separator, so "5jan2024"
        // gives 5, jan and 2024; any other character refuses the whole text.
        if (digit || c.isLetter()) {
            const auto k = digit ? Digits : Letters;
            if (kind != k) flush();
            kind = k;
            token += c;
        } else if (isSeparator(c)) {
            flush();
        } else {
            return std::nullopt;
        }
    }
    flush();
    if (!ok) return std::nullopt;

    if (month != 0) {
        // With a month word, a first number of three or more digits is the year (year, month,
        // day); otherwise day, then year: "5 Jan 24" is the 5th of January 2024.
        if (numbers.size() == 2) {
            if (numbers[0].size() > 2) return makeDate(numbers[0].toInt(), month, numbers[1].toInt());
            return makeDate(fullYear(numbers[1]), month, numbers[0].toInt());
        }
        // A month and a year: the first of that month.
        if (numbers.size() == 1 && numbers[0].size() > 2) return makeDate(numbers[0].toInt(), month, 1);
        return std::nullopt;
    }

    if (numbers.size() != 3) return std::nullopt;
    // A wide first number reads as year, month, day. Otherwise "03/04/25" is March 4 in a
    // month-first locale; "13/04/25" fails that and falls back to the 13th of April.
    if (numbers[0].size() > 2) return makeDate(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt());
    const int a = numbers[0].toInt(), b = numbers[1].toInt(), y = fullYear(numbers[2]);
    const bool monthFirst = localeMonthFirst();
    if (auto d = monthFirst ? makeDate(y, a, b) : makeDate(y, b, a)) return d;
    return monthFirst ? makeDate(y, b, a) : makeDate(y, a, b);
}

int ageOn(const QDate& birth, const QDate& today) {
    if (!birth.isValid() || !today.isValid()) return 0;
    // It starts one below the difference in years and adds one once the birthday is reached: born
    // on month 6 day 15, ten years on, 6/14 gives 9 and 6/15 gives 10.
    int age = today.year() - birth.year() - 1;
    if (birth.month() < today.month() || (birth.month() == today.month() && birth.day() <= today.day())) ++age;
    return age;
}

}  // namespace kv
