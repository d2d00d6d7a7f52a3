#pragma once
// What the backup and restore dialogs share: the team list with Select All and Deselect All, the
// place list and the folder list, the status line and the progress bar, the folder they remember
// between runs, and how a run starts and ends.
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/places.h"
#include "shell/busy_pointer.h"
#include "shell/window.h"
#include "teamdata/team_copy.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kv {

// What sets the two dialogs apart: their names and words, and where their controls sit, in
// twips as designed (15 to a pixel).
struct TeamCopyForm {
    QString name, title;
    QString startName, startCaption;      // the button that starts a run (with its & letter)
    QString teamsCaption, placesCaption;  // Label1 over the team list, Label2 over the places
    Qt::Alignment teamsAlign, placesAlign;
    QString folderListName, folderListRead;  // Dir1 or Dir2, and what a screen reader calls it
    bool foldersFirst = false;               // Tab goes to the places and folders before the teams
    QSize client;
    QRect status, barFrame, bar, start, teamsLabel, placesLabel, selectAll, deselectAll, teams, places, folders, exit;
};
// Pixels for twips.
QRect fromTwips(const QRect& twips);

// A status line's words: a folder's path between the words before and after it, the part that
// gives way when the line is too short.
struct StatusText {
    QString before, path, after;
    QString whole() const { return before + path + after; }
};

// The status line of a run (`l13`): read-only, out of the tab chain. What does not fit goes from
// the middle of the path, so the line always shows how it starts and the team it ends with
// (beyond that, from its end). text(), the tooltip and what a screen reader reads stay whole.
class StatusLine : public QLineEdit {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);
    void setStatus(const StatusText& status);
    // What the line shows: the whole text, or shortened to its width.
    QString shownText() const;
    // The room the text is drawn in.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusText status_;
};

// The progress bar of a run (`l11`): a progress bar a screen reader reads (its value and
// maximum), drawn as a plain blue bar as long as the part done.
class CopyBar : public QProgressBar {
    Q_OBJECT
public:
    explicit CopyBar(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One ticked team's copy, as a dialog plans it. The copy runs off the window thread, so it
// touches no window and none of the state the windows hold: what it needs is gathered before
// the run. It does change the files of a team folder, the open team's too: a backup, or a
// restore over a team, first finishes a change a stop left pending in the team's folder, and a
// restore then replaces that folder (after which a team is chosen again).
struct TeamCopyJob {
    QString team;  // as the notices name it
    QString source, destination;
    StatusText status;  // the status line while it is copied
    std::function<TeamCopyResult(const CopyProgress&, QStringList* leftOut)> copy;
};

// What a run ends with, gathered on the window thread as each team's copy ends.
struct CopyOutcome {
    QStringList badNames, ownFolder, linked, unfinished, leftOut;
    QStringList failedTeams;  // each a failedCopyLine
    bool diskFull = false;    // a team failed for want of room
    std::vector<io::SecondName> secondNames;
};

class TeamCopyDialog : public Window {
    Q_OBJECT
public:
    // A run still going waits for its copy here, the windows painting: the program's end comes
    // this way.
    ~TeamCopyDialog() override;

    void Command4_Click();  // Select All
    void Command5_Click();  // Deselect All
    void Command3_Click();  // Exit; while a copy runs, the dialog closes when it ends
    // Waits for a run's copy, with the windows answering, and remembers the folder.
    void Form_Unload() final;
    void Form_Deactivate() override;
    // A place is chosen in the place list, by the user or the program.
    void Drive1_Change(int row);

    // The folder the folder list shows.
    const QString& currentFolder() const { return folder_; }
    // Whether a run's copies are still going on.
    bool copying() const;

signals:
    // A run's copies are over and its end has been said.
    void runEnded();

protected:
    explicit TeamCopyDialog(App& app, const TeamCopyForm& form);

    // The help context, then the place and folder of the last run; the home folder when that
    // cannot be opened.
    void startAtLastFolder();
    // A row of the folder list is clicked (Enter and the space bar click the focused row): one
    // click enters a folder or goes up.
    void openFolderRow(int row);
    // Runs whenever the folder list moves to another folder.
    virtual void folderChanged() {}
    // The folder the next run starts in.
    virtual QString folderToRemember() const { return folder_; }

    // The hourglass until the run ends.
    void showBusy();
    // A run starts: the hourglass, the empty bar shown, the start and Exit buttons hidden, the
    // lists and their buttons held still. The bar grows by an equal share for each of this many
    // entries.
    void startRun(int entries);
    // The bar with `entries` done and the part (0 to 1) of the next; within a run it only grows.
    void showBar(int entries, double part = 0);
    void showStatus(const StatusText& text);
    // Runs the copies of the ticked teams in list order, each as `plan` gives it for its row (or
    // none, the row left out and said in the outcome), on a thread of their own: the bar moves
    // through the list by the bytes each team's copy has read, selected or not, and the status
    // line says each team's status. A team's copy that is onto its own folder is left out and
    // said. Meanwhile the dialog is modal: the other windows repaint but are disabled and take
    // nothing by any route, and it cannot be closed (it closes when the run ends, and so does any
    // other window asked to close meanwhile). At the end, on the window thread: the failures
    // (sayFailures), the notices of what was left out, the question for a leftover that may be a
    // second name, and the dialog unloaded.
    void copyTicked(const std::function<std::optional<TeamCopyJob>(const QListWidgetItem&, CopyOutcome&)>& plan);
    // A team's copy failed, said as it happens (the run waits for it).
    virtual void teamFailed(const TeamCopyResult&) {}
    // The teams that failed, said once the run is over.
    virtual void sayFailures(const CopyOutcome& outcome) = 0;
    // The run is over: the pointer back, the dialog unloaded.
    void endRun();

    QPushButton* startButton = nullptr;  // Command1 or Command2
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    StatusLine* l13 = nullptr;
    QLabel* l12 = nullptr;
    CopyBar* l11 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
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

    // The bar's value for that; what it reads stays as it is while a run goes on, so the copy's
    // thread may ask it.
    int barValue(int entries, double part) const;
    // Copies the steps in turn on a thread of their own, then runs `finished` on the window thread.
    struct Step;
    void runCopies(std::vector<Step> steps, std::function<void()> finished);
    // A close asked for while a copy runs: said, and done when the run ends.
    void closeAfterRun();

    class Run;
    QList<Place> places_;
    QString folder_;
    int entries_ = 1;
    bool running_ = false;
    std::optional<BusyPointer> busy_;
    std::unique_ptr<Run> run_;
};

}  // namespace kv
