/*
 * Checks the shipped help page against the help service. For each context the program asks help
 * for, the anchor name the service puts in its URL must appear exactly once as an id in
 * help/index.html, every in-page link and linked file must resolve, and each screen's section must
 * carry its heading, purpose and control captions. Another test scans README.md and the help, docs
 * and src folders for wording that says a screen is not built. The last test drives
 * LocalHelpService through a ScriptedPlatform and checks the one URL it opens. Every test skips
 * when the build gives no source folder.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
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

// Gives the help folder under the source tree only when the build defines KORVANE_SOURCE_DIR, else
// an empty string, which each test treats as a reason to skip rather than to fail.
QString sourceHelpFolder() {
#ifdef KORVANE_SOURCE_DIR
    return QStringLiteral(KORVANE_SOURCE_DIR "/help");
#else
    return QString();
#endif
}

// A file that cannot be opened reads as an empty string, which callers take both as a missing page
// and, in the shipped-text scan, as a file not counted as read.
QString readPage(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The words of a context's section as a reader sees them: tags gone, blanks joined.
QString sectionText(const QString& page, int context) {
    // Only the fragment of the service's URL is used, so any base folder gives the same anchor.
    const QString anchor = helpPageUrl(QStringLiteral("/help"), context).fragment();
    // The escaped anchor matches literally; the lazy capture with DotMatchesEverything spans lines
    // but stops at the first closing section tag.
    const QRegularExpression section(
        QStringLiteral("<section id=\"%1\">(.*?)</section>").arg(QRegularExpression::escape(anchor)),
        QRegularExpression::DotMatchesEverythingOption);
    // A context with no section captures an empty string, so the caller's heading check fails for
    // it.
    QString text = section.match(page).captured(1);
    // Tags become spaces rather than nothing so words on either side do not run together;
    // simplified then collapses the runs, e.g. "<h2>Team Manager</h2>\n<p>The" reads "Team Manager
    // The".
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return text.simplified();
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
        // An empty fragment would build a pattern for an empty id, so the test stops for that
        // context.
        ASSERT_FALSE(anchor.isEmpty());
        // The word boundary keeps an attribute whose name merely ends in id, such as valid=, from
        // counting, and a count of exactly one fails a duplicated id as well as a missing one.
        const QRegularExpression id(QStringLiteral("\\bid=\"%1\"").arg(QRegularExpression::escape(anchor)));
        EXPECT_EQ(page.count(id), 1) << qPrintable(anchor);
    }
    // Every in-page link lands on an anchor that exists.
    auto links = QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(page);
    while (links.hasNext()) {
        const QString target = links.next().captured(1);
        // A plain substring search, so the target needs no escaping here.
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(target))) << qPrintable(target);
    }
    // The style sheet the page links to ships beside it.
    auto sheets = QRegularExpression(QStringLiteral("<link[^>]*href=\"([^\"#]+)\"")).globalMatch(page);
    while (sheets.hasNext()) {
        const QString sheet = sheets.next().captured(1);
        EXPECT_TRUE(QFileInfo(folder + "/" + sheet).isFile()) << qPrintable(sheet);
    }
}

TEST(HelpPages, EachScreensSectionSaysWhatItIsForAndHowToUseIt) {
    const QString folder = sourceHelpFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "source folder unknown to this build";
    const QString page = readPage(folder + "/index.html");
    ASSERT_FALSE(page.isEmpty()) << qPrintable(folder);

    // Each screen: its heading, what it is for, and the captions of the controls a user works.
    struct Screen {
        int context;
        QString heading;
        QString purpose;
        QStringList controls;
    };
    const Screen screens[] = {
        {HelpTopic::MainScreen, "Main screen", "holds the manager screens", {"File", "Teams", "Window", "Help"}},
        {HelpTopic::TeamManager,
         "Team Manager",
         "roster of up to 25 players",
         {"Administrative Information", "then press Save below the player details", "Player List", "Add Player",
          "Cancel Add", "Save", "Remove Player", "Send email", "Print", "Player Notes", "Allow Float? (4 Fielders)"}},
        {HelpTopic::ScheduleManager,
         "Schedule Manager",
         "keeps the season's schedule",
         {"Add New", "Cancel Add New", "Save", "Versus", "Location", "Default Win", "Default Loss", "Delete Selection",
          "View Calendar", "Print"}},
        {HelpTopic::LineupManager,
         "Lineup Manager",
         "who plays which fielding position in each inning",
         {"Game", "Inning", "Save Field Positions", "Save Batting Order", "Fielding", "Batting",
          "Copy Lineup From Previous Game", "Copy Lineup", "Delete Innings", "View Summary", "Print"}},
        {HelpTopic::StatsManager,
         "Stats Manager",
         "batting, fielding and pitching figures",
         {"Fielding Stats", "Batting Stats", "Game Notes", "Hide Notes", "Save", "Filter", "Team Graphs",
          "Player Graphs", "Print"}},
        {HelpTopic::BackupRestore,
         "Backup and Restore",
         "copies whole team folders",
         {"Backup Data", "Click Teams to Backup", "Select All", "Deselect All", "Backup", "Restore/Import Teams",
          "Restore/Import"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.context);
        const QString text = sectionText(page, screen.context);
        // An ASSERT ends the whole test at the first screen whose section is missing or does not
        // open with its heading, since the checks below would only repeat that failure on empty
        // text.
        ASSERT_TRUE(text.startsWith(screen.heading)) << qPrintable(text.left(80));
        EXPECT_TRUE(text.contains(screen.purpose)) << qPrintable(screen.heading);
        // Captions split by markup still match, because flattening turns the tags into single
        // spaces.
        for (const QString& control : screen.controls)
            EXPECT_TRUE(text.contains(control)) << qPrintable(screen.heading) << ": " << qPrintable(control);
    }
    // The Team Manager never shows its "save admin" button: the help sends no one to it.
    EXPECT_FALSE(sectionText(page, HelpTopic::TeamManager).contains("save admin", Qt::CaseInsensitive));
}

// Every screen is built: nothing the program ships (its help, README, notes, messages) may say
// one is missing.
TEST(HelpPages, NoShippedTextSaysAScreenIsNotBuilt) {
    if (sourceHelpFolder().isEmpty()) GTEST_SKIP() << "source folder unknown to this build";
    // The parent of the help folder, i.e. the source root, under which README.md and the three
    // folders are looked for.
    const QString source = QFileInfo(sourceHelpFolder()).path();
    const QRegularExpression missing(
        QStringLiteral("not (yet )?(built|implemented|available)|(isn't|is not|are not|aren't) built|"
                       "coming soon|in a (later|future) version"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList files{source + "/README.md"};
    for (const char* folder : {"help", "docs", "src"}) {
        QDirIterator it(source + "/" + folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    int read = 0;
    for (const QString& file : files) {
        const QString text = readPage(file);
        // Empty and unreadable files both count as not read.
        read += text.isEmpty() ? 0 : 1;
        const auto hit = missing.match(text);
        EXPECT_FALSE(hit.hasMatch()) << qPrintable(file) << ": " << qPrintable(hit.captured(0));
    }
    // A floor on files read guards against passing by scanning nothing when the folders are not
    // where expected.
    EXPECT_GT(read, 50);  // the folders were there to read
}

TEST(HelpPages, TheHelpServiceOpensThemAtTheScreensAnchor) {
    const QString folder = sourceHelpFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "source folder unknown to this build";
    kv::test::ScriptedPlatform platform;
    // The first folder in the list does not exist, so passing shows the service going on to the
    // next one.
    LocalHelpService help(platform.shell(), platform.messages(), {folder + "/missing", folder});
    ASSERT_TRUE(help.showHelp(HelpTopic::ScheduleManager));
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    const QUrl opened = platform.openedUrls().front();
    EXPECT_TRUE(QFileInfo(opened.toLocalFile()).isFile());
    // Canonical paths compare equal despite differing separators or relative segments.
    EXPECT_EQ(QFileInfo(opened.toLocalFile()).canonicalFilePath(),
              QFileInfo(folder + "/index.html").canonicalFilePath());
    // The fragment opened must name an id in the very page opened.
    EXPECT_TRUE(readPage(opened.toLocalFile()).contains(QStringLiteral("id=\"%1\"").arg(opened.fragment())));
}
