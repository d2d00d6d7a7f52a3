#pragma once
// Base of the manager windows (children of the main window that hold one kind of team data).
// It applies the manager's traits on load, starts the close-others timer, asks the unsaved-changes
// question on unload and clears the Window menu's check mark. A manager supplies its own load,
// unload and the Save that is visible.
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "shell/window.h"

class QTimer;

namespace kv {

// What a manager's load hands to the shared state; an empty field leaves the value as it was.
struct ManagerTraits {
    qint16 helpContext = 0;
    std::optional<qint16> managerState;
    std::optional<qint16> emailMode;
    bool hideHtmlMenu = false;
    QString checkItem;  // its item in the main window's Window menu
    // A window that holds no data never asks to save and leaves DataChanged alone.
    bool holdsData = true;
};

class ManagerWindow : public Window {
    Q_OBJECT
public:
    ManagerWindow(App& app, const QString& name, ManagerTraits traits);

    void Form_Load() final;
    void Form_Unload() final;
    QSize minimumSizeHint() const override;
    // Shortly after opening, the windows that were open before it (but the main one) close: one
    // manager at a time. A window opened since (the manager's own Game Filter or graph, opened by
    // a quick user within the delay) stays: the user is working in it.
    void Timer1_Timer();

    static constexpr int kCloseOthersDelayMs = 500;

protected:
    virtual void loadManager() {}
    virtual void unloadManager() {}
    // Runs whichever Save is showing; closing says the window is about to go.
    virtual void runVisibleSave(bool /*closing*/) {}
    // Brings DataChanged up to date with edits not yet noticed, before it is read.
    virtual void noticeEdits() {}

    // With unsaved changes: the question (with a beep), and on Yes the visible Save; a Save
    // that fails leaves DataChanged at 1.
    void askToSaveChanges(bool closing);

    const ManagerTraits& traits() const { return traits_; }
    int helpContext() const override;

private:
    ManagerTraits traits_;
    QTimer* Timer1 = nullptr;
    // The windows the timer closes, by name, each as loaded when this manager had opened.
    std::vector<std::pair<QString, QPointer<Window>>> openBefore_;
};

}  // namespace kv
