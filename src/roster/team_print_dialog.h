#pragma once
// FrmPrint: the Team Manager's small print dialog, choosing between the contact list and the
// player information sheets. It closes when another window of the program becomes active, and
// at the end of every printout.
#include "roster/player_sheet.h"
#include "shell/window.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kv {

class TeamPrintDialog : public Window {
    Q_OBJECT
public:
    explicit TeamPrintDialog(App& app);

    void cmdPrint_Click();
    void cmdCancel_Click();
    // Prints the chosen printout: the contact list when the first option is chosen, the player
    // information sheets otherwise.
    void PrintTeamSheet();

private:
    // The Team Manager's team boxes as they stand (the stored team when it is not open).
    TeamSheetHeads teamHeads() const;

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1[2] = {};
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace kv
