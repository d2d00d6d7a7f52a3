// The grid and the line score hosted in a test window, used with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "grid_fixture.h"
#include "shell/bindings.h"
#include "stats/grid_cell.h"
#include "stats/line_score_view.h"
#include "stats/stats_grid_view.h"
#include "support/widget_text.h"

namespace kv {
namespace {

constexpr int ab = 1, hit = 2, so = 3, oo = 4, b1 = 8, Bavg = 13, slg = 16, oba = 17;
constexpr int W = 14, L = 15;

struct Host {
    TeamState s;
    QWidget window;
    StatsGrid grid;
    StatsGridView gridView;
    LineScore score;
    LineScoreView scoreView;

    explicit Host(int players, qint16 view = ManagerView::Batting)
        : s(test::rosterOf(players, view)), grid(s), gridView(grid, &window), score(s), scoreView(score, &window) {
        window.resize(pixelsOf(11880), pixelsOf(8235));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void showGame() {
        gridView.setCellsEnabled(true);
        scoreView.setCellsEnabled(true);
    }
    GridCell* cell(int control, int row) const {
        return window.findChild<GridCell*>(arrayName(gridControlName(control), row));
    }
    GridCell* line(const char* array, int index) const {
        return window.findChild<GridCell*>(arrayName(QString::fromLatin1(array), index));
    }
    // Clicks a cell and types into it as a user does: the keys one by one.
    void typeInto(GridCell* c, const QString& keys) {
        QTest::mouseClick(c, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }
    GridCell* focused() const { return qobject_cast<GridCell*>(QApplication::focusWidget()); }
};

QColor base(const QWidget* w) { return w->palette().color(QPalette::Base); }

TEST(StatsGridWidgets, CellsAreNamedPlacedColouredAndDisabledUntilAGameIsShown) {
    Host h(25);
    GridCell* so1 = h.cell(so, 1);
    ASSERT_NE(so1, nullptr);
    ASSERT_NE(h.cell(Bavg, 26), nullptr);  // t13_26: the totals row of a full roster
    EXPECT_EQ(h.cell(so, 27), nullptr);
    EXPECT_EQ(h.window.findChild<QLabel*>("Lplayer_3")->text(), "Player  3");
    EXPECT_EQ(h.window.findChild<QLabel*>("Lplayer_26")->text(), "TOTALS");

    // Twips: row i at 1050 + 242.25 x i with 25 players, 15 twips to the pixel.
    EXPECT_EQ(so1->geometry(), QRect(242, 86, 28, 15));
    EXPECT_EQ(h.cell(17, 26)->geometry(), QRect(668, 490, 43, 15));
    EXPECT_EQ(h.cell(Bavg, 1)->geometry().width(), 37);

    EXPECT_EQ(base(so1), QColor(255, 224, 192));
    EXPECT_EQ(base(h.cell(ab, 1)), QColor(255, 128, 128));
    EXPECT_EQ(base(h.cell(so, 26)), QColor(255, 128, 128));  // the totals row is computed throughout
    EXPECT_EQ(so1->alignment(), Qt::AlignCenter);
    EXPECT_EQ(so1->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(h.cell(ab, 1)->focusPolicy(), Qt::ClickFocus);  // worked out: it hands the focus on
    EXPECT_EQ(so1->accessibleName(), "so Player  1");
    EXPECT_FALSE(so1->isEnabled());
    EXPECT_FALSE(h.line("Thome", 1)->isEnabled());

    Host small(24);
    EXPECT_EQ(small.cell(so, 2)->geometry().top(), 104);  // 1050 + 255 x 2
}

TEST(StatsGridWidgets, ATypedFigureRipplesThroughTheShownCells) {
    Host h(2);
    h.showGame();
    h.typeInto(h.cell(b1, 1), "1");
    for (int row : {1, 3}) {
        EXPECT_EQ(h.cell(hit, row)->text(), "1") << row;
        EXPECT_EQ(h.cell(ab, row)->text(), "1") << row;
        for (int c : {Bavg, slg, oba}) EXPECT_EQ(h.cell(c, row)->text(), "1000") << c << "," << row;
    }
    EXPECT_EQ(h.s.DataChanged, 1);

    // The totals row is worked out: it takes no typing.
    h.s.DataChanged = 0;
    h.typeInto(h.cell(oo, 3), "5");
    EXPECT_TRUE(h.cell(oo, 3)->isReadOnly());
    EXPECT_EQ(h.cell(oo, 3)->text(), "");
    EXPECT_EQ(h.grid.text(oo, 3), "");
    EXPECT_EQ(h.s.DataChanged, 0);
    h.gridView.setCellsLocked(false);
    EXPECT_TRUE(h.cell(oo, 3)->isReadOnly());
    EXPECT_FALSE(h.cell(oo, 2)->isReadOnly());
}

TEST(StatsGridWidgets, ComputedCellsHandOnTheFocusAndArrowsMoveIt) {
    Host h(3);
    h.showGame();
    QTest::mouseClick(h.cell(Bavg, 2), Qt::LeftButton);
    EXPECT_EQ(h.focused(), h.cell(so, 2));
    QTest::mouseClick(h.cell(oba, 2), Qt::LeftButton);
    EXPECT_EQ(h.focused(), h.cell(15, 2));

    h.typeInto(h.cell(so, 2), "12");
    const int cursor = h.cell(so, 2)->cursorPosition();
    QTest::keyClick(h.focused(), Qt::Key_Left);  // onto ab, which hands it back
    EXPECT_EQ(h.focused(), h.cell(so, 2));
    EXPECT_EQ(h.cell(so, 2)->cursorPosition(), cursor);  // the text cursor stays
    QTest::keyClick(h.focused(), Qt::Key_Right);
    EXPECT_EQ(h.focused(), h.cell(oo, 2));
    QTest::keyClick(h.focused(), Qt::Key_Down);
    QTest::keyClick(h.focused(), Qt::Key_Down);  // the last player row: no further
    EXPECT_EQ(h.focused(), h.cell(oo, 3));
    QTest::mouseClick(h.cell(oo, 4), Qt::LeftButton);
    QTest::keyClick(h.focused(), Qt::Key_Up);
    EXPECT_EQ(h.focused(), h.cell(oo, 3));
}

// The keys move as in a spreadsheet: Tab goes from figure to figure along a row and on to the
// next row, Return down to the next row from where the row's typing began, Home and End to the
// row's ends once the text cursor is at the text's; a cell reached by a key has its figure
// selected, so typing replaces it. The worked-out cells and the totals row take no Tab, and Tab
// and Shift+Tab leave the grid at its ends (here for the line score made after it, and a box
// after that).
TEST(StatsGridWidgets, TheKeysMoveAsInASpreadsheet) {
    Host h(3);
    QLineEdit other(&h.window);
    other.show();
    h.showGame();
    auto tab = [](bool forward) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyPress(at, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QTest::keyRelease(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                          forward ? Qt::NoModifier : Qt::ShiftModifier);
        return QApplication::focusWidget();
    };
    auto key = [&h](Qt::Key k) {
        QTest::keyClick(h.focused(), k);
        return h.focused();
    };
    const struct {
        qint16 view;
        std::vector<int> row;  // the entry cells, left to right
    } views[] = {
        {ManagerView::Batting, {so, oo, 5, 6, 18, 7, b1, 9, 10, 11, 12, 14, 15}},
        {ManagerView::Fielding, {hit, so, oo, 7, b1, 9, 10, 11, W, L, 16}},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        h.s.ManagerState = v.view;
        h.gridView.showView();
        // Tab along every player row and out after the last; Shift+Tab back the same way.
        h.cell(v.row.front(), 1)->setFocus(Qt::TabFocusReason);
        for (int row = 1; row <= 3; ++row)
            for (std::size_t i = row == 1 ? 1 : 0; i < v.row.size(); ++i)
                ASSERT_EQ(tab(true), h.cell(v.row[i], row)) << row << "," << v.row[i];
        EXPECT_EQ(tab(true), h.line("Thome", 1));
        EXPECT_EQ(tab(false), h.cell(v.row.back(), 3));
        h.cell(v.row.front(), 1)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(tab(false), &other);

        // Home and End from an empty cell; Return from a row typed along by Tab.
        h.cell(v.row[2], 2)->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(key(Qt::Key_End), h.cell(v.row.back(), 2));
        EXPECT_EQ(key(Qt::Key_Home), h.cell(v.row.front(), 2));
        tab(true);
        tab(true);
        EXPECT_EQ(key(Qt::Key_Return), h.cell(v.row.front(), 3));
        EXPECT_EQ(key(Qt::Key_Return), h.cell(v.row.front(), 3));  // the last player row: no further
        h.cell(v.row[1], 1)->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(key(Qt::Key_Enter), h.cell(v.row[1], 2));  // down where no Tab went before
    }
    EXPECT_EQ(h.s.DataChanged, 0);  // going round is no edit

    // Inside a figure Home and End move the text cursor first; a cell reached by a key has its
    // figure selected, so a figure typed there replaces it.
    h.s.ManagerState = ManagerView::Batting;
    h.gridView.showView();
    h.typeInto(h.cell(oo, 2), "12");
    EXPECT_EQ(key(Qt::Key_Home), h.cell(oo, 2));
    EXPECT_EQ(h.focused()->cursorPosition(), 0);
    EXPECT_EQ(key(Qt::Key_Home), h.cell(so, 2));
    EXPECT_EQ(key(Qt::Key_Right), h.cell(oo, 2));
    EXPECT_EQ(h.focused()->selectedText(), "12");
    QTest::keyClicks(h.focused(), "7");
    EXPECT_EQ(h.grid.text(oo, 2), "7");
    h.focused()->setCursorPosition(0);
    EXPECT_EQ(key(Qt::Key_End), h.cell(oo, 2));
    EXPECT_EQ(key(Qt::Key_End), h.cell(15, 2));
    // Shift with Home selects, as in any box.
    h.typeInto(h.cell(oo, 1), "34");
    QTest::keyClick(h.focused(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(h.focused(), h.cell(oo, 1));
    EXPECT_EQ(h.focused()->selectedText(), "34");

    // No worked-out cell and no totals cell takes Tab.
    for (int row = 1; row <= h.grid.totalsRow(); ++row)
        for (int c = 1; c <= kGridControls; ++c) {
            const bool typed = row <= 3 && std::ranges::count(views[0].row, c) > 0;
            EXPECT_EQ(bool(h.cell(c, row)->focusPolicy() & Qt::TabFocus), typed) << c << "," << row;
        }
}

// What the typing limit leaves out is said beside the cell, as the boxes say it.
TEST(StatsGridWidgets, TheTypingLimitHoldsForKeysAndPastesNotForTheProgram) {
    Host h(2);
    h.showGame();
    const auto said = [&h] {
        const QLabel* notice = refusalNotice(&h.window);
        return notice && notice->isVisible() ? notice->text() : QString();
    };
    h.typeInto(h.cell(so, 1), "12345");
    EXPECT_EQ(h.cell(so, 1)->text(), "123");
    EXPECT_EQ(said(), tooLongMessage(3, 1));

    QApplication::clipboard()->setText("98765");
    QTest::mouseClick(h.cell(oo, 1), Qt::LeftButton);
    EXPECT_EQ(said(), QString());  // gone with the focus
    QTest::keySequence(h.focused(), QKeySequence::Paste);
    EXPECT_EQ(h.cell(oo, 1)->text(), "987");
    EXPECT_EQ(said(), tooLongMessage(3, 2));
    // The context menu's Paste, in the middle of a figure: what fits of it goes in, as its own
    // edit once the paste is back in the event loop.
    h.focused()->setText("12");
    h.focused()->setCursorPosition(1);
    h.focused()->paste();
    EXPECT_TRUE(QTest::qWaitFor([&h] { return h.cell(oo, 1)->text() != "12"; }));
    EXPECT_EQ(h.cell(oo, 1)->text(), "192");
    EXPECT_EQ(h.focused()->cursorPosition(), 2);
    EXPECT_EQ(h.grid.text(oo, 1), "192");
    EXPECT_EQ(said(), tooLongMessage(3, 4));
    // Nothing of a paste into a full cell goes in: the cell keeps its figure.
    h.focused()->end(false);
    h.focused()->paste();
    EXPECT_EQ(h.cell(oo, 1)->text(), "192");
    EXPECT_EQ(said(), tooLongMessage(3, 5));

    // Totals and averages the program writes are shown whole.
    for (int row : {1, 2}) h.grid.setText(b1, row, "1e9");
    EXPECT_EQ(h.cell(hit, 3)->text(), "2000000000");
    EXPECT_GT(h.cell(hit, 3)->text().size(), h.cell(hit, 3)->typingLimit());
    // Over the limit a key may still shorten the text, never lengthen it.
    QTest::mouseClick(h.cell(b1, 1), Qt::LeftButton);
    h.focused()->setText("12345");
    h.focused()->end(false);
    QTest::keyClick(h.focused(), Qt::Key_6);
    EXPECT_EQ(h.cell(b1, 1)->text(), "12345");
    QTest::keyClick(h.focused(), Qt::Key_Backspace);
    EXPECT_EQ(h.cell(b1, 1)->text(), "1234");
}

// A cell takes only what its figure stores, by the boxes' rule and with their notice: digits, and
// one decimal point where the figure has decimals (innings pitched). An emoji is one character
// left out, never half of one kept. A line score cell takes digits: the record keeps whole runs.
TEST(StatsGridWidgets, ACellTakesOnlyWhatItsFigureStores) {
    Host h(2);
    h.showGame();
    const auto said = [&h] {
        const QLabel* notice = refusalNotice(&h.window);
        return notice && notice->isVisible() ? notice->text() : QString();
    };
    const auto pasteInto = [&h](GridCell* c, const QString& text) {
        QTest::mouseClick(c, Qt::LeftButton);
        c->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keySequence(h.focused(), QKeySequence::Paste);
    };
    const QString emoji = QStringLiteral("\U0001F600");
    // A figure ends at the first letter it cannot hold: no digits join across it.
    pasteInto(h.cell(so, 1), QStringLiteral("7中") + emoji + QStringLiteral("8€9"));
    EXPECT_EQ(h.cell(so, 1)->text(), "7");
    EXPECT_EQ(h.grid.text(so, 1), "7");
    EXPECT_EQ(said(), "This figure takes only digits: \"中\" was left out. The figure ends there: 4 more characters "
                      "were left out.");
    pasteInto(h.cell(oo, 1), QStringLiteral("x12.3 4"));
    EXPECT_EQ(h.cell(oo, 1)->text(), "12.3");  // the point stays: never 123 nor 12.34
    EXPECT_EQ(said(), leftOutMessage(QStringLiteral("x "), 3, 0, Letters::Digits, 1));
    pasteInto(h.cell(5, 1), QStringLiteral("12345.6"));  // sac takes 4
    EXPECT_EQ(h.cell(5, 1)->text(), "1234");
    EXPECT_EQ(h.cell(oo, 1)->text(), "12");  // left: the whole number it stores
    EXPECT_EQ(said(), tooLongMessage(4, 3));
    // Nothing of it is a figure: the cell keeps what it had.
    h.typeInto(h.cell(b1, 2), "Hawks");
    EXPECT_EQ(h.cell(b1, 2)->text(), "");
    EXPECT_EQ(said(), notAFigureMessage(QStringLiteral("s"), Letters::Digits));
    EXPECT_EQ(h.s.DataChanged, 1);  // the first paste

    h.s.ManagerState = ManagerView::Fielding;
    h.gridView.showView();
    pasteInto(h.cell(7, 1), QStringLiteral("6.2.5"));  // innings pitched
    EXPECT_EQ(h.cell(7, 1)->text(), "6.2");  // the second point ends the figure: no 6.25
    EXPECT_EQ(said(), leftOutMessage(QStringLiteral("."), 5, 0, Letters::Decimal, 1));
    h.typeInto(h.cell(7, 2), ".5.");
    EXPECT_EQ(h.cell(7, 2)->text(), ".5");
    pasteInto(h.cell(b1, 1), QStringLiteral("4.5"));  // hits allowed: whole
    EXPECT_EQ(h.cell(b1, 1)->text(), "4.5");
    QTest::keyClick(h.focused(), Qt::Key_Tab);
    EXPECT_EQ(h.cell(b1, 1)->text(), "4");
    EXPECT_EQ(h.grid.text(b1, 1), "4");

    GridCell* inning = h.line("Thome", 1);
    pasteInto(inning, QStringLiteral("Hawks"));
    EXPECT_EQ(inning->text(), "0");
    EXPECT_EQ(said(), "This figure takes only digits: \"H\", \"a\", \"w\", \"k\", \"s\" were left out.");
    pasteInto(inning, QStringLiteral("12 runs"));
    EXPECT_EQ(inning->text(), "12");
    EXPECT_EQ(h.score.text(LineRow::Ours, 1), "12");
}

// A cell shows its whole text in a readable font whatever its width: narrower and smaller first,
// and where not even the smallest size holds it, the cell widens about its own centre until the
// text is short again. A short text keeps the cell's own font, bold included.
TEST(StatsGridWidgets, FiguresOfAnyWidthAreDrawnWholeAndReadable) {
    Host h(2);
    h.showGame();
    h.s.TotalsLoading = 1;  // written as the filtered totals write them, no change handling
    struct Case {
        const char* where;
        GridCell* cell;
        std::function<void(const QString&)> write;
    };
    const Case cells[] = {
        {"TOTALS ab", h.cell(ab, 3), [&](const QString& t) { h.grid.setText(ab, 3, t); }},
        {"TOTALS hit", h.cell(hit, 3), [&](const QString& t) { h.grid.setText(hit, 3, t); }},
        {"Bavg, bold", h.cell(Bavg, 3), [&](const QString& t) { h.grid.setText(Bavg, 3, t); }},
        {"line score H", h.line("Thome", 12), [&](const QString& t) { h.score.setText(LineRow::Ours, 12, t); }},
        {"line score R", h.line("taway", 11), [&](const QString& t) { h.score.setText(LineRow::Theirs, 11, t); }},
    };
    for (const Case& c : cells) {
        SCOPED_TRACE(c.where);
        const QFont own = c.cell->font();
        const QRect design = c.cell->geometry();
        for (const QString figure : {"10000", "706831", "2761792", "2147483647", "-2147483648", "1.234567E+07"}) {
            SCOPED_TRACE(figure.toStdString());
            c.write(figure);
            EXPECT_EQ(c.cell->text(), figure);
            EXPECT_EQ(c.cell->font().bold(), own.bold());
            EXPECT_GE(c.cell->font().pointSizeF(), 6);
            EXPECT_LE(QFontMetrics(c.cell->font()).horizontalAdvance(figure), test::lineEditRoom(c.cell));
            EXPECT_TRUE(c.cell->geometry().contains(design.center()));
            EXPECT_EQ(c.cell->geometry().top(), design.top());
            EXPECT_EQ(c.cell->geometry().height(), design.height());
        }
        c.write("2");
        EXPECT_EQ(c.cell->font(), own);
        EXPECT_EQ(c.cell->geometry(), design);
    }
    // The widest figure needs more than the cell's design width.
    const int designWidth = h.cell(ab, 3)->width();
    h.grid.setText(ab, 3, "-2147483648");
    EXPECT_GT(h.cell(ab, 3)->width(), designWidth);
}

TEST(StatsGridWidgets, MarksFollowKeyReleasesButNotTheirRepeats) {
    Host h(2, ManagerView::Fielding);
    h.showGame();
    h.typeInto(h.cell(L, 1), "1");
    QTest::mouseClick(h.cell(W, 1), Qt::LeftButton);
    GridCell* w = h.cell(W, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2");
    QApplication::sendEvent(w, &press);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_2, Qt::NoModifier, "2", true);
    QApplication::sendEvent(w, &repeat);
    EXPECT_EQ(w->text(), "2");
    EXPECT_EQ(h.cell(L, 1)->text(), "1");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_2, Qt::NoModifier, "2");
    QApplication::sendEvent(w, &release);
    EXPECT_EQ(w->text(), "1");
    EXPECT_EQ(h.cell(L, 1)->text(), "");
    EXPECT_EQ(h.cell(W, 3)->text(), "1");
    EXPECT_EQ(h.cell(L, 3)->text(), "0");
}

TEST(StatsGridWidgets, TheViewSwitchShowsTheFieldingColumns) {
    Host h(2);
    h.s.ManagerState = ManagerView::Fielding;
    h.gridView.showView();
    for (int c : {ab, Bavg, oba, 18}) EXPECT_TRUE(h.cell(c, 1)->isHidden()) << c;
    EXPECT_EQ(base(h.cell(hit, 1)), QColor(255, 224, 192));  // po is typed here
    EXPECT_EQ(base(h.cell(5, 1)), QColor(255, 128, 128));    // chs is computed
    EXPECT_EQ(h.cell(12, 1)->width(), 33);
    EXPECT_EQ(h.cell(hit, 1)->accessibleName(), "po Player  1");
    h.s.ManagerState = ManagerView::Batting;
    h.gridView.showView();
    EXPECT_FALSE(h.cell(Bavg, 1)->isHidden());
    EXPECT_EQ(h.cell(12, 1)->width(), 27);
}

TEST(LineScoreWidgets, TypedInningsGiveRunsAndTheKeysMoveAsTheTableSays) {
    Host h(2);
    GridCell* first = h.line("Thome", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "0");
    EXPECT_EQ(first->geometry(), QRect(464, 18, 24, 19));
    EXPECT_EQ(h.line("taway", 11)->geometry(), QRect(684, 40, 32, 19));
    h.showGame();

    int inning = 1;
    for (const char* runs : {"2", "0", "3"}) {
        QTest::mouseClick(h.line("Thome", inning++), Qt::LeftButton);
        QTest::keyClick(h.focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(h.focused(), runs);
    }
    EXPECT_EQ(h.line("Thome", 11)->text(), "5");
    EXPECT_EQ(h.score.text(LineRow::Ours, 11), "5");

    QTest::keyClick(h.focused(), Qt::Key_Down);
    EXPECT_EQ(h.focused(), h.line("taway", 3));
    QTest::keyClick(h.focused(), Qt::Key_Up);
    EXPECT_EQ(h.focused(), h.line("Thome", 3));
    QTest::mouseClick(h.line("Thome", 10), Qt::LeftButton);
    QTest::keyClick(h.focused(), Qt::Key_Right);  // onto R, which hands on to H
    EXPECT_EQ(h.focused(), h.line("Thome", 12));
    QTest::keyClick(h.focused(), Qt::Key_Left);  // back over R
    EXPECT_EQ(h.focused(), h.line("Thome", 10));
    QTest::mouseClick(h.line("taway", 11), Qt::LeftButton);
    EXPECT_EQ(h.focused(), h.line("taway", 12));

    // Tab: our row 1 to 13, then theirs.
    QTest::mouseClick(h.line("Thome", 13), Qt::LeftButton);
    QTest::keyClick(h.focused(), Qt::Key_Tab);
    EXPECT_EQ(h.focused(), h.line("taway", 1));

    // As in the grid: Return down from where the row's typing began, Home and End to its ends.
    QTest::mouseClick(h.line("Thome", 2), Qt::LeftButton);
    for (int i = 0; i < 9; ++i) QTest::keyClick(h.focused(), Qt::Key_Tab);  // over R
    ASSERT_EQ(h.focused(), h.line("Thome", 12));
    QTest::keyClick(h.focused(), Qt::Key_Return);
    EXPECT_EQ(h.focused(), h.line("taway", 2));
    QTest::keyClick(h.focused(), Qt::Key_End);
    EXPECT_EQ(h.focused(), h.line("taway", 13));
    QTest::keyClick(h.focused(), Qt::Key_Home);
    EXPECT_EQ(h.focused(), h.line("taway", 1));
    EXPECT_EQ(h.focused()->selectedText(), "0");
    QTest::keyClick(h.focused(), Qt::Key_Return);  // their row is the last
    EXPECT_EQ(h.focused(), h.line("taway", 1));
}

// Only a key that changed a cell's text is an edit of it: keys that change nothing leave the
// runs as they stand, even an empty R (as the filtered totals leave it). A figure typed just
// before Tab counts though its key comes up in the next cell.
TEST(LineScoreWidgets, OnlyKeysThatChangeTheTextTotalTheRuns) {
    Host h(2);
    h.showGame();
    h.s.TotalsLoading = 1;
    h.score.setText(LineRow::Ours, kRunsCell, "");
    h.s.TotalsLoading = 0;
    h.s.DataChanged = 0;
    GridCell* first = h.line("Thome", 1);
    QTest::mouseClick(first, Qt::LeftButton);
    for (const Qt::Key key : {Qt::Key_Super_L, Qt::Key_CapsLock, Qt::Key_Escape, Qt::Key_F1, Qt::Key_Insert,
                              Qt::Key_Shift, Qt::Key_Control, Qt::Key_Menu}) {
        QTest::keyClick(first, key);
        EXPECT_EQ(h.focused(), first) << key;
        EXPECT_EQ(h.line("Thome", 11)->text(), "") << key;
    }
    first->selectAll();
    QTest::keyClick(first, Qt::Key_0);  // "0" over "0"
    EXPECT_EQ(h.line("Thome", 11)->text(), "");
    EXPECT_EQ(h.s.DataChanged, 0);

    QTest::keyClick(first, Qt::Key_3);
    EXPECT_EQ(first->text(), "03");
    EXPECT_EQ(h.line("Thome", 11)->text(), "3");

    GridCell* second = h.line("Thome", 2);
    QTest::mouseClick(second, Qt::LeftButton);
    second->selectAll();
    QTest::keyPress(second, Qt::Key_4);
    QTest::keyPress(second, Qt::Key_Tab);
    ASSERT_EQ(h.focused(), h.line("Thome", 3));
    QTest::keyRelease(h.focused(), Qt::Key_4);
    QTest::keyRelease(h.focused(), Qt::Key_Tab);
    EXPECT_EQ(h.line("Thome", 11)->text(), "7");
}

}  // namespace
}  // namespace kv
