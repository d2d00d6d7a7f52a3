#include "shell/screen_fit.h"

#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/caption_label.h"
#include "shell/main_window.h"

namespace kv {

QWidget* scrolledInsideScreen(QWidget* window, QSize wanted, const QString& name) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("screenFit"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);  // the controls inside take the focus, not the area
    area->setWidgetResizable(true);
    nameControl(area, name);
    auto* inside = new QWidget;
    area->setWidget(inside);
    layout->addWidget(area);
    window->resize(wanted.boundedTo(window->screen()->availableGeometry().size() - kWindowFrameAllowance));
    return inside;
}

}  // namespace kv
