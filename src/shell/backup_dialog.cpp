/*
 * The backup dialog builds on TeamCopyDialog. It lists the program folder's teams, and on Backup
 * it turns each selected team into a copy step for runCopies. Each step's end handler adds linked
 * folders, failures and leftover second names to a shared Outcome. When the run ends, one message
 * is shown for each kind of trouble, second-name removals are offered, and the run is ended.
 * folderToRemember gives the folder kept for the next time.
 */
#include "shell/backup_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <vector>

#include "platform/places.h"
#include "shell/app.h"
#include "shell/backup_logic.h"
#include "shell/caption_label.h"

namespace kv {

namespace {

// The shared layout, in the same units the dialog's own controls pass to fromTwips; the order of
// rectangles follows TeamCopyLayout's members.
const TeamCopyLayout kLayout{
    QSize(5865, 5475),
    QRect(0, 30, 3765, 345),        // status line
    QRect(210, 510, 3015, 255),     // bar frame
    QRect(270, 600, 2895, 105),     // bar
    QRect(360, 840, 1245, 285),     // Select All
    QRect(1830, 840, 1245, 285),    // Deselect All
    QRect(180, 1530, 3135, 3375),   // teams
    QRect(3480, 1560, 2175, 315),   // places
    QRect(3480, 1950, 2175, 3015),  // folders
    QRect(4050, 5070, 1215, 315),   // Exit
};

}  // namespace

BackupDialog::BackupDialog(App& a) : TeamCopyDialog(a, win::Backup, QStringLiteral("Dir2"), kLayout) {
    setWindowTitle(QStringLiteral("Backup Data"));

    Command1 = named(new QPushButton(QStringLiteral("&Backup"), this), QStringLiteral("Command1"));
    Command1->setGeometry(fromTwips(QRect(3840, 750, 1425, 345)));
    Command1->setAccessibleName(QStringLiteral("Backup"));
    Label2 = named(new QLabel(QStringLiteral("Select Destination then click Backup"), this), QStringLiteral("Label2"));
    Label2->setGeometry(fromTwips(QRect(3510, 1140, 2295, 420)));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setWordWrap(true);
    Label2->setBuddy(Drive1);
    Label1 = named(new QLabel(QStringLiteral("Click Teams to Backup"), this), QStringLiteral("Label1"));
    Label1->setGeometry(fromTwips(QRect(210, 1230, 3135, 255)));
    Label1->setBuddy(filelist);

    // The list and the drive box take their accessible names from the labels' captions, so a
    // screen reader says the same words the labels show.
    filelist->setAccessibleName(Label1->text());
    Drive1->setAccessibleName(Label2->text());
    nameControl(folderList, QStringLiteral("Destination folder"));
    setTabOrder(filelist, Command4);
    setTabOrder(Command4, Command5);
    setTabOrder(Command5, Drive1);
    setTabOrder(Drive1, folderList);
    setTabOrder(folderList, Command1);
    setTabOrder(Command1, Command3);

    connect(Command1, &QPushButton::clicked, this, &BackupDialog::Command1_Click);
    connect(folderList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Dir2_Click(folderList->row(item)); });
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
    const int count = filelist->count();
    startRun(Command1, count);
    const QString program = QDir::cleanPath(app.folders.program);
    // The base is worked out once for every team. If the chosen folder is ".../Backup/Tigers" and
    // Tigers is a local team, each team goes under ".../Backup".
    const QString base = backupBase(currentFolder(), LocalTeamNames);
    // What the run ends with, gathered on the window thread as each team's copy ends.
    struct Outcome {
        QStringList ownFolder, linked, failedTeams;
        std::vector<io::SecondName> secondNames;
    };
    // Shared ownership keeps the outcome alive for the step handlers and the final callback, which
    // may run after this method returns.
    auto outcome = std::make_shared<Outcome>();
    std::vector<TeamCopyStep> steps;
    for (int row = 0; row < count; ++row) {
        const QListWidgetItem* item = filelist->item(row);
        if (!item->isSelected()) continue;
        const QString team = item->text();
        // Written only inside the loop over selected teams; when none is selected it keeps its
        // earlier value.
        BackupDestination = base;
        const QString source = subfolder(program, team);
        const QString destination = subfolder(base, team);
        // Copying a folder onto itself could only damage it.
        if (sameFolder(source, destination)) {
            outcome->ownFolder << team;
            continue;
        }
        // Each step holds its row, a status text, a worker that copies the team's files while
        // reporting progress, and a handler for the result. The lambdas capture the paths by value
        // because they may run after the loop has moved on.
        steps.push_back({row, {QStringLiteral("  Copying  ") + team, {}, {}},
                         [source, destination](const CopyProgress& progress) {
                             return backupTeamFiles(source, destination, progress);
                         },
                         [outcome, team, destination](const TeamCopyResult& copied) {
                             // A link is reported under its destination path, and a failure under
                             // the team's name with its reason.
                             if (copied == TeamCopy::LinkedFolder) outcome->linked << destination;
                             // One team that cannot be copied keeps none of the others from their backup.
                             if (copied == TeamCopy::Failed) outcome->failedTeams << failedCopyLine(team, copied);
                             if (copied.secondName) outcome->secondNames.push_back(*copied.secondName);
                         }});
    }
    runCopies(std::move(steps), [this, count, outcome] {
        showBar(count);
        MessageService& messages = app.platform.messages();
        // A failure gives a beep, a disk-full box and then the list of teams that were not backed
        // up; notBackedUpNotice takes its default diskFull here.
        if (!outcome->failedTeams.isEmpty()) {
            messages.beep();
            messages.message(
                QStringLiteral("Disk Full - Please insert a blank formatted disk into Drive A: and try again.."),
                QStringLiteral("Disk Full "), MsgButtons::OK, MsgIcon::Question);
            messages.message(notBackedUpNotice(outcome->failedTeams), QString(), MsgButtons::OK,
                             MsgIcon::Exclamation);
        }
        if (!outcome->ownFolder.isEmpty())
            messages.message(selfCopyNotice(outcome->ownFolder), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        if (!outcome->linked.isEmpty())
            messages.message(linkedFolderNotice(outcome->linked), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        // Removals are offered after every notice, each distinct finding once; endRun comes last.
        OfferSecondNameRemovals(app, outcome->secondNames);
        endRun();
    });
}

QString BackupDialog::folderToRemember() const {
    // Empty until a backup with at least one selected team has run; after that, the base that
    // backup used.
    return BackupDestination.isEmpty() ? currentFolder() : BackupDestination;
}

}  // namespace kv
