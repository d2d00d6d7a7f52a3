/*
 * Lists the team folders found in a chosen folder and copies the selected ones into the program
 * folder. Folder browsing, the run and its bar come from TeamCopyDialog; this class adds the
 * Restore/Import button, its two labels and the tab order. Command2_Click asks first and turns
 * each selected row into a TeamCopyStep, unless the name is not plain or the copy would land on
 * itself. It gathers each step's result in one shared Outcome, which the run's end turns into
 * notices.
 */
#include "shell/restore_dialog.h"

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
#include "teamdata/text.h"

namespace kv {

namespace {

// Handed to TeamCopyDialog: the window's size comes first, then one rectangle for each shared
// control, named by its trailing note.
const TeamCopyLayout kLayout{
    QSize(5790, 5670),
    QRect(210, 60, 3105, 345),      // status line
    QRect(150, 480, 3015, 255),     // bar frame
    QRect(210, 570, 2895, 75),      // bar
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

// Drive1, folderList, filelist and Command3 to Command5 are inherited from the base; only Command2
// and the labels are made here.
RestoreDialog::RestoreDialog(App& a) : TeamCopyDialog(a, win::Restore, QStringLiteral("Dir1"), kLayout) {
    setWindowTitle(QStringLiteral("Restore/Import Teams"));

    Command2 = named(new QPushButton(QStringLiteral("&Restore/Import"), this), QStringLiteral("Command2"));
    Command2->setGeometry(fromTwips(QRect(3060, 870, 1815, 345)));
    Command2->setAccessibleName(QStringLiteral("Restore/Import"));
    Label2 = named(new QLabel(QStringLiteral("Select Folder to Restore/Import from"), this), QStringLiteral("Label2"));
    Label2->setGeometry(fromTwips(QRect(60, 1200, 2265, 510)));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    Label2->setWordWrap(true);
    Label2->setBuddy(Drive1);
    Label1 = named(new QLabel(QStringLiteral("Select Teams to Restore/Import  Then click Restore/Import"), this),
                   QStringLiteral("Label1"));
    Label1->setGeometry(fromTwips(QRect(2580, 1290, 3000, 480)));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setBuddy(filelist);

    // The lists reuse the labels' prompts as accessible names, so a screen reader reads the same
    // words that are shown.
    filelist->setAccessibleName(Label1->text());
    Drive1->setAccessibleName(Label2->text());
    nameControl(folderList, QStringLiteral("Folder to Restore/Import from"));
    // Tab goes from the folder pickers to the team list, then to the buttons, ending on Command3.
    setTabOrder(Drive1, folderList);
    setTabOrder(folderList, filelist);
    setTabOrder(filelist, Command4);
    setTabOrder(Command4, Command5);
    setTabOrder(Command5, Command2);
    setTabOrder(Command2, Command3);

    connect(Command2, &QPushButton::clicked, this, &RestoreDialog::Command2_Click);
    // The clicked item is turned back into its row, because Dir1_Click works by row.
    connect(folderList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Dir1_Click(folderList->row(item)); });
}

// The folder is chosen before the teams are listed, since ListSourceTeams reads currentFolder().
void RestoreDialog::Form_Load() {
    startAtLastFolder();
    ListSourceTeams();
    UnloadOtherForms(app, formName());
}

void RestoreDialog::Dir1_Click(int row) { openFolderRow(row); }

// Reached through folderChanged, so the team list follows every change of folder.
void RestoreDialog::Dir1_Change() { ListSourceTeams(); }

// Each row keeps its plainName flag under kPlainNameRole, which Command2_Click reads. The
// selection is cleared so that no team is ticked until the user picks one.
void RestoreDialog::ListSourceTeams() {
    filelist->clear();
    for (const SourceTeam& team : listSourceTeams(currentFolder())) {
        auto* item = new QListWidgetItem(team.name, filelist);
        item->setData(kPlainNameRole, team.plainName);
    }
    filelist->clearSelection();
}

// showBusy comes first, so every way out has to reach endRun, including a "No" answer.
void RestoreDialog::Command2_Click() {
    showBusy();
    App& a = app;
    MessageService& messages = a.platform.messages();
    const QString from = currentFolder();
    // Any answer other than Yes ends the run with nothing copied.
    if (messages.askBeforeDeleting(QStringLiteral("Are you sure you want to restore from ") + from,
                                   QStringLiteral("Korvane Restore Utility"), MsgButtons::YesNo,
                                   MsgIcon::Critical) != MsgResult::Yes) {
        endRun();
        return;
    }
    // count covers every listed row, not only the selected ones, and it sizes the run and the bar.
    // Zero means the folder showed no teams. If rows exist but none are selected, steps stays
    // empty.
    const int count = filelist->count();
    startRun(Command2, count);
    if (count == 0) {
        endRun();
        messages.beep();
        messages.message(QStringLiteral("No Data Found.."), QStringLiteral("Registration "), MsgButtons::OK,
                         MsgIcon::Question);
        // Set even here, matching the end of a full run.
        a.state.TeamSelectRequired = 1;
        return;
    }

    // The cleaned program path is joined with each team name and compared with the source.
    const QString program = QDir::cleanPath(a.folders.program);
    // What the run ends with, gathered on the window thread as each team's copy ends.
    struct Outcome {
        QStringList badNames, ownFolder, linked, unfinished, leftOut, failedTeams;
        std::vector<io::SecondName> secondNames;
    };
    // Shared, so every step's finish callback and the end callback all write to and read the same
    // Outcome.
    auto outcome = std::make_shared<Outcome>();
    std::vector<TeamCopyStep> steps;
    for (int row = 0; row < count; ++row) {
        const QListWidgetItem* item = filelist->item(row);
        if (!item->isSelected()) continue;
        // The trimmed name builds the folder paths, while the caption uses the untrimmed text.
        const QString name = trimBlanks(item->text());
        // A folder written elsewhere may carry a name no team could have; it is not brought in.
        if (!item->data(kPlainNameRole).toBool()) {
            outcome->badNames << name;
            continue;
        }
        const QString source = subfolder(from, name);
        const QString destination = subfolder(program, name);
        // Copying a folder onto itself could only damage it.
        if (sameFolder(source, destination)) {
            outcome->ownFolder << name;
            continue;
        }
        // One list per team: the copy writes its left-out files here, and the finish callback adds
        // them to the Outcome.
        auto leftOut = std::make_shared<QStringList>();
        // A step is its row, the pieces of its progress caption, the copy work and the finish
        // callback.
        steps.push_back({row, {QStringLiteral("  Copying from "), from, QLatin1Char(' ') + item->text()},
                         [source, destination, leftOut](const CopyProgress& progress) {
                             return restoreTeamFiles(source, destination, leftOut.get(), progress);
                         },
                         [&messages, outcome, name, source, destination, leftOut](const TeamCopyResult& copied) {
                             outcome->leftOut << *leftOut;
                             // One result can add to several lists: a failed copy may still carry
                             // a second name.
                             if (copied == TeamCopy::LinkedFolder) outcome->linked << destination;
                             if (copied == TeamCopy::UnfinishedChange) outcome->unfinished << source;
                             // A failure is reported at once with "Operation Failed", and the
                             // team's reason is kept for the notice at the end.
                             if (copied == TeamCopy::Failed) {
                                 messages.message(QStringLiteral("Operation Failed"), QString(), MsgButtons::OK,
                                                  MsgIcon::None);
                                 outcome->failedTeams << failedCopyLine(name, copied);
                             }
                             if (copied.secondName) outcome->secondNames.push_back(*copied.secondName);
                         }});
    }
    // Once all steps are done, one notice is shown for each non-empty list, in a fixed order.
    // Second-name removals are offered only after those notices.
    runCopies(std::move(steps), [this, &a, &messages, count, outcome] {
        showBar(count);
        const Outcome& o = *outcome;
        if (!o.badNames.isEmpty())
            messages.message(folderNameNotice(o.badNames), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        if (!o.ownFolder.isEmpty())
            messages.message(selfCopyNotice(o.ownFolder), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        if (!o.linked.isEmpty())
            messages.message(linkedFolderNotice(o.linked), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        if (!o.unfinished.isEmpty())
            messages.message(unfinishedChangeNotice(o.unfinished), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        if (!o.leftOut.isEmpty())
            messages.message(leftOutNotice(o.leftOut), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        if (!o.failedTeams.isEmpty())
            messages.message(notRestoredNotice(o.failedTeams), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        OfferSecondNameRemovals(a, o.secondNames);
        endRun();
        // The team open may be one brought in: the next manager command asks for a team.
        a.state.TeamSelectRequired = 1;
    });
}

}  // namespace kv
