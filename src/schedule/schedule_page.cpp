/*
 * Builds the schedule web page and returns it as Windows-1252 bytes. PageText gathers the text
 * line by line and converts it once at the end. The page is made of fixed HTML fragments, the
 * title and heading, a row with wins, losses, ties and win percent, then one table row per entry.
 * Each row's teams, location and result come from the listing at that entry's position, so the
 * listing must be in the same order as `entries`. SuggestedPageName makes a bare file name from a
 * default path.
 */
#include "schedule/schedule_page.h"

#include "shell/report_paths.h"
#include "teamdata/dates.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// The fixed parts of the page, each line without its line end.
constexpr const char* kHead[] = {
    R"(<!doctype html public "-//w3c//dtd html 4.0 transitional//en">)",
    "<html>",
    "<head>",
};
constexpr const char* kBodyStart[] = {
    "</head>",
    R"(<body text="#000000" bgcolor="#CCCCCC" link="#0000EE" vlink="#551A8B" alink="#FF0000">)",
    R"(<center><table BORDER=0 COLS=1 WIDTH="100%">)",
    "<tr>",
};
constexpr const char* kRecordStart[] = {
    "</tr>", "</table></center>", "<br>", R"(<center><table BORDER=0  WIDTH="60%" >)", "<tr>",
};
// The five header cells match the five cells SchedulePage writes for each entry.
constexpr const char* kTableStart[] = {
    "</tr>",
    "</table></center>",
    "<br>",
    R"(<center><table BORDER=1 CELLSPACING=0 CELLPADDING=0  WIDTH="100%" >)",
    "<tr>",
    "<td><b>DATE</b></td>",
    "<td><b>TIME</b></td>",
    "<td><b>TEAMS</b></td>",
    "<td><b>LOCATION</b></td>",
    "<td><b>RESULT</b></td>",
    "</tr>",
};
constexpr const char* kEnd[] = {"</table></center>", "</body>", "</html>"};

class PageText {
public:
    void line(const QString& text) {
        out_ += text;
        // Every line, cells included, ends in CR LF.
        out_ += QLatin1String("\r\n");
    }
    void line(const char* text) { line(QLatin1String(text)); }
    template <std::size_t N>
    void lines(const char* const (&texts)[N]) {
        for (const char* t : texts) line(t);
    }
    void cell(const QString& text) {
        out_ += QLatin1String("<td>");
        out_ += text;
        out_ += QLatin1String("</td>\r\n");
    }
    void reserve(qsizetype n) { out_.reserve(n); }
    QByteArray bytes() const { return toCp1252(out_); }

private:
    QString out_;
};

// An empty value prints "-" so that no cell is left blank.
QString orDash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

}  // namespace

QString SuggestedPageName(const QString& defaultPath) {
    // Example: after the folder part, "Sched_2.v1.htm" loses its last extension and becomes
    // "Sched_2.v1". Only dashes, spaces and ASCII letters and digits are kept, which gives
    // "Sched2v1".
    QString name = defaultPath.mid(folderPartOf(defaultPath).size());
    const qsizetype point = name.lastIndexOf(u'.');
    if (point >= 0) name.truncate(point);
    QString kept;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'-' || u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            kept += c;
    }
    return kept;
}

QByteArray SchedulePage(const SchedulePageTexts& t, std::span<const ScheduleEntry> entries,
                        const ScheduleListing& listing) {
    PageText page;
    // The size is only a hint. For 20 entries it is 2048 + 20 × 160 = 5248 characters, and a
    // longer page still grows.
    page.reserve(2048 + static_cast<qsizetype>(entries.size()) * 160);
    page.lines(kHead);
    page.line(QStringLiteral("<title>\"") + SchedulePageTitle(t.teamName) + QStringLiteral("\"</title>"));
    page.lines(kBodyStart);
    page.line(QStringLiteral("<td ALIGN=CENTER><b><font size=+1>Schedule for ") + trimBlanks(t.shownTeam) +
              QStringLiteral("</font></b></td>"));
    page.lines(kRecordStart);
    const std::pair<const char*, const QString*> record[] = {
        {"Wins ", &t.wins}, {"Losses ", &t.losses}, {"Ties ", &t.ties}, {"Win%  ", &t.winPercent}};
    for (const auto& [label, value] : record)
        page.line(QStringLiteral("<td ALIGN=CENTER><font size=+1>") + QLatin1String(label) + trimBlanks(*value) +
                  QStringLiteral("</font></td>"));
    page.lines(kTableStart);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ScheduleEntry& e = entries[i];
        // Listing row k must describe entries[k], since index 0 is entry 1.
        const auto k = static_cast<qsizetype>(i);
        page.line("<tr>");
        // The date has no dash fallback and is always formatted.
        page.cell(formatDate(e.dateOf(ScheduleEntry::GameDate), DatePattern::DayMonthYear2));
        page.cell(orDash(e.shown(ScheduleEntry::GameTime)));
        page.cell(orDash(listing.teams(k)));
        page.cell(orDash(listing.location(k)));
        // Blanks are trimmed before the dash check, so a result of only blanks prints "-".
        page.cell(orDash(trimBlanks(listing.result(k))));
        page.line("</tr>");
    }
    page.lines(kEnd);
    return page.bytes();
}

}  // namespace kv
