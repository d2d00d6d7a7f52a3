#pragma once
// One instance of each window, reached by its name. Reaching a window that is not loaded loads
// it (its load handler runs; a child of the main window is shown at once). Unloading runs the
// unload handler, then destroys the window. Values that must outlive an unload live here.
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace kv {

class App;
class Window;

enum class WindowKind {
    TopLevel,  // a window of its own
    Child,     // a child of the main window (the managers, the lineup summary)
};

class WindowRegistry {
public:
    using Factory = std::function<Window*(App&)>;

    explicit WindowRegistry(App& app);
    ~WindowRegistry();

    void add(const QString& name, WindowKind kind, Factory factory);
    bool knows(const QString& name) const { return entries_.contains(name); }
    // Every window registered, loaded or not.
    QStringList names() const { return entries_.keys(); }

    bool isLoaded(const QString& name) const;
    // The loaded instance, or nullptr; never loads.
    Window* loaded(const QString& name) const;
    // Loads on first reference.
    Window& reach(const QString& name);
    template <class T>
    T& reach(const QString& name) {
        return dynamic_cast<T&>(reach(name));
    }
    // A control of a window, by its object name (loads the window).
    template <class T>
    T* control(const QString& window, const QString& controlName);

    // Loads if needed and makes the window visible.
    void show(const QString& name);
    void unload(const QString& name);
    // Loaded windows in load order.
    QStringList loadedNames() const;

    void setMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const { return mdiArea_; }
    QMdiSubWindow* subWindowOf(const QString& name) const;

    // Values of a window that survive its unloads; one of each type per window.
    template <class V>
    V& vars(const QString& name) {
        std::any& slot = vars_[name + u'#' + QLatin1String(typeid(V).name())];
        if (!slot.has_value()) slot = std::make_shared<V>();
        return *std::any_cast<std::shared_ptr<V>&>(slot);
    }

private:
    struct Entry {
        WindowKind kind = WindowKind::TopLevel;
        Factory factory;
        QPointer<Window> instance;
        QPointer<QMdiSubWindow> sub;
        bool unloading = false;
    };
    void activated(QMdiSubWindow* sub);

    App& app_;
    QHash<QString, Entry> entries_;
    QStringList order_;
    QHash<QString, std::any> vars_;
    QPointer<QMdiArea> mdiArea_;
    QPointer<QMdiSubWindow> activeSub_;
    // Unloaded windows waiting for their deferred deletion; gone with the registry at the latest.
    std::vector<QPointer<QObject>> doomed_;
};

}  // namespace kv

#include "shell/window.h"

template <class T>
T* kv::WindowRegistry::control(const QString& window, const QString& controlName) {
    return reach(window).template findChild<T*>(controlName);
}
