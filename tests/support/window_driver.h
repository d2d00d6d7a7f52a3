#pragma once
// Drives the program's windows as a user does: controls found by their objectName, clicked
// where a user clicks them, typed into, ticked, rows picked, menu commands chosen; timers fired
// as the running program fires them.
//
//   WindowDriver team = journey.ui("frmTeam");
//   journey.ui().menu("Window/Team Manager");
//   team.type("Textnamefirst", "Ann");
//   team.click("Chglove");              // on the box, where a user ticks it
//   team.click("cmdsavenew");
//   team.fireTimer("Timer1");           // half a second later
//
// What a user could not do (a window that is not open, a control that is missing, hidden or
// disabled, a row that is not there) fails the test at once: the driver throws, GoogleTest
// reports the message with the test's file and line, and the test stops before it touches a null
// pointer. Every action ends as the event loop would end it, with the unloaded windows deleted.
#include <QString>
#include <QStringList>
#include <functional>
#include <source_location>

class QObject;
class QPoint;
class QWidget;

namespace kv {
class App;
class Window;
}  // namespace kv

namespace kv::test {

class WindowDriver {
public:
    using Where = std::source_location;

    // A driver of the window of this name in the App the function gives (nullptr: no program
    // running), so that one driver serves across restarts. The default is the main window.
    explicit WindowDriver(std::function<App*()> app, QString window = QString());
    explicit WindowDriver(App& app, QString window = QString());

    // The same program, another window.
    WindowDriver in(const QString& window) const;
    const QString& name() const { return window_; }

    bool isOpen() const;
    // Runs the event loop until the window has closed, as a window that closes when its work
    // off the window thread ends (a backup's copy) does; fails when it is still open after a
    // minute.
    void waitClosed(Where where = Where::current()) const;
    // The loaded window.
    Window& window(Where where = Where::current()) const;

    // A control of the window by its objectName (widgets, actions and timers alike).
    template <class T = QWidget>
    T* find(const QString& control, Where where = Where::current()) const {
        QObject* o = findObject(control, where);
        if (auto* t = dynamic_cast<T*>(o)) return t;
        fail(QStringLiteral("%1 is no %2").arg(control, QLatin1String(T::staticMetaObject.className())), where);
    }

    // A click where a user clicks: on the box of a check box or option, else the middle.
    void click(const QString& control, Where where = Where::current()) const;
    void doubleClick(const QString& control, Where where = Where::current()) const;
    // Replaces what a box (or an editable list box) holds by typing; empty text deletes it.
    void type(const QString& control, const QString& text, Where where = Where::current()) const;
    // Replaces what a box (or an editable list box) holds by pasting: the text put on the
    // clipboard, all of the box selected, Ctrl+V.
    void paste(const QString& control, const QString& text, Where where = Where::current()) const;
    // Clicks a check box or option when it is not already as wanted.
    void tick(const QString& control, bool on, Where where = Where::current()) const;
    // A list row clicked, or a list box row chosen with the arrow keys.
    void pickRow(const QString& control, int row, Where where = Where::current()) const;
    // The first row showing exactly this text.
    void pickRow(const QString& control, const QString& text, Where where = Where::current()) const;
    void doubleClickRow(const QString& control, const QString& text, Where where = Where::current()) const;
    // A command of the main window's menus: "Window/Team Manager" by the captions shown (without
    // the & marks and the blanks around them), or an item's objectName ("mnuteam").
    void menu(const QString& item, Where where = Where::current()) const;
    // The timer's handlers run now, as when it falls due; a single-shot timer stops first.
    void fireTimer(const QString& timer, Where where = Where::current()) const;

    // What a label, box, list box or button shows.
    QString text(const QString& control, Where where = Where::current()) const;
    // The rows of a list or list box, top to bottom.
    QStringList rows(const QString& control, Where where = Where::current()) const;

    // Key presses into a widget: each character by its key, one no key stands for (Ł, an
    // emoji) as the key event a keyboard layout that has it sends, carrying the character.
    static void typeKeys(QWidget* widget, const QString& text);
    // Unloaded windows are deleted later; the event loop would do it next.
    static void flush();
    // Where a user clicks a control.
    static QPoint clickPoint(QWidget* control);

    // Fails the test here and stops it.
    [[noreturn]] void fail(const QString& what, Where where = Where::current()) const;

private:
    App& app(Where where) const;
    QObject* findObject(const QString& control, Where where) const;
    QWidget* usable(const QString& control, Where where) const;
    // A box that takes typing (an editable list box's edit line), all of its text selected.
    QWidget* selectedTextBox(const QString& control, Where where) const;
    int rowOf(const QString& control, const QString& text, Where where) const;

    std::function<App*()> app_;
    QString window_;
};

}  // namespace kv::test
