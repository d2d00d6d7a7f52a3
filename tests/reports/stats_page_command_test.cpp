// Saving and mailing the Stats Manager's view as a page, against a fake Stats Manager.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "reports/stats_reports.h"
#include "support/fake_stats_screen.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

namespace kv {
namespace {

using test::AppFixture;
using test::FakeStatsScreen;

// Each test gets an app with a scripted platform and a fake Stats Manager showing one game's
// batting view for team Saints. It also gets a temporary base folder holding an empty "My
// Reports".
class StatsPageCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // prompt false means a game is chosen; with true the command only says "No Stats
        // Selected".
        FakeStatsScreen::install(*f.app).prompt = false;
        state().TeamName = "Saints";
        state().PlayerCount = 1;
        state().ManagerState = ManagerView::Batting;
        screen().index = 3;
        screen().game = "Saints at Hawks";
        screen().date = "Jun. 05, 2001";
        screen().time = "7:00 PM";
        // Row 1 is the player and row 2 the totals; cells are keyed by column name and row.
        screen().rowNames = {{1, "Al  Bo"}, {2, "TOTALS"}};
        screen().cells[{"T1", 1}] = "3";
        ASSERT_TRUE(QDir(base.path()).mkdir("My Reports"));
    }

    TeamState& state() { return f.app->state; }
    FakeStatsScreen& screen() { return FakeStatsScreen::of(*f.app); }
    QString settings() const { return f.configFolder() + "pelmora.ini"; }
    // ddir in section vUDAR of the settings file is the remembered report folder, and it holds the
    // dialog's start folder.
    QString ddir() const { return ReadIniValue(settings(), "vUDAR", "ddir"); }
    void setDdir(const QString& v) { WriteIniValue("vUDAR", "ddir", v, settings()); }
    QString reports() const { return base.path() + "/My Reports"; }
    // The default page name is "OFF-game.htm".
    QString page(const QString& name = "OFF-game.htm") const { return reports() + "/" + name; }
    void expectViewQuestion(const QString& path, MsgResult answer) {
        f.platform.expectMessage(answer)
            .withText("Would you like to view " + path + "?")
            .withTitle("View")
            .withButtons(MsgButtons::YesNo)
            .withIcon(MsgIcon::Question);
    }
    // The box for a missing selection has OK only, no title and no icon.
    void expectNoStats() {
        f.platform.expectMessage(MsgResult::OK)
            .withText("No Stats Selected")
            .withTitle("")
            .withButtons(MsgButtons::OK)
            .withIcon(MsgIcon::None);
    }

    AppFixture f;
    QTemporaryDir base;
};

TEST_F(StatsPageCommandTest, SavesTheViewWhereTheCoachSaysAndOffersToViewIt) {
    // The stored "600" is not a folder, so the dialog starts in the documents folder.
    ASSERT_EQ(ddir(), "600");
    const QString documents = f.documentsFolder();  // where nothing is remembered yet
    auto* window = dynamic_cast<QWidget*>(&screen());
    // While the dialog is up, the wait cursor shows, LastHtmlFile already holds the suggested name
    // under the program folder, and ddir already holds the start folder.
    f.platform.expectSaveFile(page()).onShow([&] {
        EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(state().LastHtmlFile, f.programFolder() + "Saints at Hawks  Jun 05 2001 700 PM.htm");
        EXPECT_EQ(ddir(), documents);
    });
    expectViewQuestion(page(), MsgResult::Yes);
    StatsPageCommand(*f.app, false);

    const FileDialogRequest& r = f.platform.fileDialogCalls().at(0).request;
    EXPECT_EQ(r.title, "Save Stats As");
    // The filter keeps its leading blank exactly.
    EXPECT_EQ(r.filter, " Files (*.htm)|*.htm");
    EXPECT_EQ(r.flags, FileDialogFlag::OverwritePrompt);
    // "OFF-" for the batting view plus the cleaned game source: "Saints at Hawks", two blanks,
    // "Jun. 05, 2001" without its dot and comma, one blank, and "7:00 PM" without its colon.
    EXPECT_EQ(r.fileName, "OFF-Saints at Hawks  Jun 05 2001 700 PM");
    EXPECT_EQ(r.initialDir, documents);

    const QByteArray written = test::readFile(page());
    EXPECT_TRUE(written.startsWith("<!doctype htm public\""));
    EXPECT_TRUE(written.contains("<td>Al  Bo</td>\r\n<td ALIGN=CENTER>.</td>\r\n<td ALIGN=CENTER>3</td>\r\n"));
    EXPECT_TRUE(written.contains("Korvane for Baseball (korvane.example.org) </a>"));
    // A single game's page carries no win-loss record.
    EXPECT_FALSE(written.contains("Wins "));
    EXPECT_EQ(f.platform.openedFiles(), QStringList{page()});
    EXPECT_EQ(state().LastHtmlFile, page());
    // After a save, ddir holds the chosen page's folder with a trailing slash.
    EXPECT_EQ(ddir(), reports() + "/");
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    // The page is written by way of a temporary file, which must not remain.
    EXPECT_EQ(test::entriesOf(reports()), "OFF-game.htm") << "no temporary file is left";
}

TEST_F(StatsPageCommandTest, TheDefensiveViewOfTheTotalsCountsTheRecord) {
    // The fielding view at index 0 with a filter set makes a defensive page of the filtered
    // totals, named after the filter.
    state().ManagerState = ManagerView::Fielding;
    screen().index = 0;
    screen().game = "Game Filter";
    screen().filter = "Regular: 2001";
    screen().won = 1;
    screen().lost = 2;
    setDdir(reports() + "/");
    f.platform.expectSaveFile(page("DEF.htm"));
    expectViewQuestion(page("DEF.htm"), MsgResult::No);
    StatsPageCommand(*f.app, false);
    // "DEF-" plus "Regular: 2001" without its colon.
    EXPECT_EQ(f.platform.fileDialogCalls().at(0).request.fileName, "DEF-Regular 2001");
    // A stored ddir that exists is where the dialog starts.
    EXPECT_EQ(f.platform.fileDialogCalls().at(0).request.initialDir, reports() + "/");
    const QByteArray written = test::readFile(page("DEF.htm"));
    // One win and two losses: 1/3 gives "333".
    EXPECT_TRUE(written.contains("Win%  333</font>"));
    EXPECT_TRUE(written.contains("<td><b>Other Teams<b></td>"));
    // Answering No to the view question opens nothing.
    EXPECT_TRUE(f.platform.openedFiles().isEmpty());
}

// The page is always an ".htm" file. A name the dialog did not ask about (another extension
// made "htm") is asked about before a file of that name is replaced; No writes nothing.
TEST_F(StatsPageCommandTest, ReturnedNamesAlwaysEndInHtm) {
    struct Case {
        const char* picked;
        const char* written;
        bool asked;  // the written file is there already and was not the dialog's
    };
    // "stats" and "st.v2.html" give new names. "stats.txt" becomes "stats.htm", which the first
    // case made and the dialog did not name, so it is asked about. The dots in "Jr. Tigers page"
    // and in folder "a.b" start no extension, so Jr.htm is never touched.
    const Case cases[] = {{"stats", "stats.htm", false},
                          {"stats.txt", "stats.htm", true},
                          {"stats.htm", "stats.htm", false},
                          {"st.v2.html", "st.v2.htm", false},
                          {"Jr. Tigers page", "Jr. Tigers page.htm", false},
                          {"a.b/stats", "a.b/stats.htm", false}};
    ASSERT_TRUE(QDir(reports()).mkdir("a.b"));
    ASSERT_TRUE(test::writeFile(page("Jr.htm"), "keep"));
    // With the flag at 0, every saved page is followed by the view question.
    state().EmailSkipView = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        f.platform.expectSaveFile(page(c.picked));
        if (c.asked)
            f.platform.expectMessage(MsgResult::Yes)
                .withText(QDir::toNativeSeparators(page(c.written)) + " already exists.\nDo you want to replace it?")
                .withTitle("Save Stats As")
                .withButtons(MsgButtons::YesNo);
        expectViewQuestion(page(c.written), MsgResult::No);
        StatsPageCommand(*f.app, false);
        EXPECT_EQ(state().LastHtmlFile, page(c.written));
        EXPECT_TRUE(QFileInfo::exists(page(c.written)));
    }
    EXPECT_EQ(test::readFile(page("Jr.htm")), "keep");

    ASSERT_TRUE(test::writeFile(page("notes.htm"), "my notes"));
    f.platform.expectSaveFile(page("notes.txt"));
    // Refusing the replacement writes nothing, asks no view question and clears LastHtmlFile.
    f.platform.expectMessage(MsgResult::No).withTitle("Save Stats As").withButtons(MsgButtons::YesNo);
    StatsPageCommand(*f.app, false);
    EXPECT_EQ(test::readFile(page("notes.htm")), "my notes");
    EXPECT_FALSE(QFileInfo::exists(page("notes.txt")));
    EXPECT_EQ(state().LastHtmlFile, "");
}

TEST_F(StatsPageCommandTest, NothingIsAskedWhileNoGameIsChosen) {
    // No game is chosen.
    screen().prompt = true;
    state().LastHtmlFile = "kept";
    expectNoStats();
    StatsPageCommand(*f.app, false);
    EXPECT_TRUE(f.platform.fileDialogCalls().empty());
    EXPECT_EQ(state().LastHtmlFile, "kept");
    // ddir keeps "600", since nothing was written to the settings.
    EXPECT_EQ(ddir(), "600");
}

TEST_F(StatsPageCommandTest, ACancelClearsTheFileKeepsTheMailFlagAndWritesOnlyTheStartFolder) {
    state().EmailSkipView = 1;
    f.platform.expectSaveFile(std::nullopt);
    StatsPageCommand(*f.app, false);
    EXPECT_EQ(state().LastHtmlFile, "");
    EXPECT_EQ(state().EmailSkipView, 1);
    // The start folder is written before the dialog opens, so even a cancel leaves the documents
    // folder in ddir.
    EXPECT_EQ(ddir(), f.documentsFolder());
    EXPECT_EQ(dynamic_cast<QWidget*>(&screen())->cursor().shape(), Qt::ArrowCursor);

    // The next page written skips its question and clears the flag.
    f.platform.expectSaveFile(page());
    // With the flag at 1 the view question is skipped, and the flag is cleared once the page is
    // written.
    StatsPageCommand(*f.app, false);
    EXPECT_EQ(state().EmailSkipView, 0);
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

TEST_F(StatsPageCommandTest, APageThatCannotBeWrittenIsReportedOnceAndNothingFollows) {
    setDdir(reports() + "/");
    ASSERT_TRUE(test::writeFile(page(), "old page"));
    // Writing this page's temporary file fails as if the disk were full, so the old page stays in
    // place.
    f.platform.failFileStep(FileStep::WriteTemp, page(), ENOSPC);
    f.platform.expectSaveFile(page());
    f.platform.expectMessage(MsgResult::OK).withTitle("").withIcon(MsgIcon::Exclamation);
    // Even as a mail command, the failure stops before the email dialog.
    StatsPageCommand(*f.app, true);
    EXPECT_TRUE(f.platform.shownMessages().back().text.startsWith("The stats page could not be saved.\n"));
    EXPECT_TRUE(f.platform.shownMessages().back().text.contains("OFF-game.htm"));
    EXPECT_EQ(state().LastHtmlFile, "");
    EXPECT_EQ(ddir(), reports() + "/");
    EXPECT_EQ(test::readFile(page()), "old page");
    EXPECT_EQ(f.platform.shownMessages().size(), 1u) << "no view question and no second message";
    EXPECT_EQ(f.app->windows.loaded(win::Email), nullptr);
}

// A folder that is gone, or one in the program's hidden data folder (where the first start once
// pointed), starts the dialog in the user's documents.
TEST_F(StatsPageCommandTest, AGoneOrHiddenReportsFolderStartsTheDialogInTheDocuments) {
    // A missing folder, "Reports/" under the program folder, and the program folder itself.
    for (const QString& stored : {base.path() + "/gone/away/", f.programFolder() + "Reports/", f.programFolder()}) {
        SCOPED_TRACE(stored.toStdString());
        setDdir(stored);
        f.platform.expectSaveFile(std::nullopt);
        StatsPageCommand(*f.app, false);
        EXPECT_EQ(f.platform.fileDialogCalls().back().request.initialDir, f.documentsFolder());
    }
}

TEST_F(StatsPageCommandTest, TheMailCommandHandsThePageToTheEmailDialogOrSaysNoStats) {
    state().EmailSkipView = 1;
    state().EmailMode = EmailTarget::None;
    f.platform.expectSaveFile(page());
    // A mail command with a written page sets EmailMode to Stats and shows the email dialog
    // instead of asking to view.
    StatsPageCommand(*f.app, true);
    EXPECT_EQ(state().EmailMode, EmailTarget::Stats);
    ASSERT_NE(f.app->windows.loaded(win::Email), nullptr);
    EXPECT_TRUE(f.app->windows.loaded(win::Email)->isVisible());
    EXPECT_EQ(state().LastHtmlFile, page());
    // Unloaded so the second half can check that it is not loaded again.
    f.app->windows.unload(win::Email);

    state().EmailMode = EmailTarget::None;
    // A cancel in a mail command shows "No Stats Selected" and leaves the mode and the email
    // window alone, whereas a cancelled plain save shows no box.
    f.platform.expectSaveFile(std::nullopt);
    expectNoStats();
    StatsPageCommand(*f.app, true);
    EXPECT_EQ(state().EmailMode, EmailTarget::None);
    EXPECT_EQ(f.app->windows.loaded(win::Email), nullptr);
}

}  // namespace
}  // namespace kv
