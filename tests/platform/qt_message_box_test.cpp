// The real message box: Return, pressed on the box as it comes up, gives its default button's
// answer; a question before a delete answered so keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/qt_platform.h"

namespace kv {
namespace {

TEST(QtMessageBox, ReturnKeepsWhereTheQuestionPrecedesADelete) {
    auto platform = makeQtPlatform();
    struct Case {
        bool beforeDelete;
        MsgButtons buttons;
        MsgResult returnGives;
    };
    const Case cases[] = {{false, MsgButtons::YesNo, MsgResult::Yes},
                          {true, MsgButtons::YesNo, MsgResult::No},
                          {true, MsgButtons::OKCancel, MsgResult::Cancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.buttons).toStdString() + (c.beforeDelete ? " before a delete" : ""));
        bool focusOnDefault = false;
        QTimer press;
        press.setInterval(0);
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            press.stop();
            QWidget* focused = box->focusWidget();
            auto* button = qobject_cast<QPushButton*>(focused);
            focusOnDefault = button && button == box->defaultButton();
            QTest::keyClick(focused ? focused : box, Qt::Key_Return);
        });
        press.start();
        MessageService& messages = platform->messages();
        const MsgResult answer =
            c.beforeDelete ? messages.askBeforeDeleting("Delete Tigers?", "Delete Team", c.buttons, MsgIcon::Question)
                           : messages.message("Save changes?", "Save", c.buttons, MsgIcon::Question);
        EXPECT_EQ(answer, c.returnGives);
        // The key went to the button that answers: the focus starts on the default.
        EXPECT_TRUE(focusOnDefault);
    }
}

}  // namespace
}  // namespace kv
