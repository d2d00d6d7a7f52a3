// A list box over a lazy list: it shows, reads, searches and picks as a box of the same texts,
// and showing it makes only the texts drawn.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "shell/lazy_items.h"

namespace kv::test {
namespace {

struct LazyBox {
    static constexpr int kRows = 32767;
    static constexpr int kLongest = 40;
    QComboBox box;
    LazyTextModel* model = useLazyItems(&box, 30, kLongest);
    mutable int made = 0;

    LazyBox() {
        model->setRows(kRows, [this](int row) {
            ++made;
            return row % 2 ? QStringLiteral("Owls at Tigers %1").arg(row)
                           : QStringLiteral("Tigers at Hawks %1").arg(row);
        });
    }
};

TEST(LazyItems, ShownAndPaintedWithTheTextsDrawnOnly) {
    LazyBox b;
    b.box.setCurrentIndex(5);
    b.made = 0;
    b.box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.box));
    b.box.repaint();
    EXPECT_LT(b.made, 100);
    // The width comes from the minimum contents length, whatever the items.
    EXPECT_GE(b.box.sizeHint().width(), b.box.fontMetrics().horizontalAdvance(QString(30, u'X')));
}

TEST(LazyItems, ReadsSearchesAndPicksLikeABoxOfTheSameTexts) {
    LazyBox b;
    EXPECT_EQ(b.box.count(), LazyBox::kRows);
    EXPECT_EQ(b.box.currentIndex(), 0);  // a reset leaves the first row current, as a fill does
    b.box.setCurrentIndex(-1);
    EXPECT_EQ(b.box.itemText(3), QStringLiteral("Owls at Tigers 3"));
    EXPECT_EQ(b.box.itemText(LazyBox::kRows), QString());
    EXPECT_EQ(b.box.findText(QStringLiteral("Tigers at Hawks 40")), 40);

    b.box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.box));
    b.box.setFocus();
    QSignalSpy picked(&b.box, &QComboBox::activated);
    b.box.setCurrentIndex(10);
    QTest::keyClick(&b.box, Qt::Key_Down);
    EXPECT_EQ(b.box.currentIndex(), 11);
    EXPECT_EQ(b.box.currentText(), QStringLiteral("Owls at Tigers 11"));
    QTest::keyClick(&b.box, Qt::Key_T);  // the next item starting with the letter typed
    EXPECT_EQ(b.box.currentIndex(), 12);
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked.at(1).at(0).toInt(), 12);

    b.model->setRows(2, [](int row) { return QString::number(row); });
    EXPECT_EQ(b.box.count(), 2);
    EXPECT_EQ(b.box.itemText(1), QStringLiteral("1"));
}

TEST(LazyItems, ThePopupDropsBelowTheBoxWideEnoughForTheLongestTextMakingOnlyTheRowsShown) {
    LazyBox b;
    b.box.setCurrentIndex(20000);
    b.box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.box));
    b.made = 0;
    b.box.showPopup();
    QWidget* popup = b.box.view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    b.box.view()->repaint();
    EXPECT_LT(b.made, 100);
    EXPECT_EQ(popup->geometry().top(), b.box.mapToGlobal(b.box.rect().bottomLeft()).y());
    EXPECT_GE(b.box.view()->viewport()->width(), b.box.fontMetrics().averageCharWidth() * LazyBox::kLongest);
    // The current item is shown and picked with the keyboard.
    EXPECT_TRUE(b.box.view()->viewport()->rect().contains(b.box.view()->visualRect(b.model->index(20000))));
    QTest::keyClick(b.box.view(), Qt::Key_Down);
    QTest::keyClick(b.box.view(), Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(b.box.currentIndex(), 20001);
}

// A list that can hold texts longer than the screen is wide drops a popup as wide as the screen.
TEST(LazyItems, ThePopupStaysWithinTheScreen) {
    QComboBox box;
    LazyTextModel* model = useLazyItems(&box, 10, 2000);
    model->setRows(3, [](int row) { return QString::number(row); });
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.showPopup();
    QWidget* popup = box.view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const int screen = box.screen()->availableGeometry().width();
    EXPECT_LE(popup->width(), screen);
    EXPECT_GE(popup->width(), screen * 9 / 10);
    box.hidePopup();
}

// A screen reader, or a test, clicks an item at the middle of the extent the item reports.
TEST(LazyItems, ItemsReportTheExtentTheyAreDrawnInWithinTheirList) {
    for (const QString& longest : {QStringLiteral("short"), QString(120, u'W')}) {
        LazyBox b;
        b.model->setRows(LazyBox::kRows, [&](int row) { return row == 0 ? longest : QString::number(row); });
        b.box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.box));
        b.box.showPopup();
        QAbstractItemView* list = b.box.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect shown(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
        QAccessibleInterface* listItems = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(listItems, nullptr);
        ASSERT_GT(listItems->childCount(), 2);
        for (int k = 0; k < 3; ++k) {
            QAccessibleInterface* item = listItems->child(k);
            ASSERT_NE(item, nullptr);
            const QRect said = item->rect();
            EXPECT_TRUE(shown.contains(said)) << longest.size() << " item " << k;
            EXPECT_EQ(said.width(), shown.width()) << longest.size() << " item " << k;
            const QPoint middle = list->viewport()->mapFromGlobal(said.center());
            EXPECT_EQ(list->indexAt(middle).row(), k) << longest.size();
        }
        b.box.hidePopup();
    }
}

}  // namespace
}  // namespace kv::test
