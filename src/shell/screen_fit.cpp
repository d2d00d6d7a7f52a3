/*
 * Puts a window's controls in a borderless scroll area that fills the window, and sizes the window
 * to its wanted size, cut to the screen's work area. scrolledInsideScreen builds the area, stores
 * the wanted size on it as a property and sizes the window. screenFitSize finds the area again by
 * its object name, so fitToScreen can be called later for another screen.
 */
#include "shell/screen_fit.h"

#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/caption_label.h"
#include "shell/main_window.h"

namespace kv {

namespace {

const char* const kAreaName = "screenFit";
const char* const kWantedSize = "wantedSize";

}  // namespace

QWidget* scrolledInsideScreen(QWidget* window, QSize wanted, const QString& name) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(window);
    area->setObjectName(QLatin1String(kAreaName));
    area->setProperty(kWantedSize, wanted);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);  // the controls inside take the focus, not the area
    area->setWidgetResizable(true);
    auto* inside = new QWidget;
    area->setWidget(inside);
    nameControl(area, name);
    layout->addWidget(area);
    fitToScreen(window, window->screen());
    return inside;
}

QSize screenFitSize(const QWidget* window) {
    const auto* area = window->findChild<QScrollArea*>(QLatin1String(kAreaName), Qt::FindDirectChildrenOnly);
    if (!area) return {};
    // Never less than its controls need, or it would scroll on a screen that holds them.
    return area->property(kWantedSize).toSize().expandedTo(area->widget()->minimumSizeHint());
}

void fitToScreen(QWidget* window, const QScreen* screen) {
    const QSize wanted = screenFitSize(window);
    if (!wanted.isValid() || !screen) return;
    // Each side is cut separately: wanting 800×600 where 1000×500 fits gives 800×500.
    window->resize(wanted.boundedTo(screen->availableGeometry().size() - kWindowFrameAllowance));
}

}  // namespace kv
