#pragma once
// The start-up splash `Form2`: stores the default reports folder, finds the team that was
// current last time, moves a single-team layout (data files directly in the program folder)
// into a team folder, loads the team, and then hands over to the main window.
#include <QLockFile>
#include <QPixmap>
#include <QString>
#include <memory>
#include <optional>

#include "shell/window.h"

class QLabel;
class QListWidget;
class QTimer;

namespace kv {

// The single-copy lock in the program folder, held for the whole run: a second copy of the
// program finds it taken.
struct SingleCopyLock {
    std::unique_ptr<QLockFile> lock;  // set when taken
    bool heldByRunningCopy = false;   // a copy running on this computer holds it: end silently
    QString problem;                  // why it could not be taken otherwise, naming the folder
};
// A lock left by a copy that no longer runs on this computer is taken over. One that cannot be
// taken for any other reason (the folder cannot be written, a lock file that is empty or
// unreadable, or written on another computer) is a problem to show, not a copy running.
SingleCopyLock acquireSingleCopyLock(const QString& programFolder);

// One folder directly under the program folder: not empty after trimming blanks, not "." or
// "..", no "/" or "\", no control characters.
bool isPlainFolderName(const QString& name);

// The team folder name inside a stored TEAMNAME ("\Tigers\" -> "Tigers"); nullopt when the
// value is not one plain folder name between backslashes.
std::optional<QString> teamFolderNameOf(const QString& storedTeamName);

// The splash picture, drawn here so the program ships no image file for it. The splash shows
// it with its status line ("Loading team data..."); the About box shows it without.
enum class SplashStatus { Loading, None };
QPixmap splashPicture(SplashStatus status);

class StartupSplash : public Window {
    Q_OBJECT
public:
    explicit StartupSplash(App& app);

    void Form_Load() override;

    // The start-up work, once.
    void Timer2_Timer();
    // Shows the main window and unloads the splash; never before the work has finished.
    void Timer1_Timer();
    // Fills `filelist` with the data file names of the single-team layout's folder.
    void ListDataFiles();

    bool workDone() const { return workDone_; }

private:
    void moveOldLayout();

    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QListWidget* File1 = nullptr;
    QListWidget* filelist = nullptr;
    bool workStarted_ = false;
    bool workDone_ = false;
};

}  // namespace kv
