#pragma once
#include "shell/window.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kv {

// The Teams dialog `filefrm`: lists the team folders and, by TeamsDialogMode, applies, adds or
// deletes one. It closes itself when another window of the program becomes active.
class TeamsDialog : public Window {
    Q_OBJECT
public:
    explicit TeamsDialog(App& app);

    void Form_Load() override;
    void Form_Unload() override;

    void ListTeams();
    void filelist_Click(int row);
    void filelist_DblClick(QListWidgetItem* item);
    void Command4_Click();  // Apply
    void Command1_Click();  // Add
    void Command3_Click();  // Delete

    // The folder path of a listed team: program folder and name, no "/" at the end.
    QString teamPath(const QString& name) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showAddMode();
    // A team is picked in the list; else says to pick one before clicking this button.
    bool teamPicked(const QString& then);
    void rememberTeam(const QString& name, const QString& stored);

    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* filelist = nullptr;
    QLabel* lblfile = nullptr;
    QString SelectedTeamPath;
};

}  // namespace kv
