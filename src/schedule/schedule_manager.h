#pragma once
// The Schedule Manager: the season's games and practices, one list row each, with an editor for
// the selected entry and an add mode for new ones. Every save and delete sorts the schedule by
// date and writes schedule.dax anew; a delete also drops the game's stats record and lineup file.
#include <QString>
#include <optional>
#include <span>

#include "schedule/schedule_list.h"
#include "schedule/schedule_list_view.h"
#include "shell/bindings.h"
#include "shell/manager_window.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class TriggerLabel;

// Window values that outlive an unload.
struct ScheduleManagerVars {
    int ShownRow = 0;        // 1-based row whose entry the editor shows
    int PendingSaveRow = 0;  // row the edit save writes when SaveRowGiven is 1
    int SaveRowGiven = 0;
    int SkipAddAnother = 0;   // the next new-entry save asks no add-another question
    ScheduleListing listing;  // rows and texts of the last fill, for the printout and the page
};

class ScheduleManager : public ManagerWindow {
    Q_OBJECT
public:
    explicit ScheduleManager(App& app);

    void lstSchedule_Click();
    void Cmdadd_Click();
    void ccancel_Click();
    void Command1_Click();  // save of a new entry
    void Command7_Click();  // save of the shown entry
    void Command4_Click();  // delete
    void Command5_Click();  // date button
    void Command2_Click();  // view calendar
    void Command3_Click();  // help
    void cmdPrint_Click();
    void homeopt_Click();
    void awayopt_Click();
    void cwin_Click();
    void cloose_Click();
    void markChanged();  // every edit control's change
    void Lwin_Change() { ShowWinPercent(); }
    void Lloss_Change() { ShowWinPercent(); }
    void Ltie_Change() { ShowWinPercent(); }
    void Label12_Change();
    void Label14_Change();
    void Command8_Click();  // the schedule page, then the e-mail dialog

    // Empties the editor.
    void clean();
    // Saves a pending edit without any question (the add-another one included); DataChanged is
    // 0 afterwards whatever happened. The printout runs this first.
    void SavePendingEdit();
    QString Format_Columns(const QString& astring, QChar delimiter, const QString& formatstyle,
                           std::span<const int> width) const {
        return FormatColumns(astring, delimiter, formatstyle, width);
    }
    // The rows and texts of the last fill (index 0 is entry 1).
    const ScheduleListing& listing() const { return vars().listing; }

protected:
    void loadManager() override;
    void runVisibleSave(bool closing) override;

private:
    ScheduleManagerVars& vars() const;
    // The list over the team's table; with `record`, the season record as it is known to be;
    // with `changed`, the only rows whose entries changed.
    void FillScheduleList(std::optional<SeasonRecord> record = std::nullopt, ListRows changed = {});
    // The editor's list boxes from the last fill's texts (given when first reached).
    void FillPickLists();
    void ShowWinPercent();
    // Sets the list row without its handler, then shows that entry.
    void selectAndShow(int row);
    void setRowQuietly(int row);
    void showEntry(int t);
    // The saves behind the two Save buttons; false when the entry was not stored (refused or
    // not written), the edits then still on screen.
    bool saveNewEntry();
    bool saveShownEntry();
    // The editor's values into an entry; a message and nullopt when they cannot be stored.
    std::optional<ScheduleEntry> entryFromControls(const ScheduleEntry& base);
    bool teamFolderReady();
    void enterEmptyState();
    // The focus on the new entry's first box.
    void focusNewEntry();
    // Asks for a file name, writes the schedule page there and offers to view it.
    void ExportScheduleHtml();

    ScheduleListView* lstSchedule = nullptr;
    TriggerLabel* txtdate = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* lclick = nullptr;
    QComboBox* ctim = nullptr;
    QLabel* txtaway = nullptr;
    QLineEdit* txtAScore = nullptr;
    QComboBox* comteam = nullptr;
    QLineEdit* txtHScore = nullptr;
    QComboBox* fieldname = nullptr;
    QCheckBox* homeopt = nullptr;
    QCheckBox* awayopt = nullptr;
    QRadioButton* gstate[5] = {};
    QButtonGroup* gstateGroup = nullptr;
    QCheckBox* cwin = nullptr;
    QCheckBox* cloose = nullptr;
    QPushButton* Cmdadd = nullptr;
    QPushButton* ccancel = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    TriggerLabel* Lwin = nullptr;
    TriggerLabel* Lloss = nullptr;
    TriggerLabel* Ltie = nullptr;
    QLabel* lwinper = nullptr;
    QLabel* l11 = nullptr;
    // The entry's fields that its controls show and store as they are.
    RecordBinding<ScheduleEntry> entryBinding_;
    TriggerLabel* Label12 = nullptr;
    TriggerLabel* Label14 = nullptr;
    QPushButton* Command8 = nullptr;  // never shown: Label12 runs it
    DeferredItems* ctimItems_ = nullptr;
    DeferredItems* comteamItems_ = nullptr;
    DeferredItems* fieldnameItems_ = nullptr;
};

}  // namespace kv
