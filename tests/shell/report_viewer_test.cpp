/*
 * Drives the report viewer command and the about box through the app fixture's scripted platform,
 * which queues the file dialogs and messages a test expects and records what was shown or opened.
 * ViewReports reads the last reports folder from a settings file and starts the open dialog there
 * under a wait cursor. It then remembers the picked file's folder, sends pages and other files to
 * the desktop opener, and loads frmimage for lower-case .jpg files. Failing to save the setting,
 * damaged graphs and pages no program opens each take their own path. The about box tests compare
 * its picture with the splash screen and check how it closes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "shell/about_box.h"
#include "shell/main_window.h"
#include "shell/report_viewer.h"
#include "shell/startup.h"
#include "support/journey.h"
#include "teamdata/ini.h"

using namespace kv;
using kv::test::AppFixture;

namespace {

class ReportViewerTest : public ::testing::Test {
protected:
    // Loads the main window, whose cursor the tests watch, and gives a team name with outer blanks
    // so their trimming shows in LastHtmlFile.
    void SetUp() override {
        f.app->windows.reach("MDIForm1");
        f.app->state.TeamName = QStringLiteral("  Tigers ");
    }
    // ReadIniValue takes the settings file first and WriteIniValue takes it last.
    QString ddir() const { return ReadIniValue(f.configFolder() + "pelmora.ini", "vUDAR", "ddir"); }
    void setDdir(const QString& v) { WriteIniValue("vUDAR", "ddir", v, f.configFolder() + "pelmora.ini"); }
    QString documents() const { return f.documentsFolder(); }
    // The documents folder's parent as folderPartOf returns it, ending in a separator.
    QString parentOfDocuments() const { return folderPartOf(documents()); }
    // A real picture file (or damaged bytes) in the reports folder.
    QString writeGraph(const QString& name, bool damaged = false) {
        const QString path = reports.path() + "/" + name;
        if (damaged) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // Bytes that are not a picture, so loading this graph fails.
            file.write("\xFF\xD8\xFF\xE0 not really a picture");
        } else {
            QImage img(120, 80, QImage::Format_RGB32);
            img.fill(Qt::darkGreen);
            // Flags a failed save here, where it happens, not at a later check that would only see
            // no viewer.
            EXPECT_TRUE(img.save(path, "JPG"));
        }
        return path;
    }

    AppFixture f;
    QTemporaryDir reports;
};

TEST_F(ReportViewerTest, FirstUseStartsInTheDocumentsAndACancelKeepsTheirParent) {
    // The setting's first-use value, before any folder has been remembered.
    ASSERT_EQ(ddir(), "600");
    Window* main = f.app->windows.loaded(win::Main);
    // Answers with no file, as a cancel would; the checks inside run while the dialog is up.
    f.platform.expectOpenFile(std::nullopt).withTitle("View htm").onShow([&] {
        // Busy while the dialog is up; the dialog starts where ddir now points.
        EXPECT_EQ(main->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(ddir(), documents());
    });
    ViewReports(*f.app);

    ASSERT_EQ(f.platform.fileDialogCalls().size(), 1u);
    const FileDialogRequest& r = f.platform.fileDialogCalls()[0].request;
    EXPECT_EQ(r.initialDir, documents());
    EXPECT_EQ(r.flags, 524802);
    // Description and pattern pairs separated by |; filterIndex 1 selects the first pair.
    EXPECT_EQ(r.filter,
              "Graphs and Reports (*.jpg,*.htm)|*.jpg;*.htm|Report Files (*.htm)|*.htm|"
              "Graph Files (*.jpg)|*.jpg|");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.fileName.isEmpty());

    // After a cancel the setting holds the documents folder's parent, ending in a separator.
    EXPECT_EQ(ddir(), parentOfDocuments());
    EXPECT_TRUE(ddir().endsWith('/'));
    // Built from the trimmed team name, even though no file was picked.
    EXPECT_EQ(f.app->state.LastHtmlFile, f.programFolder() + "Tigers-Schedule.htm");
    EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(f.platform.openedFiles().isEmpty());
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

TEST_F(ReportViewerTest, PagesAndOtherFilesOpenWithTheAssociatedProgram) {
    // Only a lower-case "jpg" ending goes to the graph viewer.
    for (const QString name : {"Team.htm", "graph.JPG", "notes.txt"}) {
        SCOPED_TRACE(name.toStdString());
        setDdir(reports.path() + "/");
        const QString picked = reports.path() + "/" + name;
        f.platform.expectOpenFile(picked);
        ViewReports(*f.app);
        // The dialog starts in the remembered folder, which stays the same because each file was
        // picked from it.
        EXPECT_EQ(f.platform.fileDialogCalls().back().request.initialDir, reports.path() + "/");
        EXPECT_EQ(f.platform.openedFiles().back(), picked);
        EXPECT_EQ(ddir(), reports.path() + "/");
        EXPECT_EQ(f.app->state.LastHtmlFile, f.programFolder() + "Tigers-Schedule.htm");
        EXPECT_FALSE(f.app->windows.isLoaded("frmimage"));
    }
    EXPECT_EQ(f.platform.openedFiles().size(), 3);
}

TEST_F(ReportViewerTest, TheFolderOfThePickedFileIsRemembered) {
    // Starting from a different folder lets the change in the setting show.
    setDdir(f.outsideFolder());
    QTemporaryDir other;
    f.platform.expectOpenFile(other.path() + "/Stats.htm");
    ViewReports(*f.app);
    // The remembered folder is the picked file's folder with a separator added.
    EXPECT_EQ(ddir(), other.path() + "/");
}

TEST_F(ReportViewerTest, AFolderThatCannotBeRememberedIsReported) {
    setDdir(f.outsideFolder());
    const QString settings = f.configFolder() + "pelmora.ini";
    // Makes replacing the settings file fail, so the new folder cannot be saved.
    f.platform.failFileStep(FileStep::Replace, settings, EIO);
    f.platform.expectOpenFile(reports.path() + "/Stats.htm");
    f.platform.expectMessage(MsgResult::OK).withIcon(MsgIcon::Exclamation);
    ViewReports(*f.app);
    ASSERT_EQ(f.platform.shownMessages().size(), 1u);
    const QString told = f.platform.shownMessages()[0].text;
    // The message names the folder with native separators and carries the system's text for the
    // error.
    EXPECT_TRUE(told.startsWith("The reports folder \"" + QDir::toNativeSeparators(reports.path() + "/") +
                                "\" will not be remembered.\n"))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromLocal8Bit(std::strerror(EIO))));
    // The setting keeps its old value, and the picked page is opened all the same.
    EXPECT_EQ(ddir(), f.outsideFolder());
    EXPECT_EQ(f.platform.openedFiles(), QStringList{reports.path() + "/Stats.htm"});
}

// A page or site no program opens, at once or when the desktop's opener gives up, is said, with
// what it needs and where it is, once; opened, nothing is said.
TEST_F(ReportViewerTest, APageOrSiteNoProgramOpensIsSaidWithWhereItIs) {
    setDdir(reports.path() + "/");
    const QString page = reports.path() + "/Stats.htm";
    const QString file = QDir::toNativeSeparators(page);
    // Declared before the table so each command's lambda can call it by reference; it is set again
    // for each opener mode below.
    std::function<void()> expectSaidAtOnce;
    const struct {
        const char* command;
        std::function<void()> run;  // the failure said at once is expected after its own dialogs
        QString said, title;
    } opens[] = {
        {"Yes to the view after a save",
         [&] {
             f.platform.expectSaveFile(page);
             f.platform.expectMessage(MsgResult::Yes).withTitle("View");
             expectSaidAtOnce();
             // The dialog title, default file name and failure text, then a producer of the page
             // bytes.
             SaveReportPage(*f.app, {"Save Stats As", "Stats.htm", "The page was not saved."},
                            [] { return QByteArray("<html></html>"); });
         },
         "No program on this computer could open the page, so it is not shown. It is a web page: it needs a web "
         "browser.\n\nThe file is " +
             file,
         "View"},
        {"View Reports/Graphs",
         [&] {
             f.platform.expectOpenFile(page);
             expectSaidAtOnce();
             ViewReports(*f.app);
         },
         "No program on this computer could open the page, so it is not shown. It is a web page: it needs a web "
         "browser.\n\nThe file is " +
             file,
         "View htm"},
        {"Visit our Web site",
         [&] {
             expectSaidAtOnce();
             f.ui("MDIForm1").menu("mnuweb");
         },
         "No program on this computer could open the web site, so it is not shown. It needs a web browser.\n\nThe "
         "site is https://korvane.example.org/",
         "Korvane"},
    };
    enum class Opener { Opens, FailsAtOnce, FailsLater };
    for (const Opener opener : {Opener::Opens, Opener::FailsAtOnce, Opener::FailsLater}) {
        for (const auto& o : opens) {
            SCOPED_TRACE(std::string(o.command) + ", opener " + std::to_string(static_cast<int>(opener)));
            // FailsAtOnce makes the shell call report failure; FailsLater lets it succeed, but the
            // opener finds no program, which is only said when reportOpenerFailures runs.
            f.platform.setShellResult(opener != Opener::FailsAtOnce);
            f.platform.setOpenersFindAProgram(opener != Opener::FailsLater);
            const std::size_t before = f.platform.shownMessages().size();
            // Queues the failure message only when the shell call fails at once; each command
            // calls this after queuing its own dialogs, since those come first.
            expectSaidAtOnce = [&] {
                if (opener == Opener::FailsAtOnce)
                    f.platform.expectMessage(MsgResult::OK)
                        .withText(o.said)
                        .withTitle(o.title)
                        .withIcon(MsgIcon::Exclamation);
            };
            o.run();
            f.platform.verify();
            // Only the save command asks the view question first, which adds one message to every
            // count.
            const std::size_t asked = o.command[0] == 'Y' ? 1 : 0;  // the view question
            if (opener == Opener::FailsLater) {
                EXPECT_EQ(f.platform.shownMessages().size(), before + asked);
                f.platform.expectMessage(MsgResult::OK)
                    .withText(o.said)
                    .withTitle(o.title)
                    .withIcon(MsgIcon::Exclamation);
                f.platform.reportOpenerFailures();
                f.platform.verify();
            }
            // A second round of reported failures shows nothing new.
            f.platform.reportOpenerFailures();  // nothing more: each is said once
            // One failure message in either failing mode, none when the opener works.
            EXPECT_EQ(f.platform.shownMessages().size(), before + asked + (opener == Opener::Opens ? 0 : 1));
        }
    }
}

TEST_F(ReportViewerTest, AGraphShowsInTheImageViewer) {
    setDdir(reports.path() + "/");
    const QString graph = writeGraph("Batting.jpg");
    f.platform.expectOpenFile(graph);
    ViewReports(*f.app);
    // The graph is not handed to the desktop opener.
    EXPECT_TRUE(f.platform.openedFiles().isEmpty());
    ASSERT_TRUE(f.app->windows.isLoaded("frmimage"));
    Window* viewer = f.app->windows.loaded("frmimage");
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), graph);
    auto* image = viewer->findChild<QLabel*>("Image1");
    EXPECT_EQ(image->pixmap().size(), QSize(120, 80));
    // Centred across the window at the top: x = (width - 120) / 2.
    EXPECT_EQ(image->pos(), QPoint((viewer->width() - 120) / 2, 0));
    EXPECT_EQ(ddir(), reports.path() + "/");
}

TEST_F(ReportViewerTest, ADamagedGraphTakesTheErrorPath) {
    // The start folder has no trailing separator: the error path keeps only its parent.
    setDdir(reports.path());
    f.platform.expectOpenFile(writeGraph("Broken.jpg", true));
    ViewReports(*f.app);
    EXPECT_FALSE(f.app->windows.isLoaded("frmimage"));
    EXPECT_EQ(ddir(), folderPartOf(reports.path()));
    EXPECT_EQ(f.app->windows.loaded(win::Main)->cursor().shape(), Qt::ArrowCursor);
    // The error path shows no message and the cursor is back to the arrow.
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

TEST(ReportViewer, FolderPartKeepsTheLastSeparator) {
    // Keeps everything up to and including the last slash or backslash; a path already ending in
    // one stays as it is, and a bare name gives empty text.
    EXPECT_EQ(folderPartOf("/home/a/Reports/Team.htm"), "/home/a/Reports/");
    EXPECT_EQ(folderPartOf("/home/a/Reports/"), "/home/a/Reports/");
    EXPECT_EQ(folderPartOf("C:\\Reports\\Team.htm"), "C:\\Reports\\");
    EXPECT_EQ(folderPartOf("Team.htm"), "");
}

// ---- About box ----

TEST(AboutBox, ShowsThePictureAndTheNotice) {
    AppFixture f;
    Window& box = f.app->windows.reach("Osmerk");
    EXPECT_EQ(box.windowTitle(), "About Korvane2000");
    auto* image = box.findChild<QLabel*>("Image1");
    ASSERT_NE(image, nullptr);
    // The same picture as the splash screen with no start-up status shown.
    EXPECT_EQ(image->pixmap().toImage(), splashPicture(SplashStatus::None).toImage());
    // Placed at (box width - image width) / 2.5, left of centre, truncated to int.
    EXPECT_EQ(image->x(), static_cast<int>((box.width() - image->width()) / 2.5));
    auto* notice = box.findChild<QPlainTextEdit*>("Text1");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isReadOnly());
    EXPECT_TRUE(notice->toPlainText().contains("reproduction"));
    auto* ok = box.findChild<QPushButton*>("Command1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "&Ok");
    EXPECT_NE(box.findChild<QWidget*>("Line1"), nullptr);
    EXPECT_NE(box.findChild<QWidget*>("Line2"), nullptr);
}

TEST(AboutBox, ShowsTheSplashPictureWithoutItsStartUpStatusLine) {
    AppFixture f;
    const QImage about = f.app->windows.reach("Osmerk").findChild<QLabel*>("Image1")->pixmap().toImage();
    const QImage splash = f.app->windows.reach(win::Splash).findChild<QLabel*>("Image1")->pixmap().toImage();
    ASSERT_EQ(about.size(), splash.size());
    // The status line's place on the picture; the background runs from top to bottom, so
    // without words each of its rows is one colour.
    const QRect status(20, 200, 220, 20);
    auto plainRows = [&](const QImage& image) {
        for (int y = status.top(); y <= status.bottom(); ++y)
            for (int x = status.left(); x <= status.right(); ++x)
                if (image.pixel(x, y) != image.pixel(status.left() - 1, y)) return false;
        return true;
    };
    EXPECT_FALSE(plainRows(splash));  // the splash says "Loading team data..." there
    EXPECT_TRUE(plainRows(about));
    int differing = 0;
    for (int y = 0; y < about.height(); ++y)
        for (int x = 0; x < about.width(); ++x)
            if (about.pixel(x, y) != splash.pixel(x, y)) {
                ++differing;
                EXPECT_TRUE(status.contains(x, y)) << x << "," << y;
                // Stops at the first stray pixel, so a wholesale difference gives one failure
                // rather than thousands.
                if (!status.contains(x, y)) return;
            }
    // The two pictures must still differ, and only inside the status area.
    EXPECT_GT(differing, 0);
}

TEST(AboutBox, OkEnablesTheMainWindowAndCloses) {
    AppFixture f;
    Window& main = f.app->windows.reach(win::Main);
    // Disabled beforehand so the test can see OK enable it again.
    main.setEnabled(false);
    f.app->windows.show("Osmerk");
    f.ui("Osmerk").click("Command1");
    EXPECT_FALSE(f.app->windows.isLoaded("Osmerk"));
    EXPECT_TRUE(main.isEnabled());
}

TEST(AboutBox, ClosesWhenAnotherWindowBecomesActiveButNotForOurOwnDialogs) {
    AppFixture f;
    Window& main = f.app->windows.reach(win::Main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    // One of our own message boxes is up: leaving the box for it does not close it.
    f.app->windows.show("Osmerk");
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.app->windows.loaded("Osmerk")));
    {
        // While this scope lives, the platform counts one of our own dialogs as up.
        DialogState::Scope up(f.platform.dialogs());
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        EXPECT_TRUE(f.app->windows.isLoaded("Osmerk"));
    }

    f.app->windows.show("Osmerk");
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.app->windows.loaded("Osmerk")));
    main.activateWindow();
    // With no dialog up, losing activation unloads the box; the wait allows up to 3000 ms for that
    // to happen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.app->windows.isLoaded("Osmerk"); }, 3000));
}

}  // namespace
