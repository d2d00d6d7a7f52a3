/*
 * Turns user actions, with controls named by objectName, into Qt Test mouse and key events on one
 * named window of whatever App the stored function returns at the moment of each call. Each action
 * finds the window and control afresh through app, window, findObject and usable, then sends input
 * where a user would, and ends with flush so windows the action unloaded are deleted before the
 * next call. Every refusal goes through fail, which throws a std::runtime_error carrying the
 * calling test's file name, line, window name and reason.
 */
#include "support/window_driver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "shell/app.h"
#include "shell/window.h"

namespace kv::test {

namespace {

// A caption as a user reads it: without the & marks and the blanks around it.
QString shown(QString caption) {
    // Doubled marks are parked as \x01 while single marks are removed, then come back as one &.
    // Example: "Save && &Close " becomes "Save \x01 &Close ", then "Save \x01 Close ", then "Save
    // & Close" once trimmed.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption.trimmed();
}

// Returns the first non-separator action whose shown caption equals the wanted one exactly, or
// nullptr.
QAction* itemIn(const QList<QAction*>& actions, const QString& caption) {
    for (QAction* a : actions)
        if (!a->isSeparator() && shown(a->text()) == caption) return a;
    return nullptr;
}

}  // namespace

// An empty name means win::Main. The function is only stored, so a program restarted between
// actions is found anew.
WindowDriver::WindowDriver(std::function<App*()> app, QString window)
    : app_(std::move(app)), window_(window.isEmpty() ? win::Main : std::move(window)) {}

// The lambda holds a reference, so the App must outlive this driver.
WindowDriver::WindowDriver(App& app, QString window) : WindowDriver([&app] { return &app; }, std::move(window)) {}

WindowDriver WindowDriver::in(const QString& window) const { return WindowDriver(app_, window); }

void WindowDriver::fail(const QString& what, Where where) const {
    // Keeps only the file name of the caller's path, so a message reads like "team_test.cpp:42:
    // frmTeam: no control named X".
    throw std::runtime_error(QStringLiteral("%1:%2: %3: %4")
                                 .arg(QFileInfo(QString::fromUtf8(where.file_name())).fileName())
                                 .arg(where.line())
                                 .arg(window_, what)
                                 .toStdString());
}

App& WindowDriver::app(Where where) const {
    App* a = app_();
    // fail never returns, so a null App is never dereferenced.
    if (!a) fail(QStringLiteral("the program is not running"), where);
    return *a;
}

// Answers false instead of failing when no program is running.
bool WindowDriver::isOpen() const {
    App* a = app_();
    return a && a->windows.isLoaded(window_);
}

void WindowDriver::waitClosed(Where where) const {
    // qWaitFor keeps processing events while it polls, for up to 60000 ms. flush then deletes the
    // window the close left for later deletion.
    if (!QTest::qWaitFor([this] { return !isOpen(); }, 60000)) fail(QStringLiteral("the window did not close"), where);
    flush();
}

Window& WindowDriver::window(Where where) const {
    // The window is looked up on every call, so a driver made before its window opened works once
    // it is open.
    Window* w = app(where).windows.loaded(window_);
    if (!w) fail(QStringLiteral("the window is not open"), where);
    return *w;
}

QObject* WindowDriver::findObject(const QString& control, Where where) const {
    // findChild searches every descendant of the window, not just direct children.
    QObject* o = window(where).findChild<QObject*>(control);
    if (!o) fail(QStringLiteral("no control named %1").arg(control), where);
    return o;
}

QWidget* WindowDriver::usable(const QString& control, Where where) const {
    // Hidden is tested before disabled. isVisible is also false when an ancestor is hidden.
    auto* w = find<QWidget>(control, where);
    if (!w->isVisible()) fail(QStringLiteral("%1 is hidden").arg(control), where);
    if (!w->isEnabled()) fail(QStringLiteral("%1 is disabled").arg(control), where);
    return w;
}

QPoint WindowDriver::clickPoint(QWidget* control) {
    QStyleOptionButton opt;
    opt.initFrom(control);
    // Check boxes and options are clicked at the centre of their indicator as the current style
    // places it. Every other widget is clicked at the middle of its rect.
    if (qobject_cast<QCheckBox*>(control))
        return control->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, control).center();
    if (qobject_cast<QRadioButton*>(control))
        return control->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, control).center();
    return control->rect().center();
}

void WindowDriver::click(const QString& control, Where where) const {
    QWidget* w = usable(control, where);
    QTest::mouseClick(w, Qt::LeftButton, {}, clickPoint(w));
    flush();
}

void WindowDriver::doubleClick(const QString& control, Where where) const {
    QWidget* w = usable(control, where);
    // A double-click starts as a click, as the mouse gives it.
    QTest::mouseClick(w, Qt::LeftButton, {}, clickPoint(w));
    QTest::mouseDClick(w, Qt::LeftButton, {}, clickPoint(w));
    flush();
}

QWidget* WindowDriver::selectedTextBox(const QString& control, Where where) const {
    QWidget* w = usable(control, where);
    // An editable list box takes typing in its line edit. A non-editable one has none and fails.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (!combo->lineEdit()) fail(QStringLiteral("%1 takes no typing").arg(control), where);
        w = combo->lineEdit();
    }
    // Selecting everything first makes the typed or pasted text replace the old text instead of
    // being inserted at the cursor.
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->selectAll();
    else if (auto* page = qobject_cast<QPlainTextEdit*>(w))
        page->selectAll();
    else
        fail(QStringLiteral("%1 takes no typing").arg(control), where);
    return w;
}

void WindowDriver::type(const QString& control, const QString& text, Where where) const {
    QWidget* w = selectedTextBox(control, where);
    // No key would be typed for empty text, so Delete on the full selection clears the box.
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        typeKeys(w, text);
    flush();
}

void WindowDriver::typeKeys(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Characters up to 0xFF go to keyClick as a char, which QTest maps to a key. For others, a
        // surrogate pair travels as one event's text: an emoji at i gives length 2, and i moves
        // past its low half. A high surrogate that ends the text is sent alone.
        if (c.unicode() <= 0xFF) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
            continue;
        }
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
        i += length - 1;
    }
}

void WindowDriver::paste(const QString& control, const QString& text, Where where) const {
    QWidget* w = selectedTextBox(control, where);
    // This replaces the application clipboard's text for the rest of the process.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    flush();
}

void WindowDriver::tick(const QString& control, bool on, Where where) const {
    auto* box = find<QAbstractButton>(control, where);
    // A click is made only when the state differs. The second check fails when the click left the
    // state unchanged.
    if (box->isChecked() != on) click(control, where);
    if (box->isChecked() != on) fail(QStringLiteral("%1 did not take the tick").arg(control), where);
}

void WindowDriver::pickRow(const QString& control, int row, Where where) const {
    QWidget* w = usable(control, where);
    // The range is checked against the model's rows before any key or click.
    if (row < 0 || row >= rows(control, where).size())
        fail(QStringLiteral("%1 has no row %2").arg(control).arg(row), where);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A closed list box steps one row per arrow key.
        const Qt::Key key = row < combo->currentIndex() ? Qt::Key_Up : Qt::Key_Down;
        for (int guard = combo->count(); combo->currentIndex() != row && guard > 0; --guard)
            QTest::keyClick(combo, key);
        if (combo->currentIndex() != row) fail(QStringLiteral("%1 did not reach row %2").arg(control).arg(row), where);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        // Column 0 under the view's root is scrolled into view so that the centre of visualRect is
        // a visible point. The click goes to the viewport, which is where item views take mouse
        // events.
        const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    } else {
        fail(QStringLiteral("%1 has no rows to pick").arg(control), where);
    }
    flush();
}

int WindowDriver::rowOf(const QString& control, const QString& text, Where where) const {
    // indexOf gives the first exact match, or -1 when there is none.
    const int row = static_cast<int>(rows(control, where).indexOf(text));
    if (row < 0) fail(QStringLiteral("%1 has no row \"%2\"").arg(control, text), where);
    return row;
}

void WindowDriver::pickRow(const QString& control, const QString& text, Where where) const {
    pickRow(control, rowOf(control, text, where), where);
}

void WindowDriver::doubleClickRow(const QString& control, const QString& text, Where where) const {
    const int row = rowOf(control, text, where);
    // Only item views qualify here. A list box fails.
    auto* view = qobject_cast<QAbstractItemView*>(usable(control, where));
    if (!view) fail(QStringLiteral("%1 has no rows to pick").arg(control), where);
    const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    flush();
}

void WindowDriver::menu(const QString& item, Where where) const {
    // Menu commands always come from the main window, whichever window this driver names.
    Window* main = app(where).windows.loaded(win::Main);
    if (!main) fail(QStringLiteral("no main window for the menu command %1").arg(item), where);
    QAction* action = nullptr;
    // A path walks captions down from the menu bar: each next level is the previous action's
    // submenu. An action without a submenu leaves an empty level, so the next caption is not
    // found. Without a slash, the objectName is searched across the whole main window.
    if (item.contains(QLatin1Char('/'))) {
        auto* bar = main->findChild<QMenuBar*>();
        QList<QAction*> level = bar ? bar->actions() : QList<QAction*>();
        for (const QString& caption : item.split(QLatin1Char('/'))) {
            if (action) level = action->menu() ? action->menu()->actions() : QList<QAction*>();
            action = itemIn(level, caption);
            if (!action) fail(QStringLiteral("no menu command %1").arg(item), where);
        }
    } else {
        action = main->findChild<QAction*>(item);
        if (!action) fail(QStringLiteral("no menu command %1").arg(item), where);
    }
    if (!action->isEnabled()) fail(QStringLiteral("the menu command %1 is disabled").arg(item), where);
    // trigger runs the action's handlers directly, without opening any menu.
    action->trigger();
    flush();
}

void WindowDriver::fireTimer(const QString& timer, Where where) const {
    auto* t = find<QTimer>(timer, where);
    if (!t->isActive()) fail(QStringLiteral("%1 is not running, so it never falls due").arg(timer), where);
    // A single-shot timer stops first, as when Qt fires it, so its handlers see it inactive. A
    // repeating timer keeps running.
    if (t->isSingleShot()) t->stop();
    // Emits the timeout signal by name, so connected handlers run now, in this call.
    QMetaObject::invokeMethod(t, "timeout");
    flush();
}

QString WindowDriver::text(const QString& control, Where where) const {
    QObject* o = findObject(control, where);
    // The first type that matches decides what is read. A list box gives its current text.
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) return p->toPlainText();
    fail(QStringLiteral("%1 shows no text").arg(control), where);
}

QStringList WindowDriver::rows(const QString& control, Where where) const {
    QObject* o = findObject(control, where);
    const QAbstractItemModel* model = nullptr;
    QModelIndex root;
    // A list box may show a child level of its model, so its rootModelIndex is used as the parent.
    // Each row gives the display text of its column 0, and an empty model gives an empty list.
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        model = c->model();
        root = c->rootModelIndex();
    } else if (auto* v = qobject_cast<QAbstractItemView*>(o)) {
        model = v->model();
        root = v->rootIndex();
    }
    if (!model) fail(QStringLiteral("%1 has no rows").arg(control), where);
    QStringList out;
    for (int r = 0; r < model->rowCount(root); ++r) out << model->index(r, 0, root).data().toString();
    return out;
}

// Only deferred deletions are processed. Other posted events stay queued.
void WindowDriver::flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace kv::test
