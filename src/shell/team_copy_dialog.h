#pragma once
// What the backup and restore dialogs share: the team list with Select All and Deselect All, the
// place list and the folder list, the status line and the progress bar, the folder they remember
// between runs, and how a run starts and ends.
#include <QList>
#include <QRect>

#include <optional>

#include "platform/places.h"
#include "shell/busy_pointer.h"
#include "shell/window.h"
#include "teamdata/team_copy.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

// Where a dialog's shared controls sit, in twips as designed (15 to a pixel).
struct TeamCopyLayout {
    QSize client;
    QRect status, barFrame, bar, selectAll, deselectAll, teams, places, folders, exit;
};

// Pixels for twips.
QRect fromTwips(const QRect& twips);

class TeamCopyDialog : public Window {
    Q_OBJECT
public:
    void Command4_Click();  // Select All
    void Command5_Click();  // Deselect All
    void Command3_Click();  // Exit
    // A place is chosen in the place list, by the user or the program.
    void Drive1_Change(int row);

    // The folder the folder list shows.
    const QString& currentFolder() const { return folder_; }

protected:
    TeamCopyDialog(App& app, const QString& name, const QString& folderListName, const TeamCopyLayout& layout);

    // The help context, then the place and folder of the last run; the home folder when that
    // cannot be opened.
    void startAtLastFolder();
    // A row of the folder list is clicked (Enter and the space bar click the focused row): one
    // click enters a folder or goes up.
    void openFolderRow(int row);
    // Runs whenever the folder list moves to another folder.
    virtual void folderChanged() {}

    // The hourglass until the run ends.
    void showBusy();
    // A run starts: the hourglass, the empty bar shown, the start and Exit buttons hidden. The
    // bar grows by an equal share for each of this many entries.
    void startRun(QPushButton* start, int entries);
    // The bar with `entries` done and the part (0 to 1) of the next, drawn at once: a team's copy
    // runs without the event loop.
    void showBar(int entries, double part = 0);
    // The status line, drawn at once.
    void showStatus(const QString& text);
    // Moves the bar through entry `row` as its copy goes on.
    CopyProgress barThrough(int row);
    // The run is over: the pointer back, the dialog unloaded. The main window gets the focus
    // when asked.
    void endRun(bool focusMain);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* l13 = nullptr;
    QLabel* l12 = nullptr;
    QLabel* l11 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command3 = nullptr;
    QListWidget* filelist = nullptr;
    QComboBox* Drive1 = nullptr;
    QListWidget* folderList = nullptr;  // Dir1 or Dir2

private:
    // The place list as wide as its longest name needs, the folder list with it; what lies right
    // of them moves over and the dialog widens by as much, never past the screen.
    void fitPlaceList();
    bool openFolder(const QString& path);
    void listFolders();
    void selectPlace(int row);

    QList<Place> places_;
    QString folder_;
    int entries_ = 1;
    int barFull_ = 0;
    std::optional<BusyPointer> busy_;
};

// The main window gets the focus.
void focusMainWindow(App& app);

}  // namespace kv
