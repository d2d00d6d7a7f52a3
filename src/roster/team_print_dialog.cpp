/*
 * Builds a small dialog with two radio options and Print and Cancel buttons, and prints either the
 * team contact list or the player information sheets. Print gathers the team headings and the
 * roster records, then hands a PrintJob owned by this dialog to RunPrintout along with a drawing
 * callback. Cancel and Escape both unload the dialog.
 */
#include "roster/team_print_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "roster/player_printouts.h"
#include "shell/app.h"
#include "shell/print_frame.h"

namespace kv {

TeamPrintDialog::TeamPrintDialog(App& a) : Window(a, win::Print) {
    setCloseRule(CloseRule::CloseForOtherWindow);
    setWindowTitle(QStringLiteral("Korvane 2000... Print "));
    setMinimumWidth(320);  // room for the caption

    Frame1 = named(new QGroupBox, QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("What to print"));
    auto* options = new QVBoxLayout(Frame1);
    Option1[0] = named(new QRadioButton(QStringLiteral("Print &Team Contact List Only")), QStringLiteral("Option1"), 0);
    Option1[1] = named(new QRadioButton(QStringLiteral("Print &All Player Information")), QStringLiteral("Option1"), 1);
    for (QRadioButton* o : Option1) options->addWidget(o);
    cmdPrint = named(new QPushButton(QStringLiteral("&Print")), QStringLiteral("cmdPrint"));
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel")), QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addLayout(buttons);

    // Tab order runs through both options, then Print, then Cancel.
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], cmdPrint);
    setTabOrder(cmdPrint, cmdCancel);
    // The first option takes the focus as the dialog opens, which chooses it.
    Option1[0]->setChecked(true);
    Option1[0]->setFocus();

    connect(cmdPrint, &QPushButton::clicked, this, &TeamPrintDialog::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &TeamPrintDialog::cmdCancel_Click);
    closeOnEscape(cmdCancel);
}

void TeamPrintDialog::cmdPrint_Click() { PrintTeamSheet(); }

void TeamPrintDialog::cmdCancel_Click() { unloadSelf(); }

TeamSheetHeads TeamPrintDialog::teamHeads() const {
    Window* team = app.windows.loaded(win::TeamManager);
    const TeamInfoRecord& stored = app.state.TeamInfo(1);
    // When the Team Manager is loaded and has a line edit with that name, its current text wins,
    // even if it is unsaved; otherwise the field comes from stored team record 1.
    auto box = [&](const QString& name, TextField field) {
        if (team)
            if (auto* b = team->findChild<QLineEdit*>(name)) return b->text();
        return stored.shown(field);
    };
    using T = TeamInfoRecord;
    return {box(ctl::TeamNameBox, T::TeamName),
            box(ctl::HeadCoachBox, T::HeadCoach),
            box(ctl::HeadPhoneBox, T::HeadCoachPhone),
            box(ctl::Assistant1Box, T::AssistCoach1),
            box(ctl::Assistant1PhoneBox, T::AssistCoach1Phone),
            box(ctl::Assistant2Box, T::AssistCoach2),
            box(ctl::Assistant2PhoneBox, T::AssistCoach2Phone)};
}

void TeamPrintDialog::PrintTeamSheet() {
    const TeamSheetHeads heads = teamHeads();
    // The roster is read once, before the branch, so either printout draws the same records.
    const auto roster = app.state.rosterRecords();
    PrintJob job;
    job.owner = this;
    if (Option1[0]->isChecked()) {
        job.title = ContactListTitle(heads.teamName);
        // Only the contact list sets a title place; the player sheets keep the PrintJob default.
        job.titlePlace = TitlePlace::AtLeft;
        RunPrintout(app, job, [&](PrintSurface& s) { DrawContactList(s, heads, roster); });
    } else {
        job.title = PlayerInformationTitle(heads.teamName);
        // The player sheets take only the roster; the headings are used here only for the title's
        // team name.
        RunPrintout(app, job, [&](PrintSurface& s) { DrawPlayerSheets(s, roster); });
    }
}

}  // namespace kv
