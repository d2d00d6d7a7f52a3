#pragma once
// The Alt keys a window offers: the letter each caption's & mark underlines, by control.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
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

// The entries of a menu bar's menus that a letter typed in the open menu does not reach alone:
// an entry shown without a letter ("Window: Stats Manager has no letter"), or a letter two
// entries shown in one menu share ("Window: S: Schedule Manager, Stats Manager"). Run it in each
// state the menus are in: captions change with the manager open.
inline QStringList menuEntriesWithoutTheirOwnLetter(const QMenuBar* bar) {
    QStringList problems;
    for (const QAction* item : bar->actions()) {
        const QMenu* menu = item->menu();
        if (!menu) continue;
        const QString menuName = QString(item->text()).remove(u'&').trimmed();
        QMap<QChar, QStringList> entries;
        for (const QAction* entry : menu->actions()) {
            if (entry->isSeparator() || !entry->isVisible()) continue;
            const QString name = QString(entry->text()).remove(u'&').trimmed();
            if (const QChar k = altLetter(entry->text()); !k.isNull())
                entries[k] << name;
            else
                problems << QStringLiteral("%1: %2 has no letter").arg(menuName, name);
        }
        for (auto k = entries.cbegin(); k != entries.cend(); ++k)
            if (k.value().size() > 1)
                problems << QStringLiteral("%1: %2: %3").arg(menuName, QString(k.key()).toUpper(), k.value().join(QStringLiteral(", ")));
    }
    return problems;
}

// The buttons, check boxes and options shown in a window that no Alt letter reaches: neither
// their caption nor a shown caption label beside them (the date button ":::") has one. It sees
// only what is shown: check a window with modes in each (the e-mail dialog for the team, the
// schedule and the stats).
inline QStringList buttonsWithoutALetter(const QWidget* window) {
    QList<const QWidget*> lent;
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisible() && l->buddy() && !altLetter(l->text()).isNull()) lent << l->buddy();
    QStringList missing;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const bool command = qobject_cast<const QPushButton*>(b) || qobject_cast<const QCheckBox*>(b) ||
                             qobject_cast<const QRadioButton*>(b) ||
                             (qobject_cast<const QToolButton*>(b) && !b->text().isEmpty());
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
