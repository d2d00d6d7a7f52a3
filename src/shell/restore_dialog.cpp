#include "shell/restore_dialog.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include "shell/app.h"
#include "shell/backup_logic.h"
#include "teamdata/text.h"

namespace kv {

namespace {

const TeamCopyForm kForm{
    win::Restore,
    QStringLiteral("Restore/Import Teams"),
    QStringLiteral("Command2"),
    QStringLiteral("&Restore/Import"),
    QStringLiteral("Select Teams to Restore/Import  Then click Restore/Import"),
    QStringLiteral("Select Folder to Restore/Import from"),
    Qt::AlignHCenter | Qt::AlignTop,
    Qt::AlignHCenter | Qt::AlignBottom,
    QStringLiteral("Dir1"),
    QStringLiteral("Folder to Restore/Import from"),
    true,
    QSize(5790, 5670),
    QRect(210, 60, 3105, 345),      // status line
    QRect(150, 480, 3015, 255),     // bar frame
    QRect(210, 570, 2895, 75),      // bar
    QRect(3060, 870, 1815, 345),    // Restore/Import
    QRect(2580, 1290, 3000, 480),   // Label1
    QRect(60, 1200, 2265, 510),     // Label2
    QRect(2610, 1830, 1245, 285),   // Select All
    QRect(4200, 1830, 1245, 285),   // Deselect All
    QRect(2430, 2190, 3135, 2985),  // teams
    QRect(60, 1770, 2265, 315),     // places
    QRect(90, 2190, 2175, 3015),    // folders
    QRect(3600, 5250, 1215, 315),   // Exit
};

// Whether the row's folder name may be used as a team's name.
constexpr int kPlainNameRole = Qt::UserRole;

}  // namespace

RestoreDialog::RestoreDialog(App& a) : TeamCopyDialog(a, kForm) {
    Command2 = startButton;
    connect(Command2, &QPushButton::clicked, this, &RestoreDialog::Command2_Click);
}

void RestoreDialog::Form_Load() {
    startAtLastFolder();
    ListSourceTeams();
    UnloadOtherForms(app, formName());
}

void RestoreDialog::Dir1_Click(int row) { openFolderRow(row); }

void RestoreDialog::Dir1_Change() { ListSourceTeams(); }

void RestoreDialog::ListSourceTeams() {
    filelist->clear();
    for (const SourceTeam& team : listSourceTeams(currentFolder())) {
        auto* item = new QListWidgetItem(team.name, filelist);
        item->setData(kPlainNameRole, team.plainName);
    }
    filelist->clearSelection();
}

void RestoreDialog::Command2_Click() {
    showBusy();
    MessageService& messages = app.platform.messages();
    const QString from = currentFolder();
    if (messages.askBeforeDeleting(QStringLiteral("Are you sure you want to restore from ") + from,
                                   QStringLiteral("Korvane Restore Utility"), MsgButtons::YesNo,
                                   MsgIcon::Critical) != MsgResult::Yes) {
        endRun();
        return;
    }
    const int count = filelist->count();
    startRun(count);
    if (count == 0) {
        endRun();
        messages.beep();
        messages.message(QStringLiteral("No Data Found.."), QStringLiteral("Registration "), MsgButtons::OK,
                         MsgIcon::Question);
        app.state.TeamSelectRequired = 1;
        return;
    }
    // The team open may be one brought in: the next manager command asks for a team.
    app.state.TeamSelectRequired = 1;
    const QString program = QDir::cleanPath(app.folders.program);
    copyTicked([from, program](const QListWidgetItem& item, CopyOutcome& outcome) -> std::optional<TeamCopyJob> {
        const QString name = trimBlanks(item.text());
        // A folder written elsewhere may carry a name no team could have; it is not brought in.
        if (!item.data(kPlainNameRole).toBool()) {
            outcome.badNames << name;
            return std::nullopt;
        }
        return TeamCopyJob{name, subfolder(from, name), subfolder(program, name),
                           {QStringLiteral("  Copying from "), from, QLatin1Char(' ') + item.text()},
                           [source = subfolder(from, name), destination = subfolder(program, name)](
                               const CopyProgress& progress, QStringList* leftOut) {
                               return restoreTeamFiles(source, destination, leftOut, progress);
                           }};
    });
}

void RestoreDialog::teamFailed(const TeamCopyResult&) {
    app.platform.messages().message(QStringLiteral("Operation Failed"), QString(), MsgButtons::OK, MsgIcon::None);
}

void RestoreDialog::sayFailures(const CopyOutcome& outcome) {
    app.platform.messages().message(notRestoredNotice(outcome.failedTeams), QString(), MsgButtons::OK,
                                    MsgIcon::Exclamation);
}

}  // namespace kv
