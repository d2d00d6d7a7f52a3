#pragma once
// The Alt keys a window offers: the letter each caption's & mark underlines, by control.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <vector>

namespace kv::test {

// The letter a caption's & mark gives its Alt key, lower case; none for a caption without one
// ("&&" shows an ampersand).
inline QChar altLetter(const QString& caption) {
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 2))
        if (caption.at(at + 1) != u'&') return caption.at(at + 1).toLower();
    return {};
}

// The shown buttons and labels of a window by the Alt letter of their caption. Controls that
// share a place and show one at a time (two Saves) never clash.
inline QMap<QChar, QList<QWidget*>> altControls(const QWidget* window) {
    QMap<QChar, QList<QWidget*>> keys;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c))
            caption = l->text();
        if (const QChar k = altLetter(caption); c->isVisible() && !k.isNull()) keys[k] << c;
    }
    return keys;
}

// The letters of a menu bar's menus, the hidden ones' too: a menu taken out of sight keeps its
// Alt key.
inline QMap<QChar, QStringList> menuBarLetters(const QMenuBar* bar) {
    QMap<QChar, QStringList> keys;
    for (QAction* menu : bar->actions())
        if (const QChar k = altLetter(menu->text()); !k.isNull()) keys[k] << menu->text();
    return keys;
}

// The buttons shown in a window that no Alt letter reaches: neither their caption nor a shown
// caption label beside them (the date button ":::") has one.
inline QStringList buttonsWithoutALetter(const QWidget* window) {
    QList<const QWidget*> lent;
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisible() && l->buddy() && !altLetter(l->text()).isNull()) lent << l->buddy();
    QStringList missing;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const bool command =
            qobject_cast<const QPushButton*>(b) || (qobject_cast<const QToolButton*>(b) && !b->text().isEmpty());
        if (command && b->isVisible() && altLetter(b->text()).isNull() && !lent.contains(b))
            missing << QStringLiteral("%1 \"%2\"").arg(b->objectName(), b->text());
    }
    return missing;
}

// The Alt letters of a window that more than one enabled control has, or one and a menu of the
// main window (`menus`, empty for a window of its own): "Alt+S: Command1, Command6". A disabled
// control's letter is off (a Save disabled under the one shown over it).
inline QStringList sharedAltLetters(const QWidget* window, const QMap<QChar, QStringList>& menus = {}) {
    QStringList shared;
    const QMap<QChar, QList<QWidget*>> keys = altControls(window);
    for (auto k = keys.cbegin(); k != keys.cend(); ++k) {
        QStringList sharing = menus.value(k.key());
        for (const QWidget* c : k.value())
            if (c->isEnabled()) sharing << c->objectName();
        if (sharing.size() > 1)
            shared << QStringLiteral("Alt+%1: %2").arg(QString(k.key()).toUpper(), sharing.join(QStringLiteral(", ")));
    }
    return shared;
}

// Notes where the shortcut events go and holds them back, so an Alt key is followed without
// running what it runs.
struct ShortcutCatcher : QObject {
    struct Caught {
        QObject* to;
        bool ambiguous;
    };
    std::vector<Caught> caught;
    ShortcutCatcher() { qApp->installEventFilter(this); }
    ~ShortcutCatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        caught.push_back({o, static_cast<QShortcutEvent*>(e)->isAmbiguous()});
        return true;
    }
};

}  // namespace kv::test
