/*
 * Builds the offscreen platform's screen layout from the three test rectangles, and finds a
 * running screen again by its geometry. test_main.cpp writes this JSON to a file and names it in
 * QT_QPA_PLATFORM before QApplication starts, so the screens testScreen searches are exactly
 * these.
 */
#include "support/test_screens.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

namespace kv::test {

QByteArray testScreensConfig() {
    QJsonArray screens;
    int n = 0;
    // Names follow list order: screen0 is kUsualTestScreen, screen1 the 1280x1024 one and screen2
    // the 800x600 one. All three are at 96 dpi with a pixel ratio of 1.
    for (const QRect& r : {kUsualTestScreen, kTestScreen1280x1024, kTestScreen800x600})
        screens.append(QJsonObject{{"name", QStringLiteral("screen%1").arg(n++)},
                                   {"x", r.x()},
                                   {"y", r.y()},
                                   {"width", r.width()},
                                   {"height", r.height()},
                                   {"logicalDpi", 96},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", 1}});
    return QJsonDocument(QJsonObject{{"screens", screens}}).toJson(QJsonDocument::Compact);
}

QScreen* testScreen(const QRect& geometry) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry() == geometry) return s;
    // With no match the test is marked failed but goes on. The primary screen is returned instead
    // of nullptr.
    ADD_FAILURE() << "no test screen at " << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x"
                  << geometry.height();
    return QGuiApplication::primaryScreen();
}

}  // namespace kv::test
