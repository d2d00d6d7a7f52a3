// Escape in a window of its own does what the button that closes it does (its Cancel, Exit or
// OK): the button's handler runs, so the window closes with that button's effect.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "app/own_windows.h"
#include "support/journey.h"

namespace kv::test {
namespace {

class EscapeKey : public ::testing::Test, public Journey {
protected:
    void SetUp() override { startOnTeam(*this); }

    void openAsAUserDoes(const QString& window) {
        for (const OwnWindow& own : ownWindows())
            if (own.name == window) return own.open(*this);
        FAIL() << "no way to open " << window.toStdString();
    }

    // Escape pressed where the focus is as the window stands open: it clicks the closing button
    // once, and the window is gone.
    void pressEscapeIn(const QString& window, const char* closingButton) {
        WindowDriver w = ui(window);
        ASSERT_TRUE(w.isOpen());
        QSignalSpy clicked(w.find<QAbstractButton>(QString::fromLatin1(closingButton)), &QAbstractButton::clicked);
        w.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && w.window().isAncestorOf(focus) ? focus : &w.window(), Qt::Key_Escape);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_FALSE(app->windows.isLoaded(window));
    }
};

TEST_F(EscapeKey, ClicksTheButtonThatClosesTheWindow) {
    const struct {
        const QString& window;
        const char* button;
    } windows[] = {
        {win::About, "Command1"},       {win::Backup, "Command3"},       {win::Restore, "Command3"},
        {win::Calendar, "Command3d1"},  {win::GameFilter, "Command2"},   {win::TeamGraph, "cmdCancel"},
        {win::PlayerGraph, "cmdCancel"}, {win::ImageViewer, "Command1"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window.toStdString());
        openAsAUserDoes(w.window);
        pressEscapeIn(w.window, w.button);
        closeAllButMain(*this);
    }
}

// The Game Filter's Cancel puts back the game the Stats Manager showed before the filter; so does
// Escape.
TEST_F(EscapeKey, InTheGameFilterPutsBackTheGameShownBefore) {
    openAsAUserDoes(win::GameFilter);
    WindowDriver stats = ui(win::StatsManager);
    ASSERT_NE(stats.text(QStringLiteral("cboGame")), QStringLiteral("Hawks at Tigers"));
    pressEscapeIn(win::GameFilter, "Command2");
    EXPECT_EQ(stats.text(QStringLiteral("cboGame")), QStringLiteral("Hawks at Tigers"));
}

}  // namespace
}  // namespace kv::test
