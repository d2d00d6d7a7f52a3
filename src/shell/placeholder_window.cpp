/*
 * Lays out a placeholder window: a bold notice, the purpose text, an empty body the caller fills
 * through addPlaceholderControl, and an OK button that unloads the window.
 */
#include "shell/placeholder_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/app.h"

namespace kv {

QString placeholderNotice() { return QStringLiteral("This screen is not built yet."); }

QVBoxLayout* buildPlaceholder(Window& window, const QString& caption, const QString& purpose) {
    window.setWindowTitle(caption);

    auto* outer = new QVBoxLayout(&window);
    auto* notice = named(new QLabel(placeholderNotice(), &window), QStringLiteral("lblNotBuilt"));
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    auto* what = named(new QLabel(purpose, &window), QStringLiteral("lblPurpose"));
    what->setWordWrap(true);
    outer->addWidget(notice);
    outer->addWidget(what);

    // Returned empty, so controls added later land between the purpose text and the stretch that
    // keeps OK at the bottom.
    auto* body = new QVBoxLayout;
    outer->addLayout(body);
    outer->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = named(new QPushButton(QStringLiteral("OK"), &window), QStringLiteral("cmdPlaceholderOk"));
    buttons->addWidget(ok);
    outer->addLayout(buttons);
    // The window is the connection's context, so the connection ends with it and the captured
    // reference is never used afterwards.
    QObject::connect(ok, &QPushButton::clicked, &window, [&window] { window.unloadSelf(); });

    window.resize(480, 260);
    return body;
}

void addPlaceholderControl(QVBoxLayout* body, QWidget* control) { body->addWidget(control); }

}  // namespace kv
