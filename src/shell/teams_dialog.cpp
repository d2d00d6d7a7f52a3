/*
 * Lists the team folders under the program folder and, by app.state.TeamsDialogMode, lets the user
 * apply, add or delete one, with only that mode's button shown. Form_Load picks the mode, then
 * ListTeams fills the list and switches to add mode when it is empty. Picking a row stores the
 * team's path in SelectedTeamPath and lblfile. Apply loads that folder into app.state, remembers
 * it in Teams.ini, opens the Team Manager and unloads the dialog. Add creates a folder and applies
 * it at once; Delete removes the team's data files and forgets the stored team.
 */
#include "shell/teams_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "shell/app.h"
#include "shell/bindings.h"
#include "shell/caption_label.h"
#include "shell/teams_logic.h"
#include "teamdata/ini.h"
#include "teamdata/recordfile.h"
#include "teamdata/records.h"
#include "teamdata/teamfiles.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// The main window's title starts with this; Apply adds the stored team name after it, and Delete
// puts it back alone.
const QString kCaptionStart = text::CaptionStart;

// All three action buttons are built hidden on the same rectangle, which works because Form_Load
// and showAddMode show at most one of them.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    // One action button shows at a time; Return anywhere in the dialog runs it.
    b->setDefault(true);
    b->hide();
    return b;
}

}  // namespace

TeamsDialog::TeamsDialog(App& a) : Window(a, win::Teams) {
    setCloseRule(CloseRule::CloseForOtherWindow);
    closeOnEscape();
    setWindowTitle(QStringLiteral("Teams"));
    setFixedSize(300, 300);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The name is the team's: held, as it is typed, to what Teams.ini and the team record's name
    // field can hold (the Team Manager shows it there and stores it).
    holdToStoredText(Text1, static_cast<qsizetype>(TeamInfoRecord::TeamName.width));
    Text1->setGeometry(10, 10, 180, 26);
    Text1->hide();
    Command4 = button(this, "Command4", QStringLiteral("&Apply"), QRect(200, 10, 90, 26));
    Command3 = button(this, "Command3", QStringLiteral("&Delete"), QRect(200, 10, 90, 26));
    Command1 = button(this, "Command1", QStringLiteral("&Add"), QRect(200, 10, 90, 26));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 44, 280, 20);
    // The instruction names the name box it asks for.
    Label1->setBuddy(Text1);

    filelist = new QListWidget(this);
    filelist->setObjectName(QStringLiteral("filelist"));
    filelist->setSelectionMode(QAbstractItemView::SingleSelection);
    filelist->setGeometry(10, 70, 280, 220);
    nameControl(filelist, QStringLiteral("Teams"));

    lblfile = new QLabel(this);
    lblfile->setObjectName(QStringLiteral("lblfile"));
    lblfile->hide();

    connect(Command4, &QPushButton::clicked, this, &TeamsDialog::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &TeamsDialog::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &TeamsDialog::Command3_Click);
    connect(filelist, &QListWidget::currentRowChanged, this, &TeamsDialog::filelist_Click);
    connect(filelist, &QListWidget::itemDoubleClicked, this, &TeamsDialog::filelist_DblClick);
}

QString TeamsDialog::teamPath(const QString& name) const { return app.folders.program + name; }

void TeamsDialog::Form_Load() {
    // Any other mode shows no button, but the list is still filled and an empty list still turns
    // to add mode.
    switch (app.state.TeamsDialogMode) {
        case TeamsDialogAction::Select:
            Command4->show();
            Label1->setText(QStringLiteral("Select Team then Click Apply"));
            break;
        case TeamsDialogAction::Add: showAddMode(); break;
        case TeamsDialogAction::Delete:
            Command3->show();
            Label1->setText(QStringLiteral("Select Team to Remove then Click Delete"));
            break;
        default: break;
    }
    // Listed after the mode's button is shown, so an empty list overrides any mode with add mode.
    ListTeams();
}

void TeamsDialog::showAddMode() {
    Text1->show();
    Command1->show();
    Command4->hide();
    Command3->hide();
    Label1->setText(QStringLiteral("Type in Team Name then Click Add"));
}

void TeamsDialog::ListTeams() {
    filelist->clear();
    filelist->addItems(listTeamNames(app.folders.program));
    // Nothing is picked after listing.
    filelist->setCurrentRow(-1);
    filelist->clearSelection();
    if (filelist->count() == 0) showAddMode();
}

void TeamsDialog::filelist_Click(int row) {
    // Row -1 gives no item.
    QListWidgetItem* item = filelist->item(row);
    if (!item) return;
    // The row the keys moved to is picked as a click picks it: the one Apply and Delete act on.
    if (!item->isSelected()) filelist->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    const QString name = trimBlanks(item->text());
    lblfile->setText(teamPath(name));
    SelectedTeamPath = teamPath(name);
    // Other windows read the picked name from the shared state.
    app.state.TeamPickedName = name;
}

void TeamsDialog::filelist_DblClick(QListWidgetItem* item) {
    if (!item) return;
    // The first click of a double-click already picked the row through currentRowChanged, so Apply
    // finds SelectedTeamPath set.
    lblfile->setText(teamPath(trimBlanks(item->text())));
    Command4_Click();
}

// then is the button's caption without its accelerator: "&Apply" gives "Apply" in the message.
bool TeamsDialog::teamPicked(const QString& then) {
    if (filelist->currentItem() && !SelectedTeamPath.isEmpty()) return true;
    if (filelist->count() == 0) return false;  // nothing to pick: the dialog asks for a name instead
    app.messages().message(QStringLiteral("Select a team in the list first, then click %1.").arg(then), QString(),
                           MsgButtons::OK, MsgIcon::Information);
    return false;
}

void TeamsDialog::Command4_Click() {
    if (!teamPicked(QString(Command4->text()).remove(u'&'))) return;
    QListWidgetItem* item = filelist->currentItem();
    TeamState& s = app.state;
    const QString name = trimBlanks(item->text());
    // A listed path such as /opt/kv/Lions becomes the team folder /opt/kv/Lions/.
    s.TeamFolder = trimBlanks(lblfile->text()) + QLatin1Char('/');
    // The form Teams.ini keeps and the title shows: Lions becomes \Lions\.
    const QString stored = QLatin1Char('\\') + name + QLatin1Char('\\');
    // Teams.ini is written before the load, so the name is stored even when the folder then cannot
    // be opened.
    rememberTeam(name, stored);
    // Copied first because the load can clear s.TeamFolder (checked below), while the message
    // still needs the path.
    const QString folder = s.TeamFolder;
    const TeamLoadResult loaded = LoadTeamData(s, app.platform.clock().now());
    if (const QString problem = teamLoadProblem(folder, loaded); !problem.isEmpty())
        app.messages().message(problem, QString(), MsgButtons::OK, MsgIcon::Exclamation);
    if (loaded.secondName) OfferSecondNameRemoval(app, *loaded.secondName);
    // The folder could not be opened: no team is current, and the dialog stays for another pick.
    if (s.TeamFolder.isEmpty()) return;
    app.windows.show(win::TeamManager);
    // For example, the title becomes kCaptionStart followed by \Lions\.
    app.windows.reach(win::Main).setWindowTitle(kCaptionStart + stored);
    unloadSelf();
    // Cleared after unloading, so whatever Form_Unload set does not outlast a completed apply.
    s.TeamSelectRequired = 0;
}

// TEAMNAME names the applied team, so the next start opens it. A folder name Teams.ini cannot
// hold back whole (made outside the program) is not stored: no team rather than another one
// is opened next time, and the user is told.
void TeamsDialog::rememberTeam(const QString& name, const QString& stored) {
    // When the name cannot be kept, an empty TEAMNAME is written, which also drops any team stored
    // before.
    const QString problem = teamNameStorageProblem(name);
    const WriteResult written = writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"),
                                            problem.isEmpty() ? stored : QString(), app.teamsIni());
    const QString notRemembered = QStringLiteral("The team \"%1\" will not be remembered at the next start.").arg(name);
    if (problem.isEmpty()) {
        // ReportWrite says nothing when the write succeeded.
        ReportWrite(app, written, notRemembered);
        return;
    }
    QString text = notRemembered + QLatin1Char('\n') + problem;
    if (!written) text += QLatin1Char('\n') + written.error;
    app.messages().message(text, QString(), MsgButtons::OK, MsgIcon::Exclamation);
}

void TeamsDialog::Command1_Click() {
    // An empty or all-blank name does nothing, with no message.
    const QString name = trimBlanks(Text1->text());
    if (name.isEmpty()) return;
    if (const QString problem = teamNameProblem(name); !problem.isEmpty()) {
        app.platform.messages().message(problem, QString(), MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    const QString notCreated = QStringLiteral("The team folder \"%1\" could not be created.").arg(name);
    const WriteResult made = createTeamFolder(app.platform.files(), app.folders.program, name);
    // The list is refreshed before the result is checked, so it shows whatever the attempt left.
    ListTeams();
    if (!ReportWrite(app, made, notCreated)) return;
    // The list holds trimmed folder names and name is trimmed too, so a created folder is found by
    // its exact text.
    const QList<QListWidgetItem*> found = filelist->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        app.platform.messages().message(notCreated, QString(), MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // This fires currentRowChanged, so filelist_Click sets SelectedTeamPath before Apply runs.
    filelist->setCurrentItem(found.first());
    Command4_Click();
}

void TeamsDialog::Command3_Click() {
    // Nothing is removed before a team has been picked in the list.
    if (!teamPicked(QString(Command3->text()).remove(u'&'))) return;
    QListWidgetItem* item = filelist->currentItem();
    // The untrimmed text is only used in the messages.
    const QString name = item->text();
    MessageService& msg = app.platform.messages();
    msg.beep();
    if (msg.askBeforeDeleting(QStringLiteral("Are you sure you want to delete  ") + name, QStringLiteral("Delete Team"),
                              MsgButtons::OKCancel, MsgIcon::Question) != MsgResult::OK)
        return;

    const TeamDeleteResult removed = deleteTeamDataFiles(app.platform.files(), app.folders.program, SelectedTeamPath);
    SelectedTeamPath.clear();
    ListTeams();
    // When a team remains, filelist_Click overwrites this at once.
    lblfile->setText(app.folders.program);
    // Row 0 reaches filelist_Click, which picks the first remaining team and sets SelectedTeamPath
    // and TeamPickedName again.
    if (filelist->count() > 0) filelist->setCurrentRow(0);

    TeamState& s = app.state;
    // The stored team is forgotten and no team is current, whichever team was deleted, so a team
    // must be picked again.
    const WriteResult forgotten =
        writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QString(), app.teamsIni());
    s.TeamSelectRequired = 1;
    s.TeamFolder.clear();
    app.windows.reach(win::Main).setWindowTitle(kCaptionStart);
    if (!removed.allRemoved) {
        QString text = QStringLiteral("Some files of %1 could not be deleted.").arg(name);
        // A folder refused before any file was tried may give no failure lines, and then only the
        // first sentence shows.
        if (!removed.failures.isEmpty()) text += QLatin1Char('\n') + removed.failures.join(QLatin1Char('\n'));
        msg.message(text, QString(), MsgButtons::OK, MsgIcon::Exclamation);
    }
    ReportWrite(app, forgotten, QStringLiteral("The next start may still look for the team that was current before."));
}

void TeamsDialog::keyPressEvent(QKeyEvent* event) {
    // The name box and the list leave Return to the dialog.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return Window::keyPressEvent(event);
    // The first visible button among Add, Apply and Delete is clicked; with none visible the key
    // is dropped.
    for (QPushButton* action : {Command1, Command4, Command3}) {
        if (action->isHidden()) continue;
        action->click();
        return;
    }
}

void TeamsDialog::Form_Unload() {
    // Closing with no team listed leaves a team still to be chosen.
    if (filelist->count() == 0) app.state.TeamSelectRequired = 1;
}

}  // namespace kv
