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
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace kv::test {

namespace {

// Controls a user works: each needs a name and a place in the tab chain. A box locked or kept
// out of the tab chain (a total, a figure worked out, which hands a click's focus on: the
// keyboard round of tests/app checks that) only shows.
bool takesInput(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly() && (line->focusPolicy() & Qt::TabFocus);
    return qobject_cast<const QAbstractButton*>(w) ||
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
        // A decoration left out of what a screen reader reads, with all in it.
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c);
            c->isVisible() && face && face->state().invisible)
            continue;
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
        if (takesInput(c) || qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c)) {
            if (accessibleName(c).isEmpty()) problems << describe(c) + QStringLiteral(": no accessible name");
        }
        if (takesInput(c) && !(c->focusPolicy() & Qt::TabFocus))
            problems << describe(c) + QStringLiteral(": not reached by Tab");
        if (!keepsItsInsides(c)) walk(root, c, problems);
    }
}

// An item of the accessibility tree, for a problem's line: its control, or its role and place
// under the nearest control ("an item (ListItem) 3 of lstSchedule (QListWidget)").
QString describeItem(QAccessibleInterface* item) {
    if (auto* w = qobject_cast<QWidget*>(item->object())) return describe(w);
    QString under = QStringLiteral("the window");
    int place = 0;
    if (QAccessibleInterface* parent = item->parent()) {
        place = parent->indexOfChild(item) + 1;
        for (QAccessibleInterface* p = parent; p; p = p->parent())
            if (auto* w = qobject_cast<QWidget*>(p->object())) {
                under = describe(w);
                break;
            }
    }
    const QString role = QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(item->role()));
    return QStringLiteral("an item (%1) %2 of %3").arg(role).arg(place).arg(under);
}

// The items of a list, a table or a drop-down's list: each says where it is drawn.
bool isViewItem(QAccessible::Role role) {
    return role == QAccessible::ListItem || role == QAccessible::Cell || role == QAccessible::TreeItem ||
           role == QAccessible::ColumnHeader || role == QAccessible::RowHeader;
}

// The rectangle on the screen of the nearest control holding the item.
QRect controlRect(QAccessibleInterface* item) {
    for (QAccessibleInterface* p = item->parent(); p; p = p->parent())
        if (auto* w = qobject_cast<QWidget*>(p->object())) {
            auto* area = qobject_cast<QAbstractScrollArea*>(w);
            QWidget* shown = area ? area->viewport() : w;
            return QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        }
    return {};
}

// The tree under a window as a screen reader reads it (AT-SPI hands it the same items): every
// item it reaches, that is every item not marked invisible, has a name, and an item of a list
// says where it is drawn. Windows of their own in it (a manager's frame in the work area) are
// walked on their own.
void walkTree(QAccessibleInterface* item, QStringList& problems, int depth = 0) {
    if (depth > 64) return;
    const int count = item->childCount();
    for (int index = 0; index < count; ++index) {
        QAccessibleInterface* child = item->child(index);
        if (!child) {
            problems << describeItem(item) + QStringLiteral(": item %1 is missing").arg(index + 1);
            continue;
        }
        if (child->state().invisible) continue;
        if (auto* w = qobject_cast<QWidget*>(child->object()); w && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)))
            continue;
        if (child->text(QAccessible::Name).trimmed().isEmpty())
            problems << describeItem(child) + QStringLiteral(": no name in the accessibility tree");
        if (isViewItem(child->role())) {
            const QRect drawn = child->rect();
            const QRect view = controlRect(child);
            if (!drawn.isValid() || !view.intersects(drawn))
                problems << describeItem(child) + QStringLiteral(": says it lies at %1,%2 %3x%4, off its list")
                                                      .arg(drawn.x())
                                                      .arg(drawn.y())
                                                      .arg(drawn.width())
                                                      .arg(drawn.height());
        }
        walkTree(child, problems, depth + 1);
    }
}

// The window itself as a screen reader finds it: shown on the screen while it is (AT-SPI's
// "showing" is neither invisible nor offscreen). A window of the main window's work area is its
// frame there, and the window inside the frame an item of its own, named too.
void checkWindowShowing(QWidget* window, QStringList& problems) {
    QWidget* frame = window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame = sub;
        QAccessibleInterface* inside = QAccessible::queryAccessibleInterface(window);
        if (inside && !inside->state().invisible && inside->text(QAccessible::Name).trimmed().isEmpty())
            problems << describe(window) + QStringLiteral(": no name in the accessibility tree inside its frame");
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(frame);
    if (!face || !frame->isVisible()) return;
    const QAccessible::State state = face->state();
    if (state.invisible || state.offscreen)
        problems << describe(window) + QStringLiteral(": on the screen, but not showing to a screen reader");
}

// Each drop-down list shown in the window, opened: its items are named and say they lie where the
// open list draws them.
void checkDropDowns(QWidget* window, QStringList& problems) {
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (box->window() != window->window() || !box->isVisible() || !box->isEnabled()) continue;
        // Opened by its key, as a user opens it: a list filled when first reached fills so.
        QTest::keyClick(box, Qt::Key_F4);
        if (!box->view()->isVisible()) {
            if (box->count() > 0) problems << describe(box) + QStringLiteral(": its list does not open");
            continue;
        }
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box->view());
        QStringList found;
        if (list->text(QAccessible::Name).trimmed().isEmpty()) found << QStringLiteral("the list has no name");
        walkTree(list, found);
        for (const QString& problem : found) problems << describe(box) + QStringLiteral(", opened: ") + problem;
        box->hidePopup();
    }
}

}  // namespace

QStringList accessibilityProblems(QWidget* window) {
    QStringList problems;
    if (!window) return {QStringLiteral("no window")};
    if (windowName(window).isEmpty()) problems << describe(window) + QStringLiteral(": the window has no name");
    walk(window, window, problems);
    checkWindowShowing(window, problems);
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window)) walkTree(face, problems);
    checkDropDowns(window, problems);
    problems.removeDuplicates();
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
