// After every window of its own, box and dialog closes, the keyboard is on a control of the
// window beneath: the control it had there, else the window's first; the main window's work area
// where no manager is open. Boxes and dialogs are real windows here (showBoxWindows), so the
// keyboard leaves the window beneath while they are up, as it does on a desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>
#include <functional>

#include "app/own_windows.h"
#include "support/journey.h"

namespace kv::test {
namespace {

QString describe(const QWidget* w) {
    if (!w) return QStringLiteral("nothing");
    return w->objectName() + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) +
           QStringLiteral(") in ") + w->window()->objectName();
}

class FocusAfterClose : public ::testing::Test, public Journey {
public:
    void SetUp() override {
        platform.showBoxWindows();
        startOnTeam(*this);
        QWidget& main = ui().window();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    QWidget* workArea() { return ui().find<QMdiArea>(QStringLiteral("mdiArea")); }

    bool managerOpen() {
        for (const QString& name : win::WorkAreaWindows)
            if (app->windows.isLoaded(name)) return true;
        return false;
    }

    // The keyboard comes to rest on a control (not a bare window) of the active window, a window
    // of the program other than `closed`; `expected` when given.
    ::testing::AssertionResult keyboardOnAControl(const QString& closed, QWidget* expected = nullptr) {
        const auto landed = [&] {
            QWidget* f = QApplication::focusWidget();
            return f && f != f->window() && f->window() == QApplication::activeWindow() && f->isVisible() &&
                   f->window()->objectName() != closed && (!expected || f == expected);
        };
        if (QTest::qWaitFor(landed, 3000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the keyboard is on " << describe(QApplication::focusWidget()).toStdString()
                                             << ", the active window "
                                             << describe(QApplication::activeWindow()).toStdString() << "; expected "
                                             << (expected ? describe(expected).toStdString() : "a control");
    }
};

// Each window of its own, opened as a user opens it and closed with Escape.
TEST_F(FocusAfterClose, EveryWindowOfItsOwnClosedByEscape) {
    for (const OwnWindow& own : ownWindows()) {
        SCOPED_TRACE(own.name.toStdString());
        own.open(*this);
        platform.verify();
        WindowDriver w = ui(own.name);
        ASSERT_TRUE(w.isOpen());
        w.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window()));
        // The focus is drawn from the start, not only after a first Tab.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.window().testAttribute(Qt::WA_KeyboardFocusChange); }, 3000));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && w.window().isAncestorOf(focus) ? focus : &w.window(), Qt::Key_Escape);
        ASSERT_FALSE(app->windows.isLoaded(own.name));
        EXPECT_TRUE(keyboardOnAControl(own.name, managerOpen() ? nullptr : workArea()));
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return QApplication::activeWindow()->testAttribute(Qt::WA_KeyboardFocusChange); }, 3000));
        closeAllButMain(*this);
        ui().window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ui().window()));
    }
}

// Every way a box, a dialog or a copy's dialog ends: the keyboard is back where it was, on the
// work area where no manager is open.
TEST_F(FocusAfterClose, EveryBoxAndDialogAndTheCopiesEnds) {
    const QString stick = outsideFolder() + QStringLiteral("stick");
    ASSERT_TRUE(QDir().mkpath(stick));
    platform.setPlaces({{QStringLiteral("Home"), QDir::cleanPath(outsideFolder())}, {QStringLiteral("STICK"), stick}});
    // A backup of the Tigers onto the stick, started.
    const auto backUp = [this](Journey&) {
        ui().menu(QStringLiteral("Teams/Backup"));
        WindowDriver backup = ui(win::Backup);
        backup.pickRow(QStringLiteral("Drive1"), 1);
        backup.pickRow(QStringLiteral("filelist"), QStringLiteral("Tigers"));
        backup.click(QStringLiteral("Command1"));
        backup.waitClosed();
    };
    // A restore of the Tigers from the stick, started.
    const auto restore = [this](MsgResult sure, const std::function<void()>& then = {}) {
        ui().menu(QStringLiteral("mnuit"));
        WindowDriver dialog = ui(win::Restore);
        dialog.pickRow(QStringLiteral("Drive1"), 1);
        dialog.pickRow(QStringLiteral("filelist"), QStringLiteral("Tigers"));
        platform.expectMessage(sure);
        if (then) then();
        dialog.click(QStringLiteral("Command2"));
        dialog.waitClosed();
    };
    // The Teams dialog opened by the command, and Escape pressed in it.
    const auto escapeTeams = [](const QString& command) {
        return [command](FocusAfterClose& t) {
            t.ui().menu(command);
            t.ui().fireTimer(QStringLiteral("Timer2"));  // the dialog comes once the menu has closed
            WindowDriver teams = t.ui(win::Teams);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&teams.window()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_FALSE(teams.isOpen());
        };
    };
    const struct Case {
        const char* what;
        std::function<void(FocusAfterClose&)> run;
        const char* control;  // the control the keyboard lands on, by name; the work area when empty
    } cases[] = {
        {"Teams > Select cancelled with Escape", escapeTeams(QStringLiteral("Teams/Select")), nullptr},
        {"Teams > Delete cancelled with Escape", escapeTeams(QStringLiteral("Teams/Delete")), nullptr},
        {"a print dialog cancelled", [](FocusAfterClose& t) {
             t.platform.expectPrintDialog().cancel();
             t.ui().menu(QStringLiteral("File/Print Stat Definitions"));
         }, nullptr},
        {"a box of a manager", [](FocusAfterClose& t) {
             WindowDriver stats = openManager(t, QStringLiteral("Window/Stats Manager"), win::StatsManager);
             ASSERT_TRUE(t.keyboardOnAControl(QString(), stats.find(QStringLiteral("cboGame"))));
             t.platform.expectMessage(MsgResult::OK).withText(QStringLiteral("No Stats Selected."));
             t.ui().menu(QStringLiteral("mnuemailsch"));
         }, "cboGame"},
        {"a backup that ends", [&](FocusAfterClose& t) { backUp(t); }, nullptr},
        {"a backup whose copy fails, after its box", [&](FocusAfterClose& t) {
             t.platform.failCopyTo(stick + QStringLiteral("/Tigers/schedule.dax"));
             t.platform.expectMessage(MsgResult::OK).withTitle(QStringLiteral("Disk Full "));
             backUp(t);
         }, nullptr},
        {"a restore answered No", [&](FocusAfterClose&) { restore(MsgResult::No); }, nullptr},
        {"a restore whose copy fails, after Operation Failed and why", [&](FocusAfterClose& t) {
             ASSERT_TRUE(QDir().mkpath(stick + QStringLiteral("/Tigers")));
             ASSERT_TRUE(writeFile(stick + QStringLiteral("/Tigers/admin.dax"), "tigers"));
             t.platform.failCopyFrom(stick + QStringLiteral("/Tigers/admin.dax"));
             restore(MsgResult::Yes, [&t] {
                 t.platform.expectMessage(MsgResult::OK).withText(QStringLiteral("Operation Failed"));
                 t.platform.expectMessage(MsgResult::OK);
             });
         }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run(*this);
        platform.verify();
        QWidget* expected = c.control ? ui().find(QString::fromLatin1(c.control)) : workArea();
        EXPECT_TRUE(keyboardOnAControl(QString(), expected));
        closeAllButMain(*this);
        ui().window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ui().window()));
    }
}

}  // namespace
}  // namespace kv::test
