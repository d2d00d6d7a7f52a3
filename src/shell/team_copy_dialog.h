#pragma once
// What the backup and restore dialogs share: the team list with Select All and Deselect All, the
// place list and the folder list, the status line and the progress bar, the folder they remember
// between runs, and how a run starts and ends.
#include <QList>
#include <QRect>

#include "platform/places.h"
#include "shell/window.h"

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

    // A run starts: the hourglass, the empty bar shown, the start and Exit buttons hidden. The
    // bar will grow by an equal step for each of this many entries.
    void startRun(QPushButton* start, int entries);
    void advanceBar();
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
    double barStep_ = 0;
    double barWidth_ = 0;
    int barFull_ = 0;
};

// The main window gets the focus.
void focusMainWindow(App& app);

}  // namespace kv
