#include "shell/backup_dialog.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include "shell/app.h"
#include "shell/backup_logic.h"

namespace kv {

namespace {

const TeamCopyForm kForm{
    win::Backup,
    QStringLiteral("Backup Data"),
    QStringLiteral("Command1"),
    QStringLiteral("&Backup"),
    QStringLiteral("Click Teams to Backup"),
    QStringLiteral("Select Destination then click Backup"),
    Qt::AlignLeft | Qt::AlignVCenter,
    Qt::AlignHCenter | Qt::AlignTop,
    QStringLiteral("Dir2"),
    QStringLiteral("Destination folder"),
    false,
    QSize(5865, 5475),
    QRect(0, 30, 3765, 345),        // status line
    QRect(210, 510, 3015, 255),     // bar frame
    QRect(270, 600, 2895, 105),     // bar
    QRect(3840, 750, 1425, 345),    // Backup
    QRect(210, 1230, 3135, 255),    // Label1
    QRect(3510, 1140, 2295, 420),   // Label2
    QRect(360, 840, 1245, 285),     // Select All
    QRect(1830, 840, 1245, 285),    // Deselect All
    QRect(180, 1530, 3135, 3375),   // teams
    QRect(3480, 1560, 2175, 315),   // places
    QRect(3480, 1950, 2175, 3015),  // folders
    QRect(4050, 5070, 1215, 315),   // Exit
};

}  // namespace

BackupDialog::BackupDialog(App& a) : TeamCopyDialog(a, kForm) {
    Command1 = startButton;
    connect(Command1, &QPushButton::clicked, this, &BackupDialog::Command1_Click);
}

void BackupDialog::Form_Load() {
    startAtLastFolder();
    ListLocalTeams();
    UnloadOtherForms(app, formName());
}

void BackupDialog::ListLocalTeams() {
    const LocalTeams teams = listLocalTeams(app.folders.program);
    filelist->clear();
    filelist->addItems(teams.listed);
    LocalTeamNames = teams.localTeamNames;
    filelist->clearSelection();
}

void BackupDialog::Dir2_Click(int row) { openFolderRow(row); }

void BackupDialog::Command1_Click() {
    startRun(filelist->count());
    const QString program = QDir::cleanPath(app.folders.program);
    const QString base = backupBase(currentFolder(), LocalTeamNames);
    copyTicked([this, program, base](const QListWidgetItem& item, CopyOutcome&) -> std::optional<TeamCopyJob> {
        const QString team = item.text();
        BackupDestination = base;
        return TeamCopyJob{team, subfolder(program, team), subfolder(base, team),
                           {QStringLiteral("  Copying  ") + team, {}, {}},
                           [source = subfolder(program, team), destination = subfolder(base, team)](
                               const CopyProgress& progress, QStringList*) {
                               return backupTeamFiles(source, destination, progress);
                           }};
    });
}

void BackupDialog::sayFailures(const CopyOutcome& outcome) {
    MessageService& messages = app.platform.messages();
    messages.beep();
    messages.message(notBackedUpNotice(outcome.failedTeams, outcome.diskFull), notBackedUpTitle(outcome.diskFull),
                     MsgButtons::OK, MsgIcon::Exclamation);
}

QString BackupDialog::folderToRemember() const {
    return BackupDestination.isEmpty() ? currentFolder() : BackupDestination;
}

}  // namespace kv
