// A list box over a lazy list: it shows, reads, searches and picks as a box of the same texts,
// and showing it makes only the texts drawn.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "shell/lazy_items.h"

namespace kv::test {
namespace {

struct LazyBox {
    static constexpr int kRows = 32767;
    QComboBox box;
    LazyTextModel* model = useLazyItems(&box, 30);
    mutable int made = 0;

    LazyBox() {
        model->setRows(kRows, [this](int row) {
            ++made;
            return row % 2 ? QStringLiteral("Owls at Tigers %1").arg(row) : QStringLiteral("Tigers at Hawks %1").arg(row);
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

}  // namespace
}  // namespace kv::test
