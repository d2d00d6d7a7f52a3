#include "shell/placeholder_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/app.h"

namespace kv {

PlaceholderWindow::PlaceholderWindow(App& a, const QString& name, const QString& caption, const QString& purpose)
    : Window(a, name) {
    setWindowTitle(caption);

    auto* outer = new QVBoxLayout(this);
    auto* notice = new QLabel(notBuiltText(), this);
    notice->setObjectName(QStringLiteral("lblNotBuilt"));
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    auto* what = new QLabel(purpose, this);
    what->setObjectName(QStringLiteral("lblPurpose"));
    what->setWordWrap(true);
    outer->addWidget(notice);
    outer->addWidget(what);

    body_ = new QVBoxLayout;
    outer->addLayout(body_);
    outer->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdPlaceholderOk"));
    buttons->addWidget(ok_);
    outer->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &PlaceholderWindow::cmdPlaceholderOk_Click);

    resize(480, 260);
}

QString PlaceholderWindow::notBuiltText() { return QStringLiteral("This screen is not built yet."); }

void PlaceholderWindow::cmdPlaceholderOk_Click() { unloadSelf(); }

void PlaceholderWindow::placeControl(QWidget* control) {
    control->setParent(this);
    body_->addWidget(control);
}

PlaceholderManager::PlaceholderManager(App& a, const QString& name, const QString& caption, const QString& purpose,
                                       ManagerTraits traits)
    : PlaceholderWindow(a, name, caption, purpose), traits_(std::move(traits)) {
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    timer1_->setInterval(kCloseOthersDelayMs);
    connect(timer1_, &QTimer::timeout, this, &PlaceholderManager::Timer1_Timer);
}

void PlaceholderManager::Form_Load() {
    TeamState& s = app.state;
    s.HelpContextId = traits_.helpContext;
    if (traits_.managerState) s.ManagerState = *traits_.managerState;
    if (traits_.emailMode) s.EmailMode = *traits_.emailMode;
    if (traits_.hideHtmlMenu) {
        if (Window* main = app.windows.loaded(kMainWindowName))
            if (auto* html = main->findChild<QMenu*>(QStringLiteral("mnuhtm"))) html->menuAction()->setVisible(false);
    }
    timer1_->start();
}

void PlaceholderManager::Form_Unload() {
    // The window is destroyed later; its timer must not fire in between.
    timer1_->stop();
    if (Window* main = app.windows.loaded(kMainWindowName))
        if (auto* item = main->findChild<QAction*>(traits_.checkItem)) item->setChecked(false);
}

void PlaceholderManager::Timer1_Timer() {
    timer1_->stop();
    UnloadOtherForms(app, formName());
}

}  // namespace kv
