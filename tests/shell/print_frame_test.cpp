// The print frame on the recording surface (100 twips a character, font size x 20 twips a
// line, 11520 x 15120 twips of portrait page).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <cerrno>
#include <functional>
#include <memory>

#include "shell/print_frame.h"
#include "support/journey.h"
#include "support/recording_surface.h"
#include "support/team_folder.h"
#include "teamdata/dates.h"

namespace kv::test {
namespace {

// Builds a job with only the title set, so every other field keeps PrintJob's defaults, among them
// the title place, the orientation and the stamp.
PrintJob titled(const QString& title) {
    PrintJob job;
    job.title = title;
    return job;
}

// True only when a wait cursor is set on the widget itself: unsetCursor clears WA_SetCursor, so a
// widget whose cursor was restored that way reads as the arrow.
bool hourglass(const QWidget& w) { return w.testAttribute(Qt::WA_SetCursor) && w.cursor().shape() == Qt::WaitCursor; }

// FrmPrint as the frame sees it: a window it unloads. It notes how far the printout had got.
struct Moments {
    // Entries in the order they happen, written by the body wrapper and by the probe's unload
    // handler; tests compare the whole list, so both order and count matter.
    QStringList log;
};

// Registered in place of the real print window under win::Print, so the test can learn the
// printout's state at the very moment the frame unloads it.
class PrintDialogProbe : public Window {
public:
    PrintDialogProbe(App& a, std::shared_ptr<Moments> m, std::function<QString()> state)
        : Window(a, win::Print), moments_(std::move(m)), state_(std::move(state)) {}
    void Form_Unload() override { moments_->log << QStringLiteral("FrmPrint unloaded: ") + state_(); }

private:
    // Shared with the fixture, so the fixture reads the same log the probe writes, whatever
    // becomes of the probe once it is unloaded.
    std::shared_ptr<Moments> moments_;
    // Supplied by the fixture as stateNow, so the probe needs no access of its own to the platform
    // or the owner widget.
    std::function<QString()> state_;
};

class PrintFrameTest : public ::testing::Test {
protected:
    // Registers the probe as the factory for win::Print; the lambda captures this so the probe
    // reports through stateNow.
    PrintFrameTest() {
        f.app->windows.add(win::Print, WindowKind::TopLevel,
                           [this](App& a) { return new PrintDialogProbe(a, moments, [this] { return stateNow(); }); });
        // Loads FrmPrint before each test: without it there would be nothing for the frame to
        // unload, and no unload entry would be logged.
        f.app->windows.reach(win::Print);
    }

    // Where the printout stands: document ended or open, the owner's pointer.
    QString stateNow() const {
        // Null until a printout has been started; that case, as after a cancelled dialog, reads as
        // open.
        const PrintRecord* r = f.platform.lastPrintout();
        return QStringLiteral("%1, %2").arg(r && r->ended ? QStringLiteral("ended") : QStringLiteral("open"),
                                            hourglass(owner) ? QStringLiteral("hourglass") : QStringLiteral("arrow"));
    }

    // Sets the job's owner to the fixture's widget and runs it; the wrapper logs the state before
    // the test's own body, so each printout that reaches its body leaves one body entry first.
    PrintOutcome run(PrintJob job, const std::function<void(PrintSurface&)>& body = {}) {
        job.owner = &owner;
        return RunPrintout(*f.app, job, [&](PrintSurface& s) {
            moments->log << QStringLiteral("body: ") + stateNow();
            // An empty std::function is allowed here: tests that only check the title and the
            // stamp pass no body.
            if (body) body(s);
        });
    }

    AppFixture f;
    QWidget owner;
    std::shared_ptr<Moments> moments = std::make_shared<Moments>();
};

TEST_F(PrintFrameTest, StampTwoEmptyLinesTitleBodyThenTheEnd) {
    f.platform.expectPrintDialog();
    PrintJob job;
    // Blanks around the title are trimmed while the inner double blank stays, as both the dialog
    // and the page show.
    job.title = QStringLiteral("  Contact List for  Tigers  ");
    job.titlePlace = TitlePlace::AtLeft;
    PrintFont bodyFont;
    double bodyY = -1;
    const PrintOutcome outcome = run(job, [&](PrintSurface& s) {
        bodyFont = s.font();
        bodyY = s.currentY();
        s.print(QStringLiteral("BODY"));
    });

    EXPECT_EQ(outcome, PrintOutcome::Printed);
    EXPECT_EQ(f.platform.log(), QStringList({"print dialog: Contact List for  Tigers"}));
    const PrintRecord& r = *f.platform.lastPrintout();
    // Four texts: the stamp, the date after it on the same line, the title and the body.
    ASSERT_EQ(r.texts.size(), 4u);
    // The stamp text is 22 characters, so at 100 twips a character the date starts at x 2200.
    const QString stamp = QStringLiteral("Printed by Korvane    ");
    const QString now = generalDateTime(f.platform.now());
    EXPECT_EQ(r.pageLines(1), QStringList({stamp + now, "Contact List for  Tigers", "BODY"}));
    EXPECT_EQ(r.texts[0].font, (PrintFont{"arial", 8, false, false}));
    EXPECT_EQ(r.texts[1].x, 2200);  // the date follows the stamp on its line
    // Title after the stamp line and two empty lines of 8 point, at x 1100 in arial 12 bold.
    EXPECT_EQ(r.texts[2].x, 1100);
    // The stamp line sits at y 0 in 8 point, 160 twips a line; the two empty lines take 160 and
    // 320, so the title lands at 480.
    EXPECT_EQ(r.texts[2].y, 480);
    EXPECT_EQ(r.texts[2].font, (PrintFont{"arial", 12, true, false}));
    // The body starts one 12 point line, 240 twips, below the title: 480 + 240 = 720, in the
    // title's font.
    EXPECT_EQ(bodyY, 720);
    EXPECT_EQ(bodyFont, (PrintFont{"arial", 12, true, false}));
    EXPECT_EQ(r.pageOrientations, std::vector<int>({PrintSurface::Portrait}));
    // The hourglass while drawing; the document ends before FrmPrint goes and the arrow comes.
    EXPECT_EQ(moments->log, QStringList({"body: open, hourglass", "FrmPrint unloaded: ended, hourglass"}));
    // Once RunPrintout returns, the owner is back to the arrow and FrmPrint is no longer loaded.
    EXPECT_FALSE(hourglass(owner));
    EXPECT_FALSE(f.app->windows.isLoaded(win::Print));
}

TEST_F(PrintFrameTest, TitlesAreCentredOrAtTheLeftAndTheStampAndOrientationFollowTheJob) {
    struct Case {
        const char* what;
        QString title;
        TitlePlace place;
        int orientation;
        // A character stays 100 twips wide whatever the size, so the size changes only the line
        // height, not where a title wraps.
        double titleSize;
        QStringList titleLines;
        std::vector<double> titleX;
    };
    // 150 characters need 15000 twips, more than the 11520 of a portrait page.
    const QString wide(150, QLatin1Char('W'));
    // Centred x is (page width - 100 x characters) / 2: 20 characters give (11520 - 2000) / 2 =
    // 4760, and 32 characters across a landscape width of 15120 give (15120 - 3200) / 2 = 5960.
    // The wide title fits 115 characters to a line (11500 <= 11520), so it wraps at 115 from x 0.
    // A title of blanks prints nothing.
    const Case cases[] = {
        {"centred",
         "Schedule for  Tigers",
         TitlePlace::Centred,
         PrintSurface::Portrait,
         12,
         {"Schedule for  Tigers"},
         {(11520 - 2000) / 2.0}},
        {"centred on a landscape page",
         "Schedule for  Tigers    May 2001",
         TitlePlace::Centred,
         PrintSurface::Landscape,
         12,
         {"Schedule for  Tigers    May 2001"},
         {(15120 - 3200) / 2.0}},
        {"wider than the page: from the left edge, wrapped",
         wide,
         TitlePlace::Centred,
         PrintSurface::Portrait,
         14,
         {wide.left(115), wide.mid(115)},
         {0, 0}},
        {"empty", "   ", TitlePlace::AtLeft, PrintSurface::Portrait, 12, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.platform.expectPrintDialog();
        PrintJob job;
        job.title = c.title;
        job.titlePlace = c.place;
        job.orientation = c.orientation;
        job.titleSize = c.titleSize;
        // An explicit stamp replaces the default one; the date still follows it.
        job.stamp = QStringLiteral("Printed by Korvane 2000    ");
        run(job);
        const PrintRecord& r = *f.platform.lastPrintout();
        EXPECT_EQ(r.texts[0].text, "Printed by Korvane 2000    ");
        EXPECT_EQ(r.pageOrientations, std::vector<int>({c.orientation}));
        // Two texts come before any title line: the stamp and the date.
        ASSERT_EQ(r.texts.size(), 2 + c.titleLines.size());
        for (qsizetype i = 0; i < c.titleLines.size(); ++i) {
            const PrintedText& t = r.texts[2 + static_cast<std::size_t>(i)];
            EXPECT_EQ(t.text, c.titleLines[i]);
            EXPECT_EQ(t.x, c.titleX[static_cast<std::size_t>(i)]);
            EXPECT_EQ(t.font.size, c.titleSize);
            // Even the over-wide title is wrapped, not clipped.
            EXPECT_FALSE(t.clipped);
        }
        // Each run unloads FrmPrint, so it is loaded again for the next case.
        f.app->windows.reach(win::Print);
    }
}

TEST_F(PrintFrameTest, ACancelledDialogPrintsAndSaysNothing) {
    // Cancelling ends the run before any document starts: there is no printout record, so stateNow
    // reads open, and the owner shows the arrow at the unload.
    f.platform.expectPrintDialog().cancel();
    bool bodyRan = false;
    EXPECT_EQ(run(titled("Title"), [&](PrintSurface&) { bodyRan = true; }), PrintOutcome::Cancelled);
    EXPECT_FALSE(bodyRan);
    EXPECT_TRUE(f.platform.printouts().empty());
    EXPECT_TRUE(f.platform.shownMessages().empty());
    // The only entry: the body wrapper never ran.
    EXPECT_EQ(moments->log, QStringList({"FrmPrint unloaded: open, arrow"}));
    EXPECT_FALSE(hourglass(owner));
}

// A printer that fails part way: one message, while the hourglass still shows; then the arrow,
// FrmPrint gone, and what was drawn before the failure still sent.
TEST_F(PrintFrameTest, APrinterFailureIsReportedOnceAndWhatWasDrawnIsSent) {
    struct Case {
        const char* what;
        // How many texts the printer takes before the next one fails; the stamp, the date and the
        // title count as three.
        int drawnBeforeFailing;
        QStringList sent;
    };
    const QString stamp = QStringLiteral("Printed by Korvane    ") + generalDateTime(f.platform.now());
    const Case cases[] = {
        {"in the body", 5, {stamp, "Title", "line 1", "line 2"}},
        {"at the first line", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty log and a loaded FrmPrint, because the previous case
        // unloaded it.
        moments->log.clear();
        f.app->windows.reach(win::Print);
        f.platform.expectPrintDialog().failingAfter(c.drawnBeforeFailing);
        f.platform.expectMessage(MsgResult::OK)
            .withText("Please set printer to High Resolution.")
            .withTitle(QString())
            .withButtons(MsgButtons::OK)
            .onShow([this] { moments->log << QStringLiteral("message: ") + stateNow(); });
        const PrintOutcome outcome = run(titled("Title"), [](PrintSurface& s) {
            for (int i = 1; i <= 10; ++i) s.print(QStringLiteral("line %1").arg(i));
        });
        f.platform.verify();
        EXPECT_EQ(outcome, PrintOutcome::Failed);
        const PrintRecord& r = *f.platform.lastPrintout();
        // The document is still ended after the failure, and that is how the lines drawn before it
        // get sent.
        EXPECT_TRUE(r.ended);
        QStringList sent;
        // Joins every page, so the check holds however the output is split across pages.
        for (int p = 1; p <= r.pageCount(); ++p) sent += r.pageLines(p);
        EXPECT_EQ(sent, c.sent);
        // Unlike a successful run, FrmPrint unloads here with the document still open and the
        // arrow already back.
        EXPECT_EQ(moments->log,
                  QStringList({"body: open, hourglass", "message: open, hourglass", "FrmPrint unloaded: open, arrow"}));
        EXPECT_FALSE(hourglass(owner));
    }
}

// Print to file: the document is written whole over the file chosen, or, when the file cannot be
// written (a full disk at any step of the write, a read-only file, a folder that is gone), the
// failure message comes once and the file is left as it was.
TEST_F(PrintFrameTest, APrintToFileIsWrittenWholeOrReportedOnceLeavingTheFileAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each print loads FrmPrint again, points the dialog's print-to-file at path, and prints the
    // title and one line.
    const auto print = [&](const QString& path) {
        f.app->windows.reach(win::Print);
        f.platform.expectPrintDialog().toPdf(path);
        return run(titled("Contact List"), [](PrintSurface& s) { s.print(QStringLiteral("BODY")); });
    };

    const QString good = dir.filePath("good.pdf");
    // An old file at the target shows both that a good print replaces it and that a failed one
    // leaves it untouched.
    ASSERT_TRUE(writeFile(good, "old printout"));
    EXPECT_EQ(print(good), PrintOutcome::Printed);
    EXPECT_TRUE(f.platform.shownMessages().empty());
    const QByteArray whole = readFile(good);
    // The PDF header at the start and the end-of-file marker at the end, once trailing blanks are
    // trimmed, show the file was written whole, not cut short.
    EXPECT_TRUE(whole.startsWith("%PDF-"));
    EXPECT_TRUE(whole.trimmed().endsWith("%%EOF"));

    struct Case {
        const char* name;
        std::optional<FileStep> step;  // the step that fails; none: the file itself cannot be written
        int error;
    };
    // The first four cases fail one write step each with the given errno; the last two inject no
    // step: a file made read-only, and a path whose folder does not exist.
    const Case cases[] = {{"create.pdf", FileStep::CreateTemp, ENOSPC}, {"write.pdf", FileStep::WriteTemp, ENOSPC},
                          {"sync.pdf", FileStep::SyncTemp, EIO},        {"replace.pdf", FileStep::Replace, EIO},
                          {"read-only.pdf", std::nullopt, 0},           {"gone/folder.pdf", std::nullopt, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        // Only gone/folder.pdf names a missing folder; every other case first gets an old file to
        // compare with afterwards.
        const bool gone = !QFileInfo(path).dir().exists();
        if (!gone) {
            ASSERT_TRUE(writeFile(path, "old printout"));
        }
        if (c.step) f.platform.failFileStep(*c.step, path, c.error);
        if (!gone && !c.step) {
            // Readable by the owner only, so the file itself cannot be written.
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
        }
        // Counting the messages first lets the check below prove exactly one more was shown.
        const std::size_t before = f.platform.shownMessages().size();
        f.platform.expectMessage(MsgResult::OK)
            .withText("Please set printer to High Resolution.")
            .withTitle(QString())
            .withButtons(MsgButtons::OK);
        EXPECT_EQ(print(path), PrintOutcome::Failed);
        f.platform.verify();
        EXPECT_EQ(f.platform.shownMessages().size(), before + 1);
        if (gone) {
            EXPECT_FALSE(QFile::exists(path));
        } else {
            EXPECT_EQ(readFile(path), "old printout");
        }
        EXPECT_FALSE(hourglass(owner));
    }
    // None of the failed writes leaves a .tmp file behind in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files), QStringList());

    // A device or a pipe at the chosen name stays what it is, for every program that uses it.
    const QString pipe = dir.filePath("pipe.pdf");
    // A named pipe placed at the name the dialog will choose.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    f.platform.expectMessage(MsgResult::OK).withText("Please set printer to High Resolution.");
    EXPECT_EQ(print(pipe), PrintOutcome::Failed);
    f.platform.verify();
    struct stat st {};
    // lstat checks the directory entry itself: it must still be a FIFO, not a regular file put in
    // its place.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(PrintFrameTest, TheOwnerMayBeGoneAndFrmPrintClosedAlready) {
    // FrmPrint is closed before the printout runs; the log is cleared afterwards to drop the entry
    // this unload wrote.
    f.app->windows.unload(win::Print);
    moments->log.clear();
    f.platform.expectPrintDialog();
    // Called directly rather than through run, so the job's owner stays at PrintJob's default and
    // no body entry is logged.
    EXPECT_EQ(RunPrintout(*f.app, titled("Title"), [](PrintSurface& s) { s.print(QStringLiteral("x")); }),
              PrintOutcome::Printed);
    // No unload entry: an already closed FrmPrint is not loaded again only to be unloaded.
    EXPECT_TRUE(moments->log.isEmpty());
}

// Lines that would pass the right edge go on at the same x on the next line.
TEST(PrintWrapped, BreaksAtTheLastBlankThatFitsOrElseAtTheEdge) {
    struct Case {
        const char* what;
        double x;
        QString text;
        QStringList lines;
    };
    const QString a104(104, QLatin1Char('a'));  // exactly the room from x 1100
    // Thirty four-letter words joined by single blanks: 149 characters.
    const QString words = QStringLiteral("word ").repeated(30).trimmed();
    // From x 1100 the room is 11520 - 1100 = 10420 twips, 104 characters. Twenty-one words take 21
    // x 5 - 1 = 104, so the break falls on the blank after the 21st word and the other 9 follow.
    // From x 0, 115 characters fit: 300 = 115 + 115 + 70. At x 11500 not one character fits, and
    // the text goes out whole on one line.
    const Case cases[] = {
        {"fits", 1100, QStringLiteral("short line"), {"short line"}},
        {"exactly fits", 1100, a104, {a104}},
        {"breaks at the last blank that fits",
         1100,
         words,
         {QStringLiteral("word ").repeated(21).trimmed(), QStringLiteral("word ").repeated(9).trimmed()}},
        {"no blank: breaks at the edge", 1100, a104 + "bbb", {a104, "bbb"}},
        {"a run of blanks at the break is dropped",
         1100,
         a104.left(100) + QString(10, ' ') + "Jersey#  12",
         {a104.left(100), "Jersey#  12"}},
        {"from the left edge", 0, QString(300, 'c'), {QString(115, 'c'), QString(115, 'c'), QString(70, 'c')}},
        {"nothing fits past the edge: cut off there", 11500, QStringLiteral("zz"), {"zz"}},
        {"blanks past the edge are dropped, not broken off", 1100, a104.left(100) + QString(20, ' '), {a104.left(100)}},
        {"blanks that fit stay", 1100, QStringLiteral("vs.    "), {"vs.    "}},
        {"empty", 1100, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh surface for each case, with 12 point lines of 240 twips.
        RecordingSurface s;
        s.setFontSize(12);
        s.setCurrentX(c.x);
        printWrapped(s, c.text);
        const PrintRecord& r = s.record();
        QStringList lines;
        for (std::size_t i = 0; i < r.texts.size(); ++i) {
            lines << r.texts[i].text;
            // Every wrapped line starts at the x the text began at, not at the left edge.
            EXPECT_EQ(r.texts[i].x, c.x);
            EXPECT_EQ(r.texts[i].y, 240.0 * static_cast<double>(i));
        }
        EXPECT_EQ(lines, c.lines);
        // Afterwards the position is at the start of the line below the last one; even empty text
        // moves down one line.
        EXPECT_EQ(s.currentX(), 0);
        EXPECT_EQ(s.currentY(), 240.0 * std::max<qsizetype>(1, c.lines.size()));
    }
}

}  // namespace
}  // namespace kv::test
