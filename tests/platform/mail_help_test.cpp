#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/help.h"
#include "platform/mail.h"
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
    EXPECT_TRUE(mail.sendWithAttachment({"a@b.org", "c@d.org"}, "", "", page));
    ASSERT_EQ(platform.startedPrograms().size(), 1u);
    EXPECT_EQ(platform.startedPrograms()[0].program, "xdg-email");
    EXPECT_EQ(platform.startedPrograms()[0].arguments, QStringList({"--attach", page, "a@b.org", "c@d.org"}));

    platform.setShellResult(false);  // no mail program
    EXPECT_FALSE(mail.sendWithAttachment({"a@b.org"}, "", "", page));
}

TEST_F(MailDesktop, AMissingAttachmentStartsNothing) {
    EXPECT_FALSE(mail.sendWithAttachment({"a@b.org"}, "", "", dir.filePath("gone.htm")));
    EXPECT_TRUE(platform.startedPrograms().empty());
}

TEST_F(MailDesktop, MailtoLinksGoToTheShellOnlyWhenTheyAreMailtoLinks) {
    EXPECT_TRUE(mail.composeMailto("mailto:a@b.org,c@d.org"));
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    EXPECT_EQ(platform.openedUrls()[0].scheme(), "mailto");
    EXPECT_EQ(platform.openedUrls()[0].path(), "a@b.org,c@d.org");
    EXPECT_FALSE(mail.composeMailto("https://example.org"));
    EXPECT_FALSE(mail.composeMailto(""));
    EXPECT_EQ(platform.openedUrls().size(), 1u);
}

TEST(PlatformHelp, OpensTheFirstHelpPageFoundAtTheContextAnchor) {
    test::ScriptedPlatform platform;
    QTemporaryDir dir;
    const QString missing = dir.filePath("nothing-here");
    const QString shipped = dir.filePath("help");
    ASSERT_TRUE(QDir().mkpath(shipped));
    LocalHelpService noPages(platform.shell(), {missing});
    EXPECT_FALSE(noPages.showHelp(405));
    EXPECT_TRUE(platform.openedUrls().empty());

    QFile page(shipped + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    LocalHelpService help(platform.shell(), {missing, shipped});
    EXPECT_TRUE(help.showHelp(515));
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    const QUrl url = platform.openedUrls()[0];
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), QDir(shipped).absoluteFilePath("index.html"));
    EXPECT_EQ(url.fragment(), "ctx515");
}

}  // namespace
}  // namespace kv
