// A coach keeps two teams, backs both up to a stick, loses a player and changes the other team,
// brings the first team back from the stick and finds it as it was; then backs up into a team
// folder and restores from the program folder by mistake, and loses nothing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "shell/backup_logic.h"
#include "support/held_copy.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/new_folder.h"
#include "teamdata/records.h"

using namespace kv;
using namespace kv::test;

namespace {

PlayerRecord player(const QString& first, const QString& last, qint16 id) {
    PlayerRecord p;
    p.set(PlayerRecord::FirstName, first);
    p.set(PlayerRecord::LastName, last);
    p.set(PlayerRecord::PlayerId, id);
    return p;
}

// A team folder as the program leaves it: the team record, the roster and the id counter.
void writeTeam(const Journey& s, const QString& name, const QString& league, const std::vector<PlayerRecord>& roster) {
    const QString folder = s.makeTeam(name, name);
    TeamInfoRecord team;
    team.set(TeamInfoRecord::TeamName, name);
    team.set(TeamInfoRecord::League, league);
    team.set(TeamInfoRecord::InningsPerGame, qint16(7));
    ASSERT_TRUE(writeFile(folder + "admin.dax", bytesOf(team)));
    QByteArray players;
    for (const PlayerRecord& p : roster) players += bytesOf(p);
    ASSERT_TRUE(writeFile(folder + "teammem.dax", players));
    PlayerIdCounterRecord counter;
    counter.set(PlayerIdCounterRecord::LastPlayerId, static_cast<qint16>(roster.size()));
    ASSERT_TRUE(writeFile(folder + "playercnt.dax", bytesOf(counter)));
}

// Every file of the program's team folders with its bytes.
std::map<QString, QByteArray> teamFiles(const QString& program) {
    std::map<QString, QByteArray> all;
    QDirIterator it(program, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(program).relativeFilePath(path);
        if (name.contains('/')) all[name] = readFile(path);
    }
    return all;
}

// The program's folder list row of a folder, by its name as shown.
void enterFolder(const WindowDriver& ui, const QString& list, const QString& name) {
    const QStringList rows = ui.rows(list);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].trimmed() != name) continue;
        ui.pickRow(list, i);
        return;
    }
    ui.fail("no folder " + name + " in " + list);
}

// The Teams dialog, as the next manager command opens it after a restore, applies a team.
void chooseTeam(Journey& s, const QString& team) {
    WindowDriver teams = s.ui("filefrm");
    s.ui().menu("Window/Team Manager");
    ASSERT_TRUE(teams.isOpen()) << "no team was asked for";
    teams.pickRow("filelist", team);
    teams.click("Command4");
    s.ui("frmTeam").fireTimer("Timer1");
}

// Counts the paints of one window's widgets.
class Paints : public QObject {
public:
    explicit Paints(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            ++count;
        return false;
    }

private:
    QWidget* window_;
};

// The window is the active one and takes the keys: Alt+T opens the Teams menu of the main window
// (which shows no control while no manager is open), and no control of another window has the
// focus.
::testing::AssertionResult takesTheKeys(QWidget* window) {
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000))
        return ::testing::AssertionFailure() << "the active window is "
                                             << (QApplication::activeWindow()
                                                     ? QApplication::activeWindow()->objectName().toStdString()
                                                     : std::string("none"));
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() != window)
        return ::testing::AssertionFailure() << "the focus is on " << focus->objectName().toStdString();
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(at, Qt::Key_T, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu->title().remove('&') != "Teams")
        return ::testing::AssertionFailure() << "Alt+T opened no Teams menu";
    menu->close();
    return ::testing::AssertionSuccess();
}

// A control of the dialog has the focus.
bool focusedIn(const QWidget* dialog) {
    return QApplication::activeWindow() == dialog && QApplication::focusWidget() &&
           QApplication::focusWidget()->window() == dialog;
}

// The two teams of a coach, the Tigers open, and a stick.
struct TwoTeams {
    Journey s;
    QString stick = s.outsideFolder() + "stick";
    TwoTeams() {
        QDir().mkpath(stick);
        s.platform.setPlaces({{"Home", QDir::cleanPath(s.outsideFolder())}, {"STICK", stick}});
        writeTeam(s, "Tigers", "Valley League", {player("Ann", "Adams", 1), player("Sam", "Young", 2)});
        writeTeam(s, "Bears", "Hill League", {player("Bo", "Brown", 1)});
        EXPECT_TRUE(writeIniKey("TEAMS", "TEAMNAME", "\\Tigers\\", s.programFolder() + "Teams.ini"));
        s.start();
    }
    // The dialog opened from the main window's menu, as the active window.
    QWidget& open(const QString& command, WindowDriver& dialog) {
        QWidget& main = s.ui().window();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        s.ui().menu(command);
        EXPECT_TRUE(dialog.isOpen());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog.window()));
        return main;
    }
    // The Tigers' backup onto the stick, started from the menu and held at its first file:
    // whether it got there.
    bool backUpTigersHeld(WindowDriver& backup, test::HeldCopy& held) {
        open("Teams/Backup", backup);
        backup.pickRow("Drive1", 1);
        backup.pickRow("filelist", "Tigers");
        backup.click("Command1");
        return held.waitHeld();
    }
};

}  // namespace

// While a backup copies, the main window repaints and the event loop runs, but the dialog is
// modal: a click on the main window's menus opens nothing, the main window does not close, and
// Escape, closing the dialog or making another window active leave it open until the copy ends.
// Then the focus is back in the main window, and the stick holds both teams.
TEST(BackupJourney, TheWindowsAnswerWhileACopyRunsAndTheFocusComesBackAfter) {
    TwoTeams t;
    Journey& s = t.s;
    WindowDriver backup = s.ui("copydat"), restore = s.ui("restore");
    QWidget& main = t.open("Teams/Backup", backup);
    ASSERT_TRUE(focusedIn(&backup.window()));
    backup.pickRow("Drive1", 1);
    backup.click("Command4");

    test::HeldCopy held(s.platform, "/admin.dax");
    backup.click("Command1");
    ASSERT_TRUE(held.waitHeld());
    EXPECT_EQ(backup.text("l13"), "  Copying  Bears");

    Paints paints(&main);
    main.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000));

    auto* bar = main.findChild<QMenuBar*>("menuBar");
    ASSERT_NE(bar, nullptr);
    QAction* teamsMenu = bar->actions().at(1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(teamsMenu).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(s.platform.beeps(), 1);

    QTest::keyClick(&backup.window(), Qt::Key_Escape);
    EXPECT_FALSE(backup.window().close());
    EXPECT_TRUE(backup.window().windowTitle().endsWith("closes when the copy ends"));
    EXPECT_EQ(s.platform.beeps(), 3);
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &backup.window(); }, 5000));
    EXPECT_TRUE(backup.isOpen());

    held.release();
    ASSERT_TRUE(held.waitHeld());
    EXPECT_EQ(backup.text("l13"), "  Copying  Tigers");
    held.releaseAll();
    backup.waitClosed();
    EXPECT_EQ(s.quits, 0);
    EXPECT_TRUE(takesTheKeys(&main));
    EXPECT_EQ(teamFiles(t.stick), teamFiles(s.programFolder()));
    EXPECT_TRUE(s.platform.shownMessages().empty());

    // ---- Import/Restore of the open team from the stick: the focus comes back too ----
    const auto backedUp = teamFiles(t.stick);
    ASSERT_TRUE(writeFile(s.programFolder() + "Tigers/admin.dax", "changed since"));
    t.open("mnuit", restore);
    ASSERT_TRUE(focusedIn(&restore.window()));
    restore.pickRow("filelist", "Tigers");
    s.platform.expectMessage(MsgResult::Yes).withText("Are you sure you want to restore from " + t.stick);
    restore.click("Command2");
    restore.waitClosed();
    s.platform.verify();
    EXPECT_TRUE(takesTheKeys(&main));
    EXPECT_EQ(teamFiles(s.programFolder()), backedUp);
    EXPECT_EQ(s.state().TeamSelectRequired, 1);

    // ---- and after Exit ----
    t.open("Teams/Backup", backup);
    backup.click("Command3");
    EXPECT_FALSE(backup.isOpen());
    EXPECT_TRUE(takesTheKeys(&main));
}

namespace {

// A window of the program outside the dialog, with a button and a text box that takes drops.
struct OtherWindow {
    QWidget window;
    QPushButton* button = new QPushButton("&Go", &window);
    QLineEdit* box = new QLineEdit(&window);
    int clicks = 0;
    OtherWindow() {
        button->setObjectName("Go");
        box->move(0, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// The press a screen reader or voice control makes on a control; false when it offers none.
bool pressThroughAccessibility(QAccessibleInterface* control) {
    if (!control || !control->actionInterface()) return false;
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// The menu item of the menu with that caption (no '&'), as the accessibility interface offers it.
QAccessibleInterface* accessibleItem(QMenu* menu, const QString& caption) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; list && i < list->childCount(); ++i)
        if (QAccessibleInterface* item = list->child(i); item && item->text(QAccessible::Name).remove('&') == caption)
            return item;
    return nullptr;
}

// A text as an input method commits it, and a text dropped, on the box.
void typeAndDrop(QLineEdit* box, const QString& typed, const QString& dropped) {
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(box, &commit);
    QMimeData data;
    data.setText(dropped);
    const QPoint at = box->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
}

}  // namespace

// While a copy runs, another window takes nothing by any route: not a click, not a screen
// reader's press on its button or on a menu command of the main window (Teams > Delete on
// the team being copied), not an input method's text nor a drop. A press is answered with a beep.
// Once the copy has ended, each window takes input again.
TEST(BackupJourney, OtherWindowsTakeNothingByAnyRouteWhileACopyRuns) {
    TwoTeams t;
    Journey& s = t.s;
    OtherWindow other;
    WindowDriver backup = s.ui("copydat");
    QWidget& main = t.open("Teams/Backup", backup);
    backup.pickRow("Drive1", 1);
    backup.pickRow("filelist", "Tigers");
    auto* teams = main.findChild<QMenu*>("mnut");
    ASSERT_NE(teams, nullptr);
    QAction* deleteTeam = main.findChild<QAction*>("mnudt");
    ASSERT_NE(deleteTeam, nullptr);
    QSignalSpy deletes(deleteTeam, &QAction::triggered);

    test::HeldCopy held(s.platform, "/admin.dax");
    backup.click("Command1");
    ASSERT_TRUE(held.waitHeld());
    EXPECT_TRUE(pressThroughAccessibility(QAccessible::queryAccessibleInterface(other.button)));
    EXPECT_TRUE(pressThroughAccessibility(accessibleItem(teams, "Delete")));
    typeAndDrop(other.box, "typed", "dropped");
    QTest::mouseClick(other.button, Qt::LeftButton);
    EXPECT_EQ(s.platform.beeps(), 1);
    QTest::keyClick(&main, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(s.platform.beeps(), 2);
    // A button pressed so clicks a moment later.
    QTest::qWait(300);
    EXPECT_EQ(other.clicks, 0);
    EXPECT_EQ(deletes.count(), 0);
    EXPECT_EQ(other.box->text(), "");
    EXPECT_FALSE(s.ui("filefrm").isOpen());

    held.releaseAll();
    backup.waitClosed();
    EXPECT_EQ(test::entriesOf(t.stick), "Tigers");
    EXPECT_TRUE(pressThroughAccessibility(QAccessible::queryAccessibleInterface(other.button)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.clicks == 1; }, 5000));
    typeAndDrop(other.box, "typed", "");
    EXPECT_EQ(other.box->text(), "typed");
    EXPECT_TRUE(deleteTeam->isEnabled());
    EXPECT_TRUE(main.isEnabled());
}

// The main window closed while a copy runs says, as the dialog does, that it closes when the
// copy ends, and does then: the program ends with the backup whole.
TEST(BackupJourney, AMainWindowClosedDuringACopyClosesWhenTheCopyEnds) {
    TwoTeams t;
    Journey& s = t.s;
    WindowDriver backup = s.ui("copydat");
    QWidget& main = t.open("Teams/Backup", backup);
    backup.pickRow("Drive1", 1);
    backup.pickRow("filelist", "Tigers");
    test::HeldCopy held(s.platform, "/admin.dax");
    backup.click("Command1");
    ASSERT_TRUE(held.waitHeld());

    EXPECT_FALSE(main.close());
    EXPECT_EQ(s.platform.beeps(), 1);
    EXPECT_TRUE(backup.window().windowTitle().endsWith(" - closes when the copy ends"));
    EXPECT_EQ(s.quits, 0);
    EXPECT_TRUE(main.isVisible());

    held.releaseAll();
    backup.waitClosed();
    EXPECT_EQ(s.quits, 1);
    EXPECT_FALSE(s.ui().isOpen());
    EXPECT_EQ(test::entriesOf(t.stick), "Tigers");
    EXPECT_TRUE(s.platform.shownMessages().empty());
}

namespace {

// Ticks on the window thread while the program's end waits for a copy held: each tick repaints
// the main window and, on the third, clicks it; once a paint and that click's beep have come, the
// copy is let go. Should the window thread freeze, a thread of its own lets the
// copy go after a while, and the counts say it.
struct WhileTheEndWaits {
    Journey& s;
    test::HeldCopy& held;
    QPointer<QWidget> main = s.app->windows.loaded(win::Main);
    Paints paints{main};
    int ticks = 0;
    int beepsBefore = s.platform.beeps();
    bool beeped = false;
    QTimer timer;
    std::mutex mutex;
    std::condition_variable done;
    bool over = false;
    std::thread watchdog{[this] {
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::seconds(20), [this] { return over; })) held.releaseAll();
    }};

    WhileTheEndWaits(Journey& journey, test::HeldCopy& h) : s(journey), held(h) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++ticks;
            if (main) main->update();
            if (ticks == 3 && main) QTest::mouseClick(main, Qt::LeftButton);
            beeped = s.platform.beeps() > beepsBefore;
            // Taken down, the program may have no window left to paint.
            if (s.app ? paints.count > 0 && beeped : ticks >= 3) held.releaseAll();
        });
        timer.start();
    }
    ~WhileTheEndWaits() {
        {
            const std::lock_guard lock(mutex);
            over = true;
        }
        done.notify_all();
        watchdog.join();
    }
};

}  // namespace

// The program's end while a backup copies waits for the copy, the windows painting and answering
// meanwhile: the backup on the stick is whole, and nothing of the copy is left beside it.
TEST(BackupJourney, TheProgramsEndWaitsForARunningCopyAndTheWindowsAnswerMeanwhile) {
    TwoTeams t;
    Journey& s = t.s;
    WindowDriver backup = s.ui("copydat");
    test::HeldCopy held(s.platform, "/admin.dax");
    ASSERT_TRUE(t.backUpTigersHeld(backup, held));
    {
        WhileTheEndWaits waiting(s, held);
        s.app->windows.unload(win::Main);
        EXPECT_GT(waiting.paints.count, 0);
        EXPECT_GE(waiting.ticks, 3);
        EXPECT_TRUE(waiting.beeped);
    }
    EXPECT_EQ(s.quits, 1);
    EXPECT_FALSE(backup.isOpen());
    EXPECT_EQ(held.holds(), 1);
    EXPECT_EQ(test::entriesOf(t.stick), "Tigers");
    const auto all = teamFiles(s.programFolder());
    std::map<QString, QByteArray> tigers;
    for (const auto& [name, bytes] : all)
        if (name.startsWith("Tigers/")) tigers[name] = bytes;
    EXPECT_EQ(teamFiles(t.stick), tigers);
}

// The program taken down with no handlers run (as after its event loop has ended) lets the team
// being copied finish, its windows painting until then.
TEST(BackupJourney, TheProgramTakenDownDuringACopyPaintsUntilTheCopyEnds) {
    TwoTeams t;
    Journey& s = t.s;
    WindowDriver backup = s.ui("copydat");
    test::HeldCopy held(s.platform, "/admin.dax");
    ASSERT_TRUE(t.backUpTigersHeld(backup, held));
    {
        WhileTheEndWaits waiting(s, held);
        s.stop();
        EXPECT_GE(waiting.ticks, 3);
    }
    EXPECT_EQ(held.holds(), 1);
    EXPECT_EQ(test::entriesOf(t.stick), "Tigers");
}

TEST(BackupJourney, ARestoredTeamIsBackAsItWasAndNothingElseChanges) {
    Journey s;
    WindowDriver main = s.ui(), backup = s.ui("copydat"), restore = s.ui("restore"), tm = s.ui("frmTeam");
    const QString stick = s.outsideFolder() + "stick";
    QDir().mkpath(stick);
    s.platform.setPlaces({{"Home", QDir::cleanPath(s.outsideFolder())}, {"STICK", stick}});
    writeTeam(s, "Tigers", "Valley League", {player("Ann", "Adams", 1), player("Sam", "Young", 2)});
    writeTeam(s, "Bears", "Hill League", {player("Bo", "Brown", 1)});
    ASSERT_TRUE(writeIniKey("TEAMS", "TEAMNAME", "\\Tigers\\", s.programFolder() + "Teams.ini"));
    s.start();
    ASSERT_EQ(s.state().PlayerCount, 2);

    // ---- Teams > Backup: both teams onto the stick ----
    main.menu("Teams/Backup");
    ASSERT_TRUE(backup.isOpen());
    EXPECT_EQ(backup.rows("filelist"), QStringList({"Bears", "Tigers"}));
    backup.pickRow("Drive1", 1);
    backup.click("Command4");
    backup.click("Command1");
    backup.waitClosed();
    EXPECT_FALSE(backup.isOpen());
    EXPECT_TRUE(s.platform.shownMessages().empty());
    const auto backedUp = teamFiles(stick);
    EXPECT_EQ(backedUp, teamFiles(s.programFolder()));
    EXPECT_EQ(ReadIniValue(s.programFolder() + "Teams.ini", "LOCO", "LASE"), stick);

    // ---- a player of the Tigers is deleted, and the Bears change league ----
    main.menu("Window/Team Manager");
    tm.fireTimer("Timer1");
    ASSERT_EQ(tm.rows("lstTeam"), (QStringList{"Ann  Adams", "Sam  Young"}));
    tm.pickRow("lstTeam", "Sam  Young");
    s.expect(kDeletePlayer, MsgResult::OK);
    tm.click("Command4");
    ASSERT_EQ(tm.rows("lstTeam"), QStringList{"Ann  Adams"});

    main.menu("Teams/Select");
    main.fireTimer("Timer2");
    s.ui("filefrm").pickRow("filelist", "Bears");
    s.ui("filefrm").click("Command4");
    tm.fireTimer("Timer1");
    tm.type("Textleague", "Lake League");
    s.expect(kSaveQuestion, MsgResult::Yes);
    main.menu("Window/Main Screen");
    s.platform.verify();
    const QByteArray bearsChanged = readFile(s.programFolder() + "Bears/admin.dax");
    ASSERT_NE(bearsChanged, backedUp.at("Bears/admin.dax"));

    // ---- Teams > Import/Restore: the Tigers from the stick ----
    main.menu("mnuit");  // Teams > Import/Restore
    ASSERT_TRUE(restore.isOpen());
    EXPECT_EQ(restore.rows("filelist"), QStringList({"Bears", "Tigers"}));  // it starts where the backup went
    restore.pickRow("filelist", "Tigers");
    s.platform.expectMessage(MsgResult::Yes).withText("Are you sure you want to restore from " + stick);
    restore.click("Command2");
    restore.waitClosed();
    s.platform.verify();
    EXPECT_FALSE(restore.isOpen());
    EXPECT_EQ(s.state().TeamSelectRequired, 1);

    // The next manager command asks for a team; the Tigers open with both players.
    chooseTeam(s, "Tigers");
    EXPECT_EQ(tm.rows("lstTeam"), (QStringList{"Ann  Adams", "Sam  Young"}));
    EXPECT_EQ(tm.text("Textleague"), "Valley League");
    // The Bears were not touched.
    EXPECT_EQ(readFile(s.programFolder() + "Bears/admin.dax"), bearsChanged);
    main.menu("Window/Main Screen");

    // ---- a backup into a team folder, then a restore from the program folder ----
    const auto before = teamFiles(s.programFolder());
    main.menu("Teams/Backup");
    backup.pickRow("Drive1", 0);
    enterFolder(backup, "Dir2", "program");
    enterFolder(backup, "Dir2", "Tigers");
    backup.click("Command4");
    s.platform.expectMessage(MsgResult::OK).withText(selfCopyNotice({"Bears", "Tigers"}));
    backup.click("Command1");
    backup.waitClosed();
    s.platform.verify();
    EXPECT_EQ(teamFiles(s.programFolder()), before);

    main.menu("mnuit");  // it starts in the program folder, where the backup "went"
    EXPECT_EQ(restore.rows("filelist"), QStringList({"Bears", "Tigers"}));
    restore.click("Command4");
    s.platform.expectMessage(MsgResult::Yes)
        .withText("Are you sure you want to restore from " + QDir::cleanPath(s.programFolder()));
    s.platform.expectMessage(MsgResult::OK).withText(selfCopyNotice({"Bears", "Tigers"}));
    restore.click("Command2");
    restore.waitClosed();
    s.platform.verify();
    EXPECT_EQ(teamFiles(s.programFolder()), before);

    chooseTeam(s, "Tigers");
    EXPECT_EQ(tm.rows("lstTeam"), (QStringList{"Ann  Adams", "Sam  Young"}));
}

// The data folder fills up during a restore: the coach is told, and the team opens as it was.
// A backup whose team folder on the stick is a link to another team's folder writes nothing there.
TEST(BackupJourney, AFullDiskOrALinkOnTheStickLosesNothing) {
    Journey s;
    WindowDriver main = s.ui(), backup = s.ui("copydat"), restore = s.ui("restore"), tm = s.ui("frmTeam");
    const QString stick = s.outsideFolder() + "stick";
    QDir().mkpath(stick + "/Tigers");
    s.platform.setPlaces({{"Home", QDir::cleanPath(s.outsideFolder())}, {"STICK", stick}});
    writeTeam(s, "Tigers", "Valley League", {player("Ann", "Adams", 1), player("Sam", "Young", 2)});
    writeTeam(s, "Lions", "Hill League", {player("Lu", "Lane", 1)});
    // The stick holds an older Tigers with one player.
    TeamInfoRecord older;
    older.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    ASSERT_TRUE(writeFile(stick + "/Tigers/admin.dax", bytesOf(older)));
    ASSERT_TRUE(writeFile(stick + "/Tigers/teammem.dax", bytesOf(player("Old", "Timer", 1))));
    ASSERT_TRUE(writeIniKey("TEAMS", "TEAMNAME", "\\Tigers\\", s.programFolder() + "Teams.ini"));
    s.start();
    const auto before = teamFiles(s.programFolder());

    // ---- Teams > Import/Restore with no room left for the roster ----
    s.platform.failCopyTo(s.programFolder() + "Tigers/teammem.dax");
    main.menu("mnuit");
    restore.pickRow("Drive1", 1);
    restore.pickRow("filelist", "Tigers");
    s.platform.expectMessage(MsgResult::Yes).withText("Are you sure you want to restore from " + stick);
    s.platform.expectMessage(MsgResult::OK).withText("Operation Failed");
    s.platform.expectMessage(MsgResult::OK)
        .withText("These teams were not brought in; each is as it was:\n\nTigers: Cannot write " +
                  s.programFolder() + "Tigers/teammem.dax: No space left on device");
    restore.click("Command2");
    restore.waitClosed();
    s.platform.verify();
    EXPECT_EQ(teamFiles(s.programFolder()), before);
    chooseTeam(s, "Tigers");
    EXPECT_EQ(tm.rows("lstTeam"), (QStringList{"Ann  Adams", "Sam  Young"}));
    main.menu("Window/Main Screen");

    // ---- Teams > Backup onto a stick whose Tigers leads to the Lions ----
    const auto beforeBackup = teamFiles(s.programFolder());
    QDir(stick + "/Tigers").removeRecursively();
    ASSERT_TRUE(QFile::link(s.programFolder() + "Lions", stick + "/Tigers"));
    main.menu("Teams/Backup");
    backup.pickRow("Drive1", 1);
    backup.pickRow("filelist", "Tigers");
    s.platform.expectMessage(MsgResult::OK).withText(linkedFolderNotice({stick + "/Tigers"}));
    backup.click("Command1");
    backup.waitClosed();
    s.platform.verify();
    EXPECT_EQ(teamFiles(s.programFolder()), beforeBackup);
}

// A user's folder that looks like one of ours stays through the start. A backup of a team with a
// lineup file whose link leads nowhere names the file, and no full disk; the earlier
// backup on the stick stays whole. Once the link is gone, the backup replaces the earlier one and
// keeps the letter the coach put beside it.
TEST(BackupJourney, WhatABackupCannotTakeIsNamedAndTheEarlierBackupStaysWhole) {
    Journey s;
    WindowDriver main = s.ui(), backup = s.ui("copydat");
    const QString stick = s.outsideFolder() + "stick";
    s.platform.setPlaces({{"Home", QDir::cleanPath(s.outsideFolder())}, {"STICK", stick}});
    writeTeam(s, "Tigers", "Valley League", {player("Ann", "Adams", 1)});
    ASSERT_TRUE(QFile::link(s.outsideFolder() + "unplugged/5.dax", s.programFolder() + "Tigers/5.dax"));
    QDir().mkpath(s.programFolder() + ".My notes.restore-backup");
    ASSERT_TRUE(writeFile(s.programFolder() + ".My notes.restore-backup/letter.txt", "the user's"));
    QDir().mkpath(stick + "/Tigers");
    ASSERT_TRUE(writeFile(stick + "/Tigers/admin.dax", "an earlier backup"));
    ASSERT_TRUE(writeFile(stick + "/Tigers/letter.txt", "to the league"));
    ASSERT_TRUE(writeIniKey("TEAMS", "TEAMNAME", "\\Tigers\\", s.programFolder() + "Teams.ini"));
    s.start();
    EXPECT_EQ(readFile(s.programFolder() + ".My notes.restore-backup/letter.txt"), "the user's");

    main.menu("Teams/Backup");
    backup.pickRow("Drive1", 1);
    backup.pickRow("filelist", "Tigers");
    s.platform.expectMessage(MsgResult::OK)
        .withText("These teams were not backed up whole:\n\nTigers: 5.dax: it is a link that leads nowhere")
        .withTitle("");
    backup.click("Command1");
    backup.waitClosed();
    s.platform.verify();
    EXPECT_EQ(test::entriesOf(stick), "Tigers");
    EXPECT_EQ(test::entriesOf(stick + "/Tigers"), "admin.dax letter.txt");
    EXPECT_EQ(readFile(stick + "/Tigers/admin.dax"), "an earlier backup");

    ASSERT_TRUE(QFile::remove(s.programFolder() + "Tigers/5.dax"));
    main.menu("Teams/Backup");
    backup.pickRow("Drive1", 1);
    backup.pickRow("filelist", "Tigers");
    backup.click("Command1");
    backup.waitClosed();
    EXPECT_EQ(s.platform.shownMessages().size(), 1u);  // only the one before
    EXPECT_EQ(test::entriesOf(stick), "Tigers");
    EXPECT_EQ(readFile(stick + "/Tigers/admin.dax"), readFile(s.programFolder() + "Tigers/admin.dax"));
    EXPECT_EQ(readFile(stick + "/Tigers/letter.txt"), "to the league");
}

// A screen reader reads the copy's bar as a progress bar, its value moving by the bytes read: the
// team's large stats file, most of its bytes, moves it most of the way, and it stands at its
// maximum before the dialog closes.
TEST(BackupJourney, AScreenReaderHearsTheCopyMoveByTheBytesRead) {
    Journey s;
    WindowDriver backup = s.ui("copydat");
    const QString stick = s.outsideFolder() + "stick";
    QDir().mkpath(stick);
    s.platform.setPlaces({{"Home", QDir::cleanPath(s.outsideFolder())}, {"STICK", stick}});
    writeTeam(s, "Tigers", "Valley League", {player("Ann", "Adams", 1), player("Sam", "Young", 2)});
    const QString team = s.programFolder() + "Tigers/";
    ASSERT_TRUE(writeFile(team + "stats.dax", QByteArray(6 << 20, '\0')));
    ASSERT_TRUE(writeIniKey("TEAMS", "TEAMNAME", "\\Tigers\\", s.programFolder() + "Teams.ini"));
    s.start();
    s.ui().menu("Teams/Backup");
    backup.pickRow("Drive1", 1);
    backup.pickRow("filelist", "Tigers");

    auto* bar = backup.find<QProgressBar>("l11");
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(bar);
    ASSERT_TRUE(read && read->valueInterface());
    EXPECT_EQ(read->role(), QAccessible::ProgressBar);
    EXPECT_EQ(read->text(QAccessible::Name), "Copy progress");
    const double most = read->valueInterface()->maximumValue().toDouble();
    const auto heard = [&] { return read->valueInterface()->currentValue().toDouble(); };
    std::vector<double> told;  // each value a screen reader is told, in turn
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&] { told.push_back(heard()); });

    // The files go in name order (those the load made too), each counting its bytes and a block
    // for its making; the copy then counts a block for putting the folder in place.
    const QStringList files = QDir(team).entryList(QDir::Files, QDir::Name);
    ASSERT_TRUE(files.contains("stats.dax"));
    qint64 total = 4096 * (files.size() + 1), before = 0;
    for (const QString& f : files) total += QFileInfo(team + f).size();
    test::HeldCopy held(s.platform, ".dax");
    backup.click("Command1");
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        ASSERT_TRUE(held.waitHeld());
        EXPECT_NEAR(heard() / most, static_cast<double>(before) / total, 1.0 / most);
        before += QFileInfo(team + f).size() + 4096;
        held.release();
    }
    held.releaseAll();
    backup.waitClosed();
    // The stats file alone moved the bar by its share of the bytes.
    EXPECT_GT(static_cast<double>(QFileInfo(team + "stats.dax").size()) / total, 0.9);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), most);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}
