/*
 * Runs the Schedule Manager window, which lists a team's games and practices, edits one entry at a
 * time and keeps the season record and the list boxes in step with the stored table. The window is
 * in one of two modes: add mode, with Command1 as Save, ccancel and the date hint shown, and edit
 * mode, with Command7 as Save and the list enabled. The app state's DataChanged flag marks an
 * unsaved edit; the change signals set it, and lstSchedule_Click offers to save it before another
 * row is shown. Each save or delete writes the table through ScheduleChange or
 * DeleteScheduleEntry. It then rebuilds the listing in FillScheduleList, offers new pick texts
 * through FillPickLists and selects a row again. The per-window vars carry ShownRow (1-based),
 * PendingSaveRow, SaveRowGiven and SkipAddAnother from one handler to the next.
 */
#include "schedule/schedule_manager.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "schedule/printout_text.h"
#include "schedule/schedule_ops.h"
#include "schedule/schedule_page.h"
#include "schedule/schedule_printout.h"
#include "shell/app.h"
#include "shell/bindings.h"
#include "shell/caption_label.h"
#include "shell/report_viewer.h"
#include "shell/trigger_label.h"
#include "teamdata/dates.h"
#include "teamdata/numbers.h"
#include "teamdata/recordfile.h"
#include "teamdata/teamfiles.h"
#include "teamdata/text.h"

namespace kv {

namespace {

const QString kWindowName = win::ScheduleManager;
const QString kSaveTitle = text::SaveWarningTitle;
// Passed to ReportWrite when a write fails, with the save warning title.
const QString kNotSaved = QStringLiteral("The schedule could not be saved.");
const QString kNotDeleted = QStringLiteral("The game or practice could not be deleted.");

// A caption label that starts empty and shows (a trigger label is hidden with "1"). Made inside
// the manager: shown without a parent it would open as a window of its own for a moment and take
// the keyboard from the main window.
TriggerLabel* captionLabel(const QString& name, QWidget* manager) {
    auto* l = new TriggerLabel(name, manager);
    l->setText(QString());
    l->show();
    return l;
}

}  // namespace

// Builds the controls, the layout, the field bindings and the connections only. No entry is shown
// until loadManager runs. The last binding shows nothing and stores the team label's text as each
// entry's TeamName.
ScheduleManager::ScheduleManager(App& a)
    : ManagerWindow(a, kWindowName,
                    {HelpTopic::ScheduleManager, ManagerView::Schedule, std::nullopt, false, ctl::ScheduleItem}) {
    setWindowTitle(QStringLiteral("Schedule Manager"));

    Label5 = named(new QLabel, QStringLiteral("Label5"));
    QFont titleFont = Label5->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    Label5->setFont(titleFont);

    // The list rows are fixed-width text. A monospace font keeps every column under its heading
    // word in Label6.
    QFont fixed(QStringLiteral("Courier New"), 9);
    fixed.setStyleHint(QFont::Monospace);
    Label6 = named(new QLabel(ScheduleListHeading()), QStringLiteral("Label6"));
    Label6->setFont(fixed);
    lstSchedule = named(new ScheduleListView, ctl::ScheduleList);
    lstSchedule->setFont(fixed);
    // Room for 99 of the widest letter, one more than a 98-character row.
    lstSchedule->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(99, u'W')));
    nameControl(lstSchedule, QStringLiteral("Schedule"));

    txtdate = captionLabel(ctl::GameDate, this);
    txtdate->setFrameShape(QFrame::Panel);
    txtdate->setFrameShadow(QFrame::Sunken);
    txtdate->setMinimumWidth(120);
    Command5 = named(new QPushButton(QStringLiteral(":::")), QStringLiteral("Command5"));
    Command5->setAccessibleName(QStringLiteral("Choose date"));
    lclick = named(new QLabel(QStringLiteral("   <--- Click button")), ctl::DateHint);
    lclick->hide();
    ctim = named(new QComboBox, QStringLiteral("ctim"));
    ctim->setEditable(true);
    txtaway = named(new QLabel, QStringLiteral("txtaway"));
    txtAScore = named(new QLineEdit, QStringLiteral("txtAScore"));
    comteam = named(new QComboBox, QStringLiteral("comteam"));
    comteam->setEditable(true);
    txtHScore = named(new QLineEdit, QStringLiteral("txtHScore"));
    fieldname = named(new QComboBox, QStringLiteral("fieldname"));
    fieldname->setEditable(true);
    // NoInsert keeps typed text out of the lists. Their items come only from FillPickLists,
    // through the DeferredItems below.
    for (QComboBox* c : {ctim, comteam, fieldname}) {
        c->setInsertPolicy(QComboBox::NoInsert);
        // Sized by the field, not by measuring every text a schedule holds.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // Each DeferredItems is a child of its box and lives as long as the box. The boxes stay empty
    // until FillPickLists offers texts and the user reaches a box.
    ctimItems_ = new DeferredItems(ctim);
    comteamItems_ = new DeferredItems(comteam);
    fieldnameItems_ = new DeferredItems(fieldname);
    ctim->setMinimumContentsLength(10);
    comteam->setMinimumContentsLength(24);
    fieldname->setMinimumContentsLength(24);
    // Each box and option has a letter of its own caption beside the buttons' and the menus'.
    homeopt = named(new QCheckBox(QStringLiteral("Ho&me")), QStringLiteral("homeopt"));
    awayopt = named(new QCheckBox(QStringLiteral("Awa&y")), QStringLiteral("awayopt"));
    // The boxes carry no caption of their own (too narrow to read); the labels beside them say it.
    cwin = named(new QCheckBox, QStringLiteral("cwin"));
    cloose = named(new QCheckBox, QStringLiteral("cloose"));
    // A button's id and its index in gstate are the GameType value it stands for, as showEntry and
    // entryFromControls use them. Index 0, with no caption, stands for no type.
    gstateGroup = new QButtonGroup(this);
    const QString typeCaptions[5] = {QString(), QStringLiteral("Pra&ctice"), QStringLiteral("&Game"),
                                     QStringLiteral("Play&off Game"), QStringLiteral("Tour&nament Game")};
    for (int i = 0; i < 5; ++i) {
        gstate[i] = named(new QRadioButton(typeCaptions[i]), QStringLiteral("gstate"), i);
        gstateGroup->addButton(gstate[i], i);
    }
    // The hidden button is never checked in this window, so a visible type is always the one
    // stored.
    gstate[0]->hide();

    Cmdadd = named(new QPushButton(QStringLiteral("&Add New")), QStringLiteral("Cmdadd"));
    ccancel = named(new QPushButton(QStringLiteral("Cancel &Add New")), QStringLiteral("ccancel"));
    ccancel->hide();
    // The add-mode Save. It shares a grid cell with Command7, and runVisibleSave tells the two
    // apart by which one is hidden.
    Command1 = named(new QPushButton(QStringLiteral("&Save")), QStringLiteral("Command1"));
    Command1->hide();
    // The edit-mode Save, for the entry shown. Cmdadd_Click and enterEmptyState disable it while a
    // new entry is being typed.
    Command7 = named(new QPushButton(QStringLiteral("&Save")), QStringLiteral("Command7"));
    Command4 = named(new QPushButton(QStringLiteral("&Delete Selection")), QStringLiteral("Command4"));
    Command2 = named(new QPushButton(QStringLiteral("&View Calendar")), QStringLiteral("Command2"));
    cmdPrint = named(new QPushButton(QStringLiteral("&Print")), QStringLiteral("cmdPrint"));
    Command3 = named(new QPushButton(QStringLiteral("He&lp")), QStringLiteral("Command3"));

    Lwin = captionLabel(QStringLiteral("Lwin"), this);
    Lloss = captionLabel(QStringLiteral("Lloss"), this);
    Ltie = captionLabel(QStringLiteral("Ltie"), this);
    lwinper = named(new QLabel, QStringLiteral("lwinper"));
    for (QLabel* l : {static_cast<QLabel*>(Lwin), static_cast<QLabel*>(Lloss), static_cast<QLabel*>(Ltie), lwinper})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    // Holds the shown entry's GameId, which showEntry sets. It stays hidden.
    l11 = named(new QLabel, QStringLiteral("l11"));
    l11->hide();
    // Setting this label's text runs Command8_Click, and Label14 runs ExportScheduleHtml. Both
    // export the page without a visible button.
    Label12 = new TriggerLabel(ctl::SchedulePageEmail);
    Label14 = new TriggerLabel(ctl::SchedulePage);
    // Clicked only through Label12. It exports the page and then opens the email window.
    Command8 = named(new QPushButton(QStringLiteral("Command8"), this), QStringLiteral("Command8"));
    Command8->hide();

    // What a screen reader says for the controls without a caption label of their own.
    nameValueLabel(txtdate, QStringLiteral("Date"));
    nameValueLabel(txtaway, QStringLiteral("Team"));
    txtAScore->setAccessibleName(QStringLiteral("Team score"));
    txtHScore->setAccessibleName(QStringLiteral("Opponent score"));
    // A score is stored as a whole number: its box takes what a grid cell of one takes.
    for (QLineEdit* score : {txtAScore, txtHScore})
        score->setValidator(new StoredTextLimit(score, StoredTextLimit::kAnyLength, Letters::Digits));
    nameValueLabel(Lwin, QStringLiteral("Wins"));
    nameValueLabel(Lloss, QStringLiteral("Losses"));
    nameValueLabel(Ltie, QStringLiteral("Ties"));
    nameValueLabel(lwinper, QStringLiteral("Win%"));

    // Layout: title, list, editor, record, buttons.
    auto* editor = new QGridLayout;
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtdate);
    dateRow->addWidget(Command5);
    dateRow->addWidget(lclick);
    dateRow->addStretch();
    // The date button's caption has no letter: the Date caption lends it one.
    auto* dateCaption = new QLabel(QStringLiteral("Dat&e"));
    // Alt+E on the caption presses the date button, which opens the calendar.
    dateCaption->setBuddy(Command5);
    editor->addWidget(dateCaption, 0, 0);
    editor->addLayout(dateRow, 0, 1);
    editor->addWidget(captionFor(ctim, QStringLiteral("Time")), 0, 2);
    editor->addWidget(ctim, 0, 3);
    editor->addWidget(txtaway, 1, 1);
    editor->addWidget(new QLabel(QStringLiteral("Score")), 1, 2);
    editor->addWidget(txtAScore, 1, 3);
    editor->addWidget(captionFor(comteam, QStringLiteral("Versus")), 2, 0);
    editor->addWidget(comteam, 2, 1);
    editor->addWidget(txtHScore, 2, 3);
    editor->addWidget(captionFor(fieldname, QStringLiteral("Location")), 3, 0);
    editor->addWidget(fieldname, 3, 1);
    auto* homeAway = new QHBoxLayout;
    homeAway->addWidget(homeopt);
    homeAway->addWidget(awayopt);
    editor->addLayout(homeAway, 3, 3);
    auto* types = new QHBoxLayout;
    for (QRadioButton* r : gstate) types->addWidget(r);
    types->addStretch();
    editor->addLayout(types, 4, 0, 1, 4);
    auto* defaults = new QHBoxLayout;
    defaults->addWidget(captionFor(cwin, QStringLiteral("Default W&in")));
    defaults->addWidget(cwin);
    defaults->addWidget(captionFor(cloose, QStringLiteral("Defa&ult Loss")));
    defaults->addWidget(cloose);
    defaults->addStretch();
    editor->addLayout(defaults, 5, 0, 1, 4);

    auto* record = new QHBoxLayout;
    record->addWidget(new QLabel(QStringLiteral("Wins")));
    record->addWidget(Lwin);
    record->addWidget(new QLabel(QStringLiteral("Losses")));
    record->addWidget(Lloss);
    record->addWidget(new QLabel(QStringLiteral("Ties")));
    record->addWidget(Ltie);
    record->addWidget(new QLabel(QStringLiteral("Win%")));
    record->addWidget(lwinper);
    record->addStretch();
    record->addWidget(l11);
    record->addWidget(Label12);
    record->addWidget(Label14);

    // "Add New" and "Cancel Add New" share one place, and so do the two Saves: one of each
    // pair shows at a time, the add-mode one on top.
    auto* buttons = new QGridLayout;
    buttons->addWidget(Cmdadd, 0, 0);
    buttons->addWidget(ccancel, 0, 0);
    buttons->addWidget(Command7, 0, 1);
    buttons->addWidget(Command1, 0, 1);
    int column = 2;
    for (QPushButton* b : {Command4, Command2, cmdPrint, Command3}) buttons->addWidget(b, 0, column++);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Label5);
    main->addWidget(Label6);
    main->addWidget(lstSchedule, 1);
    main->addLayout(editor);
    main->addLayout(record);
    main->addLayout(buttons);
    // Raised so that the add-mode button of each shared cell is the one on top.
    ccancel->raise();
    Command1->raise();

    // Names are stored as typed, blanks and all.
    entryBinding_.bind(comteam, ScheduleEntry::Opponent, Typed::AsTyped)
        .bind(fieldname, ScheduleEntry::Location, Typed::AsTyped)
        .bind(ctim, ScheduleEntry::GameTime, Typed::AsTyped)
        .bind([](const ScheduleEntry&, Shown) {},
              [this](ScheduleEntry& e) { e.set(ScheduleEntry::TeamName, txtaway->text()); });

    // Handlers.
    connect(lstSchedule, &ScheduleListView::currentRowChanged, this, [this] { lstSchedule_Click(); });
    connect(Cmdadd, &QPushButton::clicked, this, &ScheduleManager::Cmdadd_Click);
    connect(ccancel, &QPushButton::clicked, this, &ScheduleManager::ccancel_Click);
    connect(Command1, &QPushButton::clicked, this, &ScheduleManager::Command1_Click);
    connect(Command7, &QPushButton::clicked, this, &ScheduleManager::Command7_Click);
    connect(Command4, &QPushButton::clicked, this, &ScheduleManager::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &ScheduleManager::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &ScheduleManager::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ScheduleManager::Command3_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &ScheduleManager::cmdPrint_Click);
    connect(homeopt, &QCheckBox::toggled, this, &ScheduleManager::homeopt_Click);
    connect(awayopt, &QCheckBox::toggled, this, &ScheduleManager::awayopt_Click);
    connect(cwin, &QCheckBox::toggled, this, &ScheduleManager::cwin_Click);
    connect(cloose, &QCheckBox::toggled, this, &ScheduleManager::cloose_Click);
    // Only the button that turns on marks a change. The one that turns off reports false and is
    // ignored, so one switch of type marks once.
    for (QRadioButton* r : gstate)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) markChanged();
        });
    // Typing or picking a time, opponent or place marks the entry changed, so closing never drops
    // it unasked. Only a new text counts: the box also reports a pick when the cursor merely
    // leaves it over a text of its list, and a visit is no change.
    for (QComboBox* c : {ctim, comteam, fieldname})
        connect(c, &QComboBox::editTextChanged, this, &ScheduleManager::markChanged);
    connect(txtAScore, &QLineEdit::textChanged, this, &ScheduleManager::markChanged);
    connect(txtHScore, &QLineEdit::textChanged, this, &ScheduleManager::markChanged);
    // Fires when the date caption changes, as when a date comes back from the calendar.
    connect(txtdate, &TriggerLabel::changed, this, &ScheduleManager::markChanged);
    connect(Lwin, &TriggerLabel::changed, this, &ScheduleManager::Lwin_Change);
    connect(Lloss, &TriggerLabel::changed, this, &ScheduleManager::Lloss_Change);
    connect(Ltie, &TriggerLabel::changed, this, &ScheduleManager::Ltie_Change);
    connect(Label12, &TriggerLabel::changed, this, &ScheduleManager::Label12_Change);
    connect(Label14, &TriggerLabel::changed, this, &ScheduleManager::Label14_Change);
    connect(Command8, &QPushButton::clicked, this, &ScheduleManager::Command8_Click);
}

// The window's own variables, kept in app.windows under the window name. They outlive a single
// handler call.
ScheduleManagerVars& ScheduleManager::vars() const { return app.windows.vars<ScheduleManagerVars>(kWindowName); }

void ScheduleManager::loadManager() {
    TeamState& s = app.state;
    // Cleared first and again at the end: showing the team name, the list and an entry fires the
    // change signals, and none of that counts as an edit.
    s.DataChanged = 0;
    // With no entries the window opens in add mode as a Game. Cancel is shown but disabled, since
    // there is no edit mode to return to.
    if (s.ScheduleCount == 0) {
        gstate[GameType::Game]->setChecked(true);
        lclick->show();
        Cmdadd->hide();
        ccancel->show();
        Command1->show();
        for (QWidget* w : std::initializer_list<QWidget*>{Command7, lstSchedule, Command4, Command2, cmdPrint, ccancel})
            w->setEnabled(false);
    }
    // The name comes from the stored team data, and each saved entry takes it from txtaway through
    // the binding.
    s.TeamName = s.storedTeamName();
    txtaway->setText(s.TeamName);
    Label5->setText(QStringLiteral("Schedule for ") + s.TeamName);
    if (s.ScheduleCount > 0) {
        FillScheduleList();
        FillPickLists();
        // Entry 1 in the editor, with no save prompt, since DataChanged is 0 here.
        selectAndShow(0);
        lstSchedule->setFocus(Qt::OtherFocusReason);  // the keyboard starts in the games
    } else {
        homeopt->setChecked(true);
        awayopt->setChecked(false);
        Command5->setFocus(Qt::OtherFocusReason);  // the list is disabled: the date comes first
    }
    s.DataChanged = 0;
}

// Saves with whichever Save is visible. In add mode SkipAddAnother keeps the "add another"
// question from appearing. In edit mode the shown row is handed over through PendingSaveRow and
// SaveRowGiven, and ShownRow is zeroed.
void ScheduleManager::runVisibleSave(bool) {
    ScheduleManagerVars& v = vars();
    if (!Command1->isHidden()) {
        v.SkipAddAnother = 1;
        Command1_Click();
    } else {
        v.PendingSaveRow = v.ShownRow;
        v.SaveRowGiven = 1;
        v.ShownRow = 0;
        Command7_Click();
    }
}

// Saves only when an edit is pending. The flag is cleared afterwards whatever the save returned.
void ScheduleManager::SavePendingEdit() {
    if (app.state.DataChanged == 1) runVisibleSave(true);
    app.state.DataChanged = 0;
}

void ScheduleManager::cmdPrint_Click() {
    // The pending edit is saved unasked; a cancelled print dialog does not take it back.
    SavePendingEdit();
    const ScheduleListing& shown = listing();
    ScheduleSheet sheet;
    sheet.teamName = shownText(app.state.TeamName);
    sheet.recordLine = SeasonRecordLine(Lwin->text(), Lloss->text(), Ltie->text(), lwinper->text());
    // The first ScheduleCount rows of the listing, or fewer when the listing is shorter.
    sheet.rows = shown.rows(app.state.ScheduleCount);
    PrintSchedule(app, this, sheet);
}

void ScheduleManager::Label12_Change() { Command8_Click(); }

void ScheduleManager::Label14_Change() { ExportScheduleHtml(); }

// An empty LastHtmlFile after the export means that no page was written, so no email window opens.
void ScheduleManager::Command8_Click() {
    ExportScheduleHtml();
    TeamState& s = app.state;
    if (s.LastHtmlFile.isEmpty()) return;
    s.EmailMode = EmailTarget::Schedule;
    // Built anew, so that it serves this page with the addresses as they are now.
    app.windows.unload(win::Email);
    app.windows.show(win::Email);
}

void ScheduleManager::ExportScheduleHtml() {
    TeamState& s = app.state;
    BusyPointer busy(this);
    // Only a seed for the suggested name: the command ends with the written path or nothing.
    s.LastHtmlFile = DefaultSchedulePage(app.folders.program, s.TeamName);

    // The page is built by the callback from the current label texts, the stored records and the
    // window's listing, so the list and the page show the same texts.
    SaveReportPage(app,
                   {QStringLiteral("Save Schedule As"), SuggestedPageName(s.LastHtmlFile),
                    QStringLiteral("The schedule page could not be saved.")},
                   [&] {
                       return SchedulePage(
                           {s.TeamName, txtaway->text(), Lwin->text(), Lloss->text(), Ltie->text(), lwinper->text()},
                           s.scheduleRecords(), vars().listing);
                   });
}

void ScheduleManager::markChanged() { app.state.DataChanged = 1; }

// Checking one option unchecks the other; unchecking leaves both off. Both off stores HomeGame 0,
// since entryFromControls reads homeopt alone. The other box's toggled signal marks the change a
// second time, which does no harm.
void ScheduleManager::homeopt_Click() {
    markChanged();
    if (homeopt->isChecked()) awayopt->setChecked(false);
}

void ScheduleManager::awayopt_Click() {
    markChanged();
    if (awayopt->isChecked()) homeopt->setChecked(false);
}

void ScheduleManager::cwin_Click() {
    markChanged();
    if (cwin->isChecked()) cloose->setChecked(false);
}

void ScheduleManager::cloose_Click() {
    markChanged();
    if (cloose->isChecked()) cwin->setChecked(false);
}

// The blocker holds back currentRowChanged, so lstSchedule_Click and its save prompt do not run.
// An out-of-range row leaves no row current.
void ScheduleManager::setRowQuietly(int row) {
    const QSignalBlocker block(lstSchedule);
    lstSchedule->setCurrentRow(row);
}

// Row 0-based. The editor is filled by calling the handler directly, after the quiet selection.
void ScheduleManager::selectAndShow(int row) {
    setRowQuietly(row);
    lstSchedule_Click();
}

// List rows are 0-based; ShownRow and ScheduleEntries are 1-based. A pending edit is first offered
// for saving, with the Save of the current mode. When it cannot be stored, the old row comes back
// and the edit stays.
void ScheduleManager::lstSchedule_Click() {
    TeamState& s = app.state;
    ScheduleManagerVars& v = vars();
    Cmdadd->show();
    if (s.DataChanged == 1) {
        // Taken before the save, because the save rebuilds the list and selects the saved entry's
        // row.
        const int o = lstSchedule->currentRow();
        // A declined prompt falls through: the edit is dropped and the clicked row is shown.
        if (SaveChangesPrompt(app, false)) {
            const int shown = v.ShownRow;
            bool saved = false;
            // In add mode the row shown afterwards is the new entry's, which saveNewEntry selects.
            // The clicked row is not restored.
            if (!Command1->isHidden()) {
                saved = saveNewEntry();
            } else {
                v.PendingSaveRow = v.ShownRow;
                v.SaveRowGiven = 1;
                v.ShownRow = 0;
                saved = saveShownEntry();
                // The clicked row position, which after the re-sort may hold another entry.
                if (saved && o < lstSchedule->count()) setRowQuietly(o);
            }
            // The list goes back quietly to the edited entry's row (ShownRow 1-based, so row
            // ShownRow - 1). DataChanged is set again, so the next click asks once more.
            if (!saved) {
                // Not stored: the edits stay on screen beside the row they belong to.
                v.ShownRow = shown;
                setRowQuietly(shown - 1);
                s.DataChanged = 1;
                return;
            }
        }
    }
    s.DataChanged = 0;
    // The current row plus one, or entry 1 when no row is current. For example, row 4 shows entry
    // 5.
    const int t = lstSchedule->currentRow() >= 0 ? lstSchedule->currentRow() + 1 : 1;
    v.ShownRow = t;
    // An entry is shown only when it lies within both the count and the table. Otherwise the
    // editor keeps its texts.
    if (t <= s.ScheduleCount && t <= s.ScheduleEntries.size()) showEntry(t);
    // Showing the entry fired the change signals; none of that is an edit.
    s.DataChanged = 0;
}

// t is 1-based. Filling the controls marks changes, which the caller clears.
void ScheduleManager::showEntry(int t) {
    const ScheduleEntry& e = app.state.ScheduleEntries(t);
    const qint16 ours = e.get(ScheduleEntry::TeamScore);
    const qint16 theirs = e.get(ScheduleEntry::OpponentScore);
    // Only when both scores are NoScore do the boxes show empty. With one score set, both numbers
    // are shown.
    const bool noScore = ours == ScheduleEntry::NoScore && theirs == ScheduleEntry::NoScore;
    txtAScore->setText(noScore ? QString() : QString::number(ours));
    txtHScore->setText(noScore ? QString() : QString::number(theirs));
    l11->setText(QString::number(e.get(ScheduleEntry::GameId)));
    entryBinding_.show(e);
    const bool home = e.get(ScheduleEntry::HomeGame) == 1;
    homeopt->setChecked(home);
    awayopt->setChecked(!home);
    // Checking one box unchecks the other through its click handler. With both flags 1, cwin is
    // checked and then cloose, which leaves only the loss checked.
    if (e.get(ScheduleEntry::DefaultWin) == 1) cwin->setChecked(true);
    if (e.get(ScheduleEntry::DefaultLoss) == 1) cloose->setChecked(true);
    if (e.get(ScheduleEntry::DefaultWin) == 0 && e.get(ScheduleEntry::DefaultLoss) == 0) {
        cwin->setChecked(false);
        cloose->setChecked(false);
    }
    txtdate->setCaption(formatDate(e.dateOf(ScheduleEntry::GameDate), DatePattern::MonthDayYear));
    const qint16 type = e.get(ScheduleEntry::GameType);
    // A type outside Practice to Tournament leaves the type buttons as the last entry set them.
    if (type >= GameType::Practice && type <= GameType::Tournament) gstate[type]->setChecked(true);
}

bool ScheduleManager::teamFolderReady() {
    if (!app.state.TeamFolder.isEmpty()) return true;
    app.messages().message(QStringLiteral("No team is selected: the schedule cannot be saved."), kSaveTitle,
                           MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

// Builds an entry from base with the controls' values, or gives nullopt after a message when the
// date or a score cannot be stored. The entry's Notes are always emptied.
std::optional<ScheduleEntry> ScheduleManager::entryFromControls(const ScheduleEntry& base) {
    settleFigures(this);  // a score still being typed shows what is stored
    const auto date = parseDateText(txtdate->text());
    if (!date) {
        app.messages().message(QStringLiteral("The date \"%1\" cannot be read as a date.").arg(txtdate->text()),
                               kSaveTitle, MsgButtons::OK, MsgIcon::Information);
        return std::nullopt;
    }
    qint16 ours = ScheduleEntry::NoScore;
    qint16 theirs = ScheduleEntry::NoScore;
    // Both boxes empty stores NoScore for both sides. Once either holds text, both are converted.
    if (!txtAScore->text().isEmpty() || !txtHScore->text().isEmpty()) {
        bool overA = false, overH = false;
        // The text's value is rounded half to even into 16 bits. A value out of range sets the
        // flag, and no entry is made.
        ours = toInt16HalfEven(valOf(txtAScore->text()), &overA);
        theirs = toInt16HalfEven(valOf(txtHScore->text()), &overH);
        if (overA || overH) {
            app.messages().message(QStringLiteral("A score must lie between -32768 and 32767."), kSaveTitle,
                                   MsgButtons::OK, MsgIcon::Information);
            return std::nullopt;
        }
    }
    // Fields the controls do not cover, such as GameId, keep base's values.
    ScheduleEntry e = base;
    e.set(ScheduleEntry::TeamScore, ours);
    entryBinding_.store(e);
    e.set(ScheduleEntry::OpponentScore, theirs);
    e.set(ScheduleEntry::HomeGame, static_cast<qint16>(homeopt->isChecked() ? 1 : 0));
    e.set(ScheduleEntry::GameDate, *date);
    e.set(ScheduleEntry::DefaultWin, static_cast<qint16>(cwin->isChecked() ? 1 : 0));
    // A default loss is stored only without a default win, so the two flags are never both 1.
    e.set(ScheduleEntry::DefaultLoss, static_cast<qint16>(!cwin->isChecked() && cloose->isChecked() ? 1 : 0));
    // With no type button checked, GameType::None is stored.
    qint16 type = GameType::None;
    for (int i = GameType::Practice; i <= GameType::Tournament; ++i)
        if (gstate[i]->isChecked()) type = static_cast<qint16>(i);
    e.set(ScheduleEntry::GameType, type);
    e.set(ScheduleEntry::Notes, QString());
    return e;
}

namespace {
// The 0-based position, in scheduleRecords, of the entry with this GameId. When no entry has it,
// the position is 0, the first row.
int rowOfGame(const TeamState& s, qint16 id) {
    const auto entries = s.scheduleRecords();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].get(ScheduleEntry::GameId) == id) return static_cast<int>(i);
    return 0;
}
}  // namespace

void ScheduleManager::Command1_Click() { saveNewEntry(); }

// Adds the editor's entry as the last one, with the next GameId, and selects it. The checks run in
// order: date given, room left, controls readable, team folder set. Each failure resets
// SkipAddAnother and returns false.
bool ScheduleManager::saveNewEntry() {
    TeamState& s = app.state;
    ScheduleManagerVars& v = vars();
    if (app.windows.isLoaded(win::GameFilter)) app.windows.unload(win::GameFilter);
    ccancel->setEnabled(true);
    // An empty date caption is refused here. Later a text that parses badly is refused by
    // entryFromControls.
    if (txtdate->text().isEmpty()) {
        app.messages().beep();
        app.messages().message(QStringLiteral("You must select a date before saving."), kSaveTitle, MsgButtons::OK,
                               MsgIcon::Information);
        v.SkipAddAnother = 0;
        return false;
    }
    // Both the count and the id are capped, and each add takes LastGameId + 1, so the id can reach
    // the cap first.
    if (s.LastGameId >= kMaxRecords || s.ScheduleCount >= kMaxRecords) {
        app.messages().message(QStringLiteral("The schedule is full: no more games or practices can be added."),
                               kSaveTitle, MsgButtons::OK, MsgIcon::Information);
        v.SkipAddAnother = 0;
        return false;
    }
    // A default-built entry is the base, so each field not set from the controls starts at its
    // default.
    const auto entry = entryFromControls(ScheduleEntry{});
    if (!entry || !teamFolderReady()) {
        v.SkipAddAnother = 0;
        return false;
    }

    WriteResult added;
    {
        // keep() is called only after the rewrite succeeds, and the table's entries stand as
        // before a failed write.
        ScheduleChange change(s);
        s.LastGameId = static_cast<qint16>(s.LastGameId + 1);
        s.ScheduleCount = static_cast<qint16>(s.ScheduleCount + 1);
        // Slot 0 is unused and entries run 1 to ScheduleCount. A count of 3 becomes 4, and the
        // table holds 5 slots.
        s.ScheduleEntries.resize(s.ScheduleCount + 1);
        ScheduleEntry newEntry = *entry;
        newEntry.set(ScheduleEntry::GameId, s.LastGameId);
        // Stored in the new last slot; rowOfGame finds where the new entry stands after the
        // rewrite.
        change.set(s.ScheduleCount, newEntry);
        added = change.rewrite();
        if (added) change.keep();
    }
    // On failure the file kept its old entries, and so did the table. The new entry stays in the editor.
    if (!ReportWrite(app, added, kNotSaved, kSaveTitle)) {
        v.SkipAddAnother = 0;
        return false;
    }

    for (QWidget* w : std::initializer_list<QWidget*>{lstSchedule, Command4, Command2, cmdPrint}) w->setEnabled(true);
    Cmdadd->show();
    Command7->show();
    Command1->hide();
    Command7->setEnabled(true);
    ccancel->hide();

    // Found by id rather than by position: the new entry need not end up in the last row.
    const int row = rowOfGame(s, s.LastGameId);
    FillScheduleList();
    FillPickLists();
    selectAndShow(row);

    // Asked only for a save made with the add-mode Save. A save from runVisibleSave sets
    // SkipAddAnother, and so goes on without the question.
    if (v.SkipAddAnother == 0) {
        const MsgResult again =
            app.messages().message(QStringLiteral("Would you like  to add another game/practice?"),
                                   QStringLiteral("Korvane...Add Another"), MsgButtons::YesNo, MsgIcon::Question);
        if (again == MsgResult::Yes) {
            lclick->show();
            Cmdadd->hide();
            ccancel->show();
            Command1->show();
            Command7->setEnabled(false);
            lstSchedule->setEnabled(false);
            clean();
            focusNewEntry();
        } else {
            // Edit mode on the new entry. The Save that had the focus is hidden, and Qt handed it
            // on to Delete Selection, where Space would delete the entry just added: the keyboard
            // stays on the entry's row instead.
            lstSchedule->setFocus(Qt::OtherFocusReason);
        }
    }
    v.SkipAddAnother = 0;
    return true;
}

void ScheduleManager::Command7_Click() { saveShownEntry(); }

// Stores the editor into entry r, the row handed over by PendingSaveRow or else the current row
// plus one. It then rebuilds the list, redrawing only the rows the change moved. A row out of
// range stores nothing and returns true.
bool ScheduleManager::saveShownEntry() {
    TeamState& s = app.state;
    ScheduleManagerVars& v = vars();
    if (app.windows.isLoaded(win::GameFilter)) app.windows.unload(win::GameFilter);
    ccancel->setEnabled(true);
    int r = 0;
    // A handed-over row of 0 stands for entry 1.
    if (v.SaveRowGiven == 1)
        r = v.PendingSaveRow != 0 ? v.PendingSaveRow : 1;
    else
        r = lstSchedule->currentRow() + 1;
    v.SaveRowGiven = 0;
    // With no row current, r is 0 and nothing is saved.
    if (r < 1 || r > s.ScheduleCount) return true;

    const auto entry = entryFromControls(s.ScheduleEntries(r));
    if (!entry || !teamFolderReady()) return false;
    // The season record changes by this entry's result only (when the list is over this table).
    std::optional<SeasonRecord> record;
    // Counted from the old record only when the listing covers the same count. Otherwise
    // FillScheduleList counts the whole table again.
    if (v.listing.size() == s.ScheduleCount) {
        record = v.listing.record;
        // The old result goes out and the new one comes in. For example, 5 wins and 3 losses, with
        // one loss edited into a win, become 6 wins and 2 losses.
        record->remove(EntryResult(s.ScheduleEntries(r)));
        record->add(EntryResult(*entry));
    }
    WriteResult saved;
    int row = 0;
    ListRows changed;
    {
        ScheduleChange change(s);  // keeps the entry and the sort's order, not the table
        change.set(r, *entry);
        saved = change.rewrite();
        if (saved) {
            change.keep();
            // The edited entry's 1-based position after the sort, turned into a list row.
            row = change.rowNow(r) - 1;
            const ScheduleChange::Rows rows = change.changedRows();
            // The 1-based range of positions the change touched, turned into 0-based list rows for
            // the view to redraw.
            changed = {rows.first - 1, rows.last - 1};
        }
    }
    if (!ReportWrite(app, saved, kNotSaved, kSaveTitle)) return false;
    // With as many rows as before, the view keeps its layout and redraws only these rows.
    FillScheduleList(record, changed);
    FillPickLists();
    selectAndShow(row);
    return true;
}

// Deletes the current row's entry after a confirmation, then shows entry 1, or returns to add mode
// when none is left.
void ScheduleManager::Command4_Click() {
    TeamState& s = app.state;
    if (s.ScheduleCount == 0) return;
    app.messages().beep();
    const MsgResult sure =
        app.messages().askBeforeDeleting(QStringLiteral("Are you sure you want to Delete this Game/Practice?"),
                                         QStringLiteral("Korvane...Delete a Game/Practice"), MsgButtons::OKCancel,
                                         MsgIcon::Critical);
    if (sure != MsgResult::OK) return;
    // 1-based. With no row current, k is 0 and nothing is deleted.
    const int k = lstSchedule->currentRow() + 1;
    if (k < 1 || k > s.ScheduleCount || !teamFolderReady()) return;
    if (!ReportWrite(app, DeleteScheduleEntry(s, k), kNotDeleted, kSaveTitle)) return;
    {
        // The old listing still counts the entries before the delete, over the changed table. It
        // is swapped for an empty one under a blocker, so no old row is drawn and clearing the
        // current row runs no handler.
        const QSignalBlocker block(lstSchedule);
        lstSchedule->setListing(ScheduleListing());
    }
    // The rebuild's listing differs in size from the empty one, so the list is laid out anew.
    if (s.ScheduleCount > 0) {
        FillScheduleList();
        selectAndShow(0);
        return;
    }
    enterEmptyState();
}

// Puts the window in add mode over an empty table: game stats and the listing are cleared, and the
// record captions are blanked.
void ScheduleManager::enterEmptyState() {
    TeamState& s = app.state;
    clean();
    Cmdadd->hide();
    ccancel->show();
    Command1->show();
    Command7->setEnabled(false);
    s.GameStatsCount = 0;
    s.CurrentGame = 0;
    s.GameStats.clear();
    // The table goes back to its single unused slot 0, so entry 1 is again the first one added.
    s.ScheduleEntries.clear();
    s.ScheduleEntries.resize(1);
    vars().listing = ScheduleListing{};
    lclick->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Command4, Command2, cmdPrint, ccancel}) w->setEnabled(false);
    focusNewEntry();
    Lwin->setCaption(QString());
    Lloss->setCaption(QString());
    Ltie->setCaption(QString());
    lwinper->setText(QString());
}

// Starts a new entry. clean() clears DataChanged, so an unsaved edit of the shown entry is dropped
// without a prompt.
void ScheduleManager::Cmdadd_Click() {
    // Only the date, scores, default boxes and the three text boxes are cleared. The home/away and
    // type choices stay as they were.
    clean();
    lclick->show();
    ccancel->show();
    Cmdadd->hide();
    Command7->hide();
    Command1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Command7, lstSchedule, Command4, Command2, cmdPrint})
        w->setEnabled(false);
    focusNewEntry();
}

void ScheduleManager::focusNewEntry() {
    // The button that had the focus hides, and Qt would hand it to the next one on (Delete
    // Selection): the keyboard goes on with the new entry's first box, its date.
    Command5->setFocus(Qt::OtherFocusReason);
}

// Leaves add mode for the entry selected in the list, or stays in the new-entry layout when the
// schedule is empty.
void ScheduleManager::ccancel_Click() {
    // With no entries there is no edit mode to go back to: the new-entry Save and the hint stay.
    if (app.state.ScheduleCount > 0) {
        lclick->hide();
        Command7->show();
        Command1->hide();
        Command7->setEnabled(true);
    }
    Cmdadd->show();
    for (QWidget* w : std::initializer_list<QWidget*>{lstSchedule, Command4, Command2, cmdPrint}) w->setEnabled(true);
    ccancel->hide();
    // The abandoned new entry is dropped unasked: a save here could only land on the wrong entry.
    app.state.DataChanged = 0;
    // DataChanged is 0 here, so the selected row is shown without a prompt.
    lstSchedule_Click();
}

void ScheduleManager::Command5_Click() {
    // The manager state tells the calendar window which use opened it: picking this entry's date
    // here, or viewing the schedule in Command2_Click.
    app.state.ManagerState = ManagerView::Schedule;
    app.windows.show(win::Calendar);
}

void ScheduleManager::Command2_Click() {
    app.state.ManagerState = ManagerView::ScheduleCalendar;
    app.windows.show(win::Calendar);
}

void ScheduleManager::Command3_Click() { app.platform.help().showHelp(HelpTopic::ScheduleManager); }

// Each cleared control fires its change signal, so DataChanged is cleared last.
void ScheduleManager::clean() {
    cwin->setChecked(false);
    cloose->setChecked(false);
    comteam->setEditText(QString());
    txtAScore->setText(QString());
    txtHScore->setText(QString());
    txtdate->setCaption(QString());
    ctim->setEditText(QString());
    fieldname->setEditText(QString());
    app.state.DataChanged = 0;
}

// Each box gets a callback in place of its shown items, and DeferredItems runs it when a user
// first reaches the box.
void ScheduleManager::FillPickLists() {
    // The texts are made when a box is first reached: each is a pass over the whole schedule.
    const ScheduleListing l = vars().listing;
    // The callbacks hold copies of the listing, which share its one source. A box filled later
    // reads the listing as it was offered.
    ctimItems_->offer([l] { return l.pickTimes(); });
    comteamItems_->offer([l] { return l.pickOpponents(); });
    fieldnameItems_->offer([l] { return l.pickLocations(); });
}

// Rebuilds the window's listing over the first ScheduleCount entries and shows it in the list and
// the record captions. A known record skips the count, and changed limits the redraw when the row
// count is unchanged.
void ScheduleManager::FillScheduleList(std::optional<SeasonRecord> record, ListRows changed) {
    TeamState& s = app.state;
    ScheduleManagerVars& v = vars();
    // over() reads the table as it stands when a row is asked for, so every change to the table is
    // followed by this rebuild.
    v.listing = record ? ScheduleListing::over(s.ScheduleEntries.items(), s.ScheduleCount, *record)
                       : ScheduleListing::over(s.ScheduleEntries.items(), s.ScheduleCount);
    {
        // setListing clears the current row, and the blocker keeps that from running
        // lstSchedule_Click.
        const QSignalBlocker block(lstSchedule);
        lstSchedule->setListing(v.listing, changed);
    }
    // Setting the record captions marks no edit. Only the table was rebuilt.
    s.DataChanged = 0;
    Lwin->setCaption(QString::number(v.listing.record.wins));
    Lloss->setCaption(QString::number(v.listing.record.losses));
    Ltie->setCaption(QString::number(v.listing.record.ties));
}

// Made from the three record captions as they are shown.
void ScheduleManager::ShowWinPercent() { lwinper->setText(WinPercentText(Lwin->text(), Lloss->text(), Ltie->text())); }

}  // namespace kv
