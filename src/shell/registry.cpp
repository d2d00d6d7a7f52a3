#include "shell/registry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <algorithm>

#include "shell/main_window.h"
#include "shell/screen_fit.h"
#include "shell/window.h"

namespace kv {

namespace {

// A widget read by its window title where it has no name of its own.
class TitleNamedAccess : public QAccessibleWidget {
public:
    TitleNamedAccess(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        return QString(widget()->windowTitle()).remove(QStringLiteral("[*]"));
    }
};

// A window of the work area as a screen reader meets it: a window read by its title, showing
// while any of it lies in the area's view. (Qt's own takes a window larger than the view, or
// scrolled partly out of it, for one off the screen, which AT-SPI then reports as not showing.)
class WorkAreaFrameAccess : public TitleNamedAccess {
public:
    explicit WorkAreaFrameAccess(QMdiSubWindow* frame) : TitleNamedAccess(frame, QAccessible::Window) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.offscreen = false;
        if (auto* area = qobject_cast<QMdiArea*>(widget()->parentWidget()->parentWidget())) {
            const QRect view(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
            const QRect frame(widget()->mapToGlobal(QPoint(0, 0)), widget()->size());
            s.offscreen = !view.intersects(frame);
        }
        return s;
    }
};


QAccessibleInterface* workAreaFrameAccess(const QString& className, QObject* object) {
    if (className == QLatin1String("QMdiSubWindow"))
        if (auto* frame = qobject_cast<QMdiSubWindow*>(object)) return new WorkAreaFrameAccess(frame);
    // Reached at the plain widget's name only when no class of the window's own was read so.
    if (className == QLatin1String("QWidget"))
        if (auto* w = qobject_cast<QWidget*>(object))
            if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()); frame && frame->widget() == w)
                // The window inside the frame, which AT-SPI lists as an item of its own: read by
                // the same title (a plain widget reads as a filler with no name).
                return new TitleNamedAccess(w, QAccessible::Client);
    return nullptr;
}

// The size a window of its own opens at: for a window that scrolls inside the screen, what it
// wants of this screen, at most the screen's work area; else the size it set itself (its design,
// its fixed size), which stands as set, or that of its layout, at most the work area.
// (adjustSize() would hold a window to two thirds of the screen.)
void openingSize(QWidget& w, const QScreen* screen) {
    fitToScreen(&w, screen);
    if (w.testAttribute(Qt::WA_Resized)) return;
    w.ensurePolished();
    if (w.layout()) w.layout()->activate();
    const QSize hint = w.sizeHint();
    if (!hint.isValid()) {
        w.adjustSize();
        return;
    }
    w.resize(hint.boundedTo(screen->availableGeometry().size() - kWindowFrameAllowance));
}

// `r` moved by the least that puts it inside `room` (its top left, when it is larger).
QRect insideScreen(QRect r, const QRect& room) {
    r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() + 1 - r.width())));
    r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() + 1 - r.height())));
    return r;
}

}  // namespace

WindowRegistry::WindowRegistry(App& app) : app_(app) {}

WindowRegistry::~WindowRegistry() {
    // Destroy what is left without running handlers: the process is ending. Forget them
    // first, so nothing reached during the deletions counts as loaded.
    std::vector<QPointer<QObject>> left = std::move(doomed_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        left.emplace_back(it->sub.data());
        left.emplace_back(it->instance.data());
    }
    entries_.clear();
    order_.clear();
    for (const QPointer<QObject>& o : left) delete o.data();
}

void WindowRegistry::add(const QString& name, WindowKind kind, Factory factory) {
    Entry& e = entries_[name];
    e.kind = kind;
    e.factory = std::move(factory);
}

bool WindowRegistry::isLoaded(const QString& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->instance && !it->unloading;
}

Window* WindowRegistry::loaded(const QString& name) const {
    return isLoaded(name) ? entries_.find(name)->instance.data() : nullptr;
}

Window& WindowRegistry::reach(const QString& name) {
    auto it = entries_.find(name);
    Q_ASSERT_X(it != entries_.end(), "WindowRegistry::reach", qPrintable(name));
    if (it == entries_.end()) qFatal("No window named %s", qPrintable(name));
    if (it->instance && !it->unloading) return *it->instance;

    Window* w = it->factory(app_);
    w->setObjectName(name);
    it->instance = w;
    it->unloading = false;
    order_.removeAll(name);
    order_.append(name);
    const WindowKind kind = it->kind;
    if (kind == WindowKind::Child && mdiArea_) {
        QMdiSubWindow* sub = mdiArea_->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setObjectName(name + QStringLiteral("_frame"));
        entries_[name].sub = sub;
    }
    w->Form_Load();
    // The load handler may have unloaded the window again.
    auto again = entries_.find(name);
    if (again == entries_.end() || again->instance != w) return *w;
    if (kind == WindowKind::Child) {
        if (again->sub) again->sub->show();
        w->show();
    }
    return *w;
}

void WindowRegistry::show(const QString& name) {
    Window& w = reach(name);
    auto it = entries_.find(name);
    if (it->sub) {
        it->sub->show();
        w.show();
        mdiArea_->setActiveSubWindow(it->sub);
    } else {
        // A dialog that places itself keeps its place; the others open over the main window, on
        // its screen.
        Window* main = loaded(win::Main);
        const bool overMain = !w.testAttribute(Qt::WA_Moved) && main && main != &w && main->isVisible();
        const QScreen* screen = overMain ? main->screen() : w.screen();
        if (!w.isVisible()) openingSize(w, screen);
        if (overMain) {
            QRect r = w.frameGeometry();
            // Not shown yet, it has no frame to measure: the frame it will get is allowed for.
            if (r.size() == w.size()) r.setSize(r.size() + kWindowFrameAllowance);
            r.moveCenter(main->frameGeometry().center());
            w.move(insideScreen(r, screen->availableGeometry()).topLeft());
        }
        w.show();
        w.raise();
        w.activateWindow();
    }
}

void WindowRegistry::unload(const QString& name) {
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->instance || it->unloading) return;
    it->unloading = true;
    QPointer<Window> w = it->instance;
    w->Form_Unload();

    it = entries_.find(name);
    QPointer<QMdiSubWindow> sub = it->sub;
    it->instance = nullptr;
    it->sub = nullptr;
    it->unloading = false;
    order_.removeAll(name);
    if (activeSub_ == sub) activeSub_ = nullptr;
    if (sub) {
        if (mdiArea_) mdiArea_->removeSubWindow(sub);
        sub->hide();
        sub->setParent(nullptr);
        sub->deleteLater();
        doomed_.emplace_back(sub.data());
    }
    if (w) {
        w->hide();
        if (!sub) w->setParent(nullptr);
        w->deleteLater();  // the unload may come from one of the window's own handlers
        if (!sub) doomed_.emplace_back(w.data());
    }
    std::erase_if(doomed_, [](const QPointer<QObject>& o) { return o.isNull(); });
}

QStringList WindowRegistry::loadedNames() const { return order_; }

void WindowRegistry::setMdiArea(QMdiArea* area) {
    static const bool framesRead = (QAccessible::installFactory(&workAreaFrameAccess), true);
    Q_UNUSED(framesRead);
    mdiArea_ = area;
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) { activated(sub); });
}

QMdiSubWindow* WindowRegistry::subWindowOf(const QString& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->sub.data();
}

void WindowRegistry::activated(QMdiSubWindow* sub) {
    // Switching sub-windows sends the inner widgets no activation event of their own.
    if (sub == activeSub_) return;
    QPointer<QMdiSubWindow> previous = activeSub_;
    activeSub_ = sub;
    if (previous) {
        if (auto* w = qobject_cast<Window*>(previous->widget())) w->Form_Deactivate();
    }
    if (sub) {
        if (auto* w = qobject_cast<Window*>(sub->widget())) w->Form_Activate();
    }
}

}  // namespace kv
