// The Backup and Restore/Import dialogs on real folders: a home place holding the program folder,
// and a stick of its own.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <map>

#include "shell/backup_logic.h"
#include "shell/main_window.h"
#include "shell/team_copy_dialog.h"
#include "support/file_calls.h"
#include "support/power_cut.h"
#include "support/held_copy.h"
#include "support/journey.h"
#include "support/main_stand_in.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/new_folder.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::MainStandIn;
using kv::test::readFile;
using kv::test::WindowDriver;

namespace {

using Files = std::map<std::string, std::string>;

// Every file in the folders below a folder (hidden ones too) with its bytes; the folder's own files
// (Teams.ini in the program folder) are left out. Which files of a team a copy takes is the team
// copy's own (its tests cover it): here the teams ticked are copied, whole, and no other.
Files filesIn(const QString& folder) {
    Files all;
    // The Hidden and System flags widen the walk to dot-named folders and files, so a backup left
    // under a hidden second name is counted too; Subdirectories makes the walk reach every depth.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // relativeFilePath always separates with '/', so only a file inside some subfolder has a
        // slash in its name: "Tigers/admin.dax" is kept, while Teams.ini lying straight in the
        // program folder has none and is dropped.
        const QString name = QDir(folder).relativeFilePath(path);
        if (name.contains('/')) all[name.toStdString()] = readFile(path).toStdString();
    }
    return all;
}

struct Copying {
    AppFixture f;
    MainStandIn* main = nullptr;
    // The outside folder ends in a separator, as stick shows by appending "stick" straight to it;
    // cleanPath drops that separator so home and program compare equal to the paths the dialogs
    // show and store.
    const QString home = QDir::cleanPath(f.outsideFolder());
    const QString stick = f.outsideFolder() + "stick";
    const QString program = QDir::cleanPath(f.programFolder());

    Copying() {
        // The stick folder must exist before the places are set. Home comes first, so in Drive1 it
        // is row 0 and STICK is row 1, the rows the tests pick by number.
        QDir().mkpath(stick);
        f.platform.setPlaces({{"Home", home}, {"STICK", stick}});
        // The main window is kept so a test can make it the active window and close a dialog that
        // way.
        main = &MainStandIn::install(*f.app);
    }
    // The platform's expectations are checked again at teardown, so a message a test said to
    // expect is checked even where the body does not call verify itself.
    ~Copying() { f.platform.verify(); }

    // Writes a file below the outside folder, making its folders.
    void write(const QString& relative, const QByteArray& bytes = "x") const {
        // Relative paths are written below the outside folder, e.g. "program/Tigers/admin.dax" or
        // "stick/Backups/Tigers/admin.dax"; the one-byte default "x" serves where only the file's
        // presence matters.
        const QString path = f.outsideFolder() + relative;
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(test::writeFile(path, bytes)) << relative.toStdString();
    }
    // storeLast writes the remembered copy folder into Teams.ini, where the dialogs read it at
    // open; last reads back section LOCO, key LASE, which is what the dialogs write as they close.
    void storeLast(const QString& folder) const { storeLastCopyFolder(f.app->teamsIni(), folder); }
    QString last() const { return ReadIniValue(f.app->teamsIni(), "LOCO", "LASE"); }

    // The window is shown through the program's window list first, so a driver is only made for a
    // dialog that is loaded.
    WindowDriver open(const QString& dialog) {
        f.app->windows.show(dialog);
        return f.ui(dialog);
    }
    bool isOpen(const QString& dialog) const { return f.app->windows.isLoaded(dialog); }
    TeamState& state() { return f.app->state; }

    // The folder list's row of a folder, by its name as shown.
    static int folderRow(const WindowDriver& ui, const QString& list, const QString& name) {
        const QStringList rows = ui.rows(list);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].trimmed() == name) return i;
        ADD_FAILURE() << "no folder " << name.toStdString() << " in " << rows.join('|').toStdString();
        return 0;
    }
    static void enter(const WindowDriver& ui, const QString& list, const QString& name) {
        // One pick of a row is enough to enter that folder; no double click is needed.
        ui.pickRow(list, folderRow(ui, list, name));
    }
    static QString shownFolder(const WindowDriver& ui) {
        // The cast to a reference throws, rather than giving null, if the window is not a
        // TeamCopyDialog; both dialogs used here are one.
        return dynamic_cast<TeamCopyDialog&>(ui.window()).currentFolder();
    }
    static void tick(const WindowDriver& ui, const QStringList& teams) {
        // Each pick toggles the named team, so naming a team twice leaves it unticked again.
        for (const QString& t : teams) ui.pickRow("filelist", t);
    }
    static QStringList ticked(const WindowDriver& ui) {
        // The names are sorted so comparisons do not depend on the order in which the teams were
        // ticked.
        QStringList names;
        for (const QListWidgetItem* item : ui.find<QListWidget>("filelist")->selectedItems()) names << item->text();
        names.sort();
        return names;
    }
};

}  // namespace

// ---- Backup ----

TEST(BackupDialog, OpensOnTheLastFolderWithTheTeamsListedAndEveryOtherWindowClosed) {
    Copying c;
    // Five teams are made, but only Backup, Bears and Tigers are expected in the list: BACKUP and
    // Long are left out, while Backup, which differs from BACKUP only in case, stays.
    for (const char* team : {"Tigers", "Bears", "BACKUP", "Long", "Backup"}) c.f.makeTeam(team);
    // A file below the program folder that is not in a team made by makeTeam; no Misc row may
    // appear for it.
    c.write("program/Misc/schedule.dax");
    c.write("stick/Backups/Old/admin.dax");
    c.storeLast(c.stick + "/Backups");
    // A filter window reached, a calendar window shown and a help context set beforehand: opening
    // the backup dialog must leave only the main form and itself loaded and set the help context
    // to 515.
    c.f.app->windows.reach("frmFilter");
    c.f.app->windows.show("frmCal");
    c.state().HelpContextId = 405;

    WindowDriver ui = c.open("copydat");
    EXPECT_EQ(ui.window().windowTitle(), "Backup Data");
    EXPECT_EQ(ui.rows("filelist"), QStringList({"Backup", "Bears", "Tigers"}));
    EXPECT_TRUE(Copying::ticked(ui).isEmpty());
    EXPECT_EQ(ui.find<QComboBox>("Drive1")->currentText(), "STICK");
    EXPECT_EQ(ui.rows("Drive1"), QStringList({"Home", "STICK"}));
    EXPECT_EQ(Copying::shownFolder(ui), c.stick + "/Backups");
    EXPECT_EQ(ui.rows("Dir2").size(), 3);  // the stick, Backups, and Old in it
    EXPECT_EQ(c.state().HelpContextId, 515);
    EXPECT_EQ(c.f.app->windows.loadedNames(), (QStringList{"MDIForm1", "copydat"}));
    // Before a copy starts, the progress bar and l12 are hidden and the status line is empty.
    EXPECT_TRUE(ui.find("l11")->isHidden());
    EXPECT_TRUE(ui.find("l12")->isHidden());
    EXPECT_EQ(ui.text("l13"), "");
    EXPECT_TRUE(c.f.platform.shownMessages().empty());
}

TEST(BackupDialog, StartsInTheHomeFolderWhenNothingUsableIsStored) {
    // Each stored value gives no usable folder: nothing stored, a folder that does not exist, a
    // path leading out above the outside folder, and the bare name "Backups". Each must make both
    // dialogs start at Home.
    for (const char* stored : {"", "stick/gone", "program/../../elsewhere", "Backups"}) {
        SCOPED_TRACE(stored);
        Copying c;
        // Only values with a slash are made absolute under the outside folder; "Backups" is stored
        // as it stands, as a relative name.
        if (*stored) c.storeLast(QString(stored).contains('/') ? c.f.outsideFolder() + stored : QString(stored));
        for (const char* name : {"copydat", "restore"}) {
            WindowDriver ui = c.open(name);
            EXPECT_EQ(ui.find<QComboBox>("Drive1")->currentText(), "Home");
            EXPECT_EQ(Copying::shownFolder(ui), c.home);
            // The first dialog is unloaded so the second opens fresh on the same stored value.
            c.f.app->windows.unload(name);
        }
        EXPECT_TRUE(c.f.platform.shownMessages().empty());
    }
}

TEST(BackupDialog, ClicksAndTheSpaceBarTickTeamsOneByOneAndTheButtonsTickThemAll) {
    Copying c;
    for (const char* team : {"Bears", "Cubs", "Tigers"}) c.f.makeTeam(team);
    WindowDriver ui = c.open("copydat");
    // Tigers picked twice ends unticked, so only Bears remains ticked.
    Copying::tick(ui, {"Tigers", "Bears", "Tigers"});
    EXPECT_EQ(Copying::ticked(ui), QStringList({"Bears"}));
    auto* list = ui.find<QListWidget>("filelist");
    list->setFocus();
    // NoUpdate moves the current row to Cubs without selecting it, so the space bar alone must
    // tick it.
    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(Copying::ticked(ui), QStringList({"Bears", "Cubs"}));
    // Command4 ticks every listed team and Command5 unticks them all.
    ui.click("Command4");
    EXPECT_EQ(Copying::ticked(ui), QStringList({"Bears", "Cubs", "Tigers"}));
    ui.click("Command5");
    EXPECT_TRUE(Copying::ticked(ui).isEmpty());
}

TEST(BackupDialog, CopiesEachTickedTeamIntoAFolderOfItsOwnAndCloses) {
    Copying c;
    c.write("program/Tigers/admin.dax", "tigers admin");
    c.write("program/Tigers/schedule.dax", "tigers schedule");
    c.write("program/Bears/admin.dax", "bears");
    c.write("program/Cubs/admin.dax", "cubs");
    // An older Tigers backup already on the stick; the run must replace it whole with the
    // program's two Tigers files.
    c.write("stick/Backups/Tigers/admin.dax", "older tigers admin");
    // The program folder is read before the run so the test can show the backup only reads from
    // it.
    const Files programBefore = filesIn(c.program);

    WindowDriver ui = c.open("copydat");
    // Row 1 of Drive1 is STICK, as the place order set in Copying makes it.
    ui.pickRow("Drive1", 1);
    Copying::enter(ui, "Dir2", "Backups");
    Copying::tick(ui, {"Tigers", "Cubs"});

    // What the dialog shows as each team's first file is copied.
    struct Seen {
        int bar;
        QString status;
        int current;
        bool buttonsHidden;
        bool busy;
        bool listsStill;
    };
    std::vector<Seen> seen;
    const int full = ui.find<QProgressBar>("l11")->maximum();
    // As the loop below uses it, the held copy stops each copy whose path ends in "/admin.dax"
    // until release; every ticked team has an admin.dax, so there is one hold per team and the
    // dialog's state can be read in the middle of the run.
    test::HeldCopy held(c.f.platform, "/admin.dax");
    ui.click("Command1");
    // The loop ends after two teams or as soon as no copy gets held; the size check after the
    // close catches a run that held fewer.
    for (int team = 0; team < 2 && held.waitHeld(); ++team) {
        seen.push_back({ui.find<QProgressBar>("l11")->value(), ui.find<StatusLine>("l13")->shownText(),
                        ui.find<QListWidget>("filelist")->currentRow(),
                        ui.find("Command1")->isHidden() && ui.find("Command3")->isHidden(),
                        ui.find("l11")->window()->cursor().shape() == Qt::WaitCursor,
                        !ui.find("filelist")->isEnabled() && !ui.find("Dir2")->isEnabled() &&
                            !ui.find("Drive1")->isEnabled() && !ui.find("Command4")->isEnabled()});
        held.release();
    }
    ui.waitClosed();

    // The bar stands at the teams passed and grows through each team's files: Tigers's first
    // file starts at two thirds.
    ASSERT_EQ(seen.size(), 2u);
    // The bar moves one third for each listed team, ticked or not: Bears, Cubs and Tigers are
    // listed, so Cubs at index 1 starts at full/3 and Tigers at index 2 at full*2/3; with a
    // maximum of 300 the bar would read 100, then 200.
    EXPECT_EQ(seen[0].bar, qRound(full / 3.0));  // Bears, unticked, moved the bar too
    EXPECT_EQ(seen[0].status, "  Copying  Cubs");
    EXPECT_EQ(seen[0].current, 1);
    EXPECT_EQ(seen[1].bar, qRound(full * 2 / 3.0));
    EXPECT_EQ(seen[1].status, "  Copying  Tigers");
    EXPECT_EQ(seen[1].current, 2);
    EXPECT_TRUE(seen[0].buttonsHidden);
    EXPECT_TRUE(seen[0].busy && seen[1].busy);
    EXPECT_TRUE(seen[0].listsStill);

    // Only the ticked teams reach the stick, each whole: the older Tigers admin file is replaced,
    // Tigers's schedule is added, and Bears is absent.
    EXPECT_EQ(filesIn(c.stick), (Files{{"Backups/Cubs/admin.dax", "cubs"},
                                       {"Backups/Tigers/admin.dax", "tigers admin"},
                                       {"Backups/Tigers/schedule.dax", "tigers schedule"}}));
    EXPECT_EQ(filesIn(c.program), programBefore);
    EXPECT_FALSE(c.isOpen("copydat"));
    // After a backup the folder the dialog showed is remembered.
    EXPECT_EQ(c.last(), c.stick + "/Backups");
    EXPECT_TRUE(c.f.platform.shownMessages().empty());
}

TEST(BackupDialog, AFolderNamedAfterAListedTeamStandsForTheFolderAboveIt) {
    Copying c;
    c.write("program/Tigers/admin.dax", "tigers");
    c.write("program/Bears/admin.dax", "bears");
    c.write("stick/Backups/Tigers/admin.dax", "older tigers");
    // The stored folder ends in the listed team name Tigers; the run copies into Backups, giving
    // Backups/Tigers rather than Backups/Tigers/Tigers, and Backups is what is then remembered.
    c.storeLast(c.stick + "/Backups/Tigers");
    WindowDriver ui = c.open("copydat");
    Copying::tick(ui, {"Bears", "Tigers"});
    ui.click("Command1");
    ui.waitClosed();
    EXPECT_EQ(filesIn(c.stick), (Files{{"Backups/Bears/admin.dax", "bears"}, {"Backups/Tigers/admin.dax", "tigers"}}));
    EXPECT_EQ(c.last(), c.stick + "/Backups");
}

TEST(BackupDialog, TheFolderIsStoredHoweverTheDialogCloses) {
    struct Case {
        const char* how;
        const char* dialog;
        std::function<void(Copying&, WindowDriver&)> close;
    };
    // Three ways to close are shared by both dialogs: the Exit button, another program window
    // becoming active, and the program unloading every form.
    const auto exitButton = [](Copying&, WindowDriver& ui) { ui.click("Command3"); };
    const auto otherWindow = [](Copying& c, WindowDriver& ui) {
        // The dialog has to be active before the main window takes over; the test then waits up to
        // 5000 ms for the dialog to unload on its own.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ui.window()));
        c.main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.isOpen(ui.name()); }, 5000));
    };
    // An empty name is passed to UnloadOtherForms here to stand for the program ending; the dialog
    // has to close with the rest.
    const auto programEnds = [](Copying& c, WindowDriver&) { UnloadOtherForms(*c.f.app, QString()); };
    const Case cases[] = {
        {"Exit", "copydat", exitButton},
        {"Backup with no team ticked", "copydat", [](Copying&, WindowDriver& ui) {
                                                       ui.click("Command1");
                                                       ui.waitClosed();
                                                   }},
        {"another window of the program becomes active", "copydat", otherWindow},
        {"the program ends", "copydat", programEnds},
        {"Exit", "restore", exitButton},
        {"another window of the program becomes active", "restore", otherWindow},
        {"the program ends", "restore", programEnds},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.dialog) + ": " + k.how);
        Copying c;
        c.f.makeTeam("Tigers");
        c.write("stick/Backups/Tigers/admin.dax", "x");
        WindowDriver ui = c.open(k.dialog);
        // The backup dialog's folder list is Dir2 and the restore dialog's is Dir1.
        const QString list = QLatin1String(k.dialog) == QLatin1String("copydat") ? "Dir2" : "Dir1";
        ui.pickRow("Drive1", 1);
        Copying::enter(ui, list, "Backups");
        Copying::enter(ui, list, "Tigers");  // no backup ran: the folder shown, as it is
        k.close(c, ui);
        EXPECT_FALSE(c.isOpen(k.dialog));
        // Unlike after a backup, the folder shown is remembered as it is, even though it is named
        // after a listed team.
        EXPECT_EQ(c.last(), c.stick + "/Backups/Tigers");
        EXPECT_EQ(test::entriesOf(c.stick + "/Backups/Tigers"), "admin.dax");  // nothing copied
    }
}

// Teams.ini cannot take the folder (a full disk): the coach is told as the dialog closes.
TEST(BackupDialog, AFolderThatCannotBeRememberedIsSaid) {
    for (const char* dialog : {"copydat", "restore"}) {
        SCOPED_TRACE(dialog);
        Copying c;
        WindowDriver ui = c.open(dialog);
        ui.pickRow("Drive1", 1);
        // The write of Teams.ini is made to fail at its SyncTemp step with ENOSPC. The expected
        // box adds the file and the system's words for that error to the lastFolderNotStored text.
        c.f.platform.failFileStep(FileStep::SyncTemp, c.f.app->teamsIni(), ENOSPC);
        c.f.platform.expectMessage(MsgResult::OK)
            .withText(lastFolderNotStored(c.stick) + "\nCannot write " + c.f.app->teamsIni() +
                      ": No space left on device");
        ui.click("Command3");
        c.f.platform.verify();
        EXPECT_FALSE(c.isOpen(dialog));
        // The key keeps the value it held before the failed write, with no value from the dialog
        // in its place.
        EXPECT_EQ(c.last(), "600");
    }
}

TEST(BackupDialog, WithNoTeamsBackupClosesAtOnce) {
    Copying c;
    WindowDriver ui = c.open("copydat");
    // With no teams the list is empty, and Backup closes the dialog with nothing to copy while
    // still remembering the folder shown.
    EXPECT_TRUE(ui.rows("filelist").isEmpty());
    ui.click("Command1");
    ui.waitClosed();
    EXPECT_FALSE(c.isOpen("copydat"));
    EXPECT_EQ(c.last(), c.home);
}

// A backup in place whose earlier backup cannot be taken away is done, with nothing to say: the
// new backup is whole, and the earlier one stays beside it under our hidden name (the next copy
// there or the next start takes it away).
TEST(BackupDialog, AnEarlierBackupThatCannotBeTakenAwayIsNoFailure) {
    Copying c;
    c.write("program/Tigers/admin.dax", "tigers");
    c.write("stick/Backups/Tigers/admin.dax", "older tigers");
    c.storeLast(c.stick + "/Backups");
    // Removing the old Backups/Tigers tree fails with EBUSY, so the earlier backup cannot be taken
    // away after the new one is in place.
    c.f.platform.failFileStep(FileStep::RemoveTree, c.stick + "/Backups/Tigers", EBUSY);
    WindowDriver ui = c.open("copydat");
    Copying::tick(ui, {"Tigers"});
    ui.click("Command1");
    ui.waitClosed();
    // No beep and no box: the run counts as a success.
    EXPECT_EQ(c.f.platform.beeps(), 0);
    EXPECT_TRUE(c.f.platform.shownMessages().empty());
    EXPECT_EQ(readFile(c.stick + "/Backups/Tigers/admin.dax"), "tigers");
    // The hidden leftover stays beside the new Tigers folder. QDir sorts entries by name by
    // default, so the dot-led leftover comes before "Tigers" at index 0 and still holds the older
    // files.
    const QStringList left = QDir(c.stick + "/Backups").entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 2);
    EXPECT_TRUE(left[0].startsWith(".Tigers.korvane-new-")) << left[0].toStdString();
    EXPECT_EQ(readFile(c.stick + "/Backups/" + left[0] + "/admin.dax"), "older tigers");
}

// Why a team could not be copied is the team copy's to say (its tests name each reason). A
// backup that fails says in one box each team not backed up and why; the disk is said to be
// full, in the box's title too, only where it is, and no drive letter is named. One team that
// cannot be copied keeps none of the others from their backup, and nothing is lost.
TEST(BackupDialog, AFailedCopyIsSaidWithWhatFailedAndWhyAndTheOtherTeamsAreStillCopied) {
    struct Case {
        const char* cause;
        std::function<void(Copying&)> make;
        QString title;
        // Each case's text holds %stick or %program, replaced by the real paths just before the
        // message is expected.
        QString text;  // %stick: the stick's path
    };
    const Case cases[] = {
        {"a full disk", [](Copying& c) { c.f.platform.failCopyTo(c.stick + "/Backups/Bears/schedule.dax"); },
         "Disk Full ",
         "The disk is full. These teams were not backed up whole:\n\nBears: Cannot write "
         "%stick/Backups/Bears/schedule.dax: No space left on device"},
        {"a folder that may not be written",
         [](Copying& c) { c.f.platform.failFileStep(FileStep::MakeFolder, c.stick + "/Backups/Bears", EACCES); }, "",
         "These teams were not backed up whole:\n\nBears: Cannot write %stick/Backups/Bears: Permission denied"},
        {"a team file that cannot be read",
         [](Copying& c) { c.f.platform.failCopyFrom(c.program + "/Bears/schedule.dax"); }, "",
         "These teams were not backed up whole:\n\nBears: Cannot read %program/Bears/schedule.dax: Permission denied"},
        {"the stick taken out",
         [](Copying& c) {
             // The hook takes the whole Backups folder away just before Bears's schedule file is
             // copied, as if the stick were pulled out. Bears then fails with two reasons joined
             // by "; ". Tigers sorts after Bears, so it is copied after the removal and must still
             // end up whole on the stick.
             c.f.platform.beforeFileCopy([&c](const QString& from) {
                 if (from.endsWith("/Bears/schedule.dax")) QDir(c.stick + "/Backups").removeRecursively();
             });
         },
         "",
         "These teams were not backed up whole:\n\nBears: Cannot reach %stick/Backups: the disk that holds it is "
         "gone (No such file or directory); Cannot write %stick/Backups/Bears/schedule.dax: No such file or "
         "directory"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cause);
        Copying c;
        c.write("program/Bears/admin.dax", "bears");
        c.write("program/Bears/schedule.dax", "bears schedule");
        c.write("program/Tigers/admin.dax", "tigers");
        c.write("stick/Backups/Tigers/admin.dax", "older tigers");
        const Files programBefore = filesIn(c.program);
        c.storeLast(c.stick + "/Backups");
        // The fault is set before the dialog opens, so it is in place for the whole run.
        k.make(c);

        WindowDriver ui = c.open("copydat");
        Copying::tick(ui, {"Bears", "Tigers"});
        c.f.platform.expectMessage(MsgResult::OK)
            .withText(QString(k.text).replace("%stick", c.stick).replace("%program", c.program))
            .withTitle(k.title)
            .withButtons(MsgButtons::OK)
            .withIcon(MsgIcon::Exclamation);
        ui.click("Command1");
        ui.waitClosed();
        c.f.platform.verify();
        // One box for all failed teams, and one beep with it.
        EXPECT_EQ(c.f.platform.shownMessages().size(), 1u);
        EXPECT_EQ(c.f.platform.beeps(), 1);
        EXPECT_FALSE(c.isOpen("copydat"));
        EXPECT_EQ(c.last(), c.stick + "/Backups");
        // Whatever failed, the program folder is unchanged and the team not involved, Tigers, is
        // backed up anew.
        EXPECT_EQ(filesIn(c.program), programBefore);
        EXPECT_EQ(readFile(c.stick + "/Backups/Tigers/admin.dax"), "tigers");
    }
}

// On FAT a backup folder a cut left under a second name beside its place is never taken away:
// the backup there fails with the words that say the disk needs a check, and the earlier backup
// keeps both names and its files. The user is then asked whether the disk check found nothing,
// the default keeping the leftover: kept, the next backup there is refused with the same words;
// removed, it goes on.
TEST(BackupDialog, ABackupBesideAFolderUnderTwoNamesSaysTheDiskNeedsACheckAndTakesNothing) {
    // The run is done once for each answer to the closing question: No keeps the leftover and Yes
    // lets it be removed.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(toString(answer).toStdString());
        Copying c;
        c.write("program/Tigers/admin.dax", "tigers");
        c.write("stick/Backups/Tigers/admin.dax", "older tigers");
        const QString leftover = QStringLiteral(".Tigers.korvane-old-Aa11Bb");
        const QString twin = c.stick + "/Backups/" + leftover;
        // The stick is reported as FAT, and the Tigers backup folder is laid out so that, as the
        // expectations show, the same files also stand under the leftover's hidden name.
        test::setDiskUnder(c.stick, test::Disk::Fat);
        test::setTwins(test::layOutTwin(c.stick + "/Backups/Tigers", twin));
        c.storeLast(c.stick + "/Backups");

        WindowDriver ui = c.open("copydat");
        Copying::tick(ui, {"Tigers"});
        // The first box is the usual one for teams not backed up; only its text is checked, after
        // the run.
        c.f.platform.expectMessage(MsgResult::OK);  // as for any failed team
        // Yes is the answer once the disk check has mended the cross-link.
        c.f.platform.expectMessage(answer)
            .withButtons(MsgButtons::YesNo)
            .withDefaultAnswer(MsgResult::No)
            .withIcon(MsgIcon::Question)
            .whileShown = [answer] {
            // On Yes the second name is cleared while the question is shown, standing in for a
            // disk check that has mended the disk before the answer is given.
            if (answer == MsgResult::Yes) test::setTwins({});
        };
        ui.click("Command1");
        ui.waitClosed();
        c.f.platform.verify();
        const auto shown = c.f.platform.shownMessages();
        ASSERT_EQ(shown.size(), 2u);
        const QString said = shown[0].text;
        EXPECT_TRUE(said.startsWith("These teams were not backed up whole:\n\nTigers: ")) << said.toStdString();
        // The failure box must name the backup folder in native form, the leftover's name and the
        // words "disk check".
        for (const QString& part : {QDir::toNativeSeparators(c.stick + "/Backups"), leftover, QString("disk check")})
            EXPECT_TRUE(said.contains(part)) << said.toStdString();
        EXPECT_TRUE(shown[1].text.contains(leftover)) << shown[1].text.toStdString();
        EXPECT_EQ(readFile(c.stick + "/Backups/Tigers/admin.dax"), "older tigers");
        // The earlier backup keeps its files under the team name in both rounds; the leftover is
        // gone only after Yes.
        EXPECT_EQ(QFileInfo::exists(twin), answer == MsgResult::No);
        if (answer == MsgResult::No) {
            EXPECT_EQ(readFile(twin + "/admin.dax"), "older tigers");
        }
        // No twin faults may be left over, and the twins are cleared so the second backup starts
        // from the folders as they now lie.
        EXPECT_EQ(test::takeTwinFaults(), QStringList{});
        test::setTwins({});

        // The next backup there: refused with the same words while the leftover stays.
        WindowDriver again = c.open("copydat");
        Copying::tick(again, {"Tigers"});
        // After No, the leftover still stands, so the next backup must be refused with the same
        // two boxes, answered the same way. After Yes no box is expected and the backup goes
        // through.
        if (answer == MsgResult::No) {
            c.f.platform.expectMessage(MsgResult::OK);
            c.f.platform.expectMessage(MsgResult::No);
        }
        again.click("Command1");
        again.waitClosed();
        c.f.platform.verify();
        if (answer == MsgResult::No) {
            EXPECT_TRUE(c.f.platform.shownMessages().back().text.contains(leftover));
        }
        EXPECT_EQ(readFile(c.stick + "/Backups/Tigers/admin.dax"),
                  answer == MsgResult::No ? "older tigers" : "tigers");
        // The disk kind is set back and the remembered damage forgotten, so the next round starts
        // as on a fresh start of the program.
        test::setDiskUnder({}, test::Disk::Ext4);
        io::forgetDamaged();  // the next run of the program
    }
}

TEST(BackupDialog, NeverCopiesATeamOntoItselfAndSaysSoOnce) {
    struct Case {
        const char* destination;
        const char* chosen;  // below the outside folder
    };
    // Each destination is the program folder itself: the folder, a team folder inside it, or a
    // symbolic link to it.
    const Case cases[] = {
        {"the program folder", "program"},
        {"a team folder in it", "program/Tigers"},
        {"a link to the program folder", "link"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.destination);
        Copying c;
        c.write("program/Tigers/admin.dax", "tigers");
        c.write("program/Tigers/stats.dax", "tigers stats");
        c.write("program/Bears/admin.dax", "bears");
        // QFile::link makes a symbolic link here, so the self-copy check has to see through links.
        ASSERT_TRUE(QFile::link(c.program, c.f.outsideFolder() + "link"));
        const Files before = filesIn(c.program);
        c.storeLast(c.f.outsideFolder() + k.chosen);

        WindowDriver ui = c.open("copydat");
        // The stored folder is shown even when it is the program folder or inside it; the refusal
        // comes only when Backup is clicked.
        ASSERT_EQ(Copying::shownFolder(ui), c.f.outsideFolder() + k.chosen);
        ui.click("Command4");
        // Command4 has ticked both teams, and one notice names both; after it nothing below the
        // program folder has changed.
        c.f.platform.expectMessage(MsgResult::OK)
            .withText(selfCopyNotice({"Bears", "Tigers"}))
            .withButtons(MsgButtons::OK);
        ui.click("Command1");
        ui.waitClosed();
        c.f.platform.verify();
        EXPECT_EQ(filesIn(c.program), before);
        EXPECT_FALSE(c.isOpen("copydat"));
    }
}

// ---- The place and folder lists of both dialogs ----

TEST(CopyDialogPlaces, AVolumeThatIsGoneIsSaidGoneAndTheHomeFolderShown) {
    for (const char* dialog : {"copydat", "restore"}) {
        SCOPED_TRACE(dialog);
        Copying c;
        WindowDriver ui = c.open(dialog);
        // The stick is removed after the dialog has listed it, so only choosing it again can find
        // it gone.
        ASSERT_TRUE(QDir(c.stick).removeRecursively());
        auto* places = ui.find<QComboBox>("Drive1");
        places->setFocus();
        c.f.platform.expectMessage(MsgResult::OK)
            .withText("STICK (" + c.stick + ") is gone: it may have been taken out. The home folder is shown instead.")
            .withTitle("")
            .withButtons(MsgButtons::OK)
            .withIcon(MsgIcon::Exclamation);
        // Down moves the place list to STICK; the box is shown, and the list returns to Home,
        // index 0, with the home folder shown.
        QTest::keyClick(places, Qt::Key_Down);
        c.f.platform.verify();
        EXPECT_EQ(places->currentIndex(), 0);
        EXPECT_EQ(Copying::shownFolder(ui), c.home);
    }
}

TEST(CopyDialogPlaces, OneClickEntersAFolderOrGoesUpAndTheKeyboardDoesTheSame) {
    Copying c;
    c.write("stick/a/b/file");
    c.write("stick/a2/file");
    WindowDriver ui = c.open("copydat");
    ui.pickRow("Drive1", 1);
    // The list shows the stick's full path on top, then each child two spaces in.
    EXPECT_EQ(ui.rows("Dir2"), QStringList({c.stick, "  a", "  a2"}));
    Copying::enter(ui, "Dir2", "a");
    // Entering a shows its child b one level deeper, and the sibling a2 leaves the list.
    EXPECT_EQ(ui.rows("Dir2"), QStringList({c.stick, "  a", "    b"}));
    Copying::enter(ui, "Dir2", "b");
    EXPECT_EQ(Copying::shownFolder(ui), c.stick + "/a/b");
    ui.pickRow("Dir2", 0);  // straight up to the stick
    EXPECT_EQ(Copying::shownFolder(ui), c.stick);

    auto* dirs = ui.find<QListWidget>("Dir2");
    dirs->setFocus();
    QTest::keyClick(dirs, Qt::Key_Down);  // moves the focus only
    QTest::keyClick(dirs, Qt::Key_Down);
    EXPECT_EQ(Copying::shownFolder(ui), c.stick);
    // Two Down presses from the top row reach a2, and Return enters it.
    QTest::keyClick(dirs, Qt::Key_Return);
    EXPECT_EQ(Copying::shownFolder(ui), c.stick + "/a2");

    // A folder removed after it was listed: the list shows what is there now.
    Copying::enter(ui, "Dir2", c.stick);
    QDir(c.stick + "/a").removeRecursively();
    // Entering a folder that is no longer there leaves the dialog on the stick and lists only what
    // is there now.
    Copying::enter(ui, "Dir2", "a");
    EXPECT_EQ(Copying::shownFolder(ui), c.stick);
    EXPECT_EQ(ui.rows("Dir2"), QStringList({c.stick, "  a2"}));
}

// A long home folder's name is shown whole: the place list (and the folder list under it) widen,
// what is right of them moves over, and the dialog grows with them, never past the screen.
TEST(CopyDialogPlaces, ThePlaceListShowsItsLongestNameWhole) {
    const QString longHome = QStringLiteral("Home (/home/ann-marie.lindqvist/Documents/Baseball Teams)");
    for (const char* dialog : {"copydat", "restore"}) {
        // One copy of the long name fits on any screen; twelve copies cannot, so the dialog must
        // stop at the screen's width.
        for (const int repeats : {1, 12}) {
            SCOPED_TRACE(std::string(dialog) + " x" + std::to_string(repeats));
            Copying c;
            const QString name = longHome.repeated(repeats);
            c.f.platform.setPlaces({{name, c.home}, {"STICK", c.stick}});
            WindowDriver ui = c.open(dialog);
            QWidget& w = ui.window();
            auto* places = ui.find<QComboBox>("Drive1");
            EXPECT_EQ(places->currentText(), name);

            // The option mirrors a framed, non-editable combo box, so the style returns the width
            // it really gives the text.
            QStyleOptionComboBox opt;
            opt.initFrom(places);
            opt.editable = false;
            opt.frame = true;
            const QRect field =
                places->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, places);
            const int needed = places->fontMetrics().horizontalAdvance(name);
            const QRect screen = w.screen()->availableGeometry();
            // Twelve copies still do not fit whole, so the dialog must be narrower than the screen
            // yet wider than the screen less twice the frame allowance.
            if (repeats == 1) {
                EXPECT_GE(field.width(), needed);
            } else {  // as wide as the screen allows
                EXPECT_LT(field.width(), needed);
                EXPECT_LE(w.width(), screen.width());
                EXPECT_GT(w.width(), screen.width() - 2 * kWindowFrameAllowance.width());
            }
            // Every visible direct child has to stay inside the dialog, clear of both the widened
            // place list and the folder list below it.
            EXPECT_TRUE(w.rect().contains(places->geometry()));
            auto* folders = ui.find<QListWidget>(dialog == std::string("copydat") ? "Dir2" : "Dir1");
            for (QWidget* other : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other == places || other == folders || other->isHidden()) continue;
                SCOPED_TRACE(other->objectName().toStdString());
                EXPECT_TRUE(w.rect().contains(other->geometry()));
                EXPECT_FALSE(other->geometry().intersects(places->geometry()));
                EXPECT_FALSE(other->geometry().intersects(folders->geometry()));
            }
        }
    }
}

TEST(CopyDialogPlaces, EveryControlHasAnAccessibleName) {
    for (const char* dialog : {"copydat", "restore"}) {
        SCOPED_TRACE(dialog);
        Copying c;
        WindowDriver ui = c.open(dialog);
        for (QWidget* w : ui.window().findChildren<QWidget*>()) {
            // Only named, focusable widgets that are direct children of the dialog are checked.
            if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() || !w->parentWidget() ||
                w->parentWidget() != &ui.window())
                continue;
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
        // The Exit caption carries its x as the keyboard mnemonic.
        EXPECT_EQ(ui.find<QPushButton>("Command3")->text(), "E&xit");
    }
}

// ---- Restore/Import ----

namespace {

const QString kRestoreTitle = QStringLiteral("Korvane Restore Utility");

// A backup on the stick (Tigers, Bears and Cubs) and a program folder with older Tigers and Cubs.
struct Restoring : Copying {
    const QString backup = stick + "/Backups";
    Restoring() {
        write("stick/Backups/Tigers/admin.dax", "tigers admin v2");
        write("stick/Backups/Tigers/stats.dax", "tigers stats v2");
        write("stick/Backups/Bears/admin.dax", "bears admin");
        write("stick/Backups/Bears/stats.dax", "bears stats");
        write("stick/Backups/Cubs/admin.dax", "cubs admin v2");
        write("stick/Backups/Long/admin.dax");
        write("stick/Backups/BACKUP/admin.dax");
        write("stick/Backups/Misc/stats.dax");
        write("program/Tigers/admin.dax", "tigers admin v1");
        write("program/Tigers/stats.dax", "tigers stats v1");
        write("program/Cubs/admin.dax", "cubs admin v1");
        // The backup folder is remembered, so the restore dialog opens on it.
        storeLast(backup);
    }
    void expectQuestion(MsgResult answer, const QString& from) {
        // Every restore asks first, with a Critical icon, Yes and No buttons and the second button
        // as the default.
        f.platform.expectMessage(answer)
            .withText("Are you sure you want to restore from " + from)
            .withTitle(kRestoreTitle)
            .withButtons(MsgButtons::YesNo)
            .withIcon(MsgIcon::Critical)
            .withDefaultButton(2);
    }
};

}  // namespace

TEST(RestoreDialog, ListsTheTeamsOfEveryFolderItOpens) {
    Restoring c;
    c.write("stick/Cobras/admin.dax");
    // A backup a stop set aside on a disk without folder exchange, its new one not yet in place.
    c.write("stick/.Lions.korvane-old-Ab12Cd/admin.dax", "lions");
    c.f.app->windows.reach("frmFilter");
    WindowDriver ui = c.open("restore");
    EXPECT_EQ(ui.window().windowTitle(), "Restore/Import Teams");
    EXPECT_EQ(ui.rows("filelist"), QStringList({"Bears", "Cubs", "Tigers"}));
    EXPECT_TRUE(Copying::ticked(ui).isEmpty());
    EXPECT_EQ(c.state().HelpContextId, 515);
    EXPECT_EQ(c.f.app->windows.loadedNames(), (QStringList{"MDIForm1", "restore"}));

    Copying::enter(ui, "Dir1", c.stick);
    // A team folder straight on the stick and the hidden leftover are both listed, the leftover
    // under its team name.
    EXPECT_EQ(ui.rows("filelist"), QStringList({"Cobras", "Lions"}));
    // Listing the stick has put the leftover's files in place under Lions.
    EXPECT_EQ(readFile(c.stick + "/Lions/admin.dax"), "lions");
    Copying::enter(ui, "Dir1", "Backups");
    Copying::enter(ui, "Dir1", "Tigers");
    // Inside a team folder there are no teams, and Home shows none either.
    EXPECT_TRUE(ui.rows("filelist").isEmpty());
    ui.pickRow("Drive1", 0);
    EXPECT_TRUE(ui.rows("filelist").isEmpty());  // the home folder holds the program folder, no team
}

TEST(RestoreDialog, NoClosesTheDialogAndCopiesNothing) {
    Restoring c;
    const Files before = filesIn(c.program);
    WindowDriver ui = c.open("restore");
    // Command4 ticks all teams, but No copies none of them, asks for no team choice and still
    // remembers the folder.
    ui.click("Command4");
    c.expectQuestion(MsgResult::No, c.backup);
    ui.click("Command2");
    ui.waitClosed();
    c.f.platform.verify();
    EXPECT_FALSE(c.isOpen("restore"));
    EXPECT_EQ(filesIn(c.program), before);
    EXPECT_EQ(c.state().TeamSelectRequired, 0);
    EXPECT_EQ(c.last(), c.backup);
}

TEST(RestoreDialog, YesBringsTheTickedTeamsInLoadsNothingAndAsksForATeamAgain) {
    Restoring c;
    // A team stays loaded in memory during the restore.
    c.state().TeamFolder = c.program + "/Tigers/";
    c.state().PlayerCount = 3;
    WindowDriver ui = c.open("restore");
    Copying::tick(ui, {"Tigers", "Bears"});

    std::vector<std::pair<int, QString>> seen;  // the bar and the status line as each team is copied
    const int full = ui.find<QProgressBar>("l11")->maximum();
    c.expectQuestion(MsgResult::Yes, c.backup);
    test::HeldCopy held(c.f.platform, "/admin.dax");
    ui.click("Command2");
    for (int team = 0; team < 2 && held.waitHeld(); ++team) {
        seen.emplace_back(ui.find<QProgressBar>("l11")->value(), ui.text("l13"));
        held.release();
    }
    ui.waitClosed();
    c.f.platform.verify();

    ASSERT_EQ(seen.size(), 2u);
    // The bar moves by the listed teams, ticked or not: Bears, Cubs and Tigers are listed, so
    // Bears starts at 0 and Tigers, at index 2, starts at full*2/3.
    EXPECT_EQ(seen[0], std::make_pair(0, "  Copying from " + c.backup + " Bears"));
    EXPECT_EQ(seen[1], std::make_pair(qRound(full * 2 / 3.0), "  Copying from " + c.backup + " Tigers"));
    // Bears is brought in, Tigers is replaced with the backup's files, and the unticked Cubs keeps
    // its older file.
    EXPECT_EQ(filesIn(c.program), (Files{{"Bears/admin.dax", "bears admin"},
                                         {"Bears/stats.dax", "bears stats"},
                                         {"Cubs/admin.dax", "cubs admin v1"},
                                         {"Tigers/admin.dax", "tigers admin v2"},
                                         {"Tigers/stats.dax", "tigers stats v2"}}));
    EXPECT_FALSE(c.isOpen("restore"));
    EXPECT_EQ(c.state().TeamSelectRequired, 1);
    EXPECT_EQ(c.state().PlayerCount, 3);  // the old team stays in memory until one is chosen
    EXPECT_EQ(c.last(), c.backup);
    // The question before the copy is the only box shown.
    EXPECT_EQ(c.f.platform.shownMessages().size(), 1u);
}

// On FAT a team folder a cut left under a second name beside it in the program's folder is never
// taken away by a restore: the restore fails with the disk-check words, the team keeps its files
// under both names, and the user is asked, the default keeping the leftover.
TEST(RestoreDialog, ARestoreBesideAFolderUnderTwoNamesSaysTheDiskNeedsACheckAndTakesNothing) {
    Restoring c;
    const QString leftover = QStringLiteral(".Tigers.korvane-old-Aa11Bb");
    const QString twin = c.program + "/" + leftover;
    test::setDiskUnder(c.program, test::Disk::Fat);
    test::setTwins(test::layOutTwin(c.program + "/Tigers", twin));
    WindowDriver ui = c.open("restore");
    Copying::tick(ui, {"Tigers"});
    c.expectQuestion(MsgResult::Yes, c.backup);
    // Four boxes in order: the question, "Operation Failed", the failure with its reason, and the
    // leftover question answered with its default, No.
    c.f.platform.expectMessage(MsgResult::OK).withText("Operation Failed");
    c.f.platform.expectMessage(MsgResult::OK);
    c.f.platform.expectMessage(MsgResult::No).withButtons(MsgButtons::YesNo).withDefaultAnswer(MsgResult::No);
    ui.click("Command2");
    ui.waitClosed();
    c.f.platform.verify();
    const auto shown = c.f.platform.shownMessages();
    ASSERT_EQ(shown.size(), 4u);
    // The third box is the reason: it names the program folder in native form, the leftover and
    // the disk check.
    for (const QString& part : {QDir::toNativeSeparators(c.program), leftover, QString("disk check")})
        EXPECT_TRUE(shown[2].text.contains(part)) << shown[2].text.toStdString();
    EXPECT_TRUE(shown[3].text.contains(leftover)) << shown[3].text.toStdString();
    // The team is left unchanged under both of its names.
    EXPECT_EQ(readFile(c.program + "/Tigers/admin.dax"), "tigers admin v1");
    EXPECT_EQ(readFile(twin + "/admin.dax"), "tigers admin v1");
    EXPECT_EQ(test::takeTwinFaults(), QStringList{});
    test::setTwins({});
    test::setDiskUnder({}, test::Disk::Ext4);
    io::forgetDamaged();  // the next run of the program
}

// A folder path longer than the status line gives way in its middle: the line shows how it
// starts, where the path starts and ends, and the team; its text stays whole for a screen reader.
TEST(RestoreDialog, TheStatusLineShowsItsStartAndTheTeamWithTheLongPathShortenedInTheMiddle) {
    Restoring c;
    // A path far longer than the status line can show.
    const QString deep = c.stick + "/Seasons/Spring league twenty twenty six/Copies the coach kept";
    c.write("stick/Seasons/Spring league twenty twenty six/Copies the coach kept/Tigers/admin.dax", "t");
    c.storeLast(deep);
    WindowDriver ui = c.open("restore");
    Copying::tick(ui, {"Tigers"});
    c.expectQuestion(MsgResult::Yes, deep);
    test::HeldCopy held(c.f.platform, "/admin.dax");
    ui.click("Command2");
    ASSERT_TRUE(held.waitHeld());
    auto* line = ui.find<StatusLine>("l13");
    const QString text = line->text();
    const QString shown = line->shownText();
    // Whether the text actually drawn fits the line's text area is recorded while the copy is
    // held.
    const bool fits = line->fontMetrics().horizontalAdvance(shown) <= line->textRect().width();
    held.release();
    ui.waitClosed();

    // The horizontal ellipsis character, which the shortened text must hold exactly once.
    const QString ellipsis = QString(QChar(0x2026));
    EXPECT_EQ(text, "  Copying from " + deep + " Tigers");
    EXPECT_TRUE(fits) << shown.toStdString();
    ASSERT_EQ(shown.count(ellipsis), 1) << shown.toStdString();
    const QString head = shown.section(ellipsis, 0, 0), tail = shown.section(ellipsis, 1);
    EXPECT_TRUE(head.startsWith("  Copying from /")) << shown.toStdString();
    // mid(15) skips "  Copying from " (two spaces, seven letters, a space, four letters, a space:
    // 15 characters), leaving the shown start of the path.
    EXPECT_TRUE(deep.startsWith(head.mid(15))) << shown.toStdString();
    EXPECT_TRUE(tail.endsWith(" Tigers")) << shown.toStdString();
    // chopped(7) drops " Tigers" (a space and six letters), leaving the shown end of the path.
    EXPECT_TRUE(deep.endsWith(tail.chopped(7))) << shown.toStdString();
}

TEST(RestoreDialog, NothingTickedOrNothingListed) {
    {
        SCOPED_TRACE("nothing ticked: the bar runs to its end, nothing is copied");
        Restoring c;
        const Files before = filesIn(c.program);
        WindowDriver ui = c.open("restore");
        c.expectQuestion(MsgResult::Yes, c.backup);
        ui.click("Command2");
        ui.waitClosed();
        EXPECT_EQ(filesIn(c.program), before);
        EXPECT_FALSE(c.isOpen("restore"));
        // Even with nothing ticked, a Yes asks for a team to be chosen again.
        EXPECT_EQ(c.state().TeamSelectRequired, 1);
    }
    {
        SCOPED_TRACE("a folder without teams");
        Restoring c;
        const Files before = filesIn(c.program);
        WindowDriver ui = c.open("restore");
        // Misc holds a file but no team, so its list is empty.
        Copying::enter(ui, "Dir1", "Misc");
        ASSERT_TRUE(ui.rows("filelist").isEmpty());
        c.expectQuestion(MsgResult::Yes, c.backup + "/Misc");
        bool closedFirst = false;
        c.f.platform.expectMessage(MsgResult::OK)
            .withText("No Data Found..")
            .withTitle("Registration ")
            .withButtons(MsgButtons::OK)
            .withIcon(MsgIcon::Question)
            .onShow([&] { closedFirst = !c.isOpen("restore"); });
        ui.click("Command2");
        ui.waitClosed();
        c.f.platform.verify();
        EXPECT_TRUE(closedFirst);
        EXPECT_EQ(c.f.platform.beeps(), 1);
        EXPECT_EQ(filesIn(c.program), before);
        EXPECT_EQ(c.state().TeamSelectRequired, 1);
        // The empty folder the restore was tried from is remembered.
        EXPECT_EQ(c.last(), c.backup + "/Misc");
    }
}

// The reason is named after the run, as a backup names it.
TEST(RestoreDialog, AFailedTeamSaysOperationFailedAndWhyKeepsItsOldFilesAndTheOthersGoOn) {
    Restoring c;
    // Reading the backup's Cubs admin file fails, while Tigers, ticked with it, must still be
    // brought in.
    c.f.platform.failCopyFrom(c.backup + "/Cubs/admin.dax");
    WindowDriver ui = c.open("restore");
    Copying::tick(ui, {"Cubs", "Tigers"});
    c.expectQuestion(MsgResult::Yes, c.backup);
    // The short "Operation Failed" box comes first, then a second box naming each team and its
    // reason.
    c.f.platform.expectMessage(MsgResult::OK).withText("Operation Failed").withTitle("").withButtons(MsgButtons::OK);
    c.f.platform.expectMessage(MsgResult::OK)
        .withText("These teams were not brought in; each is as it was:\n\nCubs: Cannot read " + c.backup +
                  "/Cubs/admin.dax: Permission denied")
        .withIcon(MsgIcon::Exclamation);
    ui.click("Command2");
    ui.waitClosed();
    c.f.platform.verify();
    const Files after = filesIn(c.program);
    EXPECT_EQ(after.at("Cubs/admin.dax"), "cubs admin v1");
    EXPECT_EQ(after.at("Tigers/admin.dax"), "tigers admin v2");
    // Three files in all: Cubs's old admin file and the two Tigers files; the failed copy leaves
    // no partial or hidden folder behind.
    EXPECT_EQ(after.size(), 3u);  // and nothing left over from the failed copy
    EXPECT_EQ(c.state().TeamSelectRequired, 1);
}

TEST(RestoreDialog, NeverCopiesATeamOntoItselfAndSaysSoOnce) {
    // The source is the program folder itself, or a symbolic link to it.
    for (const char* from : {"program", "link"}) {
        SCOPED_TRACE(from);
        Restoring c;
        ASSERT_TRUE(QFile::link(c.program, c.f.outsideFolder() + "link"));
        const Files before = filesIn(c.program);
        c.storeLast(c.f.outsideFolder() + from);
        WindowDriver ui = c.open("restore");
        // From the program folder the list shows its own teams, Cubs and Tigers.
        ASSERT_EQ(ui.rows("filelist"), QStringList({"Cubs", "Tigers"}));
        ui.click("Command4");
        c.expectQuestion(MsgResult::Yes, c.f.outsideFolder() + from);
        // One notice names both teams; no file changes, yet a team choice is still required.
        c.f.platform.expectMessage(MsgResult::OK).withText(selfCopyNotice({"Cubs", "Tigers"}));
        ui.click("Command2");
        ui.waitClosed();
        c.f.platform.verify();
        EXPECT_EQ(filesIn(c.program), before);
        EXPECT_EQ(c.state().TeamSelectRequired, 1);
    }
}

TEST(RestoreDialog, FoldersNamedAsNoTeamCouldBeAreLeftOutAndNamedOnce) {
    Restoring c;
    // Two folder names no team could have: one led by a space, and one ending in a control
    // character.
    c.write("stick/Backups/ Lions/admin.dax", "lions");
    c.write(QString("stick/Backups/Cubs") + QChar(1) + "/admin.dax", "odd");
    WindowDriver ui = c.open("restore");
    // The space-led folder is listed first and shown as Lions; the control-character folder is
    // listed next to the real Cubs.
    ASSERT_EQ(ui.rows("filelist"), QStringList({"Lions", "Bears", "Cubs", QString("Cubs") + QChar(1), "Tigers"}));
    ui.click("Command4");
    c.expectQuestion(MsgResult::Yes, c.backup);
    // One notice names both folders; neither is brought in, the real Cubs and Bears are, and no
    // Lions folder appears in the program folder.
    c.f.platform.expectMessage(MsgResult::OK).withText(folderNameNotice({"Lions", QString("Cubs") + QChar(1)}));
    ui.click("Command2");
    ui.waitClosed();
    c.f.platform.verify();
    const Files after = filesIn(c.program);
    EXPECT_EQ(after.count("Lions/admin.dax"), 0u);
    EXPECT_EQ(after.at("Cubs/admin.dax"), "cubs admin v2");
    EXPECT_EQ(after.at("Bears/admin.dax"), "bears admin");
    EXPECT_FALSE(QFileInfo::exists(c.program + "/Lions"));
}
