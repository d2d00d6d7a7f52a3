#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>

#include "platform/help.h"
#include "platform/mail.h"
#include "platform/qt_platform.h"
#include "platform/qt_services.h"
#include "support/scripted_platform.h"

namespace kv {
namespace {

TEST(MailArguments, EveryValueStaysOneArgument) {
    const QString attachment = "/tmp/My Reports/Tigers \"A\"; 2001-Schedule.htm";
    const QStringList args = xdgEmailArguments(
        {"coach@tigers.org", " o'neil \"jr\"; x@y.org ", "-dash@x.org", "no-at-sign", "mailto:z@x.org", "  "},
        "Schedule; \"final\" -- v2", "Line 1\nLine 2", attachment);
    const QStringList expected{
        "--subject",
        "Schedule; \"final\" -- v2",
        "--body",
        "Line 1\nLine 2",
        "--attach",
        attachment,
        "coach@tigers.org",
        "o'neil \"jr\"; x@y.org",
        // Not taken as addresses by xdg-email on their own.
        "--to",
        "-dash@x.org",
        "--to",
        "no-at-sign",
        "--to",
        "mailto:z@x.org",
    };
    EXPECT_EQ(args, expected);
}

TEST(MailArguments, EmptySubjectAndBodyAreLeftOut) {
    EXPECT_EQ(xdgEmailArguments({"a@b.org"}, "", "", "/tmp/x.htm"), QStringList({"--attach", "/tmp/x.htm", "a@b.org"}));
    EXPECT_EQ(xdgEmailArguments({}, "", "", ""), QStringList());
}

class MailDesktop : public ::testing::Test {
protected:
    test::ScriptedPlatform platform;  // records what the mail service hands to the shell
    DesktopMailService mail{platform.shell()};
    QTemporaryDir dir;
};

TEST_F(MailDesktop, AttachmentMailStartsXdgEmailWithTheArgumentList) {
    const QString page = dir.filePath("Tigers-Schedule.htm");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(mail.sendWithAttachment({"a@b.org", "c@d.org"}, "", "", page, {}));
    ASSERT_EQ(platform.startedPrograms().size(), 1u);
    EXPECT_EQ(platform.startedPrograms()[0].program, "xdg-email");
    EXPECT_EQ(platform.startedPrograms()[0].arguments, QStringList({"--attach", page, "a@b.org", "c@d.org"}));

    platform.setShellResult(false);  // no mail program
    EXPECT_FALSE(mail.sendWithAttachment({"a@b.org"}, "", "", page, {}));
}

TEST_F(MailDesktop, AMissingAttachmentStartsNothing) {
    EXPECT_FALSE(mail.sendWithAttachment({"a@b.org"}, "", "", dir.filePath("gone.htm"), {}));
    EXPECT_TRUE(platform.startedPrograms().empty());
}

TEST_F(MailDesktop, MailtoLinksGoToTheShellOnlyWhenTheyAreMailtoLinks) {
    EXPECT_TRUE(mail.composeMailto("mailto:a@b.org,c@d.org", {}));
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    EXPECT_EQ(platform.openedUrls()[0].scheme(), "mailto");
    EXPECT_EQ(platform.openedUrls()[0].path(), "a@b.org,c@d.org");
    EXPECT_FALSE(mail.composeMailto("https://example.org", {}));
    EXPECT_FALSE(mail.composeMailto("", {}));
    EXPECT_EQ(platform.openedUrls().size(), 1u);
}

TEST(PlatformHelp, OpensTheFirstHelpPageFoundAtTheContextAnchor) {
    test::ScriptedPlatform platform;
    QTemporaryDir dir;
    const QString missing = dir.filePath("nothing-here");
    const QString shipped = dir.filePath("help");
    ASSERT_TRUE(QDir().mkpath(shipped));
    QFile page(shipped + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    LocalHelpService help(platform.shell(), platform.messages(), {missing, shipped});
    EXPECT_TRUE(help.showHelp(515));
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    const QUrl url = platform.openedUrls()[0];
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), QDir(shipped).absoluteFilePath("index.html"));
    EXPECT_EQ(url.fragment(), "ctx515");
    EXPECT_TRUE(platform.shownMessages().empty());
}

// Help that cannot be shown says why and where the page is (or was looked for).
TEST(PlatformHelp, APageNoProgramOpensOrNoPageAtAllIsSaid) {
    test::ScriptedPlatform platform;
    QTemporaryDir dir;
    const QString missing = dir.filePath("nothing-here");
    const QString shipped = dir.filePath("help");
    ASSERT_TRUE(QDir().mkpath(shipped));

    LocalHelpService noPages(platform.shell(), platform.messages(), {missing});
    platform.expectMessage(MsgResult::OK)
        .withText("The help page (index.html) was not found. It is looked for in these folders:\n" + missing)
        .withTitle("Korvane Help")
        .withIcon(MsgIcon::Exclamation);
    EXPECT_FALSE(noPages.showHelp(405));
    EXPECT_TRUE(platform.openedUrls().empty());

    QFile page(shipped + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    LocalHelpService help(platform.shell(), platform.messages(), {shipped});
    platform.setShellResult(false);  // no program for a web page
    platform.expectMessage(MsgResult::OK)
        .withText(helpNotOpenedText(QDir(shipped).absoluteFilePath("index.html")))
        .withTitle("Korvane Help");
    EXPECT_FALSE(help.showHelp(405));
    ASSERT_EQ(platform.shownMessages().size(), 2u);
    const QString said = platform.shownMessages()[1].text;
    EXPECT_TRUE(said.contains("No program on this computer could open the help page")) << qPrintable(said);
    EXPECT_TRUE(said.contains("web browser")) << qPrintable(said);
    EXPECT_TRUE(said.endsWith(QDir(shipped).absoluteFilePath("index.html"))) << qPrintable(said);
}

// The real platform's help goes through the desktop's opener, here a stand-in first on PATH that
// writes down the link it was given and ends with the given status.
class DesktopOpener : public ::testing::Test {
protected:
    void useOpener(int exitStatus, const char* name = "xdg-open") {
        QFile script(bin.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(opened).arg(exitStatus).toUtf8());
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    QUrl openedUrl() const {
        QFile got(opened);
        return got.open(QIODevice::ReadOnly) ? QUrl::fromEncoded(got.readAll()) : QUrl();
    }

    QTemporaryDir bin;
    const QString opened = bin.filePath("opened");
    struct PathFirst {  // the stand-in first on PATH while the test runs
        QByteArray old = qgetenv("PATH");
        explicit PathFirst(const QString& folder) { qputenv("PATH", folder.toUtf8() + ':' + old); }
        ~PathFirst() { qputenv("PATH", old); }
    } pathFirst{bin.path()};
};

TEST_F(DesktopOpener, HelpOpensThePageAtItsAnchorThroughIt) {
    useOpener(0);
    const QString help = bin.filePath("help");
    ASSERT_TRUE(QDir().mkpath(help));
    QFile page(help + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    auto platform = makeQtPlatform({{help}, {}});
    EXPECT_TRUE(platform->help().showHelp(420));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(opened); }));
    EXPECT_EQ(openedUrl(), helpPageUrl(help, 420));
}

// As xdg-open ends without a web browser ("no method available", status 3): told to the
// caller, once.
TEST_F(DesktopOpener, AnOpenerThatFindsNoProgramIsReported) {
    useOpener(3);
    QtShellService shell;
    const QUrl page = helpPageUrl(bin.path(), 405);
    int failures = 0;
    ASSERT_TRUE(shell.openUrlWatched(page, [&] { ++failures; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(openedUrl(), page);  // the whole link, its anchor too
}

// An opener still running once the grace is over has opened the page (it runs the browser in the
// foreground): it is let go, never said to have failed whatever it ends with later, and neither
// waited on nor ended by the program, while it runs or when the program ends. Through the help.
TEST_F(DesktopOpener, AnOpenerStillRunningAfterTheGraceIsLetGo) {
    const QString running = bin.filePath("running"), stop = bin.filePath("stop"), ended = bin.filePath("ended");
    QFile script(bin.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nwhile [ ! -e '%2' ]; do sleep 0.05; done\n"
                                "touch '%3'\nexit 3\n")
                     .arg(running, stop, ended)
                     .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString help = bin.filePath("help");
    ASSERT_TRUE(QDir().mkpath(help));
    QFile page(help + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    test::ScriptedPlatform platform;  // any message would be one nobody expected
    auto shell = std::make_unique<QtShellService>(std::chrono::milliseconds(300));
    LocalHelpService helpService(*shell, platform.messages(), {help});
    EXPECT_TRUE(helpService.showHelp(405));
    EXPECT_EQ(shell->listening(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(running) && shell->listening() == 0; }, 20000));
    QFile pidFile(running);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t opener = static_cast<pid_t>(pidFile.readAll().trimmed().toLong());
    ASSERT_GT(opener, 0);
    EXPECT_FALSE(QFileInfo::exists(ended));
    shell.reset();  // the program ends
    EXPECT_EQ(::kill(opener, 0), 0);  // still running
    EXPECT_FALSE(QFileInfo::exists(ended));

    ASSERT_TRUE(QFile(stop).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(ended); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform.shownMessages().empty());
}

// A mail goes through xdg-email or, as a mailto link, xdg-open, watched the same way: one that
// finds no mail program (status 3) is told to the caller, once.
TEST_F(DesktopOpener, AMailNoProgramTakesIsReported) {
    QFile page(bin.filePath("Tigers.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QtShellService shell;
    DesktopMailService mail(shell);
    const struct {
        const char* program;
        std::function<bool(std::function<void()>)> send;
    } mails[] = {
        {"xdg-email",
         [&](std::function<void()> failed) {
             return mail.sendWithAttachment({"a@b.org"}, "", "", page.fileName(), std::move(failed));
         }},
        {"xdg-open",
         [&](std::function<void()> failed) { return mail.composeMailto("mailto:a@b.org", std::move(failed)); }},
    };
    for (const auto& m : mails) {
        SCOPED_TRACE(m.program);
        QFile::remove(opened);
        useOpener(3, m.program);
        int failures = 0;
        ASSERT_TRUE(m.send([&] { ++failures; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }));
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(QFileInfo::exists(opened));  // the stand-in ran
    }
}

}  // namespace
}  // namespace kv
