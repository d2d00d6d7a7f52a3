// The board on screen, hosted in a test window and used with the mouse and the keyboard.
#include "lineup/lineup_board_widget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <functional>

#include "lineup_fixture.h"

namespace kv::test {
namespace {

// Whether a scroll bar still repeats a step of its own, as while a mouse button is held on an
// arrow (the slider keeps this to itself).
struct RepeatPeek : QScrollBar {
    using QAbstractSlider::repeatAction;
};
bool repeating(const QScrollBar* bar) {
    return (bar->*(&RepeatPeek::repeatAction))() != QAbstractSlider::SliderNoAction;
}

class LineupBoardWidgetTest : public LineupTest {
protected:
    void SetUp() override {
        LineupTest::SetUp();
        open();
        show();
    }
    void show() {
        host = std::make_unique<QWidget>();
        widget = new LineupBoardWidget(*c, host.get());
        host->resize(widget->minimumSize());
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    QLabel* labelOf(const QString& name) {
        auto* l = widget->findChild<QLabel*>(name);
        if (!l) ADD_FAILURE() << name.toStdString() << " is missing";
        return l;
    }
    QScrollBar* bar() { return widget->findChild<QScrollBar*>(QStringLiteral("Sinning")); }

    // A drag as a user makes it: the press on the source (which beeps and starts the drag), then
    // the pointer entering the target and the release over it. The offscreen platform ends a
    // drag the moment it starts, so its part (carrying the drag's data to the target) is played
    // here with the data the board puts on its drags, or with data from elsewhere.
    bool drag(QLabel* from, QWidget* to, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(from, button, {}, from->rect().center());
        QTest::mouseRelease(from, button, {}, from->rect().center());
        std::unique_ptr<QMimeData> data(widget->dragData(board.draggedName()));
        return carry(data.get(), to, button);
    }
    static bool carry(const QMimeData* data, QWidget* to, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = to->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, data, button, {});
        QApplication::sendEvent(to, &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(at, Qt::MoveAction, data, button, {});
        QApplication::sendEvent(to, &move);
        if (!move.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::MoveAction, data, button, {});
        QApplication::sendEvent(to, &drop);
        return drop.isAccepted();
    }
    // Where a user clicks one of the scroll bar's arrows.
    QPoint arrow(QStyle::SubControl which) {
        QStyleOptionSlider opt;
        opt.initFrom(bar());
        opt.orientation = Qt::Vertical;
        opt.minimum = bar()->minimum();
        opt.maximum = bar()->maximum();
        opt.sliderPosition = bar()->sliderPosition();
        opt.sliderValue = bar()->value();
        opt.singleStep = bar()->singleStep();
        opt.pageStep = bar()->pageStep();
        opt.subControls = QStyle::SC_All;
        return bar()->style()->subControlRect(QStyle::CC_ScrollBar, &opt, which, bar()).center();
    }

    std::unique_ptr<QWidget> host;
    LineupBoardWidget* widget = nullptr;
};

TEST_F(LineupBoardWidgetTest, TheBenchTakesNoPressUntilAGameIsLoaded) {
    QLabel* ann = labelOf("l1_1");
    EXPECT_FALSE(ann->isEnabled());
    EXPECT_FALSE(labelOf("lbl1_0")->isEnabled());
    EXPECT_FALSE(bar()->isEnabled());
    QTest::mousePress(ann, Qt::LeftButton);
    EXPECT_EQ(f.platform.beeps(), 0);
    EXPECT_EQ(board.draggedName(), QString());
    EXPECT_FALSE(labelOf("Label38")->isVisible());

    ASSERT_TRUE(load(7));
    EXPECT_TRUE(ann->isEnabled());
    EXPECT_TRUE(labelOf("lbl1_0")->isEnabled());
    EXPECT_TRUE(bar()->isEnabled());
    EXPECT_TRUE(labelOf("Label38")->isVisible());
}

TEST_F(LineupBoardWidgetTest, APressOfAnyButtonBeepsAndADropPlacesThePlayer) {
    ASSERT_TRUE(load(7));
    EXPECT_TRUE(drag(labelOf("l1_1"), labelOf("lbl1_0")));
    EXPECT_EQ(f.platform.beeps(), 1);
    EXPECT_EQ(labelOf("lbl1_0")->text(), QStringLiteral("Ann  Lee"));
    EXPECT_EQ(labelOf("lbl1_0")->font().pointSize(), 8);
    EXPECT_EQ(labelOf("ch2_1")->text(), QStringLiteral("Pi"));
    EXPECT_EQ(labelOf("lf1_1")->text(), QStringLiteral("Pi"));
    EXPECT_EQ(s().DataChanged, 1);

    EXPECT_TRUE(labelOf("l1_2")->font().bold());
    EXPECT_TRUE(drag(labelOf("l1_2"), labelOf("T1_3"), Qt::RightButton));
    EXPECT_EQ(f.platform.beeps(), 2);
    EXPECT_EQ(labelOf("T1_3")->text(), QStringLiteral("Bob  Roy"));
    EXPECT_FALSE(labelOf("l1_2")->font().bold());
    EXPECT_EQ(c->BattingChanged, 1);

    // Ann onto Catcher: Pitcher shows its caption again, in size 12.
    EXPECT_TRUE(drag(labelOf("l1_1"), labelOf("lbl1_5"), Qt::MiddleButton));
    EXPECT_EQ(labelOf("lbl1_0")->text(), QStringLiteral("Pitcher"));
    EXPECT_EQ(labelOf("lbl1_0")->font().pointSize(), 12);
    EXPECT_EQ(labelOf("ch2_1")->text(), QStringLiteral("Ca"));
}

TEST_F(LineupBoardWidgetTest, OnlyThisBoardsDragsLandAndOnlyOnPositionsAndSlots) {
    ASSERT_TRUE(load(7));
    // Text from elsewhere, even a bench name.
    QMimeData foreign;
    foreign.setText(QStringLiteral("Ann  Lee"));
    QTest::mousePress(labelOf("l1_1"), Qt::LeftButton);
    EXPECT_FALSE(carry(&foreign, labelOf("lbl1_0")));
    EXPECT_FALSE(carry(&foreign, labelOf("T1_1")));
    // A drag of another board.
    LineupBoard otherBoard;
    LineupController other(s(), f.platform, otherBoard, [](const WriteResult&, const QString&) {});
    LineupBoardWidget otherWidget(other);
    std::unique_ptr<QMimeData> theirs(otherWidget.dragData(QStringLiteral("Ann  Lee")));
    EXPECT_FALSE(carry(theirs.get(), labelOf("lbl1_0")));
    // Elsewhere on this board.
    EXPECT_FALSE(drag(labelOf("l1_1"), labelOf("l1_3")));
    EXPECT_FALSE(drag(labelOf("l1_1"), labelOf("ch2_2")));
    EXPECT_FALSE(drag(labelOf("l1_1"), widget->findChild<QWidget*>("Image1")));
    EXPECT_EQ(labelOf("lbl1_0")->text(), QStringLiteral("Pitcher"));
    EXPECT_EQ(s().DataChanged, 0);

    // A heading: refused by the positions, taken by a slot.
    EXPECT_FALSE(drag(labelOf("Label3"), labelOf("lbl1_2")));
    EXPECT_EQ(labelOf("lbl1_2")->text(), QStringLiteral("Second"));
    EXPECT_TRUE(drag(labelOf("Label3"), labelOf("T1_2")));
    EXPECT_EQ(labelOf("T1_2")->text(), QStringLiteral("Batting Order"));
}

TEST_F(LineupBoardWidgetTest, DoubleClicksEmptyAPositionAndASlot) {
    ASSERT_TRUE(load(7));
    ASSERT_TRUE(drag(labelOf("l1_3"), labelOf("lbl1_4")));
    ASSERT_TRUE(drag(labelOf("l1_3"), labelOf("T1_1")));
    QTest::mouseDClick(labelOf("lbl1_4"), Qt::LeftButton);
    EXPECT_EQ(labelOf("lbl1_4")->text(), QStringLiteral("Short Stop"));
    EXPECT_EQ(labelOf("ch2_3")->text(), QString());
    EXPECT_EQ(labelOf("T1_1")->text(), QStringLiteral("Cy  Fox"));
    QTest::mouseDClick(labelOf("T1_1"), Qt::LeftButton);
    EXPECT_EQ(labelOf("T1_1")->text(), QString());
    EXPECT_TRUE(labelOf("l1_3")->font().bold());
}

TEST_F(LineupBoardWidgetTest, TheUpArrowRaisesTheInning) {
    writeLineup(7, {storedInning(1, {{11, "Pi"}}), storedInning(2, {{12, "Pi"}})});
    ASSERT_TRUE(load(7));
    EXPECT_EQ(bar()->minimum(), -9);  // the top end is inning 9
    EXPECT_EQ(bar()->value(), -1);
    QTest::mouseClick(bar(), Qt::LeftButton, {}, arrow(QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(board.inning(), 2);
    EXPECT_EQ(labelOf("Label1")->text(), QStringLiteral("2"));
    EXPECT_EQ(labelOf("lbl1_0")->text(), QStringLiteral("Bob  Roy"));
    QTest::mouseClick(bar(), Qt::LeftButton, {}, arrow(QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(board.inning(), 1);
    EXPECT_EQ(labelOf("lbl1_0")->text(), QStringLiteral("Ann  Lee"));
    bar()->setFocus();
    QTest::keyClick(bar(), Qt::Key_Up);
    EXPECT_EQ(board.inning(), 2);

    // A change with the save question answered Yes scrolls back and on: the bar ends on the
    // inning asked for.
    ASSERT_TRUE(drag(labelOf("l1_3"), labelOf("lbl1_5")));
    expectSaveQuestion(true, false, MsgResult::Yes);
    expectFill(false, 2, 9, MsgResult::No);
    QTest::mouseClick(bar(), Qt::LeftButton, {}, arrow(QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(board.inning(), 3);
    EXPECT_EQ(bar()->value(), -3);
    EXPECT_EQ(fileRecords(7)[1].get(LineupInningRecord::PositionCodes, 3), padded("Ca"));
}

// One click on an arrow (or one Up key) with changes pending is one step and one save question,
// whatever the answer; a save that fails leaves the bar on the inning shown. The question box is
// modal: while it is up the program's events run on and the mouse release goes to the box, not to
// the scroll bar. So the box here stays up until the scroll bar has nothing left to repeat.
TEST_F(LineupBoardWidgetTest, OneStepWithChangesPendingAsksOnceAndStepsOnce) {
    struct Case {
        const char* what;
        bool byKey;
        MsgResult answer;
        bool saveFails;
        int endsOn;
    };
    const Case cases[] = {
        {"click, Yes", false, MsgResult::Yes, false, 2},
        {"click, No", false, MsgResult::No, false, 2},
        {"Up key, Yes", true, MsgResult::Yes, false, 2},
        {"click, Yes, the save fails", false, MsgResult::Yes, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        writeLineup(7, {storedInning(1, {{11, "Pi"}}), storedInning(2, {{12, "Pi"}})});
        ASSERT_TRUE(load(7));
        ASSERT_EQ(board.inning(), 1);
        ASSERT_TRUE(drag(labelOf("l1_3"), labelOf("lbl1_5")));
        int asked = 0;
        expectSaveQuestion(true, false, k.answer).onShow([&] {
            ++asked;
            EXPECT_TRUE(QTest::qWaitFor([&] { return !repeating(bar()); }, 2000));
        });
        if (k.answer == MsgResult::Yes) expectFill(false, 1, 9, MsgResult::No);
        if (k.saveFails) {
            blockWrites();
            expectFailure(QStringLiteral("The fielding positions were not saved."));
        }
        if (k.byKey) {
            bar()->setFocus();
            QTest::keyClick(bar(), Qt::Key_Up);
        } else {
            const QPoint up = arrow(QStyle::SC_ScrollBarSubLine);
            QTest::mousePress(bar(), Qt::LeftButton, {}, up);
            QTest::mouseRelease(bar(), Qt::LeftButton, {}, up);
        }
        if (k.saveFails) unblockWrites();
        f.platform.verify();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(board.inning(), k.endsOn);
        EXPECT_EQ(bar()->value(), -k.endsOn);
        EXPECT_FALSE(repeating(bar()));
        if (!k.saveFails) {
            EXPECT_EQ(labelOf("lbl1_0")->text(), QStringLiteral("Bob  Roy"));  // inning 2
        }
    }
}

TEST_F(LineupBoardWidgetTest, TheWidgetShowsTheModel) {
    EXPECT_FALSE(labelOf("lbl1_9")->isVisible());
    EXPECT_TRUE(labelOf("lbl1_8")->isVisible());
    EXPECT_FALSE(labelOf("l1_0")->isVisible());  // the template row
    EXPECT_TRUE(labelOf("l1_4")->isVisible());
    EXPECT_EQ(widget->findChild<QLabel*>("l1_5"), nullptr);
    EXPECT_EQ(labelOf("lb_2")->text(), QStringLiteral("2"));
    EXPECT_EQ(labelOf("lbl1_6")->accessibleName(), QStringLiteral("Right Field: empty"));
    EXPECT_EQ(labelOf("T1_2")->accessibleName(), QStringLiteral("Batting slot 2: empty"));
    EXPECT_FALSE(labelOf("Label4")->isVisible());
    EXPECT_FALSE(widget->findChild<QWidget*>("f1")->isVisible());
    EXPECT_TRUE(labelOf("T1_1")->isVisible());

    board.setGridShown(true);
    EXPECT_TRUE(widget->findChild<QWidget*>("f1")->isVisible());
    EXPECT_FALSE(labelOf("T1_1")->isVisible());
    c->cmdcopy_Click();
    EXPECT_TRUE(labelOf("Label4")->isVisible());
    // A code never written (NULs) shows as nothing.
    board.setCode(2, QString(25, QChar(0)));
    EXPECT_EQ(labelOf("ch2_2")->text(), QString());

    // With the Float option the tenth position is there.
    s().UseFloat = 1;
    open();
    show();
    EXPECT_TRUE(labelOf("lbl1_9")->isVisible());
    EXPECT_EQ(labelOf("lbl1_9")->text(), QStringLiteral("Float"));
}

// Each place says to a screen reader who holds it, as the drops and the keys change it.
TEST_F(LineupBoardWidgetTest, TheKeyboardPicksUpAndPutsDownAndThePlacesSayWhoHoldsThem) {
    // A stored lineup read into the board.
    writeLineup(12, {storedInning(1, {{11, "Pi"}}, {"Ann  Lee"}, 12)});
    ASSERT_TRUE(load(12));
    EXPECT_EQ(labelOf("lbl1_0")->accessibleName(), QStringLiteral("Pitcher: Ann  Lee"));
    EXPECT_EQ(labelOf("T1_1")->accessibleName(), QStringLiteral("Batting slot 1: Ann  Lee"));

    ASSERT_TRUE(load(7));
    EXPECT_EQ(labelOf("lbl1_0")->accessibleName(), QStringLiteral("Pitcher: empty"));
    QLabel* bob = labelOf("l1_2");
    const QImage idle = bob->grab().toImage();
    bob->setFocus();
    QTest::keyClick(bob, Qt::Key_Space);
    EXPECT_EQ(f.platform.beeps(), 1);
    EXPECT_EQ(board.draggedName(), QStringLiteral("Bob  Roy"));
    // Held: the row shows it and says it, until he is put down.
    EXPECT_EQ(bob->accessibleName(), QStringLiteral("Bob  Roy, held"));
    EXPECT_NE(bob->grab().toImage(), idle);
    QTest::keyClick(labelOf("T1_1"), Qt::Key_Return);
    EXPECT_EQ(labelOf("T1_1")->text(), QStringLiteral("Bob  Roy"));
    EXPECT_EQ(labelOf("T1_1")->accessibleName(), QStringLiteral("Batting slot 1: Bob  Roy"));
    EXPECT_EQ(bob->accessibleName(), QStringLiteral("Bob  Roy"));
    // Put down once: a later Space or Enter on a place moves nobody.
    for (const char* place : {"lbl1_1", "lbl1_5", "T1_2"}) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) QTest::keyClick(labelOf(place), key);
        EXPECT_TRUE(labelOf(place)->accessibleName().endsWith(QStringLiteral(": empty"))) << place;
    }
    EXPECT_EQ(labelOf("T1_1")->text(), QStringLiteral("Bob  Roy"));
    // Picked up again, he goes to first.
    QTest::keyClick(bob, Qt::Key_Space);
    QTest::keyClick(labelOf("lbl1_1"), Qt::Key_Space);
    EXPECT_EQ(labelOf("lbl1_1")->text(), QStringLiteral("Bob  Roy"));
    EXPECT_EQ(labelOf("lbl1_1")->accessibleName(), QStringLiteral("First: Bob  Roy"));
    // A mouse press lets a held player go: the drag is the press's.
    QTest::keyClick(bob, Qt::Key_Space);
    EXPECT_TRUE(drag(labelOf("l1_1"), labelOf("lbl1_2")));
    EXPECT_EQ(bob->accessibleName(), QStringLiteral("Bob  Roy"));
    QTest::keyClick(labelOf("lbl1_3"), Qt::Key_Space);
    EXPECT_EQ(labelOf("lbl1_3")->accessibleName(), QStringLiteral("Third: empty"));
    QTest::keyClick(labelOf("lbl1_1"), Qt::Key_Delete);
    EXPECT_EQ(labelOf("lbl1_1")->text(), QStringLiteral("First"));
    EXPECT_EQ(labelOf("lbl1_1")->accessibleName(), QStringLiteral("First: empty"));
    QTest::keyClick(labelOf("T1_1"), Qt::Key_Delete);
    EXPECT_EQ(labelOf("T1_1")->accessibleName(), QStringLiteral("Batting slot 1: empty"));
}

// A carry from the keyboard can be given up: Escape from any control of the board, or Space
// again on the row that holds him, lets him go with nobody placed and nothing changed.
TEST_F(LineupBoardWidgetTest, AKeyboardCarryIsGivenUpByEscapeOrASecondSpace) {
    ASSERT_TRUE(load(7));
    QLabel* bob = labelOf("l1_2");
    struct GiveUp {
        const char* how;
        std::function<void()> press;
    };
    const GiveUp ways[] = {
        {"Space on the held row", [&] { QTest::keyClick(bob, Qt::Key_Space); }},
        {"Escape on a position", [&] { QTest::keyClick(labelOf("lbl1_3"), Qt::Key_Escape); }},
        {"Escape on the held row", [&] { QTest::keyClick(bob, Qt::Key_Escape); }},
        {"Escape on the inning bar", [&] { QTest::keyClick(bar(), Qt::Key_Escape); }},
    };
    for (const GiveUp& way : ways) {
        SCOPED_TRACE(way.how);
        QTest::keyClick(bob, Qt::Key_Space);
        ASSERT_EQ(bob->accessibleName(), QStringLiteral("Bob  Roy, held"));
        way.press();
        EXPECT_EQ(bob->accessibleName(), QStringLiteral("Bob  Roy"));
        // Nobody is carried: a place takes no one.
        QTest::keyClick(labelOf("lbl1_3"), Qt::Key_Space);
        QTest::keyClick(labelOf("T1_1"), Qt::Key_Return);
        EXPECT_EQ(labelOf("lbl1_3")->accessibleName(), QStringLiteral("Third: empty"));
        EXPECT_EQ(labelOf("T1_1")->accessibleName(), QStringLiteral("Batting slot 1: empty"));
        EXPECT_EQ(f.app->state.DataChanged, 0);
    }
    // Given up, he can be picked up again and put down.
    QTest::keyClick(bob, Qt::Key_Space);
    QTest::keyClick(labelOf("lbl1_3"), Qt::Key_Space);
    EXPECT_EQ(labelOf("lbl1_3")->accessibleName(), QStringLiteral("Third: Bob  Roy"));
}

// Every place Tab reaches shows that it has the focus: a label draws none of its own.
TEST_F(LineupBoardWidgetTest, EachPlaceDrawsTheFocus) {
    ASSERT_TRUE(load(7));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    for (const char* name : {"l1_1", "lbl1_0", "lbl1_6", "T1_1"}) {
        SCOPED_TRACE(name);
        QLabel* place = labelOf(name);
        bar()->setFocus(Qt::TabFocusReason);
        const QImage without = place->grab().toImage();
        place->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(place->hasFocus());
        const QImage with = place->grab().toImage();
        EXPECT_NE(with, without);
        // A frame round the edge in the text's colour; the middle is as before.
        const QColor ink = place->palette().color(QPalette::WindowText);
        EXPECT_EQ(with.pixelColor(1, place->height() / 2), ink);
        EXPECT_EQ(with.pixelColor(place->width() - 2, 1), ink);
    }
}

// Tab goes down the board in the order a lineup is made: the inning, the bench, the positions
// by their numbers (pitcher 1 to right field 9), the batting slots; Shift+Tab goes back. The
// headings a mouse can drag are passed by: by keys a heading is never carried into a slot.
TEST_F(LineupBoardWidgetTest, TabFollowsTheBoard) {
    ASSERT_TRUE(load(7));
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    const QStringList expected{"Sinning", "l1_1",   "l1_2",   "l1_3",   "l1_4",   "lbl1_0", "lbl1_5",
                               "lbl1_1",  "lbl1_2", "lbl1_3", "lbl1_4", "lbl1_8", "lbl1_7", "lbl1_6",
                               "T1_1",    "T1_2",   "T1_3",   "T1_4"};
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
        QWidget* start = widget->findChild<QWidget*>(forward ? expected.first() : expected.last());
        start->setFocus(Qt::TabFocusReason);
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            visited << QApplication::focusWidget()->objectName();
        }
        QStringList want = expected;
        if (!forward) std::reverse(want.begin(), want.end());
        EXPECT_EQ(visited, want);
    }
    for (const char* heading : {"Label3", "Label4"}) EXPECT_EQ(labelOf(heading)->focusPolicy(), Qt::NoFocus);
    // Space on the bench's last name, Tab on to the first slot: the slot gets the player.
    labelOf("l1_4")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    for (int tabs = 0; tabs < expected.size() && QApplication::focusWidget()->objectName() != "T1_1"; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "T1_1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(labelOf("T1_1")->text(), labelOf("l1_4")->text());
    EXPECT_NE(labelOf("T1_1")->text(), labelOf("Label3")->text());
}

}  // namespace
}  // namespace kv::test
