// The Lineup Manager and the Lineup Summary driven as a user drives them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "lineup/lineup_manager.h"
#include "lineup/lineup_summary_window.h"
#include "lineup_fixture.h"
#include "support/main_stand_in.h"
#include "support/widget_text.h"
#include "support/window_driver.h"

namespace kv::test {

namespace {

// Drives the real Lineup Manager and Lineup Summary windows instead of the fixture's bare
// controller, so c stays empty here.
class LineupWindowTest : public LineupTest {
protected:
    void SetUp() override {
        LineupTest::SetUp();
        // Installed after the team state is filled in by the base SetUp.
        MainStandIn::install(*f.app);
    }
    LineupManager& openWindow() {
        f.app->windows.show(win::LineupManager);
        return f.app->windows.reach<LineupManager>(win::LineupManager);
    }
    LineupManager& manager() { return f.app->windows.reach<LineupManager>(win::LineupManager); }
    LineupBoard& shown() { return manager().board(); }
    void pick(const QString& game) { ui.pickRow(QStringLiteral("Combo1"), game); }
    // These go through the open window's own controller, so the edits show on that window's board.
    void drag(int row, int position) {
        manager().controller().l1_MouseDown(row);
        manager().controller().lbl1_DragDrop(position);
    }
    void bat(int row, int slot) {
        manager().controller().l1_MouseDown(row);
        manager().controller().T1_DragDrop(slot);
    }
    // Makes players P1 L1 to Pn Ln with ids 100 + i and jersey i. The bench shows them as "Pn  Ln"
    // with two blanks.
    std::vector<PlayerRecord> players(int n) {
        std::vector<PlayerRecord> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(lineupPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("L%1").arg(i),
                                       static_cast<qint16>(100 + i), QString::number(i)));
        return out;
    }
    QLabel* summaryInning(int n) { return sum.find<QLabel>(QStringLiteral("l1_%1").arg(n)); }
    // Whether the inning's number is drawn now (a blinking one goes out and comes back).
    bool lit(int n) { return summaryInning(n)->palette().color(QPalette::WindowText).alpha() > 0; }
    // What a screen reader finds of the inning's number, blinking or not: nothing while hidden.
    QString heard(int n) {
        // A missing interface, or one whose state is invisible, counts as nothing heard.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(summaryInning(n));
        if (!face || face->state().invisible) return QString();
        return face->text(QAccessible::Name);
    }

    // Both drivers are built from f, which the base class initializes first.
    WindowDriver ui = f.ui(win::LineupManager);
    WindowDriver sum = f.ui(win::LineupSummary);
};

}  // namespace

TEST_F(LineupWindowTest, LoadBuildsTheBenchAndBothListsAndWaitsForAGame) {
    struct Case {
        int players, useFloat, innings;
    };
    // First a single player with no float and 9 innings, then 25 players with the float and 7
    // innings. Each pass unloads the window and flushes so the next one opens fresh.
    for (const Case& k : {Case{1, 0, 9}, Case{25, 1, 7}}) {
        SCOPED_TRACE(k.players);
        setRoster(players(k.players));
        s().UseFloat = static_cast<qint16>(k.useFloat);
        s().InningsPerGame = static_cast<qint16>(k.innings);
        // Gives Owls a lineup file so that it alone fills the copy list.
        writeLineup(12, {storedInning(1, {})});
        LineupManager& m = openWindow();
        EXPECT_EQ(m.windowTitle(), "Lineup Manager");
        EXPECT_EQ(s().HelpContextId, 420);
        EXPECT_EQ(s().DataChanged, 0);
        // One row per player, the template row hidden.
        EXPECT_FALSE(ui.find<QLabel>("l1_0")->isVisibleTo(&m));
        EXPECT_EQ(ui.text(QStringLiteral("l1_%1").arg(k.players)), QStringLiteral("P%1  L%1").arg(k.players));
        EXPECT_EQ(ui.text(QStringLiteral("lb_%1").arg(k.players)), QString::number(k.players));
        // No bench row exists past the last player, for example no l1_26 for 25 players.
        EXPECT_EQ(m.findChild<QLabel*>(QStringLiteral("l1_%1").arg(k.players + 1)), nullptr);
        EXPECT_EQ(ui.find<QLabel>("lbl1_9")->isVisibleTo(&m), k.useFloat == 1);
        EXPECT_EQ(ui.find<QLineEdit>("txtinnings")->text(), QString::number(k.innings));
        // The minimum is the negative innings count, for example -7 for 7 innings.
        EXPECT_EQ(ui.find<QScrollBar>("Sinning")->minimum(), -k.innings);
        // Practices are left out; the copy list holds games whose lineup file exists.
        EXPECT_EQ(ui.rows("Combo1"), (QStringList{"Hawks at Tigers", "Tigers at Owls"}));
        EXPECT_EQ(ui.rows("Combo2"), QStringList{"Tigers at Owls"});
        EXPECT_EQ(ui.text("Ldate"), "");
        // Only the switch works until a game is picked; the hint reads whole over the game list.
        EXPECT_TRUE(ui.find("tclick")->isVisibleTo(&m));
        // Activates the layout so the geometry is current before the hint's placement is checked.
        m.layout()->activate();
        expectHintOver(ui.find<QLineEdit>("tclick"), ui.find<QComboBox>("Combo1"));
        EXPECT_TRUE(ui.find("Command5")->isEnabled());
        for (const char* b : {"Command1", "Command2", "Command3", "Command4", "Command6", "cmdPrint", "cmdcopy"})
            EXPECT_FALSE(ui.find(b)->isEnabled()) << b;
        EXPECT_FALSE(ui.find("Sinning")->isEnabled());
        EXPECT_FALSE(ui.find("Combo2")->isVisibleTo(&m));

        pick(QStringLiteral("Hawks at Tigers"));
        EXPECT_FALSE(ui.find("tclick")->isVisibleTo(&m));
        for (const char* b : {"Command1", "Command2", "Command3", "Command4", "Command6", "cmdPrint", "cmdcopy"})
            EXPECT_TRUE(ui.find(b)->isEnabled()) << b;
        EXPECT_EQ(ui.text("txtdate"), "May. 02, 2026");
        f.app->windows.unload(win::LineupManager);
        WindowDriver::flush();
    }
}

// The window's Tab order goes down it: the game, the board (its own order), the commands under
// it, the copy panel; a bench made anew for another roster keeps its place in it.
TEST_F(LineupWindowTest, TabGoesFromTheGameIntoTheBoardThenToTheCommands) {
    const auto order = [](LineupManager& m) {
        QStringList names;
        // Walks the whole focus chain back to the window and keeps only its visible, enabled,
        // Tab-focusable descendants.
        for (QWidget* w = m.nextInFocusChain(); w != &m; w = w->nextInFocusChain())
            if (m.isAncestorOf(w) && w->isVisibleTo(&m) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                names << w->objectName();
        return names;
    };
    LineupManager& m = openWindow();
    pick(QStringLiteral("Hawks at Tigers"));
    // The position labels come in the board's own order, not in index order.
    const QStringList onBoard{"Sinning", "l1_1",   "l1_2",   "l1_3",   "l1_4",   "lbl1_0", "lbl1_5", "lbl1_1",
                            "lbl1_2",  "lbl1_3", "lbl1_4", "lbl1_8", "lbl1_7", "lbl1_6", "T1_1",   "T1_2",
                            "T1_3",    "T1_4"};
    const QStringList commands{"Command2", "Command6", "Command3", "Command4", "Command5", "cmdPrint", "Command1",
                               "cmdcopy"};
    EXPECT_EQ(order(m), QStringList{"Combo1"} + onBoard + commands);

    f.app->windows.unload(win::LineupManager);
    WindowDriver::flush();
    // Two players: the rows l1_3, l1_4, T1_3 and T1_4 are gone. With the copy panel open, Combo2
    // and Cgamcopy take the place of cmdPrint, Command1 and cmdcopy at the end of the order.
    setRoster(players(2));
    LineupManager& again = openWindow();
    pick(QStringLiteral("Hawks at Tigers"));
    ui.click("cmdcopy");
    EXPECT_EQ(order(again), (QStringList{"Combo1", "Sinning", "l1_1", "l1_2", "lbl1_0", "lbl1_5", "lbl1_1", "lbl1_2",
                                         "lbl1_3", "lbl1_4", "lbl1_8", "lbl1_7", "lbl1_6", "T1_1", "T1_2",
                                         "Command2", "Command6", "Command3", "Command4", "Command5",
                                         "Combo2", "Cgamcopy"}));
}

TEST_F(LineupWindowTest, TheSwitchSwapsTheViewsAndShowsUnsavedPositionsInTheGrid) {
    LineupManager& m = openWindow();
    ui.click("Command5");  // before any game: the views only
    EXPECT_TRUE(ui.find("f1")->isVisibleTo(&m));
    EXPECT_FALSE(ui.find("T1_1")->isVisibleTo(&m));
    EXPECT_EQ(ui.text("Label3"), "Fielding Positions");
    EXPECT_EQ(ui.text("Command5"), "Batt&ing");
    ui.click("Command5");
    EXPECT_FALSE(ui.find("f1")->isVisibleTo(&m));
    EXPECT_EQ(ui.text("Label3"), "Batting Order");
    EXPECT_EQ(ui.text("Command5"), "F&ielding");

    writeLineup(7, {storedInning(1, {{11, "Pi"}}), storedInning(2, {{12, "Ca"}})});
    pick(QStringLiteral("Hawks at Tigers"));
    shown().setInning(2);
    // Position 4 is Short Stop. The grid shows it as row 3 of inning 2 in lf2_3, even though it
    // was never saved.
    drag(3, 4);  // Cy to short stop, not saved
    EXPECT_EQ(s().DataChanged, 1);
    ui.click("Command5");
    EXPECT_EQ(ui.text("lf1_1"), "Pi");
    EXPECT_EQ(ui.text("lf2_2"), "Ca");
    EXPECT_EQ(ui.text("lf2_3"), "SS");
}

// The copy panel stands in place of Print, Help and Copy Lineup From Previous Game while it is
// open; Copy Lineup closes it and brings them back before it asks.
TEST_F(LineupWindowTest, TheCopyPanelTakesThePlaceOfPrintHelpAndItsOwnButton) {
    writeLineup(7, {storedInning(1, {{11, "Pi"}})});
    LineupManager& m = openWindow();
    pick(QStringLiteral("Tigers at Owls"));
    const QStringList panel{"Combo2", "Label4", "Ldate", "Cgamcopy"};
    const QStringList inItsPlace{"cmdPrint", "Command1", "cmdcopy"};
    const auto shows = [&](const QStringList& names, bool shown) {
        for (const QString& n : names) EXPECT_EQ(ui.find(n)->isVisibleTo(&m), shown) << n.toStdString();
    };
    shows(panel, false);
    shows(inItsPlace, true);

    ui.click("cmdcopy");
    shows(panel, true);
    shows(inItsPlace, false);

    // Without a pick the panel closes and nothing is asked.
    ui.click("Cgamcopy");
    shows(panel, false);
    shows(inItsPlace, true);

    ui.click("cmdcopy");
    ui.pickRow("Combo2", "Hawks at Tigers");
    // Cancel ends the copy. onShow proves the panel had already closed by the time the question
    // appeared.
    f.platform.expectMessage(MsgResult::Cancel).onShow([&] {
        shows(panel, false);
        shows(inItsPlace, true);
    });
    ui.click("Cgamcopy");
    f.platform.verify();
    shows(inItsPlace, true);
}

TEST_F(LineupWindowTest, PrintSavesPendingPositionsFirstWithTheFillQuestion) {
    openWindow();
    pick(QStringLiteral("Hawks at Tigers"));
    drag(1, 0);
    bat(1, 1);
    // Fixes the platform's clock before printing.
    f.platform.setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    expectFill(false, 1, 9, MsgResult::No);
    f.platform.expectPrintDialog();
    ui.click("cmdPrint");
    // The pending positions were saved before printing, clearing DataChanged, while the batting
    // order stays unsaved.
    EXPECT_EQ(s().DataChanged, 0);
    ASSERT_TRUE(fileExists(7));
    EXPECT_EQ(storedText(fileRecords(7)[0], LineupInningRecord::PositionCodes, 1), "Pi");
    // The batting order is printed as displayed, not saved.
    EXPECT_EQ(manager().controller().BattingChanged, 1);
    const PrintRecord& r = *f.platform.lastPrintout();
    EXPECT_NE(r.find("Ann  Lee"), nullptr);
    EXPECT_NE(r.find("Lineup for Hawks at Tigers on May. 02, 2026 at 7:00 PM"), nullptr);

    // Nothing pending: straight to the dialog; a cancel prints nothing.
    expectSaveQuestion(false, true, MsgResult::No);
    pick(QStringLiteral("Tigers at Owls"));
    // A cancelled dialog produces no printout, so the count stays at the first one.
    f.platform.expectPrintDialog().cancel();
    ui.click("cmdPrint");
    EXPECT_EQ(f.platform.printouts().size(), 1u);
}

TEST_F(LineupWindowTest, SummaryShowsTheBoardBlinksAndClosesBackToTheInning) {
    s().InningsPerGame = 5;
    writeLineup(7, {storedInning(1, {{11, "Pi"}, {12, "Ca"}}, {"Ann  Lee", "Bob  Roy"}),
                    storedInning(2, {{11, "1B"}}, {"Ann  Lee", "Bob  Roy"}), storedInning(3, {}), storedInning(4, {}),
                    storedInning(5, {})});
    LineupManager& m = openWindow();
    pick(QStringLiteral("Hawks at Tigers"));
    shown().setInning(4);
    // Cy to Short Stop on inning 4, unsaved. Answering No leaves the file as written.
    drag(3, 4);  // pending: the View Summary question comes first
    expectSaveQuestion(true, false, MsgResult::No);
    ui.click("Command4");
    // The inning to return to is kept while the board drops to inning 1.
    EXPECT_EQ(s().SummaryReturnInning, 4);
    EXPECT_EQ(shown().inning(), 1);
    EXPECT_EQ(s().SummaryGameTitle, "Hawks at Tigers");

    ASSERT_TRUE(sum.isOpen());
    auto& w = dynamic_cast<LineupSummaryWindow&>(sum.window());
    EXPECT_EQ(w.windowTitle(), "Lineup Summary");
    EXPECT_EQ(sum.text("l2"), "Hawks at Tigers");
    EXPECT_EQ(sum.text("l3"), "May. 02, 2026 at 7:00 PM");
    const QStringList rows = sum.rows("Lst1");
    ASSERT_EQ(rows.size(), 4);
    // Each row shows the slot, the jersey, the name, then one code per inning, with "--" where
    // there is none. Bob's stored " 12 " shows as 12.
    EXPECT_EQ(rows[0].trimmed(), "1  7    Ann  Lee                 Pi  1B  --  --  --");
    EXPECT_EQ(rows[1].trimmed(), "2   12  Bob  Roy                 Ca  --  --  --  --");
    EXPECT_TRUE(QFontInfo(sum.find<QListWidget>("Lst1")->font()).fixedPitch());
    // Five innings shown, every one short of nine positions: red, blinking, with the notice.
    EXPECT_TRUE(sum.find("Label1")->isVisibleTo(&w));
    // Only five inning numbers exist as visible labels, since InningsPerGame is 5.
    EXPECT_FALSE(summaryInning(6)->isVisibleTo(&w));
    EXPECT_EQ(summaryInning(1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(sum.find<QTimer>("Timer1")->interval(), 250);
    EXPECT_TRUE(lit(1));
    EXPECT_EQ(heard(1), "Inning 1: positions not all filled");
    // Each tick toggles the short innings' numbers, off then on.
    sum.fireTimer("Timer1");
    EXPECT_FALSE(lit(1));
    EXPECT_EQ(heard(1), "Inning 1: positions not all filled");  // still there to be read
    EXPECT_EQ(heard(5), "Inning 5: positions not all filled");
    EXPECT_FALSE(summaryInning(6)->isVisibleTo(&w));
    EXPECT_TRUE(sum.find("Label1")->isVisibleTo(&w));
    sum.fireTimer("Timer1");
    EXPECT_TRUE(lit(1));
    EXPECT_EQ(summaryInning(1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The stored lineup changes meanwhile: the reload on return shows it.
    writeLineup(7, {storedInning(1, {{11, "Pi"}}), storedInning(2, {}), storedInning(3, {}),
                    storedInning(4, {{14, "CF"}}), storedInning(5, {})});
    // Close reloads the lineup written above and returns the manager to inning 4.
    sum.click("Command2");
    EXPECT_FALSE(sum.isOpen());
    EXPECT_TRUE(f.app->windows.subWindowOf(win::LineupManager)->isMaximized());
    EXPECT_EQ(shown().inning(), 4);
    EXPECT_EQ(s().LineupReloadPending, 0);
    // Row 4 is Dee, and position 7 is Center Field, from the rewritten inning 4.
    EXPECT_EQ(trimBlanks(shown().code(4)), "CF");
    EXPECT_EQ(trimBlanks(shown().position(7)), "Dee  Ott");
    EXPECT_EQ(s().DataChanged, 0);
    (void)m;
}

TEST_F(LineupWindowTest, SummaryFlagsOnlyShortInnings) {
    setRoster(players(9));
    s().InningsPerGame = 5;
    openWindow();
    pick(QStringLiteral("Hawks at Tigers"));
    // Nine batters, each at a position in inning 1 only.
    for (int r = 1; r <= 9; ++r) {
        bat(r, r);
        // Batter r goes to slot r and position r - 1, so inning 1 holds all nine positions.
        drag(r, r - 1);
    }
    expectSaveQuestion(true, true, MsgResult::Yes);
    expectFill(false, 1, 5, MsgResult::No);
    // Positions are not copied to later innings but batting is. So only inning 1 is full: it is
    // grey, and inning 2 is red.
    expectFill(true, 1, 5, MsgResult::Yes);
    ui.click("Command4");
    auto& w = sum.window();
    EXPECT_EQ(summaryInning(1)->palette().color(QPalette::WindowText), QColor(64, 64, 64));
    EXPECT_EQ(summaryInning(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // After one tick only the flagged numbers go out. Inning 1 stays lit.
    sum.fireTimer("Timer1");
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2));
    EXPECT_EQ(heard(1), "Inning 1");
    EXPECT_EQ(heard(2), "Inning 2: positions not all filled");
    EXPECT_TRUE(summaryInning(2)->isVisibleTo(&w));
}

// The headings over the summary's list (the columns, the innings' caption, the inning numbers)
// sit wholly above its first row, each tall enough for its text.
TEST_F(LineupWindowTest, SummaryHeadingsLeaveTheFirstRowFree) {
    s().InningsPerGame = 9;
    writeLineup(7, {storedInning(1, {{11, "Pi"}}, {"Ann  Lee"})});
    openWindow();
    pick(QStringLiteral("Hawks at Tigers"));
    ui.click("Command4");
    ASSERT_TRUE(sum.isOpen());
    QWidget& w = sum.window();
    auto* list = sum.find<QListWidget>("Lst1");
    ASSERT_GT(list->count(), 0);
    // Waits until the list has laid out its first item, so its rectangle is real.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->visualItemRect(list->item(0)).isValid(); }));
    const QRect itemRect = list->visualItemRect(list->item(0));
    // Maps the first row from the list's viewport into the window's coordinates, where the
    // headings' geometry is compared.
    const QRect firstRow(list->viewport()->mapTo(&w, itemRect.topLeft()), itemRect.size());

    QStringList headings{"Label38", "Label39"};
    for (int n = 1; n <= 9; ++n) headings << QStringLiteral("l1_%1").arg(n);
    for (const QString& name : headings) {
        SCOPED_TRACE(name.toStdString());
        auto* heading = sum.find<QLabel>(name);
        EXPECT_FALSE(heading->geometry().intersects(firstRow));
        EXPECT_FALSE(heading->geometry().intersects(list->geometry()));
        EXPECT_GE(heading->height(), QFontMetrics(heading->font()).height());
    }
    // The caption is above the numbers it names.
    EXPECT_LE(sum.find("Label39")->geometry().bottom(), sum.find("l1_1")->geometry().top());
}

// Closed by its close box, the summary leaves the Lineup Manager on inning 1 without a reload.
// Its Close after the Lineup Manager went reopens it: an empty board on the inning, no reload.
TEST_F(LineupWindowTest, SummaryClosedOtherwiseOrAfterTheManagerWent) {
    writeLineup(7, {storedInning(1, {{11, "Pi"}}), storedInning(2, {{11, "Ca"}}), storedInning(3, {})});
    openWindow();
    pick(QStringLiteral("Hawks at Tigers"));
    shown().setInning(2);
    ui.click("Command4");
    // The close box, not the summary's Close command.
    sum.window().close();
    EXPECT_FALSE(sum.isOpen());
    EXPECT_EQ(shown().inning(), 1);
    EXPECT_EQ(s().LineupReloadPending, 0);

    shown().setInning(3);
    ui.click("Command4");
    // The manager goes while the summary is still open.
    f.app->windows.unload(win::LineupManager);
    WindowDriver::flush();
    ASSERT_TRUE(sum.isOpen());
    // Reopens the manager on the saved inning, 3, with an empty board and the game-list hint.
    sum.click("Command2");
    ASSERT_TRUE(ui.isOpen());
    EXPECT_EQ(shown().inning(), 3);
    EXPECT_EQ(ui.text("Label1"), "3");
    EXPECT_EQ(trimBlanks(shown().position(0)), "Pitcher");
    EXPECT_TRUE(ui.find("tclick")->isVisibleTo(&manager()));
    EXPECT_EQ(s().LineupReloadPending, 0);
}

TEST_F(LineupWindowTest, ClosingAsksItsOwnQuestionAndNeverStays) {
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        openWindow();
        pick(QStringLiteral("Tigers at Owls"));
        // Inning 9 of 9 is the last, so closing asks no fill question.
        shown().setInning(9);
        drag(2, 5);
        expectSaveQuestion(true, false, answer);
        ui.window().close();
        EXPECT_FALSE(ui.isOpen());
        EXPECT_EQ(s().DataChanged, 0);
        // Only Yes writes Owls' file. Either way the window closes and the pending flag clears.
        EXPECT_EQ(fileExists(12), answer == MsgResult::Yes);
        WindowDriver::flush();
    }
}

TEST_F(LineupWindowTest, HelpOpensItsPage) {
    openWindow();
    pick(QStringLiteral("Hawks at Tigers"));
    ui.click("Command1");
    // 420 is the help context the window sets when it loads.
    EXPECT_EQ(f.platform.helpContexts(), std::vector<int>{420});
}

}  // namespace kv::test
