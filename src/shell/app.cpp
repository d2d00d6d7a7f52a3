/*
 * The App constructor installs process-wide helpers: a filter for typed text, a focus keeper when
 * a widget application runs, screen-reader access for boxes, and names for drop-down lists. The
 * free functions are flows the windows share: the save-changes question, reporting a failed write,
 * offering to remove leftover second names (each distinct finding once), and unloading windows
 * before a manager switch or when a form opens.
 */
#include "shell/app.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>

#include "shell/bindings.h"
#include "shell/caption_label.h"
#include "shell/focus_keeper.h"
#include "shell/held_key_text.h"
#include "shell/window.h"
#include "teamdata/new_folder.h"
#include "teamdata/recordfile.h"

namespace kv {

App::App(Platform& p, AppFolders f)
    : platform(p), windows(*this), folders(std::move(f)), heldKeyText_(std::make_unique<HeldKeyText>()) {
    // The filter goes on the application object, so it sees the events of every window; with no
    // application instance nothing is installed.
    if (QCoreApplication* qapp = QCoreApplication::instance()) qapp->installEventFilter(heldKeyText_.get());
    // The FocusKeeper is made only under a QApplication, not under a plain core application, since
    // keyboard focus exists only with widgets.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) focusKeeper_ = std::make_unique<FocusKeeper>();
    // Before any window is made: a box read early keeps the interface it was first given.
    installBoxAccess();
    nameDropDownLists();
}

App::~App() = default;

bool SaveChangesPrompt(App& app, bool beep) {
    if (beep) app.messages().beep();
    const MsgResult r =
        app.messages().askBeforeDiscarding(QStringLiteral("Changes have been made...Do you want to save Changes?"),
                                           text::SaveWarningTitle, MsgButtons::YesNo, MsgIcon::Question);
    // DataChanged is reset whatever the answer, so even after a No the state reads as unchanged.
    app.state.DataChanged = 0;
    return r == MsgResult::Yes;
}

bool ReportWrite(App& app, const WriteResult& result, const QString& what, const QString& title) {
    if (result.ok) return true;
    app.messages().message(what + QLatin1Char('\n') + result.error, title, MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

void OfferSecondNameRemoval(App& app, const io::SecondName& second) {
    const QString question =
        QStringLiteral("Has the system's disk check found nothing wrong on the disk that holds the folder %1, or "
                       "mended it? Only then may %2 be removed.\n\nRemove %2 now?")
            .arg(QDir::toNativeSeparators(second.folder), second.leftover);
    if (app.messages().askBeforeDeleting(question, QString(), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    // The result of ReportWrite is not used here; a failed removal is only shown.
    ReportWrite(app, removeSecondName(second), QStringLiteral("%1 was not removed.").arg(second.leftover));
}

void OfferSecondNameRemovals(App& app, const std::vector<io::SecondName>& found) {
    std::vector<io::SecondName> asked;
    for (const io::SecondName& second : found) {
        // Findings equal to one already offered are skipped, and the rest keep their order.
        if (std::find(asked.begin(), asked.end(), second) != asked.end()) continue;
        asked.push_back(second);
        OfferSecondNameRemoval(app, second);
    }
}

void PrepareManagerSwitch(App& app) {
    if (app.state.DataChanged == 1) {
        for (const QString& name : app.windows.loadedNames())
            if (name != win::Main) app.windows.unload(name);
    }
    if (Window* main = app.windows.loaded(win::Main)) {
        for (const QString& item : {ctl::MainItem, ctl::TeamItem, ctl::ScheduleItem, ctl::LineupItem, ctl::StatsItem})
            if (auto* a = main->findChild<QAction*>(item)) a->setChecked(false);
    }
}

void UnloadOtherForms(App& app, const QString& formName) {
    for (const QString& name : app.windows.loadedNames())
        if (name != formName && name != win::Main) app.windows.unload(name);
}

}  // namespace kv
