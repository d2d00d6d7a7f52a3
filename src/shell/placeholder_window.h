#pragma once
// Minimal stand-ins for screens that are not built yet. They say so plainly, carry the
// controls other windows reach into, and follow the shared rules for opening and closing,
// so the rest of the program can be used and tested around them.
#include <QString>
#include <optional>

#include "shell/window.h"

class QPushButton;
class QTimer;
class QVBoxLayout;

namespace kv {

class PlaceholderWindow : public Window {
    Q_OBJECT
public:
    PlaceholderWindow(App& app, const QString& name, const QString& caption, const QString& purpose);

    // The visible notice every stand-in shows.
    static QString notBuiltText();

    // Puts a control below the notice; the window takes ownership.
    template <class T>
    T* addControl(T* control) {
        placeControl(control);
        return control;
    }

    // The OK button: closing is unloading.
    void cmdPlaceholderOk_Click();

private:
    void placeControl(QWidget* control);

    QVBoxLayout* body_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// What a manager's load hands to the shared state; an empty field leaves the value as it was.
struct ManagerTraits {
    qint16 helpContext = 0;
    std::optional<qint16> managerState;
    std::optional<qint16> emailMode;
    bool hideHtmlMenu = false;
    QString checkItem;  // its item in the main window's Window menu
};

// A manager child window: it holds no data, so it never marks changes and never asks to save.
class PlaceholderManager : public PlaceholderWindow {
    Q_OBJECT
public:
    PlaceholderManager(App& app, const QString& name, const QString& caption, const QString& purpose,
                       ManagerTraits traits);

    void Form_Load() override;
    void Form_Unload() override;
    // Shortly after opening, every other window but the main one closes: one manager at a time.
    void Timer1_Timer();

    static constexpr int kCloseOthersDelayMs = 500;

private:
    ManagerTraits traits_;
    QTimer* timer1_ = nullptr;
};

}  // namespace kv
