#pragma once
// Base of every window: carries its name as objectName, reaches the App, and turns the
// platform's window events into the handlers the windows implement.
#include <QWidget>

namespace kv {

class App;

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
    virtual void Form_Deactivate() {}

    // Closing is unloading.
    void unloadSelf();

protected:
    App& app;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString name_;
};

// Gives a control the name other windows and the tests reach it by.
template <class T>
T* named(T* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

}  // namespace kv
