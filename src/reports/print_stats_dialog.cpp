/*
 * Builds the Print Stats window: a group of three radio options and Print and Exit buttons, all
 * placed by twips coordinates divided down to pixels. Form_Load gives the first two options
 * captions that follow whether the Stats Manager shows fielding. Print runs the report of the
 * checked option and leaves the window open; Exit enables the main window again and unloads this
 * one.
 */
#include "reports/print_stats_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "reports/stats_reports.h"
#include "shell/app.h"

namespace kv {

namespace {

// The design is in twips; 15 twips to a pixel at the usual 96 dots per inch.
QRect fromTwips(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

}  // namespace

PrintStatsDialog::PrintStatsDialog(App& a) : Window(a, win::StatsPrint) {
    setCloseRule(CloseRule::CloseForOtherWindow);
    setWindowTitle(QStringLiteral("Print Stats"));
    // 4515 by 2175 twips gives a fixed 301 by 145 pixels; the integer division drops any
    // remainder.
    setFixedSize(4515 / 15, 2175 / 15);

    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("What to print"));
    Frame1->setGeometry(fromTwips(330, 60, 3885, 1335));
    // Options stack 360 twips apart from 240: tops of 240, 600 and 960 twips, or 16, 40 and 64
    // pixels.
    for (int i = 0; i < 3; ++i) {
        Option1[i] = named(new QRadioButton(this), QStringLiteral("Option1"), i);
        Option1[i]->setGeometry(fromTwips(630, 240 + 360 * i, 3435, 375));
    }
    // Only the third caption is fixed; the first two are set on every load.
    Option1[2]->setText(QStringLiteral("Print Stats &Definitions"));
    Option1[2]->setAccessibleName(QStringLiteral("Print Stats Definitions"));
    Command1 = named(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("Command1"));
    Command1->setGeometry(fromTwips(840, 1590, 1245, 345));
    Command1->setAccessibleName(QStringLiteral("Print"));
    Command2 = named(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("Command2"));
    Command2->setGeometry(fromTwips(2490, 1590, 1245, 345));
    Command2->setAccessibleName(QStringLiteral("Exit"));

    // The tab order runs through the first two options, Print, Exit and only then the third
    // option.
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Option1[2]);
    // The first option takes the focus as the dialog opens, which chooses it.
    Option1[0]->setChecked(true);
    Option1[0]->setFocus();

    connect(Command1, &QPushButton::clicked, this, &PrintStatsDialog::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PrintStatsDialog::Command2_Click);
    closeOnEscape(Command2);
}

void PrintStatsDialog::Form_Load() {
    const bool fielding = app.state.ManagerState == ManagerView::Fielding;
    Option1[0]->setText(fielding ? QStringLiteral("Print &Fielding Stats") : QStringLiteral("Print &Batting Stats"));
    Option1[1]->setText(fielding ? QStringLiteral("Print Blank Fielding &Worksheet")
                                 : QStringLiteral("Print Blank Batting &Worksheet"));
    // The accessible name is the caption without its mnemonic ampersand: "Print &Fielding Stats"
    // gives "Print Fielding Stats".
    for (int i = 0; i < 2; ++i) Option1[i]->setAccessibleName(QString(Option1[i]->text()).remove(u'&'));
}

void PrintStatsDialog::Command1_Click() {
    // With no option checked, Print does nothing.
    if (Option1[0]->isChecked())
        PrintGameStats(app, this);
    else if (Option1[1]->isChecked())
        PrintBlankWorksheet(app, this);
    else if (Option1[2]->isChecked())
        PrintStatDefinitions(app, this, DefinitionsOwner::PrintStats);
}

void PrintStatsDialog::Command2_Click() {
    // The main window is enabled only when it is loaded.
    if (Window* main = app.windows.loaded(win::Main)) main->setEnabled(true);
    unloadSelf();
}

void ShowPrintStats(App& app) { app.windows.show(win::StatsPrint); }

}  // namespace kv
