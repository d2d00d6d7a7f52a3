// A scroll bar that is a control of its own shows the keyboard focus, as every control does.
// Without the frame a scroll bar looks the same with the focus and without it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/step_bar.h"

namespace {

TEST(StepBar, ShowsTheFocusAsAFrameAndOnlyWhileItHasIt) {
    for (const Qt::Orientation way : {Qt::Vertical, Qt::Horizontal}) {
        QWidget window;
        auto* bar = new kv::StepBar(way, &window);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setFixedSize(way == Qt::Vertical ? QSize(17, 40) : QSize(100, 17));
        auto* other = new QPushButton(QStringLiteral("Other"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(bar);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        const QImage unfocused = bar->grab().toImage();
        // Reached from the keyboard, as the style shows the focus then.
        QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(bar->hasFocus());
        const QImage focused = bar->grab().toImage();
        EXPECT_NE(focused, unfocused);
        QTest::keyClick(bar, Qt::Key_Tab);
        ASSERT_TRUE(other->hasFocus());
        EXPECT_EQ(bar->grab().toImage(), unfocused);
    }
}

}  // namespace
