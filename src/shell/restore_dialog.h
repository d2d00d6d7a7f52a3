#pragma once
#include "shell/team_copy_dialog.h"

namespace kv {

// The "Restore/Import Teams" dialog `restore`: lists the team folders of a folder the user picks
// and, after a question, brings the ticked ones into the program folder. Nothing is loaded: the
// next manager command asks for a team. It closes when another window of the program becomes
// active.
class RestoreDialog : public TeamCopyDialog {
    Q_OBJECT
public:
    explicit RestoreDialog(App& app);

    void Form_Load() override;

    void ListSourceTeams();
    void Command2_Click();  // Restore/Import
    void Dir1_Click(int row);
    void Dir1_Change();

protected:
    void folderChanged() override { Dir1_Change(); }
    // "Operation Failed" as each team fails, and each team's reason at the end.
    void teamFailed(const TeamCopyResult& copied) override;
    void sayFailures(const CopyOutcome& outcome) override;

private:
    QPushButton* Command2 = nullptr;
};

}  // namespace kv
