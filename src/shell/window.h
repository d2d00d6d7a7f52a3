#pragma once
// Base of every window: carries its name as objectName, reaches the App, and turns the
// platform's window events into the handlers the windows implement.
#include <QWidget>

#include "shell/names.h"

class QAbstractButton;
class QShortcut;

namespace kv {

class App;

// What a window does when it stops being the active window.
enum class CloseRule {
    Stay,
    // Closes when another window of the program becomes active; leaving the program keeps it.
    CloseForOtherWindow,
    // Closes on any loss of activation, leaving the program included.
    CloseOnDeactivate,
};

class Window : public QWidget {
    Q_OBJECT
public:
    Window(App& app, const QString& name, QWidget* parent = nullptr);

    const QString& formName() const { return name_; }

    // Runs once per load, before a child window is shown.
    virtual void Form_Load() {}
    // Runs when the window is unloaded (it cannot cancel).
    virtual void Form_Unload() {}
    virtual void Form_Activate() {}
    // Applies the window's close rule; a window that needs more overrides it and calls this.
    virtual void Form_Deactivate();

    void setCloseRule(CloseRule rule) { closeRule_ = rule; }
    CloseRule closeRule() const { return closeRule_; }

    // Closing is unloading.
    void unloadSelf();
    // After a dialog of the program this window opened (a print dialog) has closed, done or
    // cancelled: a window of its own that closes by its rule closes when another window of the
    // program took the activation meanwhile (it would otherwise stay behind that window, unseen
    // yet listed to a screen reader); one left with no active window takes the keyboard back.
    void dialogEnded();
    // Escape unloads it, as closing it would; or, given the button that closes the window (its
    // Cancel, Exit or OK), clicks it, so Escape does what it does. A self-closing window (a close
    // rule other than Stay) closes on an Escape no control takes without being told.
    void closeOnEscape(QAbstractButton* button = nullptr);

protected:
    App& app;
    // The help context F1 anywhere in the window opens: the screen's (HelpContextId), which a
    // window that sets none (the calendar, the Game Filter, the dialogs) leaves as the window
    // that opened it set it.
    virtual int helpContext() const;
    // For the main window, whose F1 opens help by the menu item highlighted, and whose managers
    // (its children) take F1 for their own help.
    void dropHelpKey();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString name_;
    CloseRule closeRule_ = CloseRule::Stay;
    QShortcut* helpKey_ = nullptr;
};

// Gives a control the name other windows and the tests reach it by.
template <class T>
T* named(T* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

// Names an element of a control array ("name_N") and keeps its index for its handler.
template <class T>
T* named(T* control, const QString& array, int index) {
    control->setObjectName(arrayName(array, index));
    control->setProperty("index", index);
    return control;
}

}  // namespace kv
