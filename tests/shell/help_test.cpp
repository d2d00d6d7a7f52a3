#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/help.h"
#include "support/scripted_platform.h"
#include "teamdata/state.h"

using namespace kv;

namespace {

// Every context the program asks help for: the screens' own and the Window menu items'.
const int kContexts[] = {HelpTopic::MainScreen,    HelpTopic::TeamManager,  HelpTopic::ScheduleManager,
                         HelpTopic::LineupManager, HelpTopic::StatsManager, 425,
                         HelpTopic::BackupRestore};

QString sourceHelpFolder() {
#ifdef KORVANE_SOURCE_DIR
    return QStringLiteral(KORVANE_SOURCE_DIR "/help");
#else
    return QString();
#endif
}

QString readPage(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(HelpPages, HaveOneAnchorPerContextWhereTheHelpServiceLooks) {
    const QString folder = sourceHelpFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "source folder unknown to this build";
    const QString page = readPage(folder + "/index.html");
    ASSERT_FALSE(page.isEmpty()) << qPrintable(folder);

    for (int context : kContexts) {
        SCOPED_TRACE(context);
        // The anchor name comes from the service, so the page and the service cannot drift apart.
        const QString anchor = helpPageUrl(folder, context).fragment();
        ASSERT_FALSE(anchor.isEmpty());
        const QRegularExpression id(QStringLiteral("\\bid=\"%1\"").arg(QRegularExpression::escape(anchor)));
        EXPECT_EQ(page.count(id), 1) << qPrintable(anchor);
    }
    // Every in-page link lands on an anchor that exists.
    auto links = QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(page);
    while (links.hasNext()) {
        const QString target = links.next().captured(1);
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(target))) << qPrintable(target);
    }
    // The style sheet the page links to ships beside it.
    auto sheets = QRegularExpression(QStringLiteral("<link[^>]*href=\"([^\"#]+)\"")).globalMatch(page);
    while (sheets.hasNext()) {
        const QString sheet = sheets.next().captured(1);
        EXPECT_TRUE(QFileInfo(folder + "/" + sheet).isFile()) << qPrintable(sheet);
    }
}

TEST(HelpPages, TheHelpServiceOpensThemAtTheScreensAnchor) {
    const QString folder = sourceHelpFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "source folder unknown to this build";
    kv::test::ScriptedPlatform platform;
    LocalHelpService help(platform.shell(), {folder + "/missing", folder});
    ASSERT_TRUE(help.showHelp(HelpTopic::ScheduleManager));
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    const QUrl opened = platform.openedUrls().front();
    EXPECT_TRUE(QFileInfo(opened.toLocalFile()).isFile());
    EXPECT_EQ(QFileInfo(opened.toLocalFile()).canonicalFilePath(),
              QFileInfo(folder + "/index.html").canonicalFilePath());
    EXPECT_TRUE(readPage(opened.toLocalFile()).contains(QStringLiteral("id=\"%1\"").arg(opened.fragment())));
}
