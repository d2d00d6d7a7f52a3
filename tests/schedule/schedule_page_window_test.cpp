// The Schedule Manager's page commands as the main window's menu runs them: through the trigger
// labels Label14 (save and view) and Label12 (save, then the e-mail dialog).
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "schedule/schedule_manager.h"
#include "shell/app.h"
#include "shell/trigger_label.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/teamfiles.h"

namespace kv {
namespace {

using test::AppFixture;

// The first line of the message shown when the page cannot be written; further text follows after
// the line break.
const QString kNotWritten = QStringLiteral("The schedule page could not be saved.");

// One home game for St. Mary's Jr. with the given scores; every entry made here has game id 1.
ScheduleEntry game(const QDate& date, const QString& opponent, int ours, int theirs) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, qint16{1});
    e.set(ScheduleEntry::TeamName, QStringLiteral("St. Mary's Jr."));
    e.set(ScheduleEntry::Opponent, opponent);
    e.set(ScheduleEntry::GameDate, date);
    e.set(ScheduleEntry::GameType, GameType::Game);
    e.set(ScheduleEntry::HomeGame, qint16{1});
    e.set(ScheduleEntry::TeamScore, static_cast<qint16>(ours));
    e.set(ScheduleEntry::OpponentScore, static_cast<qint16>(theirs));
    return e;
}

// Loads a team whose schedule holds one win (5-3) and one loss (1-2), reaches the Schedule Manager
// and makes a reports folder with a blank in its name inside a temporary base folder. The platform
// stub answers save dialogs and message boxes in the order they are expected.
class SchedulePageCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const QString folder = f.makeTeam("Saints", "St. Mary's Jr.");
        ASSERT_TRUE(
            test::writeFile(folder + TeamFile::Schedule, test::bytesOf(game(QDate(2026, 5, 3), "Hawks", 5, 3)) +
                                                             test::bytesOf(game(QDate(2026, 5, 9), "Bears", 1, 2))));
        state().TeamFolder = folder;
        // LoadTeamData reads the schedule file written just above, so the file must exist before
        // this call.
        LoadTeamData(state(), f.platform.now());
        manager = &f.app->windows.reach<ScheduleManager>(win::ScheduleManager);
        ASSERT_TRUE(QDir(base.path()).mkdir("My Reports"));
    }

    TeamState& state() { return f.app->state; }
    QString settings() const { return f.configFolder() + "pelmora.ini"; }
    // ddir in section vUDAR of pelmora.ini is the folder remembered for reports.
    QString ddir() const { return ReadIniValue(settings(), "vUDAR", "ddir"); }
    void setDdir(const QString& v) { WriteIniValue("vUDAR", "ddir", v, settings()); }
    QString reports() const { return base.path() + "/My Reports"; }  // a folder name with a blank
    QString page(const QString& name = "Saints Schedule.htm") const { return reports() + "/" + name; }
    // Fires a trigger label by its name, the way the main window's menu runs the page commands.
    void bump(const QString& label) { manager->findChild<TriggerLabel*>(label)->bump(); }
    Qt::CursorShape pointer() const { return manager->cursor().shape(); }
    // Expects the view question for path, with its text, title, Yes and No buttons and question
    // icon, and answers it with answer.
    void expectViewQuestion(const QString& path, MsgResult answer) {
        f.platform.expectMessage(answer)
            .withText("Would you like to view " + path + "?")
            .withTitle("View")
            .withButtons(MsgButtons::YesNo)
            .withIcon(MsgIcon::Question);
    }

    AppFixture f;
    ScheduleManager* manager = nullptr;
    QTemporaryDir base;
};

TEST_F(SchedulePageCommand, SavesThePageWhereTheCoachSaysAndOffersToViewIt) {
    // The stored "600" is not used as a folder: before the dialog shows, ddir already holds the
    // documents folder, which is also where the dialog starts.
    ASSERT_EQ(ddir(), "600");
    const QString documents = f.documentsFolder();
    f.platform.expectSaveFile(page()).onShow([&] {
        // Busy, the seed path held, and the program folder stored before the dialog shows.
        EXPECT_EQ(pointer(), Qt::WaitCursor);
        // LastHtmlFile holds the seed path in the program folder, named from the team as
        // DefaultSchedulePage names it.
        EXPECT_EQ(state().LastHtmlFile, f.programFolder() + "St. Mary's Jr.-Schedule.htm");
        EXPECT_EQ(ddir(), documents);
    });
    expectViewQuestion(page(), MsgResult::Yes);
    bump("Label14");

    const FileDialogRequest& r = f.platform.fileDialogCalls().at(0).request;
    EXPECT_EQ(r.title, "Save Schedule As");
    EXPECT_EQ(r.filter, " Files (*.htm)|*.htm");
    EXPECT_EQ(r.flags, FileDialogFlag::OverwritePrompt);
    // The name offered is the seed cut down by SuggestedPageName.
    EXPECT_EQ(r.fileName, "St Marys Jr-Schedule");
    EXPECT_EQ(r.defaultExt, "htm");
    EXPECT_EQ(r.initialDir, documents);

    const QByteArray written = test::readFile(page());
    EXPECT_TRUE(written.startsWith("<!doctype html public "));
    EXPECT_TRUE(written.contains("<title>\"St. Mary's Jr.-Schedule\"</title>\r\n"));
    // One win and one loss give a record of 1, 1, 0 and 500.
    EXPECT_TRUE(
        written.contains("<td ALIGN=CENTER><font size=+1>Wins 1</font></td>\r\n"
                         "<td ALIGN=CENTER><font size=+1>Losses 1</font></td>\r\n"
                         "<td ALIGN=CENTER><font size=+1>Ties 0</font></td>\r\n"
                         "<td ALIGN=CENTER><font size=+1>Win%  500</font></td>\r\n"));
    EXPECT_EQ(written.count("<td>Hawks at St. Mary's Jr.</td>"), 1);
    EXPECT_EQ(written.count("<td>Bears at St. Mary's Jr.</td>"), 1);
    EXPECT_EQ(f.platform.openedFiles(), QStringList{page()});
    EXPECT_EQ(state().LastHtmlFile, page());
    // After the write, ddir holds the folder of the saved page with a trailing slash.
    EXPECT_EQ(ddir(), reports() + "/");
    EXPECT_EQ(pointer(), Qt::ArrowCursor);
    EXPECT_EQ(test::entriesOf(reports()), "Saints Schedule.htm") << "no temporary file is left";

    // The next page starts in that folder; No opens nothing; an older page is replaced whole.
    ASSERT_TRUE(test::writeFile(page("Old.htm"), QByteArray(100000, 'x')));
    f.platform.expectSaveFile(page("Old.htm"));
    expectViewQuestion(page("Old.htm"), MsgResult::No);
    bump("Label14");
    // The second dialog starts in the folder stored by the first save.
    EXPECT_EQ(f.platform.fileDialogCalls().at(1).request.initialDir, reports() + "/");
    EXPECT_EQ(test::readFile(page("Old.htm")), written);
    // Answering No opens no further file.
    EXPECT_EQ(f.platform.openedFiles().size(), 1);
    EXPECT_EQ(state().LastHtmlFile, page("Old.htm"));
}

TEST_F(SchedulePageCommand, APageMadeForMailSkipsTheQuestionOnce) {
    // A skip flag of 1 writes the page without the view question and resets the flag to 0, so only
    // this one page skips it.
    state().EmailSkipView = 1;
    f.platform.expectSaveFile(page());
    bump("Label14");
    EXPECT_EQ(state().EmailSkipView, 0);
    EXPECT_EQ(state().LastHtmlFile, page());
    EXPECT_TRUE(f.platform.shownMessages().empty());

    // The next page asks again.
    f.platform.expectSaveFile(page());
    expectViewQuestion(page(), MsgResult::No);
    bump("Label14");
}

TEST_F(SchedulePageCommand, ACancelWritesNothingAndLeavesNoPage) {
    // Both labels run with the same stored folder and skip flag; a cancelled dialog must change
    // neither, leave LastHtmlFile empty and restore the pointer.
    setDdir(reports() + "/");
    state().EmailSkipView = 1;
    for (const char* label : {"Label14", "Label12"}) {
        SCOPED_TRACE(label);
        f.platform.expectSaveFile(std::nullopt);
        bump(label);
        EXPECT_EQ(state().LastHtmlFile, "");
        EXPECT_EQ(state().EmailSkipView, 1) << "the next page written still skips its question";
        EXPECT_EQ(ddir(), reports() + "/");
        EXPECT_EQ(pointer(), Qt::ArrowCursor);
    }
    // Neither run left a file, and the e-mail dialog never loaded.
    EXPECT_EQ(test::entriesOf(reports()), "");
    EXPECT_FALSE(f.app->windows.isLoaded(win::Email));
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

TEST_F(SchedulePageCommand, APageThatCannotBeWrittenIsReportedOnceAndNothingFollows) {
    // A folder named Schedule.htm stands where that page would go, so writing it as a file fails.
    ASSERT_TRUE(QDir(reports()).mkdir("Schedule.htm"));
    const std::pair<const char*, QString> cases[] = {
        {"a folder of that name", page("Schedule.htm")},
        {"a folder that is gone", reports() + "/gone/Saints.htm"},
    };
    // The stored folder lies outside the reports folder, so a failed save that changed ddir would
    // show here.
    setDdir(f.outsideFolder());
    for (const auto& [what, path] : cases) {
        for (const char* label : {"Label14", "Label12"}) {
            SCOPED_TRACE(std::string(what) + " " + label);
            // Each run starts from a skip flag of 0, the schedule mail mode and a stale
            // LastHtmlFile, so the clearing of LastHtmlFile and the absence of the e-mail dialog
            // are checked after every failure.
            state().EmailSkipView = 0;
            state().EmailMode = EmailTarget::Schedule;
            state().LastHtmlFile = "/elsewhere/old.htm";
            f.platform.expectSaveFile(path);
            f.platform.expectMessage(MsgResult::OK).withTitle("").withIcon(MsgIcon::Exclamation);
            bump(label);
            EXPECT_TRUE(f.platform.shownMessages().back().text.startsWith(kNotWritten + "\n"));
            EXPECT_EQ(state().LastHtmlFile, "");
            EXPECT_EQ(ddir(), f.outsideFolder());
            EXPECT_FALSE(f.app->windows.isLoaded(win::Email));
            EXPECT_EQ(pointer(), Qt::ArrowCursor);
        }
    }
    // Two paths by two labels give four failure messages, and no view question follows any of
    // them.
    EXPECT_EQ(f.platform.shownMessages().size(), 4u) << "one message each, no view question";
    EXPECT_TRUE(f.platform.openedFiles().isEmpty());
    // The only entry left is the folder placed in the way.
    EXPECT_EQ(test::entriesOf(reports()), "Schedule.htm");
}

// The page goes into the file the dialog named: ".htm" only for a name without an extension,
// whose points start none ("Jr. Tigers page"); other pages nearby are never touched.
TEST_F(SchedulePageCommand, ThePageIsTheFileTheDialogNamed) {
    // These names are what a changed or dropped extension would hit, so each must keep its
    // content.
    for (const char* other : {"Jr.htm", "season.htm", "notes.htm"}) ASSERT_TRUE(test::writeFile(page(other), "keep"));
    const std::pair<const char*, const char*> cases[] = {{"Jr. Tigers page", "Jr. Tigers page.htm"},
                                                         {"season.html", "season.html"},
                                                         {"notes.txt", "notes.txt"},
                                                         {R"(The "Ace" page.htm)", R"(The "Ace" page.htm)"}};
    // A picked name with an extension is written as given, even .html or .txt, and quotes in a
    // name pass through; LastHtmlFile and the view question use the name written.
    for (const auto& [picked, written] : cases) {
        SCOPED_TRACE(picked);
        f.platform.expectSaveFile(page(picked));
        expectViewQuestion(page(written), MsgResult::No);
        bump("Label14");
        EXPECT_EQ(state().LastHtmlFile, page(written));
        EXPECT_TRUE(test::readFile(page(written)).startsWith("<!doctype html public "));
    }
    for (const char* other : {"Jr.htm", "season.htm", "notes.htm"}) EXPECT_EQ(test::readFile(page(other)), "keep");
}

// A dialog that gave the name without ".htm" did not ask about the file written: the command
// asks before replacing it, and No writes nothing.
TEST_F(SchedulePageCommand, AnotherNameThanTheDialogAskedAboutIsAskedAboutFirst) {
    // The name with .htm added already exists, though the dialog was given the name without it.
    ASSERT_TRUE(test::writeFile(page("Jr. Tigers page.htm"), "last week's page"));
    // The replace question names the file with native separators under the dialog's title.
    const auto expectReplaceQuestion = [&](MsgResult answer) {
        f.platform.expectMessage(answer)
            .withText(QDir::toNativeSeparators(page("Jr. Tigers page.htm")) +
                      " already exists.\nDo you want to replace it?")
            .withTitle("Save Schedule As")
            .withButtons(MsgButtons::YesNo);
    };
    f.platform.expectSaveFile(page("Jr. Tigers page"));
    expectReplaceQuestion(MsgResult::No);
    // No keeps the old content, leaves LastHtmlFile empty and skips the view question.
    bump("Label14");
    EXPECT_EQ(test::readFile(page("Jr. Tigers page.htm")), "last week's page");
    EXPECT_EQ(state().LastHtmlFile, "");
    EXPECT_EQ(f.platform.shownMessages().size(), 1u) << "no view question";

    f.platform.expectSaveFile(page("Jr. Tigers page"));
    expectReplaceQuestion(MsgResult::Yes);
    expectViewQuestion(page("Jr. Tigers page.htm"), MsgResult::No);
    bump("Label14");
    EXPECT_TRUE(test::readFile(page("Jr. Tigers page.htm")).startsWith("<!doctype html public "));
    // Yes replaces that file, and no file without .htm is made beside it.
    EXPECT_EQ(test::entriesOf(reports()), "Jr. Tigers page.htm");
}

// The page is written but its folder cannot be remembered (the settings file cannot be
// written): the user is told, and the command goes on.
TEST_F(SchedulePageCommand, AReportsFolderThatCannotBeRememberedIsReported) {
    setDdir(f.outsideFolder());
    // Creating the temporary file for the settings fails with a read-only error, so storing ddir
    // fails after the page is written.
    f.platform.failFileStep(FileStep::CreateTemp, settings(), EROFS);
    f.platform.expectSaveFile(page());
    // The warning comes before the view question, since the page itself was saved.
    f.platform.expectMessage(MsgResult::OK).withIcon(MsgIcon::Exclamation);
    expectViewQuestion(page(), MsgResult::No);
    bump("Label14");
    const QString told = f.platform.shownMessages().at(0).text;
    EXPECT_TRUE(told.startsWith("The reports folder \"" + QDir::toNativeSeparators(reports() + "/") +
                                "\" will not be remembered.\n"))
        << told.toStdString();
    // The message carries the system's text for the error.
    EXPECT_TRUE(told.contains(QString::fromLocal8Bit(std::strerror(EROFS))));
    EXPECT_EQ(state().LastHtmlFile, page());
    // ddir keeps its old value, while LastHtmlFile names the new page.
    EXPECT_EQ(ddir(), f.outsideFolder());
}

TEST_F(SchedulePageCommand, TheMailCommandOpensTheEmailDialogForThePage) {
    // An e-mail dialog left open from the Team Manager is built again for the page.
    state().EmailMode = EmailTarget::Team;
    f.app->windows.show(win::Email);
    ASSERT_EQ(f.app->windows.loaded(win::Email)->findChild<QPushButton*>("cmdPrint")->text(), "&Compose email");

    state().EmailSkipView = 1;  // as the main window's command sets it
    f.platform.expectSaveFile(page());
    bump("Label12");
    // Lets queued events run before the e-mail dialog is checked.
    test::WindowDriver::flush();
    EXPECT_EQ(state().LastHtmlFile, page());
    // The mail command sets the mail mode to the schedule and clears the skip flag the write used,
    // so no view question appears.
    EXPECT_EQ(state().EmailMode, EmailTarget::Schedule);
    EXPECT_EQ(state().EmailSkipView, 0);
    Window* email = f.app->windows.loaded(win::Email);
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->isVisible());
    // Rebuilt in schedule mode, both buttons name the schedule.
    EXPECT_EQ(email->findChild<QPushButton*>("cmdPrint")->text(), "&email Schedule");
    EXPECT_EQ(email->findChild<QPushButton*>("Command3")->text(), "&Preview Schedule");
    EXPECT_TRUE(f.platform.shownMessages().empty());
}

}  // namespace
}  // namespace kv
