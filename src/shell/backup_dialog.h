#pragma once
#include "shell/team_copy_dialog.h"

namespace kv {

// The "Backup Data" dialog `copydat`: copies the ticked team folders into a folder the user picks,
// one folder per team, and closes. It closes when another window of the program becomes active.
class BackupDialog : public TeamCopyDialog {
    Q_OBJECT
public:
    explicit BackupDialog(App& app);

    void Form_Load() override;

    void ListLocalTeams();
    void Command1_Click();  // Backup
    void Dir2_Click(int row);

protected:
    // Where the last backup went; the folder shown when none ran.
    QString folderToRemember() const override;
    // One box with each team and why, the disk named full where it is.
    void sayFailures(const CopyOutcome& outcome) override;

private:
    QPushButton* Command1 = nullptr;
    QStringList LocalTeamNames;
    QString BackupDestination;
};

}  // namespace kv
