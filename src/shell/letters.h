#pragma once
// Alt letters for controls whose captions come from the data (a player's name): each gets one of
// its caption's own characters that the window's other controls have not taken, as many of them
// as the free letters allow.
#include <QList>
#include <QSet>
#include <QString>

class QAbstractButton;
class QWidget;

namespace kv {

// The letters (lower case) the shown buttons and labels of `window` underline, but those of
// `leaving` (the controls about to be lettered anew).
QSet<QChar> lettersTaken(const QWidget* window, const QList<QAbstractButton*>& leaving = {});

// Sets each button's caption to `captions[i]` with the letter it gets underlined; a caption's own
// "&" shows as an ampersand. The letters go by a matching, so a button gets none only where every
// free letter of its caption is needed by another.
void giveOwnLetters(const QList<QAbstractButton*>& buttons, const QStringList& captions, QSet<QChar> taken);

}  // namespace kv
