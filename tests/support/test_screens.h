#pragma once
// The screens the tests run on (headless): the offscreen platform's usual 800x800 screen, which
// is the primary one, and beside it a 1280x1024 and an 800x600 screen. A test of how a window
// fits a screen opens the main window on one of these; the program's own windows follow it.
#include <QByteArray>
#include <QRect>

class QScreen;

namespace kv::test {

inline const QRect kUsualTestScreen(0, 0, 800, 800);
inline const QRect kTestScreen1280x1024(800, 0, 1280, 1024);
inline const QRect kTestScreen800x600(2080, 0, 800, 600);

// The platform's configuration of the three.
QByteArray testScreensConfig();

// The test screen with that geometry; fails the test when there is none.
QScreen* testScreen(const QRect& geometry);

}  // namespace kv::test
