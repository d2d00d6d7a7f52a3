/*
 * Checks the date helpers against fixed texts: formatDate writes each DatePattern, parseDateText
 * reads every written pattern back and also accepts looser hand-typed forms while rejecting
 * non-dates, generalDateTime gives the stamp line's date and time, and ageOn counts whole years.
 * The locale test changes the process-wide default locale, so it restores it before any check
 * runs.
 */
#include "teamdata/dates.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace kv {
namespace {

// The round-trip test walks this list, so a pattern left out of it is never checked for reading
// back.
constexpr DatePattern kAllPatterns[] = {
    DatePattern::MonthDayYear,       DatePattern::MonthDayYearTight, DatePattern::DayMonthYear2,
    DatePattern::LongMonthDayYear,   DatePattern::LongMonthYear,     DatePattern::NumericMonthDayYear,
    DatePattern::MonthDayYear2Slash,
};

TEST(DatesFormat, WritesEachPattern) {
    struct Case {
        QDate date;
        DatePattern pattern;
        const char* text;
    };
    // Days are always two digits ("05"), and the two-digit year keeps its leading zero, so 2000
    // gives "00".
    const Case cases[] = {
        {QDate(2026, 1, 5), DatePattern::MonthDayYear, "Jan. 05, 2026"},
        {QDate(2001, 4, 7), DatePattern::MonthDayYear, "Apr. 07, 2001"},
        {QDate(2026, 9, 30), DatePattern::MonthDayYear, "Sep. 30, 2026"},
        {QDate(2001, 12, 31), DatePattern::MonthDayYearTight, "Dec. 31,2001"},
        {QDate(2026, 1, 5), DatePattern::DayMonthYear2, "05-Jan-26"},
        {QDate(1999, 12, 31), DatePattern::DayMonthYear2, "31-Dec-99"},
        {QDate(2000, 5, 1), DatePattern::DayMonthYear2, "01-May-00"},
        {QDate(1990, 12, 10), DatePattern::LongMonthDayYear, "December 10, 1990"},
        {QDate(2026, 1, 5), DatePattern::LongMonthYear, "January 2026"},
        {QDate(2026, 1, 5), DatePattern::NumericMonthDayYear, "01-05-2026"},
        {QDate(2026, 1, 5), DatePattern::MonthDayYear2Slash, "Jan05/26"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDate(c.date, c.pattern), QString::fromLatin1(c.text)) << c.text;
    // A null QDate gives an empty string rather than text for some fallback date.
    EXPECT_EQ(formatDate(QDate(), DatePattern::MonthDayYear), QString());
}

TEST(DatesFormat, MonthNamesFollowTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString longText = formatDate(QDate(2026, 3, 5), DatePattern::LongMonthDayYear);
    const QString shortText = formatDate(QDate(2026, 9, 5), DatePattern::MonthDayYear);
    const std::optional<QDate> back = parseDateText(longText);
    const std::optional<QDate> backShort = parseDateText(shortText);
    QLocale::setDefault(saved);

    EXPECT_EQ(longText, QString::fromUtf8("März 05, 2026"));
    // The short pattern puts a dot after the month name; this checks the text never shows two dots
    // in a row when the locale's abbreviation has a dot of its own.
    EXPECT_FALSE(shortText.contains(QLatin1String(".."))) << shortText.toStdString();
    EXPECT_EQ(back, QDate(2026, 3, 5));
    EXPECT_EQ(backShort, QDate(2026, 9, 5));
}

TEST(DatesFormat, GeneralDateAndTimeOfTheStampLine) {
    // Twelve-hour clock with no padding on month, day or hour, but with padded minutes and
    // seconds: 15:04:05 becomes "3:04:05 PM".
    EXPECT_EQ(generalDateTime(QDateTime(QDate(2026, 1, 5), QTime(15, 4, 5))), QStringLiteral("1/5/2026 3:04:05 PM"));
    EXPECT_EQ(generalDateTime(QDateTime(QDate(2026, 11, 25), QTime(9, 30, 0))),
              QStringLiteral("11/25/2026 9:30:00 AM"));
    // At midnight the general form shows the date alone.
    EXPECT_EQ(generalDateTime(QDateTime(QDate(2026, 1, 5), QTime(0, 0, 0))), QStringLiteral("1/5/2026"));
}

TEST(DatesParse, EveryWrittenPatternReadsBack) {
    // Every day of a leap year, and years around the two-digit window.
    std::vector<QDate> dates;
    // The loop stops when addDays crosses into 2025, so all 366 days, February 29 included, are
    // tried.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1)) dates.push_back(d);
    // 1930 and 2029 are the edges of the two-digit window: "05-Jan-30" reads as 1930 and
    // "05-Jan-29" as 2029.
    for (int y : {1930, 1999, 2000, 2029}) dates.push_back(QDate(y, 6, 15));
    for (const QDate& d : dates) {
        for (DatePattern p : kAllPatterns) {
            const QString text = formatDate(d, p);
            // LongMonthYear writes no day, so its text reads back as the first of that month.
            const QDate expected = p == DatePattern::LongMonthYear ? QDate(d.year(), d.month(), 1) : d;
            EXPECT_EQ(parseDateText(text), expected) << text.toStdString();
        }
    }
}

TEST(DatesParse, AcceptsTheFormsPeopleAndOldFilesUse) {
    // Slashed dates read month first ("1/5/2026" is January 5), but a first number above 12 must
    // be the day, so "13/1/2026" is January 13.
    const std::pair<const char*, QDate> cases[] = {
        {"January 5, 2026", QDate(2026, 1, 5)},  {"jan 5 2026", QDate(2026, 1, 5)},
        {"  Jan. 01,2001  ", QDate(2001, 1, 1)}, {"Sept. 05, 2026", QDate(2026, 9, 5)},
        {"05 Jan 2026", QDate(2026, 1, 5)},      {"1/5/2026", QDate(2026, 1, 5)},
        {"13/1/2026", QDate(2026, 1, 13)},       {"2026-01-05", QDate(2026, 1, 5)},
        {"05-Jan-30", QDate(1930, 1, 5)},        {"05-Jan-29", QDate(2029, 1, 5)},
        {"Feb. 29, 2024", QDate(2024, 2, 29)},
    };
    for (const auto& [text, date] : cases) EXPECT_EQ(parseDateText(QString::fromLatin1(text)), date) << text;
}

TEST(DatesParse, RejectsWhatIsNoDate) {
    // Also rejected: trailing words or letters, days the calendar lacks, a five-digit year, the
    // padded year 0099, and a time with no date.
    const char* cases[] = {"",
                           "   ",
                           "hello",
                           "Feb. 30, 2026",
                           "Feb. 29, 2025",
                           "Jan. 05",
                           "Jan. 05, 2026 extra",
                           "Jan. 05, 2026abc",
                           "Jan Feb 2026",
                           "13/13/2026",
                           "1/5",
                           "Jan. 05, 20260",
                           "Jan. 05, 0099",
                           "3:04 PM"};
    for (const char* text : cases) EXPECT_EQ(parseDateText(QString::fromLatin1(text)), std::nullopt) << text;
    // A birth date field never written holds NULs.
    EXPECT_EQ(parseDateText(QString(30, QChar(0))), std::nullopt);
}

TEST(DatesAge, CountsWholeYearsWithTheBirthdayIncluded) {
    struct Case {
        QDate birth, today;
        int age;
    };
    // On the birthday itself the year counts: a February 29 birth is 13 on February 28, 2026 and
    // 14 on March 1. A birth after today gives a negative age.
    const Case cases[] = {
        {QDate(1990, 12, 10), QDate(2026, 12, 10), 36}, {QDate(1990, 12, 10), QDate(2026, 12, 9), 35},
        {QDate(1990, 11, 30), QDate(2026, 12, 1), 36},  {QDate(1990, 12, 31), QDate(2026, 1, 1), 35},
        {QDate(2012, 2, 29), QDate(2026, 2, 28), 13},   {QDate(2012, 2, 29), QDate(2026, 3, 1), 14},
        {QDate(2026, 5, 1), QDate(2026, 1, 1), -1},     {QDate(2027, 5, 1), QDate(2026, 1, 1), -2},
    };
    for (const Case& c : cases) EXPECT_EQ(ageOn(c.birth, c.today), c.age) << c.birth.toString().toStdString();
    // An invalid birth date gives an age of 0.
    EXPECT_EQ(ageOn(QDate(), QDate(2026, 1, 1)), 0);
}

}  // namespace
}  // namespace kv
