/*
 * Tests the team dialog registered as "filefrm" in its three modes: choosing a team to apply,
 * adding one, and deleting one. Each test builds a fresh Teams fixture, lays out team folders
 * under the program folder, and opens the dialog with TeamsDialogMode set before it is shown.
 * Controls are then driven by their names, and the checks cover TeamState, the Teams.ini bytes,
 * the main window's caption, the files on disk and the messages shown. A message must be queued
 * with expectMessage before the click that shows it, and verify checks that every queued one was
 * used. Faults come from failFileStep, failRemoveOf and the FAT twin helpers; tests that set the
 * twins or disk kind put them back before the pass ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <cerrno>

#include "shell/bindings.h"
#include "shell/teams_dialog.h"
#include "shell/teams_logic.h"
#include "teamdata/teamfiles.h"
#include "support/journey.h"
#include "support/file_calls.h"
#include "support/main_stand_in.h"
#include "support/power_cut.h"
#include "support/team_folder.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::MainStandIn;
using kv::test::WindowDriver;

namespace {

// With a team applied, the caption is this prefix followed by the folder name between backslashes,
// for example "Baseball Korvane Version 5.08 \Tigers\".
const QString kCaption = QStringLiteral("Baseball Korvane Version 5.08 ");

// The Team Manager, counting its loads.
class TeamStandIn : public Window {
public:
    // Registered under "frmTeam", the name the dialog opens after an apply, so tests can see
    // whether it was loaded without the real Team Manager.
    explicit TeamStandIn(App& a) : Window(a, QStringLiteral("frmTeam")) {}
    // Each load of the window adds one, so a test can tell one hand-over from none or from two.
    void Form_Load() override { ++loads; }
    // Static, so it is shared by every instance and every test; the Teams constructor resets it,
    // or a count left by an earlier test would leak into the next one.
    static inline int loads = 0;
};

struct Teams {
    // Declared before ui: members are built in declaration order, and ui's initializer calls f.ui,
    // so f must exist first.
    AppFixture f;
    WindowDriver ui = f.ui(QStringLiteral("filefrm"));
    // Registration happens in the constructor body, after f and ui are built, and before any test
    // calls open.
    Teams() {
        TeamStandIn::loads = 0;
        f.app->windows.add(QStringLiteral("frmTeam"), WindowKind::Child, [](App& a) { return new TeamStandIn(a); });
        f.app->windows.add(QStringLiteral("filefrm"), WindowKind::TopLevel, [](App& a) { return new TeamsDialog(a); });
        MainStandIn::install(*f.app);
    }
    TeamState& state() { return f.app->state; }
    WindowRegistry& windows() { return f.app->windows; }
    QString program() const { return f.programFolder(); }

    // The mode is stored in TeamState before the dialog is shown, so the dialog finds it there
    // when it loads; reach then returns the loaded TeamsDialog.
    TeamsDialog& open(qint16 mode) {
        state().TeamsDialogMode = mode;
        windows().show(QStringLiteral("filefrm"));
        return windows().reach<TeamsDialog>(QStringLiteral("filefrm"));
    }
    bool dialogOpen() const { return f.app->windows.isLoaded(QStringLiteral("filefrm")); }
    QListWidget* list() { return ui.find<QListWidget>(QStringLiteral("filelist")); }
    QStringList listed() { return ui.rows(QStringLiteral("filelist")); }
    // Uses isHidden, not isVisible: isHidden reports a control that was hidden on purpose,
    // whatever the state of its window, so the check holds even while the dialog is not on screen.
    bool shown(const char* name) { return !ui.find(QLatin1String(name))->isHidden(); }
    QString caption() { return windows().reach(win::Main).windowTitle(); }
    // Raw bytes, so tests can match the exact line endings; tests take an empty result to mean
    // that Teams.ini was never written.
    QByteArray teamsIni() const { return test::readFile(f.app->teamsIni()); }
    void writeFile(const QString& path, const QByteArray& bytes = "x") { ASSERT_TRUE(test::writeFile(path, bytes)); }
    // Names sorted, without "." and ".."; a test compares two of these lists to prove that an
    // action created or removed nothing in the program folder.
    QStringList programEntries() const {
        return QDir(f.programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

}  // namespace

// Only Misc lacks admin.dax, so it is left out even though it holds a .dax file.
TEST(TeamsDialogList, ListsOnlyFoldersHoldingAdminDaxAndSelectsNone) {
    Teams t;
    t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    t.f.makeTeam(QStringLiteral("bears"));  // only an empty admin.dax: still a team
    QDir(t.program()).mkpath(QStringLiteral("Misc"));
    t.writeFile(t.program() + "Misc/schedule.dax");
    t.writeFile(t.program() + "Misc/notes.txt");

    t.open(TeamsDialogAction::Select);
    // The order ignores case: in byte order "Tigers" would come first, since 'T' is 0x54 and 'b'
    // is 0x62.
    EXPECT_EQ(t.listed(), (QStringList{"bears", "Tigers"}));
    // No row is current and none is selected, so an Apply or Delete click without a pick takes the
    // "select a team first" path.
    EXPECT_EQ(t.list()->currentRow(), -1);
    EXPECT_TRUE(t.list()->selectedItems().isEmpty());
}

// For each mode, exactly one of the three action buttons is visible, and the name box only in Add
// mode; lblfile stays hidden until a row is picked.
TEST(TeamsDialogList, EachModeShowsItsButtonAndPrompt) {
    struct Case {
        qint16 mode;
        const char* button;
        bool nameBox;
        const char* prompt;
    };
    // Maps each mode to the button it shows, whether the name box is visible, and the prompt in
    // Label1.
    const Case cases[] = {
        {TeamsDialogAction::Select, "Command4", false, "Select Team then Click Apply"},
        {TeamsDialogAction::Add, "Command1", true, "Type in Team Name then Click Add"},
        {TeamsDialogAction::Delete, "Command3", false, "Select Team to Remove then Click Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Teams t;
        t.f.makeTeam(QStringLiteral("Tigers"));
        TeamsDialog& d = t.open(c.mode);
        EXPECT_EQ(d.windowTitle(), "Teams");
        // Compares names with qstrcmp, so the button named in the case must be shown and the other
        // two hidden.
        for (const char* b : {"Command4", "Command1", "Command3"})
            EXPECT_EQ(t.shown(b), qstrcmp(b, c.button) == 0) << b;
        EXPECT_EQ(t.shown("Text1"), c.nameBox);
        EXPECT_FALSE(t.shown("lblfile"));
        EXPECT_EQ(t.ui.find<QLabel>("Label1")->text(), c.prompt);
    }
}

// A folder without admin.dax is no team, so the list is empty; the dialog then switches to Add
// mode whichever mode it was asked for.
TEST(TeamsDialogList, NoTeamForcesAddModeAndClosingThenRequiresATeam) {
    for (qint16 mode : {TeamsDialogAction::Select, TeamsDialogAction::Delete}) {
        Teams t;
        QDir(t.program()).mkpath(QStringLiteral("NoTeamHere"));
        t.open(mode);
        EXPECT_TRUE(t.listed().isEmpty());
        EXPECT_TRUE(t.shown("Text1"));
        EXPECT_TRUE(t.shown("Command1"));
        EXPECT_FALSE(t.shown("Command4"));
        EXPECT_FALSE(t.shown("Command3"));
        EXPECT_EQ(t.ui.find<QLabel>("Label1")->text(), "Type in Team Name then Click Add");

        // Cleared first, so the check below proves that unloading the dialog with no team sets it
        // back to 1, rather than finding it already set.
        t.state().TeamSelectRequired = 0;
        t.windows().unload(QStringLiteral("filefrm"));
        EXPECT_EQ(t.state().TeamSelectRequired, 1);
    }
}

// Applying a picked row loads the team, trims its stored name ("  Tigers Club " becomes "Tigers
// Club"), clears what the earlier team left, and writes the folder into Teams.ini between
// backslashes.
TEST(TeamsDialogApply, LoadsTheTeamStoresItsNameAndShowsTheTeamManager) {
    Teams t;
    t.f.makeTeam(QStringLiteral("Bears"), QStringLiteral("Bears"));
    t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("  Tigers Club "));
    // What the previous team left in memory goes.
    t.state().PlayerCount = 5;
    t.state().TeamSelectRequired = 1;
    // A fixed clock, so CalendarDate can be compared exactly with the platform's now.
    t.f.platform.setNow(QDateTime(QDate(2003, 4, 2), QTime(9, 15)));

    t.open(TeamsDialogAction::Select);
    t.ui.pickRow("filelist", "Tigers");
    EXPECT_EQ(t.state().TeamPickedName, "Tigers");
    // The label shows the folder path without a trailing slash, while TeamFolder below ends in
    // one.
    EXPECT_EQ(t.ui.find<QLabel>("lblfile")->text(), t.program() + "Tigers");
    t.ui.click("Command4");

    const TeamState& s = t.state();
    EXPECT_EQ(s.TeamFolder, t.program() + "Tigers/");
    EXPECT_EQ(s.TeamName, "Tigers Club");
    EXPECT_EQ(s.PlayerCount, 0);
    EXPECT_EQ(s.CalendarDate, QDateTime(QDate(2003, 4, 2), QTime(9, 15)));
    EXPECT_EQ(s.TeamSelectRequired, 0);
    EXPECT_TRUE(t.teamsIni().contains("[TEAMS]")) << t.teamsIni().constData();
    EXPECT_TRUE(t.teamsIni().contains("TEAMNAME=\\Tigers\\")) << t.teamsIni().constData();
    EXPECT_EQ(t.caption(), kCaption + "\\Tigers\\");
    EXPECT_EQ(TeamStandIn::loads, 1);
    EXPECT_TRUE(t.windows().reach(QStringLiteral("frmTeam")).isVisible());
    EXPECT_FALSE(t.dialogOpen());
}

// Apply with no row picked shows an information message and changes nothing: the dialog stays
// open, no team is loaded, Teams.ini is not written, and the Team Manager is not loaded.
TEST(TeamsDialogApply, WithoutAPickedTeamSaysWhatToPick) {
    Teams t;
    t.f.makeTeam(QStringLiteral("Tigers"));
    t.open(TeamsDialogAction::Select);
    t.f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("Select a team in the list first, then click Apply."))
        .withIcon(MsgIcon::Information);
    t.ui.click("Command4");
    t.f.platform.verify();
    EXPECT_TRUE(t.dialogOpen());
    EXPECT_TRUE(t.state().TeamFolder.isEmpty());
    EXPECT_TRUE(t.teamsIni().isEmpty());
    EXPECT_EQ(TeamStandIn::loads, 0);
}

// The folder is removed between the pick and the click, so the load fails only at Apply.
TEST(TeamsDialogApply, AFolderThatIsGoneLeavesNoTeamAndKeepsTheDialog) {
    Teams t;
    const QString folder = t.f.makeTeam(QStringLiteral("Tigers"));
    t.open(TeamsDialogAction::Select);
    t.ui.pickRow("filelist", "Tigers");
    QDir(folder).removeRecursively();
    t.f.platform.expectMessage(MsgResult::OK)
        .withText("The team folder " + t.program() + "Tigers cannot be opened: No such file or directory")
        .withIcon(MsgIcon::Exclamation);
    t.ui.click("Command4");
    t.f.platform.verify();

    EXPECT_TRUE(t.state().TeamFolder.isEmpty());
    EXPECT_EQ(t.state().TeamSelectRequired, 1);
    EXPECT_TRUE(t.dialogOpen());
    EXPECT_EQ(TeamStandIn::loads, 0);
    // With no team the caption is the bare title, without the trailing blank of kCaption.
    EXPECT_EQ(t.caption(), "Baseball Korvane Version 5.08");
    EXPECT_TRUE(t.teamsIni().contains("TEAMNAME=\\Tigers\\"));  // written before the load
}

// A double-click on a row applies it even in Add and Delete modes, whose shown button is not
// Apply.
TEST(TeamsDialogApply, DoubleClickAppliesInEveryMode) {
    for (qint16 mode : {TeamsDialogAction::Select, TeamsDialogAction::Add, TeamsDialogAction::Delete}) {
        SCOPED_TRACE(mode);
        Teams t;
        t.f.makeTeam(QStringLiteral("Bears"));
        t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
        t.open(mode);
        t.ui.doubleClickRow("filelist", "Tigers");
        EXPECT_EQ(t.state().TeamFolder, t.program() + "Tigers/");
        EXPECT_EQ(t.state().TeamName, "Tigers");
        EXPECT_EQ(t.caption(), kCaption + "\\Tigers\\");
        EXPECT_FALSE(t.dialogOpen());
    }
}

// Add trims the typed name, creates the folder with an empty admin.dax, and then applies it as a
// picked team, which shows the Team Manager and closes the dialog.
TEST(TeamsDialogAdd, CreatesTheFolderWithAnEmptyAdminDaxAndAppliesIt) {
    struct Case {
        const char* what;
        QString typed;
        QString folder;
    };
    // The team record's name field holds 50 characters (Teams.ini would read back 125).
    const QString longest(50, QLatin1Char('x'));
    // The blank-trimmed case proves the folder takes the trimmed name; the accented case is a
    // letter Teams.ini can hold, unlike those refused further down.
    const Case cases[] = {
        {"new name, blanks trimmed", QStringLiteral("  Lions "), QStringLiteral("Lions")},
        {"longest name", longest, longest},
        {"accented name", QStringLiteral("Águilas"), QStringLiteral("Águilas")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Teams t;
        t.f.makeTeam(QStringLiteral("Tigers"));
        t.open(TeamsDialogAction::Add);
        t.ui.type("Text1", c.typed);
        t.ui.click("Command1");

        const QString admin = t.program() + c.folder + "/admin.dax";
        ASSERT_TRUE(QFileInfo::exists(admin));
        EXPECT_EQ(QFileInfo(admin).size(), 0);
        EXPECT_EQ(t.state().TeamFolder, t.program() + c.folder + "/");
        EXPECT_EQ(t.state().TeamPickedName, c.folder);
        EXPECT_EQ(t.caption(), kCaption + "\\" + c.folder + "\\");
        EXPECT_EQ(TeamStandIn::loads, 1);
        EXPECT_FALSE(t.dialogOpen());
    }
}

// Adding a name whose folder already exists never rewrites that folder's admin.dax, and a folder
// without admin.dax gets an empty one beside its other files.
TEST(TeamsDialogAdd, AnExistingFolderKeepsItsFilesAndBecomesTheTeam) {
    Teams t;
    const QString tigers = t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    // The team's admin.dax bytes before the Add, so they can be compared with the bytes after it.
    const QByteArray adminBefore = [&] {
        QFile f(tigers + "admin.dax");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QDir(t.program()).mkpath(QStringLiteral("Misc"));
    t.writeFile(t.program() + "Misc/notes.txt", "keep");

    t.open(TeamsDialogAction::Add);
    t.ui.type("Text1", QStringLiteral("Tigers"));
    t.ui.click("Command1");
    QFile admin(tigers + "admin.dax");
    ASSERT_TRUE(admin.open(QIODevice::ReadOnly));
    EXPECT_EQ(admin.readAll(), adminBefore);
    EXPECT_EQ(t.state().TeamName, "Tigers");

    // A folder without admin.dax becomes a team.
    t.open(TeamsDialogAction::Add);
    t.ui.type("Text1", QStringLiteral("Misc"));
    t.ui.click("Command1");
    EXPECT_EQ(QFileInfo(t.program() + "Misc/admin.dax").size(), 0);
    EXPECT_TRUE(QFileInfo::exists(t.program() + "Misc/notes.txt"));
    EXPECT_EQ(t.state().TeamFolder, t.program() + "Misc/");
}

// Each refused name shows one OK message with an empty title, creates nothing, writes nothing to
// Teams.ini, and leaves the dialog open.
TEST(TeamsDialogAdd, RefusesNamesThatAreNoPlainFolderName) {
    // Separators, "." and "..", a tab, 126 Latin letters (one more than the 125 Teams.ini reads
    // back), 128 é, a letter outside Western European script, and a leading dot.
    const QString names[] = {
        QStringLiteral("A/B"),       QStringLiteral("..\\Up"),       QStringLiteral("."),       QStringLiteral(".."),
        QStringLiteral("Tab\there"), QString(126, QLatin1Char('x')), QString(128, QChar(0xE9)),
        QStringLiteral("Ωmega"),    // Teams.ini could not hold it
        QStringLiteral(".hidden"),  // never listed
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        Teams t;
        t.open(TeamsDialogAction::Add);
        const QStringList before = t.programEntries();
        // Set straight on the control rather than typed, so the as-you-type refusal tested at the
        // end does not cut the name first, and Add's own check is the one reached.
        t.ui.find<QLineEdit>("Text1")->setText(name);
        t.f.platform.expectMessage(MsgResult::OK).withTitle(QString()).withButtons(MsgButtons::OK);
        t.ui.click("Command1");
        t.f.platform.verify();

        EXPECT_EQ(t.programEntries(), before);
        EXPECT_TRUE(t.state().TeamFolder.isEmpty());
        EXPECT_TRUE(t.teamsIni().isEmpty());
        EXPECT_TRUE(t.dialogOpen());
    }
}

// Teams.ini holds 90 euro signs (one byte each there), but the folder's name would take 270 bytes.
TEST(TeamsDialogAdd, ANameLongerThanAFolderNameCanBeIsTooLong) {
    Teams t;
    t.open(TeamsDialogAction::Add);
    // 90 signs, more than the 50 the name box would let through as typed, so setText is what lets
    // the whole name reach Add.
    t.ui.find<QLineEdit>("Text1")->setText(QString(90, QChar(0x20AC)));
    t.f.platform.expectMessage(MsgResult::OK).withText(QStringLiteral("That team name is too long."));
    t.ui.click("Command1");
    t.f.platform.verify();
    // The message must name the length, and nothing may be created in the program folder.
    EXPECT_TRUE(t.programEntries().isEmpty());
}

// A name of blanks only trims to empty: no message is queued, so Add returns quietly, creates
// nothing, and keeps the dialog open.
TEST(TeamsDialogAdd, ABlankNameDoesNothing) {
    Teams t;
    t.open(TeamsDialogAction::Add);
    t.ui.type("Text1", QStringLiteral("   "));
    t.ui.click("Command1");
    EXPECT_TRUE(t.programEntries().isEmpty());
    EXPECT_TRUE(t.dialogOpen());
}

// Delete asks first; Cancel keeps everything. OK beeps once, removes only the files whose names
// end in ".dax" in any case, and keeps the folder because other files remain.
TEST(TeamsDialogDelete, AsksThenDeletesOnlyTheDaxFilesAndLeavesNoTeamCurrent) {
    Teams t;
    t.f.makeTeam(QStringLiteral("Bears"));
    const QString tigers = t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    t.writeFile(tigers + "schedule.dax");
    t.writeFile(tigers + "12.DAX");
    t.writeFile(tigers + "notes.txt", "keep me");
    t.writeFile(tigers + "admin.dax.bak", "keep me too");
    // The deleted team is made current, so the test can check that deleting it clears the current
    // team.
    t.state().TeamFolder = tigers;

    t.open(TeamsDialogAction::Delete);
    t.ui.pickRow("filelist", "Tigers");
    // Cancel: nothing happens.
    t.f.platform.expectMessage(MsgResult::Cancel);
    t.ui.click("Command3");
    EXPECT_TRUE(QFileInfo::exists(tigers + "admin.dax"));
    EXPECT_EQ(t.state().TeamFolder, tigers);

    const int beeps = t.f.platform.beeps();
    // Two blanks before the team name; the default answer is Cancel.
    t.f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("Are you sure you want to delete  Tigers"))
        .withTitle(QStringLiteral("Delete Team"))
        .withButtons(MsgButtons::OKCancel)
        .withIcon(MsgIcon::Question)
        .withDefaultAnswer(MsgResult::Cancel);  // a Return meant elsewhere keeps the folder
    t.ui.click("Command3");
    t.f.platform.verify();
    EXPECT_EQ(t.f.platform.beeps(), beeps + 1);

    // "12.DAX" went, so the match ignores case; "admin.dax.bak" stayed, so only the end of the
    // name counts.
    EXPECT_EQ(QDir(tigers).entryList(QDir::Files, QDir::Name), (QStringList{"admin.dax.bak", "notes.txt"}));
    EXPECT_EQ(t.listed(), QStringList{"Bears"});
    // After a delete the first remaining row becomes the pick, and the label and TeamPickedName
    // follow it.
    EXPECT_EQ(t.list()->currentRow(), 0);
    EXPECT_EQ(t.ui.find<QLabel>("lblfile")->text(), t.program() + "Bears");
    EXPECT_EQ(t.state().TeamPickedName, "Bears");
    EXPECT_TRUE(t.state().TeamFolder.isEmpty());
    EXPECT_EQ(t.state().TeamSelectRequired, 1);
    // Accepts either line ending, since only the emptied TEAMNAME value matters here.
    EXPECT_TRUE(t.teamsIni().contains("TEAMNAME=\r\n") || t.teamsIni().contains("TEAMNAME=\n"))
        << t.teamsIni().constData();
    EXPECT_EQ(t.caption(), kCaption);
    EXPECT_TRUE(t.dialogOpen());
}

// When the folder holds nothing but .dax files it is removed too; with no team left the dialog
// switches to Add mode.
TEST(TeamsDialogDelete, TheLastTeamGoesWithItsFolderAndLeavesAddMode) {
    Teams t;
    const QString bears = t.f.makeTeam(QStringLiteral("Bears"), QStringLiteral("Bears"));
    t.writeFile(bears + "teammem.dax");
    t.open(TeamsDialogAction::Delete);
    t.ui.pickRow("filelist", "Bears");
    t.f.platform.expectMessage(MsgResult::OK);
    t.ui.click("Command3");

    EXPECT_FALSE(QFileInfo::exists(bears));
    EXPECT_TRUE(t.listed().isEmpty());
    EXPECT_TRUE(t.shown("Text1"));
    EXPECT_TRUE(t.shown("Command1"));
    EXPECT_FALSE(t.shown("Command3"));
    // A second click on the hidden button has nothing to act on.
    QTest::mouseClick(t.ui.find<QPushButton>("Command3"), Qt::LeftButton);
    EXPECT_TRUE(t.dialogOpen());
}

// The failure is set on the canonical path, which is the path the delete removes by. The folder
// stays, and the message lists each file that was kept with the system's reason.
TEST(TeamsDialogDelete, AFileThatCannotBeDeletedKeepsTheFolderAndIsReported) {
    Teams t;
    const QString tigers = t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    t.writeFile(tigers + "schedule.dax");
    t.f.platform.failRemoveOf(QFileInfo(tigers + "schedule.dax").canonicalFilePath());
    t.open(TeamsDialogAction::Delete);
    t.ui.pickRow("filelist", "Tigers");
    t.f.platform.expectMessage(MsgResult::OK);  // the question
    t.f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("Some files of Tigers could not be deleted.\nschedule.dax: Device or resource busy"))
        .withIcon(MsgIcon::Exclamation);
    t.ui.click("Command3");
    t.f.platform.verify();
    EXPECT_EQ(QDir(tigers).entryList(QDir::Files), QStringList{"schedule.dax"});
}

// Delete with nothing picked shows an information message; the current team and its files are
// untouched.
TEST(TeamsDialogDelete, NothingPickedSaysWhatToPickAndRemovesNothing) {
    Teams t;
    const QString tigers = t.f.makeTeam(QStringLiteral("Tigers"));
    t.state().TeamFolder = tigers;
    t.open(TeamsDialogAction::Delete);
    t.f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("Select a team in the list first, then click Delete."))
        .withIcon(MsgIcon::Information);
    t.ui.click("Command3");
    t.f.platform.verify();
    EXPECT_TRUE(QFileInfo::exists(tigers + "admin.dax"));
    EXPECT_EQ(t.state().TeamFolder, tigers);
}

// A symbolic link in the program folder to a folder outside it is listed, since admin.dax is
// reached through it. Yet deleting it removes nothing behind the link, reports that files stayed,
// and keeps the link itself.
TEST(TeamsDialogDelete, NeverDeletesOutsideTheProgramFolder) {
    Teams t;
    QTemporaryDir outside;
    t.writeFile(outside.path() + "/admin.dax");
    t.writeFile(outside.path() + "/schedule.dax");
    ASSERT_TRUE(QFile::link(outside.path(), t.program() + "Linked"));

    t.open(TeamsDialogAction::Delete);
    ASSERT_EQ(t.listed(), QStringList{"Linked"});
    t.ui.pickRow("filelist", "Linked");
    t.f.platform.expectMessage(MsgResult::OK);  // the question
    t.f.platform.expectMessage(MsgResult::OK);  // some files stayed
    t.ui.click("Command3");
    t.f.platform.verify();

    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/admin.dax"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/schedule.dax"));
    EXPECT_TRUE(QFileInfo(t.program() + "Linked").isSymLink());
}

// Calls the delete logic directly on paths that are not a team folder: a null path, the program
// folder itself, a plain file, a missing folder, and two ".." paths that reach the program folder
// or its parent.
TEST(TeamsDialogDelete, LogicRefusesPathsThatAreNoTeamFolder) {
    Teams t;
    t.writeFile(t.program() + "Teams.dax");
    const QString paths[] = {
        QString(),         t.program(), t.program() + "Teams.dax", t.program() + "Gone", t.program() + "Tigers/..",
        t.program() + ".."};
    // Made after the paths are built but before the loop, so "Tigers/.." names an existing folder
    // that resolves to the program folder.
    t.f.makeTeam(QStringLiteral("Tigers"));
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const TeamDeleteResult r = deleteTeamDataFiles(t.f.platform.files(), t.program(), path);
        EXPECT_FALSE(r.allRemoved);
        EXPECT_FALSE(r.folderRemoved);
    }
    EXPECT_TRUE(QFileInfo::exists(t.program() + "Teams.dax"));
    EXPECT_TRUE(QFileInfo::exists(t.program() + "Tigers/admin.dax"));
}

// The dialog unloads itself when another window of the program becomes active, but not while one
// of the program's own message boxes is showing.
TEST(TeamsDialogWindow, ClosesWhenAnotherWindowOfTheProgramBecomesActive) {
    Teams t;
    t.f.makeTeam(QStringLiteral("Tigers"));
    TeamsDialog& d = t.open(TeamsDialogAction::Select);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    // Our own message box does not count.
    {
        // Marks one of the program's own dialogs as open for this block, so the deactivation below
        // is treated as caused by that box.
        DialogState::Scope box(t.f.app->platform.dialogs());
        d.Form_Deactivate();
    }
    EXPECT_TRUE(t.dialogOpen());

    QWidget& main = t.windows().reach(win::Main);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_FALSE(t.dialogOpen());
}

TEST(TeamsDialogApply, WorksWithTheProgramsOwnWindows) {
    AppFixture f;  // the real main window and Team Manager as registered
    f.app->windows.add(QStringLiteral("filefrm"), WindowKind::TopLevel, [](App& a) { return new TeamsDialog(a); });
    f.app->windows.show(win::Main);
    f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    f.app->state.TeamsDialogMode = TeamsDialogAction::Select;
    f.app->windows.show(QStringLiteral("filefrm"));
    auto* list = f.app->windows.control<QListWidget>(QStringLiteral("filefrm"), QStringLiteral("filelist"));
    list->setCurrentRow(0);
    f.ui(QStringLiteral("filefrm")).click("Command4");
    EXPECT_EQ(f.app->state.TeamName, "Tigers");
    EXPECT_TRUE(f.app->windows.isLoaded(QStringLiteral("frmTeam")));
    EXPECT_EQ(f.app->windows.reach(win::Main).windowTitle(), kCaption + "\\Tigers\\");
    EXPECT_FALSE(f.app->windows.isLoaded(QStringLiteral("filefrm")));
}

// Opening the new admin.dax fails with a full disk: the folder the Add made is removed again, and
// nothing else changes.
TEST(TeamsDialogAdd, AFolderThatCannotBeCompletedIsSaidAndLeftNoTrace) {
    Teams t;
    t.f.makeTeam(QStringLiteral("Tigers"));
    t.f.platform.failFileStep(FileStep::Open, t.program() + "Lions/admin.dax", ENOSPC);
    t.open(TeamsDialogAction::Add);
    t.ui.type("Text1", QStringLiteral("Lions"));
    t.f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("The team folder \"Lions\" could not be created.\nNo space left on device"))
        .withIcon(MsgIcon::Exclamation);
    t.ui.click("Command1");
    t.f.platform.verify();
    EXPECT_EQ(t.programEntries(), QStringList{"Tigers"});  // no empty folder left behind
    EXPECT_EQ(t.listed(), QStringList{"Tigers"});
    EXPECT_TRUE(t.state().TeamFolder.isEmpty());
    EXPECT_TRUE(t.teamsIni().isEmpty());
    EXPECT_TRUE(t.dialogOpen());
}

// A team folder made outside the program may have a name Teams.ini cannot hold back whole: the
// team is applied, TEAMNAME names no team rather than the previous one, and the user is told.
TEST(TeamsDialogApply, AFolderNameTeamsIniCannotHoldIsAppliedButNotRemembered) {
    struct Case {
        QString folder;
        QString why;
    };
    const Case cases[] = {
        {QStringLiteral("Ωmega"), QStringLiteral("A team name can only use Western European letters and signs.")},
        {QString(126, QLatin1Char('y')), QStringLiteral("That team name is too long.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.left(10).toStdString());
        Teams t;
        t.f.makeTeam(c.folder, QStringLiteral("Far Away"));
        // An earlier team is stored first, so the test can show that it is cleared rather than
        // kept.
        ASSERT_TRUE(test::writeFile(t.f.app->teamsIni(), "[TEAMS]\r\nTEAMNAME=\\Before\\\r\n"));
        t.open(TeamsDialogAction::Select);
        t.ui.pickRow("filelist", c.folder);
        t.f.platform.expectMessage(MsgResult::OK)
            .withText("The team \"" + c.folder + "\" will not be remembered at the next start.\n" + c.why)
            .withIcon(MsgIcon::Exclamation);
        t.ui.click("Command4");
        t.f.platform.verify();
        EXPECT_EQ(t.state().TeamName, "Far Away");
        EXPECT_FALSE(t.dialogOpen());
        // The exact bytes: the section and its line endings are kept, and only the value is
        // emptied.
        EXPECT_EQ(t.teamsIni(), "[TEAMS]\r\nTEAMNAME=\r\n");
    }
}

// Teams.ini cannot be written at all: Apply still applies and says why the team will not be
// remembered, and Delete says the next start may look for the team that was current before.
TEST(TeamsDialogApply, AFailedTeamsIniWriteIsReportedAtApplyAndDelete) {
    Teams t;
    t.f.makeTeam(QStringLiteral("Bears"));
    t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    t.f.platform.failFileStep(FileStep::CreateTemp, t.f.app->teamsIni(), EROFS);
    const QString reason = "Cannot write " + t.f.app->teamsIni() + ": Read-only file system";

    t.open(TeamsDialogAction::Select);
    t.ui.pickRow("filelist", "Tigers");
    t.f.platform.expectMessage(MsgResult::OK)
        .withText("The team \"Tigers\" will not be remembered at the next start.\n" + reason)
        .withIcon(MsgIcon::Exclamation);
    t.ui.click("Command4");
    t.f.platform.verify();
    EXPECT_EQ(t.state().TeamName, "Tigers");  // applied all the same

    t.open(TeamsDialogAction::Delete);
    t.ui.pickRow("filelist", "Bears");
    t.f.platform.expectMessage(MsgResult::OK);  // the question
    t.f.platform.expectMessage(MsgResult::OK)
        .withText("The next start may still look for the team that was current before.\n" + reason)
        .withIcon(MsgIcon::Exclamation);
    t.ui.click("Command3");
    t.f.platform.verify();
    EXPECT_EQ(t.listed(), QStringList{"Tigers"});
    // No write ever succeeded, so Teams.ini was never created.
    EXPECT_TRUE(t.teamsIni().isEmpty());
}

// A folder named stats.dax cannot be read as a data file: the message names it, the team is
// applied, and the name is kept in UnreadableFiles.
TEST(TeamsDialogApply, FilesThatCannotBeReadAreNamedAndTheTeamIsApplied) {
    Teams t;
    const QString tigers = t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    QDir(tigers).mkdir(QStringLiteral("stats.dax"));
    t.open(TeamsDialogAction::Select);
    t.ui.pickRow("filelist", "Tigers");
    t.f.platform.expectMessage(MsgResult::OK)
        .withText("These files of the team folder " + t.program() +
                  "Tigers could not be read. They are left as they are, and nothing is saved into them:\n"
                  "stats.dax: it is not a regular file")
        .withIcon(MsgIcon::Exclamation);
    t.ui.click("Command4");
    t.f.platform.verify();
    EXPECT_EQ(t.state().TeamFolder, tigers);
    EXPECT_EQ(t.state().UnreadableFiles, QStringList{"stats.dax"});
    EXPECT_FALSE(t.dialogOpen());
}

// A file missing whose stopped save left copies the load could not put in place is named with
// them, before the files that could not be read.
TEST(TeamsDialogApply, AMissingFileWhoseCopiesAreKeptIsNamedWithThem) {
    // stats.dax is missing but a .tmp copy remains, and teammem.dax is a folder; both are named in
    // one message, the missing file first, separated by a blank line.
    Teams t;
    const QString tigers = t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    QFile::remove(tigers + "stats.dax");
    t.writeFile(tigers + "stats.dax.korvane~Qx81bZ.tmp", "cut short");
    QDir(tigers).mkdir(QStringLiteral("teammem.dax"));
    t.open(TeamsDialogAction::Select);
    t.ui.pickRow("filelist", "Tigers");
    t.f.platform.expectMessage(MsgResult::OK)
        .withText("These files of the team folder " + t.program() +
                  "Tigers are missing: a save of them was stopped before it ended. What it left of each is kept "
                  "beside it, under the name shown:\n"
                  "stats.dax: kept as stats.dax.korvane~Qx81bZ.tmp\n\n"
                  "These files of the team folder " +
                  t.program() +
                  "Tigers could not be read. They are left as they are, and nothing is saved into them:\n"
                  "teammem.dax: it is not a regular file")
        .withIcon(MsgIcon::Exclamation);
    t.ui.click("Command4");
    t.f.platform.verify();
    // Both names are recorded, so neither the missing file nor the unreadable one is saved over
    // later.
    EXPECT_EQ(t.state().UnreadableFiles, (QStringList{"stats.dax", "teammem.dax"}));
    // The load leaves the kept copy where it is and does not recreate stats.dax.
    EXPECT_FALSE(QFileInfo::exists(tigers + "stats.dax"));
}

// On FAT a leftover that may share its storage with a team file (a rename cut between its writes)
// is said at the team's opening, naming the folder and the leftover, and the user is asked whether
// the disk check found nothing, the default keeping it: kept, saves there are refused with the same
// words; removed, they go on.
TEST(TeamsDialogApply, ALeftoverThatMayBeASecondNameIsSaidAndGoesOnlyWhenTheUserSays) {
    // Runs once for each answer to the question that follows the warning: No keeps the leftover,
    // and Yes removes it.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(toString(answer).toStdString());
        Teams t;
        const QString tigers = t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
        const QString leftover = QStringLiteral("stats.dax.korvane~Ab12Cd.old");
        t.writeFile(tigers + "stats.dax", QByteArray(300, 's'));
        test::setDiskUnder(tigers, test::Disk::Fat);
        // Makes the two names share storage, as a cross-link on FAT would.
        test::setTwins(test::layOutTwin(tigers + "stats.dax", tigers + leftover));
        t.open(TeamsDialogAction::Select);
        t.ui.pickRow("filelist", "Tigers");
        t.f.platform.expectMessage(MsgResult::OK).withIcon(MsgIcon::Exclamation);
        // Yes is the answer once the disk check has mended the cross-link.
        t.f.platform.expectMessage(answer)
            .withButtons(MsgButtons::YesNo)
            .withDefaultAnswer(MsgResult::No)
            .withIcon(MsgIcon::Question)
            .whileShown = [answer] {
            // Runs while the question is shown; on Yes the twins are cleared, standing for a disk
            // check that has mended the link.
            if (answer == MsgResult::Yes) test::setTwins({});
        };
        t.ui.click("Command4");
        t.f.platform.verify();
        const auto& shown = t.f.platform.shownMessages();
        ASSERT_EQ(shown.size(), 2u);
        // The warning names the team folder without its trailing separator, in native form, along
        // with the leftover and the disk check.
        for (const QString& part : {QDir::toNativeSeparators(tigers.chopped(1)), leftover, QStringLiteral("disk check")})
            EXPECT_TRUE(shown[0].text.contains(part)) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[1].text.contains(leftover)) << shown[1].text.toStdString();
        EXPECT_EQ(QFileInfo::exists(tigers + leftover), answer == MsgResult::No);
        EXPECT_EQ(test::takeTwinFaults(), QStringList{});
        test::setTwins({});
        // A save made after the answer: with the leftover kept it is refused with the warning's
        // own words, and with it removed it succeeds.
        const WriteResult saved = WriteRoster(t.state());
        if (answer == MsgResult::No)
            EXPECT_TRUE(shown[0].text.contains(saved.error)) << saved.error.toStdString();
        else
            EXPECT_TRUE(saved) << saved.error.toStdString();
        test::setDiskUnder({}, test::Disk::Ext4);
        // Clears what this run marked as damaged, so the next pass starts as a new run of the
        // program would.
        io::forgetDamaged();  // the next run of the program
    }
}

// So do the records of its changes, pending or set aside.
TEST(TeamsDialogDelete, LeftoversOfAnInterruptedSaveGoWithTheTeam) {
    // The leftover .tmp copy, the undo record and the set-aside change record are removed with the
    // .dax files, so the folder is left empty and goes too.
    Teams t;
    const QString bears = t.f.makeTeam(QStringLiteral("Bears"));
    t.writeFile(bears + "schedule.dax");
    t.writeFile(bears + "schedule.dax.korvane~Qx81bZ.tmp");
    t.writeFile(bears + ".korvane.undo");
    t.writeFile(bears + ".korvane.change.aside-Ab12Cd");
    t.open(TeamsDialogAction::Delete);
    t.ui.pickRow("filelist", "Bears");
    t.f.platform.expectMessage(MsgResult::OK);
    t.ui.click("Command3");
    EXPECT_FALSE(QFileInfo::exists(bears));
}

// From the keyboard: the row the focus is on (Tab into the list puts it on the first row, Down
// on the next) is the one picked, shown picked and acted on.
TEST(TeamsDialogKeys, TheRowTheKeysReachIsTheOneActedOn) {
    // Each of Apply and Delete, once on the row that Tab reaches and once after one Down key, with
    // the list sorted as Bears then Tigers.
    for (const qint16 mode : {TeamsDialogAction::Select, TeamsDialogAction::Delete}) {
        for (const int downs : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", Down " << downs);
            Teams t;
            t.f.makeTeam(QStringLiteral("Bears"), QStringLiteral("Bears"));
            t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
            TeamsDialog& d = t.open(mode);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            // A focus change with TabFocusReason, as a Tab key gives, makes the first row current.
            t.list()->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < downs; ++i) QTest::keyClick(t.list(), Qt::Key_Down);
            ASSERT_EQ(t.list()->currentRow(), downs);
            // The current row must also be selected, so that what the user sees picked is what the
            // action uses.
            EXPECT_TRUE(t.list()->item(downs)->isSelected());
            const QString team = downs == 0 ? QStringLiteral("Bears") : QStringLiteral("Tigers");
            if (mode == TeamsDialogAction::Select) {
                t.ui.click("Command4");
                EXPECT_EQ(t.state().TeamFolder, t.program() + team + "/");
                EXPECT_FALSE(t.dialogOpen());
            } else {
                t.f.platform.expectMessage(MsgResult::OK)
                    .withText(QStringLiteral("Are you sure you want to delete  ") + team);
                t.ui.click("Command3");
                t.f.platform.verify();
                EXPECT_FALSE(QFileInfo::exists(t.program() + team));
                EXPECT_EQ(t.listed().size(), 1);
            }
        }
    }
}

// Escape closes the dialog from the first control of each mode, with no team applied.
TEST(TeamsDialogKeys, EscapeClosesItInEveryMode) {
    for (const qint16 mode : {TeamsDialogAction::Select, TeamsDialogAction::Add, TeamsDialogAction::Delete}) {
        SCOPED_TRACE(mode);
        Teams t;
        t.f.makeTeam(QStringLiteral("Tigers"));
        TeamsDialog& d = t.open(mode);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QWidget* first = mode == TeamsDialogAction::Add ? t.ui.find("Text1") : t.list();
        first->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Lets events posted by the key run, so the unload has happened before the check.
        WindowDriver::flush();
        EXPECT_FALSE(t.dialogOpen());
        EXPECT_TRUE(t.state().TeamFolder.isEmpty());
    }
}

// Return runs the one action the dialog shows, from the name box or from the list: Add on the
// typed name, Apply and Delete on the row the keys reached.
TEST(TeamsDialogKeys, ReturnRunsTheShownAction) {
    // In Add mode Return comes from the name box, and otherwise from the list after one Down,
    // which makes Tigers the current row.
    for (const qint16 mode : {TeamsDialogAction::Add, TeamsDialogAction::Select, TeamsDialogAction::Delete}) {
        SCOPED_TRACE(mode);
        Teams t;
        t.f.makeTeam(QStringLiteral("Bears"), QStringLiteral("Bears"));
        t.f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
        TeamsDialog& d = t.open(mode);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        if (mode == TeamsDialogAction::Add) {
            t.ui.type("Text1", QStringLiteral("Lions"));
            t.ui.find("Text1")->setFocus();
        } else {
            t.list()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(t.list(), Qt::Key_Down);
        }
        if (mode == TeamsDialogAction::Delete)
            t.f.platform.expectMessage(MsgResult::OK).withText(QStringLiteral("Are you sure you want to delete  Tigers"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        WindowDriver::flush();
        t.f.platform.verify();
        if (mode == TeamsDialogAction::Delete) {
            EXPECT_EQ(t.listed(), QStringList{"Bears"});
            EXPECT_TRUE(t.dialogOpen());
        } else {
            const QString team = mode == TeamsDialogAction::Add ? QStringLiteral("Lions") : QStringLiteral("Tigers");
            EXPECT_EQ(t.state().TeamFolder, t.program() + team + "/");
            EXPECT_FALSE(t.dialogOpen());
        }
    }
}

// The name box refuses, as it is typed, a letter the files cannot hold and more than the team
// record's name holds, and says so beside itself; Add is never reached with such a name.
TEST(TeamsDialogAdd, TheNameBoxRefusesWhatTheFilesCannotHoldAsItIsTyped) {
    // Typed text loses each letter the files cannot hold, and anything beyond the record's name
    // width; the notice beside the box says which rule applied.
    Teams t;
    TeamsDialog& d = t.open(TeamsDialogAction::Add);
    t.ui.type("Text1", QStringLiteral("Łodź Owls"));
    // Ł and ź are dropped and the rest is kept, so the box holds "od Owls".
    EXPECT_EQ(t.ui.text("Text1"), QStringLiteral("od Owls"));
    ASSERT_NE(refusalNotice(&d), nullptr);
    EXPECT_EQ(refusalNotice(&d)->text(), unstorableLettersMessage(QStringLiteral("ź")));

    const QString longName = QString(60, QLatin1Char('W'));
    t.ui.type("Text1", longName);
    // 60 letters typed, but only the name width stays in the box.
    EXPECT_EQ(t.ui.text("Text1"), longName.left(TeamInfoRecord::TeamName.width));
    EXPECT_EQ(refusalNotice(&d)->text(), tooLongMessage(TeamInfoRecord::TeamName.width, 1));
    // The cut name is fine, so Add creates its folder without showing any message box.
    t.ui.click("Command1");
    EXPECT_TRUE(t.programEntries().contains(longName.left(TeamInfoRecord::TeamName.width)));
    EXPECT_TRUE(t.f.platform.shownMessages().empty());
}
