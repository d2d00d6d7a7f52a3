// The real platform as main() builds it, exercised where no dialog is involved: links and files
// are caught by URL handlers instead of reaching the desktop.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/print_service.h"
#include "platform/qt_platform.h"
#include "platform/qt_services.h"

namespace kv {
namespace {

// Records every URL the desktop is asked to open for a scheme it handles.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void handle(const QUrl& url) { urls << url; }
};

class PlatformQt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Sends these schemes to the catcher, so opening a URL records it instead of launching a
        // program.
        for (const char* scheme : {"file", "mailto", "https"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "handle");
    }
    void TearDown() override {
        // Removes the handlers so they do not outlive this test.
        for (const char* scheme : {"file", "mailto", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    }

    QTemporaryDir dir;
    UrlCatcher catcher;
};

// The help and the mail go through the desktop's opener (tests/platform/mail_help_test.cpp).
TEST_F(PlatformQt, ShellAndMailOpenTheirUrls) {
    const QString help = dir.filePath("help");
    ASSERT_TRUE(QDir().mkpath(help));
    QFile page(help + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    // The help folder holds an index page. No PDF output is given.
    auto platform = makeQtPlatform({{help}, {}});

    // openFile reports true once the URL has been handed to the handler, even though this file was
    // never created.
    EXPECT_TRUE(platform->shell().openFile(dir.filePath("Tigers-Schedule.htm")));
    EXPECT_TRUE(platform->shell().openUrl(QUrl("https://example.org/")));
    // An empty path gives false and opens nothing, which leaves the catcher with two URLs.
    EXPECT_FALSE(platform->shell().openFile(""));

    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(dir.filePath("Tigers-Schedule.htm")));
    EXPECT_EQ(catcher.urls[1], QUrl("https://example.org/"));
    EXPECT_FALSE(platform->dialogs().showing());
}

TEST_F(PlatformQt, AProgramThatCannotStartReportsFalse) {
    QtShellService shell;
    // Both a missing program and an empty path give false.
    EXPECT_FALSE(shell.startProgram(dir.filePath("no-such-program"), {"x"}));
    EXPECT_FALSE(shell.startProgram("", {}));
}

TEST_F(PlatformQt, WithAPdfOutputPrintingNeedsNoDialog) {
    const QString pdf = dir.filePath("printout.pdf");
    // With a PDF output path, begin returns a surface without showing a dialog.
    auto platform = makeQtPlatform({{}, pdf});
    auto surface = platform->printing().begin({"Contact List"});
    ASSERT_NE(surface, nullptr);
    // No printed file exists until the document is ended.
    EXPECT_FALSE(surface->printedFile().has_value());
    surface->print("Contact List for Tigers");
    EXPECT_TRUE(surface->endDoc());
    // The document is the caller's to write: the surface leaves the file alone.
    const std::optional<PrintedFile> printed = surface->printedFile();
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->path, pdf);
    EXPECT_TRUE(printed->document.startsWith("%PDF-"));
    EXPECT_TRUE(printed->document.trimmed().endsWith("%%EOF"));
    // The PDF comes back as bytes in printedFile and is not written to the path.
    EXPECT_FALSE(QFile::exists(pdf));

    const QDateTime before = QDateTime::currentDateTime();
    // The clock's time is within 5 seconds of the system time.
    EXPECT_LE(qAbs(platform->clock().now().secsTo(before)), 5);
}

}  // namespace
}  // namespace kv

#include "qt_platform_test.moc"
