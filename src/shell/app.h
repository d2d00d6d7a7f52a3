#pragma once
// What every window reaches: the shared state, the platform services, the window registry
// and the program's folders. One App for the process (tests make their own).
#include <QString>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "shell/names.h"
#include "shell/registry.h"
#include "teamdata/state.h"

namespace kv {

struct WriteResult;
class HeldKeyText;
class FocusKeeper;

struct AppFolders {
    QString program;  // team folders and Teams.ini; ends with "/"
    QString config;   // the settings folder: pelmora.ini; ends with "/"
    // The user's documents folder, where the report dialogs start until a folder is used; it
    // need not exist.
    QString documents;
};

class App {
public:
    App(Platform& platform, AppFolders folders);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    TeamState state;
    Platform& platform;
    WindowRegistry windows;
    const AppFolders folders;

    // Teams.ini in the program folder.
    QString teamsIni() const { return folders.program + QStringLiteral("Teams.ini"); }
    // pelmora.ini in the settings folder.
    QString settingsIni() const { return folders.config + text::SettingsFile; }

    MessageService& messages() { return platform.messages(); }

private:
    // No box of any window takes a letter typed with Alt or Ctrl.
    std::unique_ptr<HeldKeyText> heldKeyText_;
    // After any window or box closes, the keyboard is on a control of the window beneath.
    std::unique_ptr<FocusKeeper> focusKeeper_;
};

// The unsaved-changes question of the managers. Beeps first when asked to; DataChanged is 0
// afterwards. True when the answer was Yes (the caller runs its Save).
bool SaveChangesPrompt(App& app, bool beep);

// How a window reports a failed write: a warning box saying what was not done and, on the next
// line, why. Shows nothing for a write that succeeded. Returns whether it succeeded.
bool ReportWrite(App& app, const WriteResult& result, const QString& what, const QString& title = QString());

// A step found a leftover that may share its storage with a standing file or folder (a rename
// on FAT cut short) and said so: the user is asked whether the disk check found nothing, in a
// question whose default keeps the leftover. Yes takes it away, and writes there go on.
void OfferSecondNameRemoval(App& app, const io::SecondName& second);
// The same for each finding of a run of copies, once each.
void OfferSecondNameRemovals(App& app, const std::vector<io::SecondName>& found);

// Before another manager opens: with unsaved changes every window but the main one unloads
// (each asking its own question); the Window menu's check marks are cleared either way.
void PrepareManagerSwitch(App& app);

// Unloads every window but the main window and the one named (compared exactly).
void UnloadOtherForms(App& app, const QString& formName);

}  // namespace kv
