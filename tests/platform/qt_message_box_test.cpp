// The real message box: Return, pressed on the box as it comes up, gives its default button's
// answer; a question before a delete answered so keeps. Escape never gives the answer that
// throws work away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>
#include <string>

#include "platform/qt_platform.h"
#include "support/on_the_box.h"

namespace kv {
namespace {

using test::OnTheBox;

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
        const OnTheBox onTheBox([&](QMessageBox* box) {
            QWidget* focused = box->focusWidget();
            auto* button = qobject_cast<QPushButton*>(focused);
            focusOnDefault = button && button == box->defaultButton();
            QTest::keyClick(focused ? focused : box, Qt::Key_Return);
        });
        MessageService& messages = platform->messages();
        const MsgResult answer =
            c.beforeDelete ? messages.askBeforeDeleting("Delete Tigers?", "Delete Team", c.buttons, MsgIcon::Question)
                           : messages.message("Save changes?", "Save", c.buttons, MsgIcon::Question);
        EXPECT_EQ(answer, c.returnGives);
        // The key went to the button that answers: the focus starts on the default.
        EXPECT_TRUE(focusOnDefault);
    }
}

// Escape, and closing the box, answer as escapeAnswer says; a save question (whose No throws
// the edits away) stays open under both, and a button still answers it.
TEST(QtMessageBox, EscapeGivesTheAnswerThatKeepsOrLeavesTheQuestionOpen) {
    auto platform = makeQtPlatform();
    enum class Ask { Plain, BeforeDeleting, BeforeDiscarding };
    struct Case {
        Ask ask;
        MsgButtons buttons;
        std::optional<MsgResult> escapeGives;  // none: the box stays open
    };
    const Case cases[] = {
        {Ask::Plain, MsgButtons::OK, MsgResult::OK},
        {Ask::Plain, MsgButtons::YesNo, MsgResult::No},
        {Ask::BeforeDeleting, MsgButtons::YesNo, MsgResult::No},
        {Ask::BeforeDeleting, MsgButtons::OKCancel, MsgResult::Cancel},
        {Ask::BeforeDiscarding, MsgButtons::YesNo, std::nullopt},
        {Ask::BeforeDiscarding, MsgButtons::YesNoCancel, MsgResult::Cancel},
    };
    for (const Case& c : cases) {
        for (const bool byClosing : {false, true}) {
            SCOPED_TRACE(toString(c.buttons).toStdString() + " asked as " + std::to_string(static_cast<int>(c.ask)) +
                         (byClosing ? ", closed" : ", Escape"));
            bool stayedOpen = false;
            const OnTheBox onTheBox([&](QMessageBox* box) {
                if (byClosing) {
                    box->close();
                } else {
                    QWidget* focused = box->focusWidget();
                    QTest::keyClick(focused ? focused : box, Qt::Key_Escape);
                }
                stayedOpen = box->isVisible();
                // Left open, the user answers Yes.
                if (stayedOpen) box->button(QMessageBox::Yes)->click();
            });
            MessageService& messages = platform->messages();
            MsgResult answer = MsgResult::OK;
            switch (c.ask) {
                case Ask::Plain: answer = messages.message("View it?", "View", c.buttons, MsgIcon::Question); break;
                case Ask::BeforeDeleting:
                    answer = messages.askBeforeDeleting("Delete Tigers?", "Delete Team", c.buttons, MsgIcon::Question);
                    break;
                case Ask::BeforeDiscarding:
                    answer = messages.askBeforeDiscarding("Save changes?", "Save", c.buttons, MsgIcon::Question);
                    break;
            }
            EXPECT_EQ(stayedOpen, !c.escapeGives.has_value());
            EXPECT_EQ(answer, c.escapeGives.value_or(MsgResult::Yes));
        }
    }
}

}  // namespace
}  // namespace kv
