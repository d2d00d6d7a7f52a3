/*
 * Drives the graph image viewer, window "frmimage", through an AppFixture. A picture is shown at
 * its own size, centred across the top of a window that keeps its size. Select Graph (Command2)
 * opens a file dialog, shows a chosen lower-case .jpg in the same window and stores its folder as
 * ddir in pelmora.ini; cancels and unreadable pictures leave the shown picture, and other files go
 * to the desktop's opener. Ok (Command1), or focus passing to a window that is not one of the
 * program's dialogs, unloads the viewer. The fixture writes pictures into a temporary folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "shell/image_viewer.h"
#include "shell/report_viewer.h"
#include "support/journey.h"
#include "teamdata/ini.h"

using namespace kv;
using kv::test::AppFixture;

namespace {

class GraphImage : public ::testing::Test {
protected:
    // configFolder() is joined to the file name with no separator, so it is expected to end in
    // one.
    QString ddir() const { return ReadIniValue(f.configFolder() + "pelmora.ini", "vUDAR", "ddir"); }
    void setDdir(const QString& v) { WriteIniValue("vUDAR", "ddir", v, f.configFolder() + "pelmora.ini"); }
    // A picture file in the graphs folder (or damaged bytes under that name).
    QString graph(const QString& name, QSize size = QSize(120, 80), bool damaged = false) {
        const QString path = graphs.path() + "/" + name;
        // A few header bytes then text: the file exists under the name but does not decode as a
        // picture.
        if (damaged) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("\xFF\xD8\xFF\xE0 not really a picture");
        } else {
            QImage img(size, QImage::Format_RGB32);
            // Only the size is checked later; the colour just gives the encoder something to
            // write.
            img.fill(Qt::darkGreen);
            EXPECT_TRUE(img.save(path, "JPG"));
        }
        return path;
    }
    // The viewer up with a first picture, as View Reports/Graphs leaves it.
    ImageViewer& shown(const QString& path) {
        EXPECT_TRUE(ShowGraphImage(*f.app, path));
        // The window ShowGraphImage put up is reached by name, so callers hold the same instance
        // the clicks act on.
        return f.app->windows.reach<ImageViewer>("frmimage");
    }
    QLabel* image() { return f.ui("frmimage").find<QLabel>("Image1"); }
    void expectShowing(const QString& path, QSize size) {
        Window& w = f.ui("frmimage").window();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), path);
        EXPECT_EQ(image()->pixmap().size(), size);
        // Left edge is (window width - picture width) / 2 with integer division truncating toward
        // zero, e.g. a 120-wide picture in a 400-wide window sits at x 140.
        EXPECT_EQ(image()->geometry(), QRect(QPoint((w.width() - size.width()) / 2, 0), size));
    }

    AppFixture f;
    QTemporaryDir graphs;
};

TEST_F(GraphImage, ShowsAPictureAtItsOwnSizeCentredAndClippedWhenWider) {
    f.app->windows.show(win::Main);  // the viewer opens over it
    // Reaching the window loads it in its design state without showing it.
    Window& w = f.app->windows.reach("frmimage");
    EXPECT_EQ(w.windowTitle(), "Graph Image");
    EXPECT_EQ(image()->pos(), QPoint(0, 0));
    EXPECT_TRUE(image()->pixmap().isNull());
    EXPECT_EQ(f.ui("frmimage").text("Command2"), "&Select Graph");
    EXPECT_EQ(f.ui("frmimage").text("Command1"), "&Ok");
    EXPECT_FALSE(w.isVisible());
    // Kept so the first picture can be shown not to change the window's height.
    const QSize design = w.size();

    const QString small = graph("Batting.jpg");
    shown(small);
    expectShowing(small, QSize(120, 80));
    EXPECT_EQ(w.height(), design.height()) << "not fitted to the picture";
    const QSize opened = w.size();

    // Wider than the window: a negative left edge, and the window keeps its size.
    const QString wide = graph("Wide.jpg", QSize(opened.width() + 245, 60));
    shown(wide);
    expectShowing(wide, QSize(opened.width() + 245, 60));
    // With the picture 245 wider than the window, -245 / 2 truncates to -122.
    EXPECT_EQ(image()->x(), -122);
    EXPECT_EQ(w.size(), opened);
    // The buttons stay where they can be clicked.
    for (const char* b : {"Command1", "Command2"})
        EXPECT_TRUE(w.rect().contains(f.ui("frmimage").find(b)->geometry())) << b;
}

TEST_F(GraphImage, SelectGraphShowsTheChosenPictureInTheSameWindow) {
    const QString first = graph("Batting.jpg");
    ImageViewer& w = shown(first);
    QTemporaryDir other;
    // ddir points at the first picture's folder; the second picture lives elsewhere so the stored
    // folder visibly changes.
    setDdir(graphs.path() + "/");
    const QString second = other.path() + "/Pitching.jpg";
    QImage(200, 90, QImage::Format_RGB32).save(second, "JPG");
    f.platform.expectOpenFile(second).withTitle("View htm").onShow([&] {
        // While the dialog is up the viewer shows a wait cursor; it is back to an arrow
        // afterwards.
        EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    });
    f.ui("frmimage").click("Command2");

    const FileDialogRequest& r = f.platform.fileDialogCalls().at(0).request;
    EXPECT_EQ(r.filter, "Graph Files (*.jpg)|*.jpg|");
    EXPECT_EQ(r.flags, 524802);
    EXPECT_EQ(r.initialDir, graphs.path() + "/");
    EXPECT_TRUE(r.fileName.isEmpty());
    expectShowing(second, QSize(200, 90));
    EXPECT_EQ(&f.app->windows.reach("frmimage"), &w);
    // ddir becomes the chosen file's folder, with a trailing slash.
    EXPECT_EQ(ddir(), other.path() + "/");
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    // A lower-case .jpg is shown in-window and never handed to the desktop's opener.
    EXPECT_TRUE(f.platform.openedFiles().isEmpty());
}

TEST_F(GraphImage, ACancelOrAPictureThatCannotBeReadKeepsTheWindowAsItWas) {
    const QString first = graph("Batting.jpg");
    ImageViewer& w = shown(first);
    const QString documents = f.documentsFolder();
    struct Case {
        const char* what;
        // pick empty means the dialog is cancelled; after is ddir as the viewer leaves it.
        QString stored;  // ddir before; empty: none
        std::optional<QString> pick;
        QString after;
    };
    const Case cases[] = {
        {"first use, cancelled", QString(), std::nullopt, folderPartOf(documents)},
        {"a remembered folder, cancelled", graphs.path() + "/", std::nullopt, graphs.path() + "/"},
        {"a damaged picture", graphs.path(), graph("Broken.jpg", {}, true), folderPartOf(graphs.path())},
        {"a missing picture", graphs.path() + "/", graphs.path() + "/gone.jpg", graphs.path() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the ini makes the case a first use with no stored folder.
        if (c.stored.isEmpty())
            QFile::remove(f.configFolder() + "pelmora.ini");
        else
            setDdir(c.stored);
        f.platform.expectOpenFile(c.pick);
        f.ui("frmimage").click("Command2");
        // The dialog opens at the stored text as written, or at the documents folder when none is
        // stored.
        EXPECT_EQ(f.platform.fileDialogCalls().back().request.initialDir, c.stored.isEmpty() ? documents : c.stored);
        expectShowing(first, QSize(120, 80));
        EXPECT_EQ(ddir(), c.after);
        EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    }
    // A damaged or missing picture shows no message.
    EXPECT_TRUE(f.platform.shownMessages().empty());
    EXPECT_TRUE(f.platform.openedFiles().isEmpty());
}

TEST_F(GraphImage, AnythingButALowerCaseJpgGoesToTheDesktopsProgram) {
    const QString first = graph("Batting.jpg");
    shown(first);
    // An upper-case .JPG counts as a foreign file even though it holds a picture.
    for (const QString& name : {QString("Fielding.JPG"), QString("Team.htm")}) {
        SCOPED_TRACE(name.toStdString());
        const QString picked = graph(name);
        f.platform.expectOpenFile(picked);
        f.ui("frmimage").click("Command2");
        EXPECT_EQ(f.platform.openedFiles().back(), picked);
        expectShowing(first, QSize(120, 80));
        // The folder is stored even when the file goes to the opener.
        EXPECT_EQ(ddir(), graphs.path() + "/");
    }
}

TEST_F(GraphImage, OkClosesAndSoDoesAnotherWindowOfTheProgram) {
    shown(graph("Batting.jpg"));
    f.ui("frmimage").click("Command1");
    EXPECT_FALSE(f.app->windows.isLoaded("frmimage"));

    ImageViewer& w = shown(graph("Batting.jpg"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget other;
    {
        // One of the program's own dialogs taking the focus does not count.
        DialogState::Scope up(f.platform.dialogs());
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_TRUE(f.app->windows.isLoaded("frmimage"));
    }
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    other.activateWindow();
    // Activation arrives through the window system, so the unload is waited for, up to 3000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.app->windows.isLoaded("frmimage"); }, 3000));
}

}  // namespace
