// The schedule printout (Schedule Manager's Print) and the calendar month printout, on the
// recording surface (100 twips a character, font size x 20 twips a line; 11520 x 15120 twips
// portrait, 15120 x 11520 landscape) and to PDF files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "schedule/calendar.h"
#include "schedule/month_printout.h"
#include "schedule/printout_text.h"
#include "schedule/schedule_manager.h"
#include "schedule/schedule_printout.h"
#include "shell/trigger_label.h"
#include "support/journey.h"
#include "support/pdf_text.h"
#include "support/schedule_entry.h"
#include "support/team_folder.h"
#include "teamdata/dates.h"
#include "teamdata/teamfiles.h"

namespace kv::test {
namespace {


// Sets time, location and HomeGame on a copy of the entry; HomeGame is stored as given, so values
// other than 0 and 1 pass through.
ScheduleEntry placed(ScheduleEntry e, const QString& time, const QString& location, int home) {
    e.set(ScheduleEntry::GameTime, time);
    e.set(ScheduleEntry::Location, location);
    e.set(ScheduleEntry::HomeGame, static_cast<qint16>(home));
    return e;
}

// Joins the lines of every page, from page 1 to the last, into one list.
QStringList allLines(const PrintRecord& r) {
    QStringList out;
    for (int p = 1; p <= r.pageCount(); ++p) out += r.pageLines(p);
    return out;
}

// The PDF checks run only when pdftotext is on the path.
bool havePdfText() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

TEST(SchedulePrintoutText, TitlesRecordLineAndMonthGeometry) {
    // ScheduleTitle puts two blanks after "Schedule for" and trims the team; with no team the
    // trailing blanks go too.
    EXPECT_EQ(ScheduleTitle(QStringLiteral("Tigers ")), "Schedule for  Tigers");
    EXPECT_EQ(ScheduleTitle(QString()), "Schedule for");
    // Each record text is trimmed and placed after its label in a fixed layout; empty texts keep
    // the labels and spacing.
    EXPECT_EQ(SeasonRecordLine(" 3", "1", "0 ", "750"), "Wins  3     Losses  1     Ties  0          Win%  750");
    EXPECT_EQ(SeasonRecordLine("", "", "", ""), "Wins       Losses       Ties            Win%  ");
    EXPECT_EQ(MonthTitle(QStringLiteral("Tigers"), QStringLiteral("May 2001")), "Schedule for  Tigers    May 2001");
    EXPECT_EQ(MonthTitle(QString(), QStringLiteral("May 2001")), "Schedule for      May 2001");

    struct Case {
        double width, height;
        double cellWidth, cellHeight, right;
    };
    // The expected numbers fit a cell width of (width - 2000) / 7, a cell height of (height -
    // 3000) / 6 and a right edge of width - 1000, each rounded half to even: 15120 gives 13120 / 7
    // = 1874.29, so 1874, and 11520 gives 8520 / 6 = 1420.
    const Case cases[] = {
        {15120, 11520, 1874, 1420, 14120},  // 1874.29, 1420
        {2017.5, 3015, 2, 2, 1018},         // halves go to the even neighbour: 2.5 -> 2, 1017.5 -> 1018
        {2024.5, 3021, 4, 4, 1024},         // 3.5 -> 4, 1024.5 -> 1024
    };
    for (const Case& c : cases) {
        const MonthGeometry g = MonthGeometry::of(c.width, c.height);
        EXPECT_EQ(g.cellWidth, c.cellWidth) << c.width;
        EXPECT_EQ(g.cellHeight, c.cellHeight) << c.height;
        EXPECT_EQ(g.gridRight, c.right) << c.width;
    }
    const MonthGeometry g = MonthGeometry::of(15120, 11520);
    // The column is cell % 7 and the row cell / 7, so cell 36 is column 1 of row 5; text starts
    // 100 twips right of and below the grid corner at 1000, 2000.
    EXPECT_EQ(g.textX(36), 1100 + 1874);
    EXPECT_EQ(g.textY(36), 2100 + 5 * 1420);
    // The grid's bottom lies six cell rows below its top at 2000.
    EXPECT_EQ(g.gridBottom(), 2000 + 6 * 1420);
}

// Rows are printed as they are: an empty one as an empty line, a wide one cut at the edge, and
// those that do not fit go on on the next page.
TEST(ScheduleBody, RowsDoubleSpacedNeitherWrappedNorCutByThePrintout) {
    RecordingSurface s;
    ScheduleSheet sheet{QStringLiteral("Tigers"), QStringLiteral("Wins  0"), {}};
    sheet.rows << QStringLiteral("first") << QString() << QStringLiteral("third") << QString(120, 'w');
    for (int i = 0; i < 40; ++i) sheet.rows << QStringLiteral("row %1").arg(i);
    DrawScheduleBody(s, sheet);
    const PrintRecord& r = s.record();
    ASSERT_EQ(r.texts.size(), 1u + 3 + 40);  // the record line, three rows with text, forty more
    EXPECT_EQ(r.texts[0].text, "Wins  0");
    // The record line is centred: its 7 characters at 100 twips each take 700 of the 11520-twip
    // portrait width.
    EXPECT_EQ(r.texts[0].x, (11520 - 700) / 2.0);
    const PrintedText* first = r.find("first");
    EXPECT_EQ(first->x, 1100);
    EXPECT_EQ(first->font, (PrintFont{"courier new", 10, false, false}));
    // A 10-point line is 200 twips and each row takes two, so rows two apart are 800 apart, the
    // empty second row included.
    EXPECT_EQ(r.find("third")->y - first->y, 2 * 400);
    // The 120-character row is wider than the page and is marked clipped, not wrapped.
    EXPECT_TRUE(r.find(QString(120, 'w'))->clipped);
    EXPECT_EQ(r.pageCount(), 2);
    // No text's 200-twip line runs past the bottom of the portrait page, so the rows that do not
    // fit start page 2.
    for (const PrintedText& t : r.texts) EXPECT_LE(t.y + 200, RecordingSurface::PortraitHeight) << t.text.toStdString();
    // The second page's text starts at its very top.
    EXPECT_EQ(r.textsOn(2).front().y, 0);
}

// Writes the given entries as the team's schedule file, loads the team and reaches the Schedule
// Manager, whose Print the tests drive.
class SchedulePrintTest : public ::testing::Test {
protected:
    SchedulePrintTest() { folder = f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers")); }

    ScheduleManager& open(const std::vector<ScheduleEntry>& entries) {
        QByteArray bytes;
        for (const ScheduleEntry& e : entries) bytes += bytesOf(e);
        EXPECT_TRUE(writeFile(folder + TeamFile::Schedule, bytes));
        f.state().TeamFolder = folder;
        LoadTeamData(f.state(), f.platform.now());
        return f.app->windows.reach<ScheduleManager>(win::ScheduleManager);
    }
    // The expected stamp: a fixed prefix and the stubbed clock's date and time.
    QString stampLine() const { return QStringLiteral("Printed by Korvane    ") + generalDateTime(f.platform.now()); }
    // What the calendar does with a day picked for the date button.
    void pickDate(const QString& caption) {
        // Hides lclick and sets the caption of txtdate, the two effects a calendar pick has on the
        // manager.
        ui.find(QStringLiteral("lclick"))->hide();
        ui.find<TriggerLabel>(QStringLiteral("txtdate"))->setCaption(caption);
    }

    AppFixture f;
    WindowDriver ui = f.ui(win::ScheduleManager);
    QString folder;
};

TEST_F(SchedulePrintTest, TitleRecordAndTheListRows) {
    ScheduleEntry bears = scheduleEntry(3, QDate(2001, 5, 19), "Bears");
    // Its long time must still appear whole in the third list row.
    bears.set(ScheduleEntry::GameTime, QStringLiteral("11:30 a.m."));  // a time that fills its field
    open({scheduleEntry(1, QDate(2001, 5, 5), "Lions", GameType::Game, 5, 3),
          scheduleEntry(2, QDate(2001, 5, 9), "", GameType::Practice), bears});
    f.platform.expectPrintDialog();
    ui.click("cmdPrint");
    const PrintRecord& r = *f.platform.lastPrintout();
    const QStringList rows = ui.rows("lstSchedule");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[2].contains("11:30 a.m. Tigers at Bears")) << rows[2].toStdString();
    const QString record = QStringLiteral("Wins  1     Losses  0     Ties  0          Win%  1000");
    // Page 1 holds the stamp, the title, the record and then the list rows exactly as the list
    // shows them.
    EXPECT_EQ(r.pageLines(1), QStringList({stampLine(), "Schedule for  Tigers", record}) + rows);
    // The 20-character title at 100 twips each is 2000 wide, centred on the 11520-twip page.
    EXPECT_EQ(r.find("Schedule for  Tigers")->x, (11520 - 2000) / 2.0);
    const PrintedText* line = r.find(record);
    EXPECT_EQ(line->x, (11520 - 100 * record.size()) / 2.0);
    EXPECT_EQ(line->font, (PrintFont{"arial", 12, true, false}));
    const PrintedText* first = r.find(rows[0]);
    // Three 12-point lines of 240 twips and one 10-point line of 200 lie between the record and
    // the first row.
    EXPECT_EQ(first->y, line->y + 3 * 240 + 200);  // empty lines: 12 bold, 12, courier 10
    EXPECT_EQ(r.find(rows[2])->y - first->y, 2 * 400);
    EXPECT_EQ(first->x, 1100);
    EXPECT_EQ(first->font, (PrintFont{"courier new", 10, false, false}));
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

// The pending edit is saved unasked before the dialog; cancelling the dialog keeps it saved.
TEST_F(SchedulePrintTest, ThePendingEditIsSavedFirst) {
    open({scheduleEntry(1, QDate(2001, 5, 5), "Lions"), scheduleEntry(2, QDate(2001, 5, 9), "Bears")});
    // Picking row 1 and typing an opponent leaves an unsaved edit on the second entry.
    ui.pickRow("lstSchedule", 1);
    ui.type("comteam", QStringLiteral("Wolves"));
    f.platform.expectPrintDialog().cancel();
    ui.click("cmdPrint");
    // Print saves before the dialog, so the cancelled dialog leaves the edit in memory and in the
    // schedule file, with DataChanged cleared.
    EXPECT_EQ(f.state().DataChanged, 0);
    EXPECT_EQ(f.state().ScheduleEntries(2).shown(ScheduleEntry::Opponent), "Wolves");
    EXPECT_TRUE(readFile(folder + TeamFile::Schedule).contains("Wolves"));
    EXPECT_TRUE(f.platform.printouts().empty());

    // A new entry after an add-another: saved without asking again, and printed.
    ui.click("Cmdadd");
    pickDate(QStringLiteral("May. 12, 2001"));
    ui.type("comteam", QStringLiteral("Hawks"));
    f.expect(kAddAnotherGame, MsgResult::Yes);
    ui.click("Command1");
    pickDate(QStringLiteral("May. 13, 2001"));
    ui.type("comteam", QStringLiteral("Eagles"));
    f.platform.expectPrintDialog();
    ui.click("cmdPrint");
    EXPECT_EQ(f.state().ScheduleCount, 4);
    const QStringList lines = allLines(*f.platform.lastPrintout());
    // Stamp, title, record and four rows, one per saved entry in the order listed below.
    ASSERT_EQ(lines.size(), 7);
    const char* opponents[] = {"Lions", "Wolves", "Hawks", "Eagles"};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(lines[3 + i].contains(opponents[i])) << lines[3 + i].toStdString();
    EXPECT_EQ(f.platform.shownMessages().size(), 1u);  // the add-another question of the Save only
}

TEST_F(SchedulePrintTest, PdfHoldsTitleRecordAndRows) {
    if (!havePdfText()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    open({scheduleEntry(1, QDate(2001, 5, 5), "Lions", GameType::Game, 5, 3),
          scheduleEntry(2, QDate(2001, 5, 19), "Bears")});
    f.platform.expectPrintDialog().toPdf(dir.filePath("schedule.pdf"));
    ui.click("cmdPrint");
    // pdftotext gives single blanks between words, as the record line expected below shows.
    const QStringList lines = pdfLines(dir.filePath("schedule.pdf"));
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("Printed by Korvane ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Schedule for Tigers");
    EXPECT_EQ(lines[2], "Wins 1 Losses 0 Ties 0 Win% 1000");
    const QStringList rows = ui.rows("lstSchedule");
    for (int i = 0; i < 2; ++i) {
        // The date, the time and the teams; the page's right edge cuts the end of the row.
        const QString start = rows[i].left(60).simplified();
        EXPECT_TRUE(lines[3 + i].startsWith(start)) << lines[3 + i].toStdString() << " / " << start.toStdString();
    }
}

// ---- the month ----

class MonthPrintTest : public ::testing::Test {
protected:
    // Names the team in the team record, which the month printout reads, and fixes the clock at
    // 14:30 on 15 May 2001.
    MonthPrintTest() {
        f.state().TeamInfo(1).set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        f.state().TeamName = QStringLiteral("someone else");  // the printout reads the team record
        f.platform.setNow(QDateTime(QDate(2001, 5, 15), QTime(14, 30)));
    }
    // Replaces the schedule in memory only and sets ScheduleCount to match.
    void setSchedule(const std::vector<ScheduleEntry>& entries) {
        f.state().ScheduleEntries.clear();
        for (const auto& e : entries) f.state().ScheduleEntries.push_back(e);
        f.state().ScheduleCount = static_cast<qint16>(entries.size());
    }
    // The calendar in print mode on the month of the day, then its Print.
    const PrintRecord& printMonth(const QDate& month) {
        f.app->windows.unload(win::Calendar);
        f.state().CalendarDate = QDateTime(month, QTime(0, 0));
        f.state().ManagerState = ManagerView::PrintSchedule;
        f.app->windows.show(win::Calendar);
        f.platform.expectPrintDialog();
        ui.click("cmdPrint");
        EXPECT_TRUE(ui.isOpen());  // the calendar stays
        return *f.platform.lastPrintout();
    }
    // Landscape on the recording surface: cells 1874 x 1420 twips.
    static double x0(int cell) { return 1100 + (cell % 7) * 1874; }
    static double y0(int cell) { return 2100 + (cell / 7) * 1420; }

    AppFixture f;
    WindowDriver ui = f.ui(win::Calendar);
};

TEST_F(MonthPrintTest, WeekdaysDaysEntriesAndTheGridLast) {
    // May 2001: the 1st is a Tuesday (cell 2).
    setSchedule(
        {placed(scheduleEntry(1, QDate(2001, 5, 5), "Lions"), "6:00 PM", "Central Park", 1),
         placed(scheduleEntry(2, QDate(2001, 5, 5), "Second", GameType::Practice), "", "", 0),
         placed(scheduleEntry(3, QDate(2001, 5, 9), "", GameType::Practice), "5:00", "Gym", 1),
         placed(scheduleEntry(4, QDate(2001, 5, 19), "Bears", GameType::Tournament), "1:00", QString(40, 'L'), 7)});
    const PrintRecord& r = printMonth(QDate(2001, 5, 1));
    ASSERT_EQ(r.pageOrientations, std::vector<int>({PrintSurface::Landscape}));
    const PrintedText* title = r.find("Schedule for  Tigers    May 2001");
    ASSERT_NE(title, nullptr);
    // The 32-character title at 100 twips each is centred on the 15120-twip landscape width.
    EXPECT_EQ(title->x, (15120 - 3200) / 2.0);

    const QString days[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
    for (int c = 0; c < 7; ++c) {
        const PrintedText* d = r.find(days[c]);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->x, x0(c));
        // Weekday names share one line at 1650, above the grid's top at 2000.
        EXPECT_EQ(d->y, 1650);
        EXPECT_EQ(d->font, (PrintFont{"arial", 10, true, false}));
    }
    // With the 1st in cell 2, day d falls in cell d + 1: the 31st is cell 32, column 4 of row 4.
    for (int day = 1; day <= 31; ++day) {
        const PrintedText* t = r.find(QString::number(day));
        ASSERT_NE(t, nullptr) << day;
        EXPECT_EQ(t->x, x0(day + 1)) << day;
        EXPECT_EQ(t->y, y0(day + 1)) << day;
        EXPECT_EQ(t->font, (PrintFont{"arial", 15, true, false}));
    }

    // A home game: the label beside the number, a gap, then time, place and opponent as stored.
    struct Expected {
        QString text;
        double x, y, size;
    };
    // The cells of the 5th, 9th and 19th, each day + 1.
    const int game = 6, practice = 10, away = 20;
    const Expected expected[] = {
        {"Home Game", x0(game) + 100 + 100, y0(game) + 50, 10},
        {"6:00 PM   ", x0(game), y0(game) + 50 + 400, 9},
        {"at Central Park", x0(game), y0(game) + 50 + 400 + 180, 9},  // its blanks pass the edge
        {"vs. Lions", x0(game), y0(game) + 50 + 400 + 360, 9},
        {"- Practice", x0(practice) + 200, y0(practice) + 50, 10},
        {"5:00      ", x0(practice), y0(practice) + 450, 9},
        {"at Gym" + QString(37, ' '), x0(practice), y0(practice) + 630, 9},
        {"vs. " + QString(40, ' '), x0(practice), y0(practice) + 810, 9},
        {"Away Game", x0(away) + 300, y0(away) + 50, 10},  // a HomeGame of 7 is away
        // A 40-character place is wider than what is left of the page: it goes on below.
        {"at", x0(away), y0(away) + 630, 9},
        {QString(27, 'L'), x0(away), y0(away) + 810, 9},
        {QString(13, 'L'), x0(away), y0(away) + 990, 9},
        {"vs. Bears", x0(away), y0(away) + 1170, 9},
    };
    for (const Expected& e : expected) {
        const PrintedText* t = r.find(e.text);
        ASSERT_NE(t, nullptr) << e.text.toStdString();
        EXPECT_EQ(t->x, e.x) << e.text.toStdString();
        EXPECT_EQ(t->y, e.y) << e.text.toStdString();
        EXPECT_EQ(t->font, (PrintFont{"arial", e.size, false, false})) << e.text.toStdString();
    }
    // Only the first entry of a day is printed.
    EXPECT_EQ(r.find("- Practice")->y, y0(practice) + 50);
    EXPECT_EQ(r.find("vs. Second"), nullptr);
    // Text with no leading or trailing blanks is never cut at the edge; only padded text may be.
    for (const PrintedText& t : r.texts)
        if (t.text.trimmed().size() == t.text.size()) {
            EXPECT_FALSE(t.clipped) << t.text.toStdString();
        }

    // Seven horizontal lines, then eight vertical ones, after all the text.
    ASSERT_EQ(r.lines.size(), 15u);
    for (int m = 0; m < 7; ++m) {
        const PrintedLine& l = r.lines[static_cast<std::size_t>(m)];
        // Horizontal lines span the grid from 1000 to 14120, one every 1420 twips from 2000.
        EXPECT_EQ(std::vector<double>({l.x1, l.y1, l.x2, l.y2}),
                  std::vector<double>({1000, 2000.0 + m * 1420, 14120, 2000.0 + m * 1420}));
    }
    for (int m = 0; m < 8; ++m) {
        const PrintedLine& l = r.lines[static_cast<std::size_t>(7 + m)];
        // Vertical lines run from 2000 to the grid's bottom, one every 1874 twips from 1000.
        EXPECT_EQ(std::vector<double>({l.x1, l.y1, l.x2, l.y2}),
                  std::vector<double>({1000.0 + m * 1874, 2000, 1000.0 + m * 1874, 2000 + 6 * 1420}));
    }
    // The first line's sequence number follows the last text's, so the grid is drawn after all the
    // text.
    EXPECT_GT(r.lines.front().seq, r.texts.back().seq);
    EXPECT_EQ(r.pageCount(), 1);
}

TEST_F(MonthPrintTest, TodaysPaintAndAnEmptyScheduleLeaveTheNumbersOnly) {
    // The only entry falls on the 15th, the stubbed today.
    setSchedule({placed(scheduleEntry(1, QDate(2001, 5, 15), "Lions"), "6:00", "Park", 1)});
    f.state().CalendarDate = QDateTime(QDate(2001, 5, 1), QTime(0, 0));
    f.state().ManagerState = ManagerView::PrintSchedule;
    f.app->windows.show(win::Calendar);
    // cmdtoday runs before Print, yet the expected texts below hold only the numbers, no entry.
    ui.click("cmdtoday");
    f.platform.expectPrintDialog();
    ui.click("cmdPrint");
    const QString stamp = QStringLiteral("Printed by Korvane    ") + generalDateTime(f.platform.now());
    // Checks the whole text sequence: the stamp as two texts, the title as the record itself holds
    // it, the seven weekdays, then the day numbers 1 to length in order.
    auto onlyNumbers = [&](const PrintRecord& r, int length) {
        QStringList texts;
        for (const PrintedText& t : r.texts) texts << t.text;
        QStringList expected{QStringLiteral("Printed by Korvane    "), generalDateTime(f.platform.now())};
        expected << r.texts[2].text << "SUNDAY"
                 << "MONDAY"
                 << "TUESDAY"
                 << "WEDNESDAY"
                 << "THURSDAY"
                 << "FRIDAY"
                 << "SATURDAY";
        for (int d = 1; d <= length; ++d) expected << QString::number(d);
        EXPECT_EQ(texts, expected);
    };
    onlyNumbers(*f.platform.lastPrintout(), 31);

    // August 2015 fills all 37 cells: 30 and 31 in the sixth row.
    setSchedule({});
    const PrintRecord& august = printMonth(QDate(2015, 8, 1));
    onlyNumbers(august, 31);
    EXPECT_EQ(august.texts[2].text, "Schedule for  Tigers    August 2015");
    EXPECT_EQ(august.find("30")->x, x0(35));
    EXPECT_EQ(august.find("31")->y, y0(36));
    // The six-row grid still has 15 lines.
    EXPECT_EQ(august.lines.size(), 15u);
}

TEST_F(MonthPrintTest, TheFileMenuOpensTheCalendarThatPrints) {
    // The main window's File menu opens the calendar for printing; a cancelled dialog keeps it
    // open with nothing printed or shown, and the next Print works.
    f.app->windows.reach(win::Main);
    f.state().CalendarDate = QDateTime(QDate(2001, 5, 1), QTime(0, 0));
    f.ui().menu("File/Print Schedule");
    f.platform.expectPrintDialog().cancel();
    ui.click("cmdPrint");
    EXPECT_TRUE(ui.isOpen());
    EXPECT_TRUE(f.platform.printouts().empty());
    EXPECT_TRUE(f.platform.shownMessages().empty());
    f.platform.expectPrintDialog();
    ui.click("cmdPrint");
    EXPECT_EQ(f.platform.lastPrintout()->texts[2].text, "Schedule for  Tigers    May 2001");
}

TEST_F(MonthPrintTest, PdfIsLandscapeWithTheMonthInOrder) {
    if (!havePdfText()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("month.pdf");
    setSchedule({placed(scheduleEntry(1, QDate(2001, 5, 5), "Lions"), "6:00 PM", "Central Park", 1),
                 placed(scheduleEntry(2, QDate(2001, 5, 9), "", GameType::Practice), "5:00", "Gym", 1)});
    f.state().CalendarDate = QDateTime(QDate(2001, 5, 1), QTime(0, 0));
    f.state().ManagerState = ManagerView::PrintSchedule;
    f.app->windows.show(win::Calendar);
    f.platform.expectPrintDialog().toPdf(path);
    ui.click("cmdPrint");

    const QString info = runTool("pdfinfo", {path}).value_or(QString());
    // 792 x 612 points is a landscape Letter page.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +792 x 612"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\\b"))) << info.toStdString();
    const QString text = pdfLines(path).join('\n');
    const QStringList inOrder = {"Schedule for Tigers May 2001",
                                 "SUNDAY",
                                 "SATURDAY",
                                 "Home Game",
                                 "6:00 PM",
                                 "at Central Park",
                                 "vs. Lions",
                                 "- Practice",
                                 "5:00",
                                 "at Gym",
                                 "31"};
    // Each text is searched for after the end of the previous match, so the check passes only when
    // they appear in this order.
    qsizetype at = 0;
    for (const QString& t : inOrder) {
        const qsizetype found = text.indexOf(t, at);
        EXPECT_GE(found, 0) << t.toStdString() << " after " << at << " in\n" << text.toStdString();
        if (found >= 0) at = found + t.size();
    }
}

}  // namespace
}  // namespace kv::test
