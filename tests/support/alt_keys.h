#pragma once
// The Alt keys a window offers: the letter each caption's & mark underlines, by control.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QString>
#include <QStringList>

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

}  // namespace kv::test
