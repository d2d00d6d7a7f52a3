/*
 * Runs the whole program over folders the Journey keeps. load builds a fresh App on them, start
 * also takes it through the splash, and stop destroys the App, flushing the window drivers before
 * and after. ui hands out drivers that look the App up anew each time they act.
 */
#include "support/journey.h"

#include <QDir>
#include <QFile>

#include "app/catalog.h"
#include "shell/main_window.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

namespace kv::test {

Journey::Journey() {
    QDir(base_.path()).mkdir(QStringLiteral("program"));
}

Journey::~Journey() {
    stop();
}

QString Journey::makeTeam(const QString& folderName, const QString& teamName) const {
    QDir(programFolder()).mkpath(folderName);
    const QString folder = programFolder() + folderName + QLatin1Char('/');
    QByteArray admin;
    // Only a null name gives an empty admin.dax; an empty but non-null name still writes a record.
    if (!teamName.isNull()) {
        TeamInfoRecord r;
        r.set(TeamInfoRecord::TeamName, teamName);
        admin = bytesOf(r);
    }
    writeFile(folder + QStringLiteral("admin.dax"), admin);
    return folder;
}

void Journey::load() {
    stop();
    app = std::make_unique<App>(platform, AppFolders{programFolder(), configFolder(), documentsFolder()});
    registerWindows(*app);
    // The handler only counts, so a test can see how often the main window asked to end the
    // program.
    MainWindow::setQuitHandler(*app, [this] { ++quits; });
}

void Journey::start() {
    load();
    // The splash starts its timers when it loads; the work (Timer2) falls due before the
    // hand-over to the main window (Timer1).
    WindowDriver splash = ui(QStringLiteral("Form2"));
    app->windows.reach(splash.name());
    splash.fireTimer(QStringLiteral("Timer2"));
    splash.fireTimer(QStringLiteral("Timer1"));
}

void Journey::stop() {
    // Windows unloaded earlier go while their program is still there.
    WindowDriver::flush();
    app.reset();
    WindowDriver::flush();
}

void Journey::restart() {
    stop();
    start();
}

WindowDriver Journey::ui(const QString& window) {
    // The lambda reads app at each use, so a driver made before a restart reaches the new App.
    return WindowDriver([this] { return app.get(); }, window);
}

MessageExpectation& Journey::expectEscape(const Question& box) {
    return platform.expectEscape()
        .withText(box.text)
        .withTitle(box.title)
        .withButtons(box.buttons)
        .withIcon(box.icon)
        .withDefaultAnswer(box.defaultAnswer.value_or(buttonAnswer(box.buttons, 1)));
}

// As expectEscape, but the box is answered with the given result instead of Escape.
MessageExpectation& Journey::expect(const Question& box, MsgResult answer) {
    return platform.expectMessage(answer)
        .withText(box.text)
        .withTitle(box.title)
        .withButtons(box.buttons)
        .withIcon(box.icon)
        .withDefaultAnswer(box.defaultAnswer.value_or(buttonAnswer(box.buttons, 1)));
}

}  // namespace kv::test
