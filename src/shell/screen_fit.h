#pragma once
// A top-level window that may be larger than the screen: its controls lie in an area that fills
// the window and scrolls to whatever the window cannot show, and the window opens at the size it
// wants or as large as the work area of the screen it opens on allows. Tab scrolls the area to
// the control it reaches.
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

namespace kv {

// Fills `window` with the scrolled area (read by a screen reader as `name`), sizes the window for
// the screen it is made on and returns the widget to lay its controls on.
QWidget* scrolledInsideScreen(QWidget* window, QSize wanted, const QString& name);

// The size a window laid on scrolledInsideScreen wants; an invalid size for any other window.
QSize screenFitSize(const QWidget* window);

// Sizes a window laid on scrolledInsideScreen for `screen`, the one it is about to open on: the
// size it wants, or as much of it as the screen's work area holds. Any other window is left as
// it is.
void fitToScreen(QWidget* window, const QScreen* screen);

}  // namespace kv
