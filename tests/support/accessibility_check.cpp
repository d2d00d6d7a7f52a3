#include "support/accessibility_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

namespace kv::test {

namespace {

// Controls a user works: each needs a name and a place in the tab chain.
bool takesInput(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

// Controls whose inner widgets are theirs alone (a list box's edit line, a list's scroll bars),
// and the main window's area, whose windows are checked on their own.
bool keepsItsInsides(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return false;
    return takesInput(w) || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QMenuBar*>(w);
}

QString describe(const QWidget* w) {
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QLatin1String(w->metaObject()->className()));
}

bool hasBuddy(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (!parent) return false;
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == w) return true;
    return false;
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
    // With nothing of its own, a control inside a frame is read by the frame's title, which
    // says nothing about the control.
    if (w->accessibleName().isEmpty() && !hasBuddy(w))
        if (const auto* frame = qobject_cast<const QGroupBox*>(w->parentWidget());
            frame && !frame->title().trimmed().isEmpty() && name == frame->title().trimmed()) {
            const auto* button = qobject_cast<const QAbstractButton*>(w);
            if (!button || button->text().trimmed().isEmpty()) return QString();
        }
    return name;
}

QString windowName(QWidget* window) {
    QString name = accessibleName(window);
    // A window in the main window's area is read by its frame, which carries its title.
    if (name.isEmpty())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) name = accessibleName(frame);
    return name;
}

// The menu bar as a screen reader reads it: every item in its tree is a menu shown, with a caption
// (a blank spacer or a menu hidden for now is no part of it), and names the bar as its parent.
void checkMenuBar(QMenuBar* bar, QStringList& problems) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    if (!face) return;
    for (int index = 0; index < face->childCount(); ++index) {
        QAccessibleInterface* item = face->child(index);
        const QString where = QStringLiteral("%1: item %2").arg(describe(bar)).arg(index + 1);
        if (!item) {
            problems << where + QStringLiteral(" is missing");
            continue;
        }
        if (item->text(QAccessible::Name).trimmed().isEmpty()) problems << where + QStringLiteral(" has no caption");
        if (item->state().invisible) problems << where + QStringLiteral(" is hidden");
        if (face->indexOfChild(item) != index)
            problems << where + QStringLiteral(" is not found at its place");
    }
}

void walk(QWidget* root, QWidget* w, QStringList& problems) {
    for (QObject* child : w->children()) {
        auto* c = qobject_cast<QWidget*>(child);
        if (!c || c->isWindow() || !c->isVisibleTo(root)) continue;
        // The parts of a control a screen reader reaches on their own.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(c)) {
            for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
                if (bar->isVisibleTo(root) && accessibleName(bar).isEmpty())
                    problems << describe(c) + QStringLiteral(": a scroll bar has no accessible name");
        }
        if (auto* box = qobject_cast<QComboBox*>(c);
            box && box->lineEdit() && accessibleName(box->lineEdit()).isEmpty())
            problems << describe(c) + QStringLiteral(": its edit line has no accessible name");
        if (qobject_cast<QMdiArea*>(c)) continue;
        if (auto* bar = qobject_cast<QMenuBar*>(c)) checkMenuBar(bar, problems);
        if (takesInput(c) || qobject_cast<QLabel*>(c)) {
            if (accessibleName(c).isEmpty()) problems << describe(c) + QStringLiteral(": no accessible name");
        }
        if (takesInput(c) && !(c->focusPolicy() & Qt::TabFocus))
            problems << describe(c) + QStringLiteral(": not reached by Tab");
        if (!keepsItsInsides(c)) walk(root, c, problems);
    }
}

}  // namespace

QStringList accessibilityProblems(QWidget* window) {
    QStringList problems;
    if (!window) return {QStringLiteral("no window")};
    if (windowName(window).isEmpty()) problems << describe(window) + QStringLiteral(": the window has no name");
    walk(window, window, problems);
    return problems;
}

QStringList listedWindows() {
    QStringList names;
    QAccessibleInterface* program = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; program && i < program->childCount(); ++i)
        if (QAccessibleInterface* w = program->child(i)) names << w->text(QAccessible::Name);
    return names;
}

}  // namespace kv::test
