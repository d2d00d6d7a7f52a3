#pragma once
// A top-level window that may be larger than the screen: its controls lie in an area that fills
// the window and scrolls to whatever the window cannot show, and the window opens at the size it
// wants or as large as the screen's work area allows. Tab scrolls the area to the control it
// reaches.
#include <QSize>
#include <QString>

class QWidget;

namespace kv {

// Fills `window` with the scrolled area (read by a screen reader as `name`), sizes the window and
// returns the widget to lay its controls on.
QWidget* scrolledInsideScreen(QWidget* window, QSize wanted, const QString& name);

}  // namespace kv
