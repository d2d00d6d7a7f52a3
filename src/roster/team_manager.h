#pragma once
// The Team Manager: the team's details and its roster of up to 25 players.
#include <QString>
#include <vector>

#include "shell/bindings.h"
#include "shell/manager_window.h"
#include "teamdata/records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class CaptionLabel;
class NotesBox;

// Values of the window that outlive its unloads.
struct TeamManagerVars {
    qint16 ShownPlayerRow = 0;
    qint16 PreviousPlayerRow = 0;
    qint16 SkipAddAnotherQuestion = 0;
};

class TeamManager : public ManagerWindow {
    Q_OBJECT
public:
    explicit TeamManager(App& app);

    void lstTeam_Click();
    void Command2_Click();    // Add Player
    void Command1_Click();    // Cancel Add
    void cmdsavenew_Click();  // Save of a new player
    void Command6_Click();    // Save of the shown player
    void Command4_Click();    // Remove Player
    void Command3_Click();    // Print
    void Command5_Click();    // save admin
    void Command7_Click();    // Help
    void Command8_Click();    // Send email
    void cmdcal_Click();      // birthdate from the calendar

    TeamManagerVars& vars();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void loadManager() override;
    void runVisibleSave(bool closing) override;
    void noticeEdits() override { catchUpCaptions(); }

private:
    void buildControls();
    void bindControls();
    void markChanged();
    void setBox(QLineEdit* box, const QString& text);
    void setNotes(const QString& text);
    void setTick(QCheckBox* box, bool ticked);
    void setCaption(CaptionLabel* label, const QString& text);
    void catchUpCaptions();

    // The steps the handlers share.
    bool saveAdmin();
    bool editSave(bool forListQuestion);
    bool addModeSave();
    // The team's details stored by themselves, as a Save does first. False when not stored.
    bool saveTeamPart();
    // Whether anything of the new player was entered since the empty player was shown.
    bool newPlayerBegun() const;
    void clearPlayerControls(bool keepCity, bool equipmentOnly);
    void clearAllBoxes();
    void showStoredTeam(bool untrimmed);
    void showStoredFloat();
    void fillList(int selectRow);
    void selectRow(int row);
    void storeControls(PlayerRecord& p, bool postalAsTyped) const;
    void enterEmptyRosterState();
    bool visibleAndEnabled(QPushButton* b) const;

    // Team details and the player shown: which control shows which stored field.
    RecordBinding<TeamInfoRecord> teamBinding_;
    RecordBinding<PlayerRecord> playerBinding_;
    PlayerRecord emptyPlayer_;  // the new player as shown before anything was entered
    std::vector<QLineEdit*> teamBoxes_;
    QLineEdit* Textteamname = nullptr;
    QLineEdit* txtinnings = nullptr;
    QCheckBox* Cfloat = nullptr;

    // Players.
    QListWidget* lstTeam = nullptr;
    QLabel* Lplayers = nullptr;
    QLabel* lblStatus = nullptr;
    QLineEdit* Textnamefirst = nullptr;
    QLineEdit* Textnamelast = nullptr;
    QLineEdit* Textjerseynum = nullptr;
    QLineEdit* Textaddress = nullptr;
    QLineEdit* Textphone1 = nullptr;
    QLineEdit* Textcity = nullptr;
    QLineEdit* Textzip = nullptr;
    QLineEdit* Textconfirst = nullptr;
    QLineEdit* textemail = nullptr;
    QLineEdit* Textaltcon = nullptr;
    QLineEdit* Textphone2 = nullptr;
    NotesBox* Textplayernotes = nullptr;
    CaptionLabel* Lblbirth = nullptr;
    CaptionLabel* lblage = nullptr;
    QPushButton* cmdcal = nullptr;
    std::vector<QLineEdit*> playerBoxes_;  // the single-line player boxes
    QCheckBox* Chjersey = nullptr;
    QCheckBox* Chpants = nullptr;
    QCheckBox* Chcap = nullptr;
    QCheckBox* Chsocks = nullptr;
    QCheckBox* Chbat = nullptr;
    QCheckBox* Chglove = nullptr;
    QCheckBox* Chballs = nullptr;
    std::vector<QCheckBox*> equipment_;

    // Buttons.
    QPushButton* Command6 = nullptr;
    QPushButton* cmdsavenew = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command5 = nullptr;

    bool listClickRunning_ = false;
};

}  // namespace kv
