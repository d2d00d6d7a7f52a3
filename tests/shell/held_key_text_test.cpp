// No box takes a letter typed with Alt or Ctrl held, whatever kind of box it is, while AltGr
// still types and Ctrl's editing keys still edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "support/journey.h"

using kv::test::AppFixture;

namespace {

// A key down and up in the focused control, with the text X11 gives it: Ctrl turns a letter
// into its control character.
void send(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key, text, modifiers);
}
QString ctrlText(char letter) { return QString(QChar::fromLatin1(static_cast<char>(letter & 0x1f))); }

// One kind of box, made in a window and read back as its text.
struct Box {
    const char* kind;
    std::function<QWidget*(QWidget*)> make;  // returns the widget that takes the focus
    std::function<QString(QWidget*)> text;
};

const Box kBoxes[] = {
    {"line edit", [](QWidget* p) { return new QLineEdit(p); },
     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
    {"list box with an edit line",
     [](QWidget* p) {
         auto* c = new QComboBox(p);
         c->setEditable(true);
         return c;
     },
     [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
    {"spin box",
     [](QWidget* p) {
         auto* s = new QSpinBox(p);
         s->setRange(0, 99999);
         s->setValue(1);
         return s;
     },
     [](QWidget* w) { return static_cast<QSpinBox*>(w)->text(); }},
    {"notes box", [](QWidget* p) { return new QPlainTextEdit(p); },
     [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
};

}  // namespace

TEST(HeldKeyText, NoBoxTakesALetterTypedWithAltOrCtrlButAltGrTypes) {
    AppFixture f;  // the App puts the rule in place
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool types;
    } keys[] = {
        {"7", Qt::Key_7, Qt::NoModifier, QStringLiteral("7"), true},
        {"Alt+7", Qt::Key_7, Qt::AltModifier, QStringLiteral("7"), false},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, QStringLiteral("s"), false},
        {"Alt+Shift+S", Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("S"), false},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, ctrlText('s'), false},
        {"Ctrl+Shift+4", Qt::Key_Dollar, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("$"), false},
        // AltGr: X11 tells it from Alt; some keyboards send it as Ctrl and Alt together.
        {"AltGr+2", Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"), true},
        {"Ctrl+Alt+2", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"), true},
        {"Shift+AltGr+5", Qt::Key_degree, Qt::ShiftModifier | Qt::GroupSwitchModifier, QStringLiteral("°"), true},
    };
    for (const Box& kind : kBoxes) {
        SCOPED_TRACE(kind.kind);
        QWidget window;
        QWidget* box = kind.make(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        send(Qt::Key_End, Qt::NoModifier, QString());  // typing goes on after what the box holds
        for (const auto& k : keys) {
            SCOPED_TRACE(k.what);
            const QString before = kind.text(box);
            send(k.key, k.modifiers, k.text);
            // A spin box takes digits only: a typed @ is refused there as a wrong character.
            const bool fits = kind.kind != std::string("spin box") || k.text.at(0).isDigit();
            EXPECT_EQ(kind.text(box), k.types && fits ? before + k.text : before);
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
    }
}

// Ctrl's editing keys still edit: select all, cut, paste, undo, copy.
TEST(HeldKeyText, CtrlsEditingKeysStillEdit) {
    AppFixture f;
    QWidget window;
    auto* box = new QLineEdit(QStringLiteral("6:00 PM"), &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    send(Qt::Key_A, Qt::ControlModifier, ctrlText('a'));
    EXPECT_EQ(box->selectedText(), "6:00 PM");
    send(Qt::Key_X, Qt::ControlModifier, ctrlText('x'));
    EXPECT_EQ(box->text(), "");
    send(Qt::Key_V, Qt::ControlModifier, ctrlText('v'));
    send(Qt::Key_V, Qt::ControlModifier, ctrlText('v'));
    EXPECT_EQ(box->text(), "6:00 PM6:00 PM");
    send(Qt::Key_Z, Qt::ControlModifier, ctrlText('z'));
    EXPECT_EQ(box->text(), "6:00 PM");
    box->setText(QStringLiteral("7:30"));
    send(Qt::Key_A, Qt::ControlModifier, ctrlText('a'));
    send(Qt::Key_C, Qt::ControlModifier, ctrlText('c'));
    EXPECT_EQ(QApplication::clipboard()->text(), "7:30");
    EXPECT_EQ(box->text(), "7:30");
}
