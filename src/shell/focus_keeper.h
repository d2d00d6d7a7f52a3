#pragma once
// After any window of the program closes while it has the keyboard (a dialog, a message box, a
// file or print dialog), the keyboard lands on a control of the window beneath: the window
// active then, else the one beneath it as it closed (the one that opened it, at last the main
// window), on the control that had the focus there, else its first control. A window that closes
// after the user left the program takes nothing back from the program the user went to. Every
// window it activates, and every one activated otherwise, shows where the focus is.
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace kv {

class FocusKeeper : public QObject {
public:
    FocusKeeper();
    ~FocusKeeper() override;

    // The control Tab starts at in a window: the first one shown and enabled that Tab reaches;
    // nullptr when it has none.
    static QWidget* firstControl(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void settle();
    // The active window draws the focus where it is, as it does once a key has moved it.
    static void showFocus(QWidget* window);

    QList<QPointer<QWidget>> shown_;  // the program's windows in the order they were shown
    quint64 shows_ = 0;               // how many showings there were
    // Of the last window that went with the keyboard: the window beneath it then, and the
    // showings until then.
    QPointer<QWidget> beneath_;
    quint64 showsAtClose_ = 0;
    bool settling_ = false;
};

}  // namespace kv
