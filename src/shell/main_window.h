#pragma once
#include <QRect>
#include <functional>

#include "shell/window.h"

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTimer;

namespace kv {

// The program's home page, opened by Help > "Visit our Web site". The one place it is kept.
inline constexpr const char* kHomePageUrl = "https://korvane.example.org/";

// The inside of the main window that shows every manager whole, each in its frame, under the menu
// bar (the widest is the Team Manager, the tallest the Lineup Manager).
inline constexpr QSize kMainWindowSize(1060, 760);
// The most a window manager's title bar and borders add around a window.
inline constexpr QSize kWindowFrameAllowance(16, 48);

// Where the main window opens on a screen whose work area (panels left out) is `available`: at
// kMainWindowSize in the middle, or on a smaller screen as large as it allows, at its top left.
// The rectangle's size is the window's inside, its top left the frame's; the work area scrolls to
// whatever does not fit.
QRect MainWindowOpening(const QRect& available);

// The main window `MDIForm1`: the menu bar and the area that holds the manager windows.
class MainWindow : public Window {
    Q_OBJECT
public:
    explicit MainWindow(App& app);
    ~MainWindow() override;

    // How the program ends once the main window has unloaded; tests put their own in so the
    // test process goes on. Unset: the event loop quits.
    static void setQuitHandler(App& app, std::function<void()> quit);
    // What File > Print Stat Definitions runs, with the main window as the printout's owner. The
    // printout lives in a folder above this one; the catalogue hands it in.
    static void setStatDefinitionsPrinter(App& app, std::function<void(QWidget* owner)> print);

    void Form_Load() override;
    void Form_Unload() override;

    // File
    void mnupsche_Click();
    void mnupstat_Click();
    void mnuExit_Click();
    // Teams
    void mnuts_Click();
    void mnuat_Click();
    void mnudt_Click();
    void mnuit_Click();
    void mnubt_Click();
    void Timer2_Timer();
    // Window
    void mnumain_Click();
    void mnuteam_Click();
    void mnuSchedule_Click();
    void mnuLineup_Click();
    void mnuStats_Click();
    // Help
    void mnuContents_Click();
    void mnuScreen_Click();
    void mnuAbout_Click();
    void mnuweb_Click();
    // HTML Reports/Graphs
    void mnuviewhtm_Click();
    void mnusshtm_Click();
    void mnuemailsch_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenu* addMenu(const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, void (MainWindow::*handler)(),
                     int helpContext = 0, bool checkable = false);

    // Clears TeamSelectRequired and opens the Teams dialog instead when no team is chosen.
    bool teamCheck();
    bool teamNameEntered() const;
    bool hasGame() const;
    void refuse(const QString& text);
    void setHtmlMenuVisible(bool visible);
    // The work area takes the focus while no manager is open in it.
    void workAreaTakesFocusWhenEmpty();
    // Scrolls the work area so a control of a manager in it is in view.
    void bringIntoView(QWidget* control);
    void checkItem(QAction* item);
    // A Window-menu manager command: the team check, the e-mail mode and the HTML menu (shown with
    // these two captions when the page command is not empty), the precondition with its refusal,
    // then the switch, the check mark and the manager shown. False when it was not shown.
    struct ManagerCommand {
        qint16 emailMode;
        QString pageCommand;
        QString emailCommand;
        bool needsGamesAndPlayers;
        QString refusal;
        QAction* item;
        QString window;
    };
    bool openManager(const ManagerCommand& command);
    // The open Schedule Manager lists an entry; says so when it lists none. False also when it
    // is not open.
    bool scheduleHasEntries();
    void teamsCommand(qint16 mode);

    QMetaObject::Connection followFocus_;
    QMenuBar* menuBar_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    QTimer* Timer2 = nullptr;
    QMenu* mnuhtm = nullptr;
    QAction* mnumain = nullptr;
    QAction* mnuteam = nullptr;
    QAction* mnuSchedule = nullptr;
    QAction* mnuLineup = nullptr;
    QAction* mnuStats = nullptr;
    QAction* mnusshtm = nullptr;
    QAction* mnuemailsch = nullptr;
};

}  // namespace kv
