/*
 * Runs the Team Manager window. It shows one team's details and its roster, and lets the user edit
 * the team and add, edit and remove players, writing each change to the shared TeamState and the
 * team files. teamBinding_ and playerBinding_ move every team control and every player control to
 * and from the records at once. Each edit sets app.state.DataChanged to 1, and the paths that fill
 * the controls themselves set it back to 0 afterwards. The window is in add mode while cmdsavenew
 * shows and in edit mode while Command6 is enabled; after each successful write the list is
 * refilled and the saved player is selected by its id.
 */
#include "roster/team_manager.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

#include "roster/roster_ops.h"
#include "roster/roster_rules.h"
#include "shell/app.h"
#include "shell/bindings.h"
#include "shell/caption_label.h"
#include "shell/notes_box.h"
#include "teamdata/file_io.h"
#include "teamdata/numbers.h"
#include "teamdata/rollback.h"
#include "teamdata/teamfiles.h"
#include "teamdata/text.h"

namespace kv {

namespace {

const QString kFormName = win::TeamManager;
// The most characters that can be typed into the first-name and last-name boxes.
constexpr qsizetype kTypedNameLength = 12;  // first and last name boxes

QLabel* caption(const QString& text) { return new QLabel(text); }

}  // namespace

TeamManager::TeamManager(App& a)
    : ManagerWindow(a, kFormName, {HelpTopic::TeamManager, ManagerView::Team, EmailTarget::Team, true, ctl::TeamItem}) {
    setWindowTitle(QStringLiteral("Team Manager"));
    buildControls();
    bindControls();

    // Every edit marks unsaved changes, whether the user or the window's own code made it.
    for (QLineEdit* b : teamBoxes_) connect(b, &QLineEdit::textChanged, this, &TeamManager::markChanged);
    connect(txtinnings, &QLineEdit::textChanged, this, &TeamManager::markChanged);
    connect(Cfloat, &QCheckBox::toggled, this, &TeamManager::markChanged);
    for (QLineEdit* b : playerBoxes_) connect(b, &QLineEdit::textChanged, this, &TeamManager::markChanged);
    connect(Textplayernotes, &QPlainTextEdit::textChanged, this, &TeamManager::markChanged);
    for (QCheckBox* c : equipment_) connect(c, &QCheckBox::toggled, this, &TeamManager::markChanged);
    connect(Lblbirth, &TriggerLabel::changed, this, &TeamManager::markChanged);
    connect(lblage, &TriggerLabel::changed, this, &TeamManager::markChanged);
    // eventFilter turns innings keys into one digit and makes Return in any one-line box act as
    // Save.
    txtinnings->installEventFilter(this);
    for (QLineEdit* b : teamBoxes_) b->installEventFilter(this);
    for (QLineEdit* b : playerBoxes_) b->installEventFilter(this);

    // Row changes drive lstTeam_Click; code that sets the row itself blocks the list's signals and
    // then calls lstTeam_Click once on its own.
    connect(lstTeam, &QListWidget::currentRowChanged, this, [this] { lstTeam_Click(); });
    connect(Command2, &QPushButton::clicked, this, &TeamManager::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &TeamManager::Command1_Click);
    connect(cmdsavenew, &QPushButton::clicked, this, &TeamManager::cmdsavenew_Click);
    connect(Command6, &QPushButton::clicked, this, &TeamManager::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &TeamManager::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &TeamManager::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &TeamManager::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &TeamManager::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &TeamManager::Command8_Click);
    connect(cmdcal, &QPushButton::clicked, this, &TeamManager::cmdcal_Click);
}

void TeamManager::buildControls() {
    auto* outer = new QVBoxLayout(this);

    // Team details. The boxes carry a tag, so the player clearing steps leave them alone.
    auto* admin = new QGroupBox(QStringLiteral("  Administrative Information"));
    auto* grid = new QGridLayout(admin);
    auto box = [&](const char* name, TextField field) {
        auto* b = named(new QLineEdit, name);
        b->setProperty("tag", QStringLiteral("team"));
        teamBoxes_.push_back(b);
        // Binding each team box here lets showStoredTeam and saveAdmin move all of them with one
        // call.
        teamBinding_.bind(b, field);
        return b;
    };
    using T = TeamInfoRecord;
    Textteamname = box("Textteamname", T::TeamName);
    auto* hometown = box("Texthometown", T::HomeTown);
    auto* homefield = box("Texthomefield", T::HomeField);
    auto* league = box("Textleague", T::League);
    grid->addWidget(captionFor(Textteamname, QStringLiteral("Team Name:")), 0, 0);
    grid->addWidget(Textteamname, 0, 1);
    grid->addWidget(captionFor(hometown, QStringLiteral("Home Town:")), 1, 0);
    grid->addWidget(hometown, 1, 1);
    grid->addWidget(captionFor(homefield, QStringLiteral("Home Field")), 2, 0);
    grid->addWidget(homefield, 2, 1);
    grid->addWidget(captionFor(league, QStringLiteral("League:")), 3, 0);
    grid->addWidget(league, 3, 1);
    struct Coach {
        const char* label;
        const char* name;
        TextField f;
        const char* phone;
        TextField pf;
        const char* email;
        TextField ef;
    };
    const Coach coaches[] = {
        {"Head Coach:", "Textheadcoach", T::HeadCoach, "Textheadphone", T::HeadCoachPhone, "Textheademail",
         T::HeadCoachEmail},
        {"Assist. Coach1:", "Textass1", T::AssistCoach1, "Textass1phone", T::AssistCoach1Phone, "Textass1email",
         T::AssistCoach1Email},
        {"Assist. Coach2:", "Textass2", T::AssistCoach2, "Textass2phone", T::AssistCoach2Phone, "Textass2email",
         T::AssistCoach2Email},
    };
    for (int i = 0; i < 3; ++i) {
        const Coach& c = coaches[i];
        const QString coach = QString::fromLatin1(c.label);
        QLineEdit* name = box(c.name, c.f);
        grid->addWidget(captionFor(name, coach), i, 2);
        grid->addWidget(name, i, 3);
        // Three rows share the captions "Phone:" and "email:"; each box says whose it is.
        QLineEdit* phone = box(c.phone, c.pf);
        // "Head Coach:" gives the accessible names "Head Coach phone" and "Head Coach email".
        phone->setAccessibleName(QString(coach).remove(u':') + QStringLiteral(" phone"));
        grid->addWidget(caption(QStringLiteral("Phone:")), i, 4);
        grid->addWidget(phone, i, 5);
        QLineEdit* email = box(c.email, c.ef);
        email->setAccessibleName(QString(coach).remove(u':') + QStringLiteral(" email"));
        grid->addWidget(caption(QStringLiteral("email:")), i, 6);
        grid->addWidget(email, i, 7);
    }
    auto* inningsRow = new QHBoxLayout;
    txtinnings = named(new QLineEdit(QStringLiteral("9")), "txtinnings");
    inningsRow->addWidget(captionFor(txtinnings, QStringLiteral("Innings/Game")));
    txtinnings->setProperty("tag", QStringLiteral("team"));
    // Keys go through the innings key rule (eventFilter); a paste or a drop takes one digit of a
    // whole number, as every figure's box does.
    txtinnings->setValidator(new StoredTextLimit(txtinnings, 1, Letters::Digits));
    txtinnings->setAlignment(Qt::AlignCenter);
    txtinnings->setFixedWidth(32);
    inningsRow->addWidget(txtinnings);
    inningsRow->addSpacing(24);
    Cfloat = named(new QCheckBox, "Cfloat");
    auto* floatLabel =
        named(captionFor(Cfloat, QStringLiteral("Allow Fl&oat? (4 Fielders)")), QStringLiteral("Lblrr"), 7);
    inningsRow->addWidget(floatLabel);
    inningsRow->addWidget(Cfloat);
    inningsRow->addStretch();
    grid->addLayout(inningsRow, 3, 2, 1, 6);
    outer->addWidget(admin);

    // Players.
    auto* players = new QGroupBox(QStringLiteral("  Player Information"));
    auto* split = new QHBoxLayout(players);
    auto* left = new QVBoxLayout;
    auto* listHead = new QHBoxLayout;
    lstTeam = named(new QListWidget, "lstTeam");
    listHead->addWidget(captionFor(lstTeam, QStringLiteral("Player List")));
    Lplayers = named(new QLabel, "Lplayers");
    nameValueLabel(Lplayers, QStringLiteral("Players"));
    listHead->addWidget(Lplayers);
    listHead->addStretch();
    left->addLayout(listHead);
    left->addWidget(lstTeam);
    lblStatus = named(new QLabel, "lblStatus");
    left->addWidget(lblStatus);
    split->addLayout(left, 1);

    auto* form = new QGridLayout;
    auto pbox = [&](const char* name) {
        auto* b = named(new QLineEdit, name);
        playerBoxes_.push_back(b);
        return b;
    };
    Textnamefirst = pbox("Textnamefirst");
    Textnamefirst->setValidator(new StoredTextLimit(Textnamefirst, kTypedNameLength));
    Textnamelast = pbox("Textnamelast");
    Textnamelast->setValidator(new StoredTextLimit(Textnamelast, kTypedNameLength));
    Textjerseynum = pbox("Textjerseynum");
    Textaddress = pbox("Textaddress");
    Textphone1 = pbox("Textphone1");
    Textcity = pbox("Textcity");
    Textzip = pbox("Textzip");
    Textconfirst = pbox("Textconfirst");
    textemail = pbox("textemail");
    Textaltcon = pbox("Textaltcon");
    Textphone2 = pbox("Textphone2");
    Textplayernotes = named(new NotesBox, "Textplayernotes");
    Textplayernotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Lblbirth = new CaptionLabel(ctl::BirthDate, players);
    // Room for the longest birthdate the calendar writes.
    Lblbirth->setMinimumWidth(Lblbirth->fontMetrics().horizontalAdvance(QStringLiteral("September 30, 2026")) + 8);
    lblage = new CaptionLabel(ctl::Age, players);
    cmdcal = named(new QPushButton(QStringLiteral("---")), "cmdcal");
    cmdcal->setAccessibleName(QStringLiteral("Choose birthdate"));
    nameValueLabel(Lblbirth, QStringLiteral("Birthdate"));
    nameValueLabel(lblage, QStringLiteral("Age"));

    int r = 0;
    form->addWidget(caption(QStringLiteral("Player Name:")), r, 0);
    form->addWidget(captionFor(Textnamefirst, QStringLiteral("First")), r, 1);
    form->addWidget(Textnamefirst, r, 2);
    form->addWidget(captionFor(Textnamelast, QStringLiteral("Last")), r, 3);
    form->addWidget(Textnamelast, r, 4);
    form->addWidget(captionFor(Textjerseynum, QStringLiteral("Jersey #:")), r, 5);
    form->addWidget(Textjerseynum, r, 6);
    ++r;
    form->addWidget(captionFor(Textaddress, QStringLiteral("Address:")), r, 0);
    form->addWidget(Textaddress, r, 1, 1, 4);
    form->addWidget(captionFor(Textphone1, QStringLiteral("Phone:")), r, 5);
    form->addWidget(Textphone1, r, 6);
    ++r;
    form->addWidget(captionFor(Textcity, QStringLiteral("City:")), r, 0);
    form->addWidget(Textcity, r, 1, 1, 4);
    ++r;
    form->addWidget(cmdcal, r, 0);
    // The birthdate button's caption has no letter: the Birthdate caption lends it one.
    QLabel* birthCaption = caption(QStringLiteral("Birth&date:"));
    birthCaption->setBuddy(cmdcal);
    form->addWidget(birthCaption, r, 1);
    form->addWidget(Lblbirth, r, 2);
    form->addWidget(caption(QStringLiteral("Age")), r, 3);
    form->addWidget(lblage, r, 4);
    form->addWidget(captionFor(Textzip, QStringLiteral("Postal/Zip:")), r, 5);
    form->addWidget(Textzip, r, 6);
    ++r;
    form->addWidget(captionFor(Textconfirst, QStringLiteral("Contact Name:")), r, 0);
    form->addWidget(Textconfirst, r, 1, 1, 4);
    form->addWidget(captionFor(textemail, QStringLiteral("email:")), r, 5);
    form->addWidget(textemail, r, 6);
    ++r;
    form->addWidget(captionFor(Textaltcon, QStringLiteral("Alt. Contact:")), r, 0);
    form->addWidget(Textaltcon, r, 1, 1, 4);
    form->addWidget(captionFor(Textphone2, QStringLiteral("Alternate Phone:")), r, 5);
    form->addWidget(Textphone2, r, 6);
    ++r;
    form->addWidget(captionFor(Textplayernotes, QStringLiteral("Player Notes:")), r, 0);
    form->addWidget(Textplayernotes, r, 1, 1, 6);
    ++r;
    form->addWidget(caption(QStringLiteral("  Equipment Issued")), r, 0);
    auto* equip = new QHBoxLayout;
    struct Equip {
        QCheckBox** box;
        const char* name;
        const char* text;
    };
    // Each box has a letter of its own caption beside the window's others: Add Player, the
    // birthdate and Print take the letters of theirs that no box's caption holds.
    const Equip items[] = {{&Chjersey, "Chjersey", "&Jersey"}, {&Chpants, "Chpants", "Pa&nts"},
                           {&Chcap, "Chcap", "Ca&p"},          {&Chsocks, "Chsocks", "Soc&ks"},
                           {&Chbat, "Chbat", "&Bat"},          {&Chglove, "Chglove", "&Glove"},
                           {&Chballs, "Chballs", "B&alls"}};
    // Numbers the equipment captions 0 to 6 in table order.
    int index = 0;
    for (const Equip& e : items) {
        *e.box = named(new QCheckBox, e.name);
        equipment_.push_back(*e.box);
        equip->addWidget(*e.box);
        auto* l = named(captionFor(*e.box, QString::fromLatin1(e.text)), QStringLiteral("Lblrr"), index++);
        equip->addWidget(l);
    }
    equip->addStretch();
    form->addLayout(equip, r, 1, 1, 6);
    split->addLayout(form, 3);
    outer->addWidget(players);

    // The button row. The two Saves share one place, their Alt key and Return in a one-line box;
    // the new-player Save is the one reached whenever it shows.
    auto* buttons = new QHBoxLayout;
    Command6 = named(new QPushButton(QStringLiteral("&Save")), "Command6");
    cmdsavenew = named(new QPushButton(QStringLiteral("&Save")), "cmdsavenew");
    Command6->setDefault(true);
    cmdsavenew->setDefault(true);
    Command1 = named(new QPushButton(QStringLiteral("&Cancel Add")), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Add Pla&yer")), "Command2");
    Command4 = named(new QPushButton(QStringLiteral("Re&move Player")), "Command4");
    Command8 = named(new QPushButton(QStringLiteral("Send &email")), "Command8");
    Command3 = named(new QPushButton(QStringLiteral("Pr&int")), "Command3");
    Command7 = named(new QPushButton(QStringLiteral("He&lp")), "Command7");
    Command5 = named(new QPushButton(QStringLiteral("save admin")), "Command5");
    auto* saves = new QGridLayout;
    saves->setContentsMargins(0, 0, 0, 0);
    saves->addWidget(Command6, 0, 0);
    saves->addWidget(cmdsavenew, 0, 0);
    buttons->addLayout(saves);
    for (QPushButton* b : {Command1, Command2, Command4, Command8, Command3, Command7}) buttons->addWidget(b);
    buttons->addWidget(Command5);
    outer->addLayout(buttons);

    // The window opens in edit mode: the new-player Save is hidden, Cancel Add is off, and save
    // admin is hidden, though saveAdmin still runs from the other saves and from Command5_Click.
    cmdsavenew->setHidden(true);
    Command1->setEnabled(false);
    Command5->setHidden(true);
}

void TeamManager::bindControls() {
    using P = PlayerRecord;
    teamBinding_.bind(Cfloat, TeamInfoRecord::UseFloat);
    // Every player control is bound, so store and show move a whole PlayerRecord and
    // newPlayerBegun can compare two records.
    playerBinding_.bind(Textnamefirst, P::FirstName)
        .bind(Textnamelast, P::LastName)
        .bind(Textjerseynum, P::JerseyNumber)
        .bind(Textconfirst, P::ContactName)
        .bind(Textphone1, P::Phone1)
        .bind(Textaddress, P::Address)
        .bind(Textzip, P::PostalCode)
        .bind(Textcity, P::City)
        .bind(Lblbirth, P::BirthDate)
        .bind(lblage, P::Age)
        .bind(Textaltcon, P::AltContact)
        .bind(Textphone2, P::AltPhone)
        .bind(Chjersey, P::EquipJersey)
        .bind(Chpants, P::EquipPants)
        .bind(Chsocks, P::EquipSocks)
        .bind(Chcap, P::EquipCap)
        .bind(Chbat, P::EquipBat)
        .bind(Chballs, P::EquipBalls)
        .bind(Chglove, P::EquipGlove)
        .bind(Textplayernotes, P::Notes)
        .bind(textemail, P::Email);
}

// The window's variables are kept in app.windows under the window's name.
TeamManagerVars& TeamManager::vars() { return app.windows.vars<TeamManagerVars>(kFormName); }

// Only ever sets the flag; clearing it is left to the code that filled the controls.
void TeamManager::markChanged() { app.state.DataChanged = 1; }

void TeamManager::setBox(QLineEdit* box, const QString& text) {
    // A box's text ends at its first NUL; blanks stay, for the team boxes that show their fields padded.
    setBoxText(box, shownText(text, NulTail::Cut, OuterBlanks::Keep));
}

void TeamManager::setNotes(const QString& text) {
    // The text is passed on only when it differs from what the box already stores.
    if (Textplayernotes->storedText() != text) Textplayernotes->setStoredText(text);
}

void TeamManager::setTick(QCheckBox* box, bool ticked) { box->setChecked(ticked); }

void TeamManager::setCaption(CaptionLabel* label, const QString& text) {
    label->catchUp();
    label->setCaption(text);
}

void TeamManager::catchUpCaptions() {
    Lblbirth->catchUp();
    lblage->catchUp();
}

// isHidden is true only for a button hidden explicitly, so a button still counts here while the
// whole window is not shown.
bool TeamManager::visibleAndEnabled(QPushButton* b) const { return !b->isHidden() && b->isEnabled(); }

// ---- opening and closing ----

void TeamManager::loadManager() {
    TeamState& s = app.state;
    // Every box and tick is emptied first, so nothing of another team stays on screen.
    clearAllBoxes();
    // Clearing can fire markChanged, so the flag is reset and the opening counts as unchanged.
    s.DataChanged = 0;
    setCaption(lblage, QString());
    setCaption(Lblbirth, QString());

    s.TeamInfoIndex = 1;
    const TeamInfoRecord& team = s.TeamInfo(1);
    s.TeamName = s.storedTeamName();
    // A stored 0 opens as "9".
    setBox(txtinnings, inningsOpeningText(team.get(TeamInfoRecord::InningsPerGame)));
    showStoredTeam(false);
    // A folder made outside the program may have a longer name than the record holds: the box
    // shows what is stored.
    if (isBlankName(Textteamname->text()))
        setBox(Textteamname, s.TeamPickedName.left(static_cast<qsizetype>(TeamInfoRecord::TeamName.width)));
    showStoredFloat();

    // An empty roster opens straight in add mode; otherwise fillList shows the first player.
    if (s.PlayerCount <= 0)
        enterEmptyRosterState();
    else
        fillList(0);

    // Reset again, since showing the team and the first player can fire markChanged.
    s.DataChanged = 0;
    // The opening's save stores what is shown, asked by no one: in a folder held for a possible
    // second name (said when it was found) it would only be refused, so it is not tried.
    if (!io::damagedFor(s.TeamFolder)) saveAdmin();
    lblStatus->setText(QStringLiteral("Click Player to view information"));
}

void TeamManager::Command7_Click() { app.platform.help().showHelp(HelpTopic::TeamManager); }

void TeamManager::Command8_Click() { app.windows.show(win::Email); }

void TeamManager::cmdcal_Click() { app.windows.show(win::Calendar); }

void TeamManager::Command3_Click() {
    askToSaveChanges(false);
    app.windows.show(win::Print);
}

void TeamManager::runVisibleSave(bool closing) {
    // Edit mode saves the shown player. In add mode, with nothing entered, only the team is
    // stored, and a begun player goes through addModeSave. On closing, SkipAddAnotherQuestion
    // keeps addModeSave from asking about another player, and addModeSave clears it.
    if (visibleAndEnabled(Command6)) {
        editSave(false);
    } else if (!newPlayerBegun()) {
        saveTeamPart();  // no player was begun, so none lacks a name
    } else {
        if (closing) vars().SkipAddAnotherQuestion = 1;
        addModeSave();
    }
}

// ---- team details ----

void TeamManager::clearAllBoxes() {
    // findChildren reaches every tick and every one-line box, team and player alike, Cfloat and
    // txtinnings included.
    for (QCheckBox* c : findChildren<QCheckBox*>()) setTick(c, false);
    for (QLineEdit* b : findChildren<QLineEdit*>()) setBox(b, QString());
    // The notes box is a plain-text box, not a QLineEdit, so it is cleared on its own.
    setNotes(QString());
}

void TeamManager::showStoredTeam(bool untrimmed) {
    const TeamInfoRecord& team = app.state.TeamInfo(1);
    // Padded shows the fields with their stored blanks; only the removal path asks for it.
    teamBinding_.show(team, untrimmed ? Shown::Padded : Shown::Trimmed);
}

void TeamManager::showStoredFloat() {
    // Only 1 ticks the box; any other stored value shows unticked.
    setTick(Cfloat, app.state.TeamInfo(1).get(TeamInfoRecord::UseFloat) == 1);
    // The state follows the box: a stored 2 shows unticked and sets UseFloat to 0.
    app.state.UseFloat = Cfloat->isChecked() ? 1 : 0;
}

void TeamManager::Command5_Click() { saveAdmin(); }

bool TeamManager::saveAdmin() {
    TeamState& s = app.state;
    s.TeamInfoIndex = 1;
    // The innings, the bound boxes and the write all run inside TeamInfoRollback::attempt, and
    // ReportWrite then takes its result with the given message.
    const WriteResult saved = TeamInfoRollback::attempt(s, [&] {
        TeamInfoRecord& team = s.TeamInfo(1);
        // The innings box's text becomes a 16-bit whole number, with halves rounded to even, and
        // is kept both in the record and in s.InningsPerGame.
        const qint16 innings = toInt16HalfEven(valOf(txtinnings->text()));
        team.set(TeamInfoRecord::InningsPerGame, innings);
        s.InningsPerGame = innings;
        // The binding copies every team box and Cfloat into the record.
        teamBinding_.store(team);
        if (s.TeamFolder.isEmpty()) return WriteResult{};  // no team: nothing to write to
        return WriteTeamRecord(s);
    });
    return ReportWrite(app, saved, QStringLiteral("The team details were not saved."));
}

bool TeamManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtinnings && event->type() == QEvent::KeyPress) {
        // A key that types a character leaves exactly one digit from 5 to 9; every other key
        // (Return, Tab, Escape, Backspace, the arrows) keeps its own meaning.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Return, Tab, Escape and Backspace send control characters and the arrows send no text,
        // so only typing keys pass: '3' leaves "5" in the box and 'x' leaves "9".
        if (!typed.isEmpty() && typed.at(0).category() != QChar::Other_Control) {
            setBox(txtinnings, QString());
            setBox(txtinnings, QString(inningsKeyDigit(typed.at(0))));
            // Returning true swallows the key, so the box never inserts the typed character
            // itself.
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Every one-line box, the team's and the player's: Save stores both.
        auto among = [watched](const std::vector<QLineEdit*>& boxes) {
            return std::find(boxes.begin(), boxes.end(), watched) != boxes.end();
        };
        const bool teamBox = among(teamBoxes_) || watched == txtinnings;
        // Key_Enter is the keypad's Return.
        if ((teamBox || among(playerBoxes_)) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // In a team box, with nothing of a new player entered, Return stores the team alone:
            // no player was begun, so none lacks a name.
            if (teamBox && !cmdsavenew->isHidden() && !newPlayerBegun())
                saveTeamPart();
            else
                (cmdsavenew->isHidden() ? Command6 : cmdsavenew)->click();  // a disabled Save does nothing
            return true;
        }
    }
    // All other events go on to Window's own filter.
    return Window::eventFilter(watched, event);
}

// ---- players ----

void TeamManager::enterEmptyRosterState() {
    // With an empty roster there is no player to edit: Add Player is hidden and the new-player
    // Save is shown, so the window waits for the first player.
    Command6->setEnabled(false);
    Command4->setEnabled(false);  // no player to remove
    Command2->setHidden(true);
    cmdsavenew->setHidden(false);
    // emptyPlayer_ takes a snapshot of the controls as they are now, and newPlayerBegun compares
    // against it.
    storeControls(emptyPlayer_, false);
}

bool TeamManager::newPlayerBegun() const {
    PlayerRecord shown;
    // Any difference from the snapshot, even one tick, counts as a begun player; a city that was
    // already in the snapshot does not.
    storeControls(shown, false);
    return !(shown == emptyPlayer_);
}

void TeamManager::selectRow(int row) {
    {
        // Signals are blocked so that setting the row does not also run lstTeam_Click through the
        // connection, since it is called below.
        const QSignalBlocker quiet(lstTeam);
        lstTeam->setCurrentRow(row);
    }
    lstTeam_Click();
}

void TeamManager::fillList(int selectRow) {
    {
        const QSignalBlocker quiet(lstTeam);
        lstTeam->clear();
        for (const PlayerRecord& p : app.state.rosterRecords()) lstTeam->addItem(playerListRow(p));
    }
    // Cleared before selecting, so lstTeam_Click finds no pending changes and asks no save
    // question.
    app.state.DataChanged = 0;
    // this-> is needed because the parameter selectRow hides the member function.
    this->selectRow(selectRow);
}

void TeamManager::clearPlayerControls(bool keepCity, bool equipmentOnly) {
    // equipmentOnly leaves Cfloat as it is; the full clear unticks Cfloat too, which lstTeam_Click
    // puts back through showStoredFloat.
    if (equipmentOnly) {
        for (QCheckBox* c : equipment_) setTick(c, false);
    } else {
        for (QCheckBox* c : findChildren<QCheckBox*>()) setTick(c, false);
    }
    // Only the player boxes are cleared; the team boxes keep their text.
    for (QLineEdit* b : playerBoxes_)
        if (!(keepCity && b == Textcity)) setBox(b, QString());
    setNotes(QString());
    setCaption(lblage, QString());
    setCaption(Lblbirth, QString());
}

void TeamManager::lstTeam_Click() {
    TeamState& s = app.state;
    TeamManagerVars& v = vars();
    catchUpCaptions();
    // Pending edits are settled before the clicked player replaces them on screen.
    if (s.DataChanged == 1) {
        // The clicked row is kept because the save refills the list and moves the selection to the
        // saved player.
        const int clicked = lstTeam->currentRow();
        if (SaveChangesPrompt(app, false)) {
            if (visibleAndEnabled(Command6)) {
                // editSave(true) stores into the row shown before the click, PreviousPlayerRow,
                // not into the clicked row.
                if (!editSave(true)) {
                    // Not saved: the edits stay on screen beside the row they belong to.
                    const QSignalBlocker quiet(lstTeam);
                    // PreviousPlayerRow is 1-based; the list row is 0-based.
                    lstTeam->setCurrentRow(v.PreviousPlayerRow - 1);
                    return;
                }
                selectRow(clicked);
            } else {
                addModeSave();
            }
        } else {
            // Declined: the team boxes show the stored team again, dropping the team edits, and
            // the player's edits go with the clear below.
            s.TeamInfoIndex = 1;
            const TeamInfoRecord& team = s.TeamInfo(1);
            s.TeamName = s.storedTeamName();
            setBox(txtinnings, inningsOpeningText(team.get(TeamInfoRecord::InningsPerGame)));
            showStoredTeam(false);
            showStoredFloat();
        }
    }

    clearPlayerControls(false, false);
    const int row = lstTeam->currentRow();
    // With no selection (row -1), the shown row falls back to player 1.
    v.ShownPlayerRow = static_cast<qint16>(row >= 0 ? row + 1 : 1);
    // Spare elements past the count hold no player and are never shown.
    if (v.ShownPlayerRow <= s.PlayerCount && v.ShownPlayerRow <= s.Roster.size()) {
        playerBinding_.show(s.Roster(v.ShownPlayerRow));
    }
    showStoredFloat();
    Lplayers->setText(QString::number(lstTeam->count()));
    // Showing the player can fire markChanged; the reset leaves only the user's edits counting.
    s.DataChanged = 0;
    // Kept for the next click, whose save must go to this row.
    v.PreviousPlayerRow = v.ShownPlayerRow;
}

void TeamManager::storeControls(PlayerRecord& p, bool postalAsTyped) const {
    // postalAsTyped is true only from editSave, so an added player's postal code is whatever the
    // binding stores.
    playerBinding_.store(p);
    // An edited player keeps the postal code exactly as typed.
    if (postalAsTyped) p.set(PlayerRecord::PostalCode, Textzip->text());
}

void TeamManager::Command2_Click() {
    TeamState& s = app.state;
    // kMaxPlayers is 25, the count the message names.
    if (s.PlayerCount >= kMaxPlayers) {
        app.messages().beep();
        app.messages().message(QStringLiteral("Only 25 players allowed."), QStringLiteral("Player Limit"),
                               MsgButtons::OK, MsgIcon::None);
        return;
    }
    Command1->setEnabled(true);
    // The city of the player shown before stays as a default; the Float option keeps its state.
    clearPlayerControls(true, true);
    Command4->setEnabled(false);
    // Add Player and the list stay off during add mode, so no other row can be chosen until Save
    // or Cancel Add.
    Command2->setEnabled(false);
    cmdsavenew->setHidden(false);
    Command6->setEnabled(false);
    Textnamefirst->setFocus();
    lstTeam->setEnabled(false);
    // The snapshot is taken after the clear, so the kept city does not count as a begun player.
    storeControls(emptyPlayer_, false);
}

void TeamManager::Command1_Click() {
    cmdsavenew->setHidden(true);
    Command6->setEnabled(true);
    Command4->setEnabled(true);
    lstTeam->setEnabled(true);
    Command2->setEnabled(true);
    // The flag is cleared first, so lstTeam_Click asks nothing and shows the selected player
    // again, dropping the half-entered one.
    app.state.DataChanged = 0;
    lstTeam_Click();
    Command1->setEnabled(false);
}

void TeamManager::cmdsavenew_Click() { addModeSave(); }

bool TeamManager::saveTeamPart() {
    catchUpCaptions();
    settleFigures(this);  // innings still being pasted show what is stored
    // The flag is cleared for the save and set back to 1 only when the save fails, so the edits
    // still count as unsaved.
    app.state.DataChanged = 0;
    if (saveAdmin()) return true;
    app.state.DataChanged = 1;
    return false;
}

bool TeamManager::addModeSave() {
    TeamState& s = app.state;
    TeamManagerVars& v = vars();
    // The team details go first; when they fail, the player is not tried.
    if (!saveTeamPart()) return false;
    // Only an empty box is refused; a name made of blanks passes.
    if (Textnamefirst->text().isEmpty() || Textnamelast->text().isEmpty()) {
        app.messages().beep();
        app.messages().message(QStringLiteral("You must enter both a first and last name to save a player."),
                               text::SaveWarningTitle, MsgButtons::OK, MsgIcon::Question);
        return false;
    }

    PlayerRecord added;
    storeControls(added, false);
    // On failure add mode stays, with the flag set so the entries still count as unsaved.
    if (!ReportWrite(app, AddPlayer(s, added), QStringLiteral("The player was not saved."))) {
        s.DataChanged = 1;
        return false;
    }
    // Add Player may have been hidden by the empty-roster state.
    Command2->setHidden(false);

    {
        const QSignalBlocker quiet(lstTeam);
        lstTeam->clear();
    }
    setCaption(lblage, QString());
    setCaption(Lblbirth, QString());
    s.TeamInfoIndex = 1;
    showStoredTeam(false);
    s.TeamName = s.storedTeamName();
    showStoredFloat();
    // AddPlayer leaves the new player's id in LastPlayerId; its 1-based row minus 1 is its list
    // row after the sort.
    fillList(rosterRowOfId(s, s.LastPlayerId) - 1);

    lstTeam->setEnabled(true);
    cmdsavenew->setHidden(true);
    Command4->setEnabled(true);
    Command6->setEnabled(true);

    // Set by runVisibleSave on closing: the question is skipped once and the flag is cleared.
    if (v.SkipAddAnotherQuestion == 1) {
        v.SkipAddAnotherQuestion = 0;
        return true;
    }
    app.messages().beep();
    // The question comes only after the player is stored and the list refilled.
    const MsgResult again =
        app.messages().message(QStringLiteral("Would you like  to add another player?"),
                               QStringLiteral("Korvane...Add Another"), MsgButtons::YesNo, MsgIcon::Question);
    // Add Player comes back on whatever the answer, since add mode is over.
    Command2->setEnabled(true);
    if (again == MsgResult::Yes) {
        // Yes enters add mode again; the clear there can fire markChanged, so the flag is reset.
        Command2_Click();
        s.DataChanged = 0;
    }
    return true;
}

void TeamManager::Command6_Click() { editSave(false); }

bool TeamManager::editSave(bool forListQuestion) {
    TeamState& s = app.state;
    catchUpCaptions();
    settleFigures(this);  // innings still being pasted show what is stored
    if (!saveAdmin()) {
        s.DataChanged = 1;
        return false;
    }
    // From a list click, the row shown before the click is saved; from the button, the selected
    // row is saved, made 1-based.
    const int row = forListQuestion ? vars().PreviousPlayerRow : lstTeam->currentRow() + 1;
    // With no player row (an empty list gives 0), only the team was saved, and that counts as
    // success.
    if (row <= 0 || row > s.PlayerCount || row > s.Roster.size()) return true;

    // The id is read before the sort so the player can be found after it moves: renaming Adams to
    // Young sends the record toward the end, and fillList selects it there.
    const qint16 id = s.Roster(row).get(PlayerRecord::PlayerId);
    const WriteResult saved = RosterRollback::attempt(s, [&] {
        // The controls are written straight into the roster element inside
        // RosterRollback::attempt.
        storeControls(s.Roster(row), true);
        SortRoster(s);
        return WriteRoster(s);
    });
    if (!ReportWrite(app, saved, QStringLiteral("The player was not saved."))) {
        s.DataChanged = 1;
        return false;
    }

    {
        const QSignalBlocker quiet(lstTeam);
        lstTeam->clear();
    }
    setCaption(lblage, QString());
    setCaption(Lblbirth, QString());
    s.TeamInfoIndex = 1;
    showStoredTeam(false);
    showStoredFloat();
    // The saved player, found by its id, is selected; fillList resets the flag before showing the
    // player.
    fillList(rosterRowOfId(s, id) - 1);
    return true;
}

void TeamManager::Command4_Click() {
    TeamState& s = app.state;
    if (s.PlayerCount <= 0) return;
    const MsgResult sure =
        app.messages().askBeforeDeleting(QStringLiteral("Are you sure you want to Delete this player?"),
                                         QStringLiteral("Korvane...Delete a Player"), MsgButtons::OKCancel,
                                         MsgIcon::Question);
    if (sure != MsgResult::OK) return;
    // Confirmed: any unsaved edits are dropped.
    s.DataChanged = 0;

    // The row is 1-based; with no selection it is 0, so nothing is removed, though the window is
    // still refreshed.
    const int selected = lstTeam->currentRow() + 1;
    if (s.PlayerCount > 0 && selected >= 1 && selected <= s.PlayerCount) {
        const WriteResult removed = RosterRollback::attempt(s, [&] {
            // The last player moves into the gap; the sort puts it in its place.
            s.Roster(selected) = s.Roster(s.PlayerCount);
            // With 5 players, removing row 2 copies player 5 into row 2, drops the count to 4 and
            // sorts rows 1 to 4.
            s.PlayerCount = static_cast<qint16>(s.PlayerCount - 1);
            SortRoster(s);
            return ShrinkRoster(s);
        });
        // A failed removal returns with the window left as it was.
        if (!ReportWrite(app, removed, QStringLiteral("The player was not removed."))) return;
    }

    {
        const QSignalBlocker quiet(lstTeam);
        lstTeam->clear();
    }
    clearAllBoxes();
    setCaption(lblage, QString());
    setCaption(Lblbirth, QString());
    s.TeamInfoIndex = 1;
    // Unlike the other paths, the team boxes show their fields padded here.
    showStoredTeam(true);
    s.TeamName = s.storedTeamName();
    // Here a stored 0 shows "0", not the opening's "9".
    setBox(txtinnings, inningsStoredText(s.TeamInfo(1).get(TeamInfoRecord::InningsPerGame)));
    showStoredFloat();

    if (s.PlayerCount > 0) {
        fillList(0);
    } else {
        // fillList is not called for an empty roster, so the count is set here.
        Lplayers->setText(QStringLiteral("0"));
        enterEmptyRosterState();
    }
    // Reset, since the refill and the clearing can fire markChanged.
    s.DataChanged = 0;
}

}  // namespace kv
