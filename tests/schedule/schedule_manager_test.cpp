/*
 * Drives the ScheduleManager window through a test app with a simulated platform. Each test writes
 * a team's schedule and stats files, loads them as the Teams dialog would, and opens the window.
 * It then types, clicks and answers the message boxes it expects, and checks the controls, the
 * TeamState table and the exact bytes of the 393-byte schedule records on disk. Saving, sorting,
 * refused and failed writes, deleting with stats and lineup files, closing, accessibility names
 * and the list view's repaint are all covered. Expected messages must be queued with f.expect or
 * expectMessage before the click that shows them.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QTest>
#include <cstring>
#include <functional>

#include "schedule/schedule_list_view.h"
#include "schedule/schedule_manager.h"
#include "shell/app.h"
#include "shell/trigger_label.h"
#include "support/journey.h"
#include "support/schedule_entry.h"
#include "support/team_folder.h"
#include "teamdata/teamfiles.h"

namespace kv {
namespace {

using test::AppFixture;
using test::WindowDriver;

// Two bytes, low byte first, the way the files store 16-bit numbers.
QByteArray le16(int v) {
    QByteArray b(2, '\0');
    b[0] = static_cast<char>(v & 0xFF);
    b[1] = static_cast<char>((v >> 8) & 0xFF);
    return b;
}
// A fixed-width text field: padded with blanks, or cut when too long.
QByteArray padded(const char* s, int width) { return QByteArray(s).leftJustified(width, ' ', true); }
// The file's date field: a 16-bit 7 followed by the bytes of a double counting days from 30 Dec
// 1899, low byte first, 10 bytes in all. For example, 3 May 2026 is 46145 days on.
QByteArray dateBytes(const QDate& d) {
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(d));
    quint64 u = 0;
    std::memcpy(&u, &days, 8);
    QByteArray b = le16(7);
    for (int i = 0; i < 8; ++i) b.append(static_cast<char>((u >> (8 * i)) & 0xFF));
    return b;
}

using test::scheduleEntry;

// The hits value of id × 10 makes each record's bytes differ, so the order of records in the stats
// file can be checked.
GameStatsRecord stats(int id) {
    GameStatsRecord r;
    r.set(GameStatsRecord::GameId, static_cast<qint16>(id));
    r.set(GameStatsRecord::Hits, 1, static_cast<qint16>(id * 10));
    return r;
}

// Concatenates the records' bytes in the given order, as the file holds them one after another.
template <class R>
QByteArray join(std::initializer_list<R> records) {
    QByteArray out;
    for (const R& r : records) out += test::bytesOf(r);
    return out;
}

class ScheduleManagerTest : public ::testing::Test {
protected:
    // Registers the factory that windows.reach calls to build the manager under "frmSchedule",
    // then creates the team folder the tests write into.
    void SetUp() override {
        f.app->windows.add(QStringLiteral("frmSchedule"), WindowKind::Child,
                           [](App& a) { return new ScheduleManager(a); });
        folder = f.makeTeam(QStringLiteral("Tigers"), QStringLiteral("Tigers"));
    }

    TeamState& s() { return f.app->state; }
    void write(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(test::writeFile(folder + name, bytes)); }
    QByteArray read(const QString& name) { return test::readFile(folder + name); }
    bool exists(const QString& name) { return QFile::exists(folder + name); }

    // The team as the Teams dialog would load it, then the manager opened.
    ScheduleManager& open(std::initializer_list<ScheduleEntry> entries = {},
                          std::initializer_list<GameStatsRecord> games = {}) {
        // An empty list writes nothing, so open() with no arguments leaves the team without
        // schedule or stats files.
        if (entries.size() > 0) write(TeamFile::Schedule, join(entries));
        if (games.size() > 0) write(TeamFile::Stats, join(games));
        s().TeamFolder = folder;
        // The team must be loaded before the window is reached, since the window shows the table
        // and ScheduleCount present when it opens.
        LoadTeamData(s(), f.platform.now());
        return f.app->windows.reach<ScheduleManager>(QStringLiteral("frmSchedule"));
    }

    // What the calendar does with a day picked for the date button: the hint goes, the date comes.
    void pickDate(const QString& caption) {
        // Hiding the hint comes first, matching the calendar's order. Tests that set only the
        // caption do not hide the hint.
        ui.find(QStringLiteral("lclick"))->hide();
        ui.find<TriggerLabel>(QStringLiteral("txtdate"))->setCaption(caption);
    }
    std::vector<int> fileIds() {
        std::vector<int> ids;
        const QByteArray b = read(TeamFile::Schedule);
        // Reads the id from the first two bytes of each 393-byte record, taken as a signed 16-bit
        // number. A short record at the end is ignored.
        for (qsizetype off = 0; off + 393 <= b.size(); off += 393)
            ids.push_back(static_cast<qint16>(static_cast<quint8>(b[off]) | (static_cast<quint8>(b[off + 1]) << 8)));
        return ids;
    }
    // Command1 is the new entry's Save, and it is shown only in add mode.
    bool addMode() { return !ui.find(QStringLiteral("Command1"))->isHidden(); }

    AppFixture f;
    // Initialised after f, because members are built in their declaration order and ui needs
    // f.app.
    WindowDriver ui = f.ui(QStringLiteral("frmSchedule"));
    QString folder;
};

TEST_F(ScheduleManagerTest, OpensEmptyInAddModeAndSavesTheFirstEntryByteForByte) {
    open();
    EXPECT_EQ(s().HelpContextId, HelpTopic::ScheduleManager);
    EXPECT_EQ(s().ManagerState, ManagerView::Schedule);
    EXPECT_EQ(ui.find<QLabel>("Label5")->text(), "Schedule for Tigers");
    EXPECT_TRUE(addMode());
    EXPECT_TRUE(ui.find<QRadioButton>("gstate_2")->isChecked());
    EXPECT_TRUE(ui.find<QCheckBox>("homeopt")->isChecked());
    EXPECT_FALSE(ui.find<QCheckBox>("awayopt")->isChecked());
    EXPECT_FALSE(ui.find("ccancel")->isHidden());
    EXPECT_FALSE(ui.find("ccancel")->isEnabled());
    EXPECT_TRUE(ui.find("Cmdadd")->isHidden());
    EXPECT_FALSE(ui.find("lclick")->isHidden());
    // On an empty schedule, the entry's Save, the list, Delete, the calendar and Print are all
    // disabled.
    for (const char* off : {"Command7", "lstSchedule", "Command4", "Command2", "cmdPrint"})
        EXPECT_FALSE(ui.find(off)->isEnabled()) << off;
    EXPECT_EQ(s().DataChanged, 0);

    // Picking a date counts as an edit and raises DataChanged.
    pickDate(QStringLiteral("May. 03, 2026"));
    EXPECT_EQ(s().DataChanged, 1);
    ui.type("ctim", "6:30");
    ui.type("comteam", "Hawks");
    ui.type("fieldname", "Field 1");
    ui.type("txtAScore", "4");  // the other box stays empty: stored as 0
    f.expect(test::kAddAnotherGame, MsgResult::No);
    ui.click("Command1");

    // Field offsets follow from this layout: the id at 0, the team score at 44, the opponent score
    // at 86, the home flag at 88, the date at 90, the game type at 150, and the default win and
    // loss at 354 and 356. The home flag is 1 because homeopt starts checked.
    const QByteArray expected = le16(1) + le16(0) + padded("Tigers", 40) + le16(4) + padded("Hawks", 40) + le16(0) +
                                le16(1) + dateBytes(QDate(2026, 5, 3)) + padded("6:30", 10) + padded("Field 1", 40) +
                                le16(GameType::Game) + le16(0) + QByteArray(200, ' ') + le16(0) + le16(0) +
                                QByteArray(25 + 4 + 6, '\0');
    ASSERT_EQ(expected.size(), 393);
    EXPECT_EQ(read(TeamFile::Schedule), expected);
    EXPECT_EQ(s().ScheduleCount, 1);
    EXPECT_EQ(s().LastGameId, 1);

    // Edit mode on the new entry, the row and the season record shown.
    EXPECT_FALSE(addMode());
    EXPECT_FALSE(ui.find("Command7")->isHidden());
    EXPECT_TRUE(ui.find("ccancel")->isHidden());
    EXPECT_TRUE(ui.find("lclick")->isHidden());
    // A home game, so "Hawks at Tigers" is shown with the score swapped to "0-4". Our 4 still
    // counts as a WIN.
    EXPECT_EQ(ui.rows("lstSchedule"), QStringList{"03-May-26   6:30       Hawks at Tigers" + QString(25, u' ') +
                                                  "Field 1" + QString(12, u' ') + "0-4   WIN       "});
    EXPECT_EQ(ui.find<QLabel>("Lwin")->text(), "1");
    EXPECT_EQ(ui.find<QLabel>("Lloss")->text(), "0");
    EXPECT_EQ(ui.find<QLabel>("lwinper")->text(), "1000");
    EXPECT_EQ(ui.find<QLabel>("l11")->text(), "1");
    // The opponent's empty box was stored as 0, and the editor shows that 0 back.
    EXPECT_EQ(ui.find<QLineEdit>("txtHScore")->text(), "0");
    EXPECT_EQ(s().DataChanged, 0);
    const ScheduleListing& shown = f.app->windows.reach<ScheduleManager>("frmSchedule").listing();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.result(0), "0-4  WIN");
}

TEST_F(ScheduleManagerTest, ANewEntryNeedsADateAndEmptyScoresStoreNoScore) {
    open();
    ui.type("comteam", "Hawks");
    f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("You must select a date before saving."))
        .withTitle(QStringLiteral("Korvane....Save Warning"))
        .withIcon(MsgIcon::Information);
    ui.click("Command1");
    // A refused save beeps once and leaves the window in add mode with nothing written.
    EXPECT_EQ(f.platform.beeps(), 1);
    EXPECT_EQ(s().ScheduleCount, 0);
    EXPECT_TRUE(read(TeamFile::Schedule).isEmpty());
    EXPECT_TRUE(addMode());

    pickDate(QStringLiteral("Jun. 01, 2026"));
    f.expect(test::kAddAnotherGame, MsgResult::No);
    ui.click("Command1");
    ASSERT_EQ(s().ScheduleCount, 1);
    // With neither box filled, both scores are stored as 1000, which counts as no result. That is
    // why lwinper stays empty.
    EXPECT_EQ(s().ScheduleEntries(1).get(ScheduleEntry::TeamScore), 1000);
    EXPECT_EQ(s().ScheduleEntries(1).get(ScheduleEntry::OpponentScore), 1000);
    EXPECT_EQ(ui.find<QLabel>("lwinper")->text(), "");  // nothing counted yet
    EXPECT_EQ(ui.find<QLineEdit>("txtAScore")->text(), "");
}

TEST_F(ScheduleManagerTest, SavesSortByDateAndSelectTheSavedEntry) {
    // A (1 May), B (3 May), C (3 May); D (2 May) added: the exchange sort gives A, D, C, B.
    open({scheduleEntry(1, QDate(2026, 5, 1), "A"), scheduleEntry(2, QDate(2026, 5, 3), "B"),
          scheduleEntry(3, QDate(2026, 5, 3), "C")});
    ui.click("Cmdadd");
    EXPECT_TRUE(addMode());
    EXPECT_FALSE(ui.find("lstSchedule")->isEnabled());
    pickDate(QStringLiteral("May. 02, 2026"));
    ui.type("comteam", "D");
    f.expect(test::kAddAnotherGame, MsgResult::No);
    ui.click("Command1");
    // The new entry D gets id 4 and, after the sort, sits second. The selection follows it to row
    // 1.
    EXPECT_EQ(fileIds(), (std::vector<int>{1, 4, 3, 2}));
    EXPECT_EQ(ui.find<ScheduleListView>("lstSchedule")->currentRow(), 1);
    EXPECT_EQ(ui.find<QLabel>("l11")->text(), "4");
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "D");

    // An edit moving the last entry (B) to the front.
    ui.find<ScheduleListView>("lstSchedule")->setCurrentRow(3);
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "B");
    pickDate(QStringLiteral("Apr. 20, 2026"));
    ui.type("txtAScore", "5");  // our runs: a win
    ui.type("txtHScore", "2");
    ui.click("Command7");
    // Moving B to 20 Apr sorts it to the front, and the other three keep their order.
    EXPECT_EQ(fileIds(), (std::vector<int>{2, 1, 4, 3}));
    EXPECT_EQ(ui.find<ScheduleListView>("lstSchedule")->currentRow(), 0);
    // The list's rows and the season record follow the saved entry.
    EXPECT_TRUE(ui.rows("lstSchedule").front().startsWith("20-Apr-26")) << ui.rows("lstSchedule").front().toStdString();
    EXPECT_TRUE(ui.rows("lstSchedule").back().startsWith("03-May-26"));
    EXPECT_EQ(ui.find<QLabel>("Lwin")->text(), "1");
    ui.type("txtAScore", "1");  // now a loss
    ui.click("Command7");
    EXPECT_EQ(ui.find<QLabel>("Lwin")->text(), "0");
    EXPECT_EQ(ui.find<QLabel>("Lloss")->text(), "1");
    EXPECT_TRUE(ui.rows("lstSchedule").front().contains("LOSS"));
    // l11 follows the shown entry's id, 2 for B.
    EXPECT_EQ(ui.find<QLabel>("l11")->text(), "2");
    // Edits rewrite records in place: the file still holds four records.
    EXPECT_EQ(read(TeamFile::Schedule).size(), 4 * 393);
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(ScheduleManagerTest, ListBoxesOfferEachTextOnceWhenReachedAndAfterEverySave) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "Hawks"), scheduleEntry(2, QDate(2026, 5, 2), ""),
          scheduleEntry(3, QDate(2026, 5, 3), "Owls"), scheduleEntry(4, QDate(2026, 5, 4), "Hawks")});
    auto* box = ui.find<QComboBox>("comteam");
    const auto items = [box] {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    };
    // Typing reaches the box: the items come first, and the typing replaces the text shown.
    ui.type("comteam", "Ow");
    // Items are the distinct texts in order of first use: the empty opponent is dropped and
    // "Hawks" appears once.
    EXPECT_EQ(items(), (QStringList{"Hawks", "Owls"}));
    EXPECT_EQ(box->currentText(), "Ow");
    EXPECT_EQ(s().DataChanged, 1);

    ui.type("comteam", "Bears");
    ui.click("Command7");
    EXPECT_EQ(box->currentText(), "Bears");
    EXPECT_EQ(s().DataChanged, 0);
    // The save offers the new texts; reaching the box again neither changes its text nor marks an edit.
    QTest::keyClick(box->lineEdit(), Qt::Key_End);
    EXPECT_EQ(items(), (QStringList{"Bears", "Owls", "Hawks"}));
    EXPECT_EQ(box->currentText(), "Bears");
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(ScheduleManagerTest, ClickingAnotherRowAsksToSaveTheShownEntry) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A"), scheduleEntry(2, QDate(2026, 5, 8), "B")});
    auto* list = ui.find<ScheduleListView>("lstSchedule");

    // No: the edit is dropped.
    ui.type("txtAScore", "7");
    f.expect(test::kSaveQuestion, MsgResult::No);
    list->setCurrentRow(1);
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "B");
    // Answering No left entry 1's team score at its stored 1000.
    EXPECT_EQ(s().ScheduleEntries(1).get(ScheduleEntry::TeamScore), 1000);

    // Yes: the edits go into the entry shown before; the clicked row is shown afterwards.
    ui.type("txtAScore", "3");
    ui.type("txtHScore", "2");
    f.expect(test::kSaveQuestion, MsgResult::Yes);
    list->setCurrentRow(0);
    // The answer Yes saved into entry 2, the row shown before the click, and not into the row
    // clicked.
    EXPECT_EQ(s().ScheduleEntries(2).get(ScheduleEntry::TeamScore), 3);
    EXPECT_EQ(s().ScheduleEntries(2).get(ScheduleEntry::OpponentScore), 2);
    // The team score sits 44 bytes into each record, so this checks the second record.
    EXPECT_EQ(read(TeamFile::Schedule).mid(393 + 44, 2), le16(3));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "A");
    EXPECT_EQ(ui.find<QLabel>("Lwin")->text(), "1");
    EXPECT_EQ(f.platform.beeps(), 0);  // a list click asks without a beep
}

// What cannot be stored is refused with a message; the file, the table and the typed entry stay.
TEST_F(ScheduleManagerTest, EntriesThatCannotBeStoredAreRefused) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* save;
        QString message;
    };
    const QString kBadScore = QStringLiteral("A score must lie between -32768 and 32767.");
    // Starts a new entry that is otherwise valid, so only the case's own edit can cause the
    // refusal.
    const auto addNew = [this] {
        ui.click("Cmdadd");
        pickDate(QStringLiteral("Jun. 01, 2026"));
        ui.type("comteam", "New");
    };
    const Case cases[] = {
        {"an impossible day", [this] { pickDate(QStringLiteral("Feb. 30, 2026")); }, "Command7",
         QStringLiteral("The date \"Feb. 30, 2026\" cannot be read as a date.")},
        {"a score above 16 bits", [this] { ui.type("txtAScore", "32768"); }, "Command7", kBadScore},
        {"a score below 16 bits", [this] { ui.type("txtHScore", "-40000"); }, "Command7", kBadScore},
        {"a new entry's score",
         [&] {
             addNew();
             ui.type("txtAScore", "99999");
         },
         "Command1", kBadScore},
        {"a full schedule",
         [&] {
             // With the last id at the 16-bit maximum, the next id cannot be stored, so adding is
             // refused as a full schedule.
             s().LastGameId = 32767;
             addNew();
         },
         "Command1", QStringLiteral("The schedule is full: no more games or practices can be added.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly written file and a newly loaded team, so one case's
        // state cannot leak into the next.
        open({scheduleEntry(1, QDate(2026, 5, 1), "A"), scheduleEntry(2, QDate(2026, 5, 8), "B")});
        const QByteArray before = read(TeamFile::Schedule);
        const std::vector<ScheduleEntry> table = s().ScheduleEntries.items();
        c.edit();
        const QString typedOpponent = ui.find<QComboBox>("comteam")->currentText();
        // Queued before the click, so the refusal message must have exactly this text and title.
        f.platform.expectMessage(MsgResult::OK).withText(c.message).withTitle(text::SaveWarningTitle);
        ui.click(c.save);
        EXPECT_EQ(read(TeamFile::Schedule), before);
        EXPECT_EQ(s().ScheduleEntries.items(), table);
        EXPECT_EQ(s().ScheduleCount, 2);
        EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), typedOpponent);
        // The edit stays pending after a refusal, so the typed entry can be corrected and saved
        // again.
        EXPECT_EQ(s().DataChanged, 1);

        // Closed without saving, for the next case.
        f.expect(test::kSaveQuestion, MsgResult::No);
        // Unloading asks to save; answering No drops the edit. flush then runs the deferred
        // deletion, so the next open builds a new window.
        f.app->windows.unload(QStringLiteral("frmSchedule"));
        WindowDriver::flush();
    }
}

TEST_F(ScheduleManagerTest, ARefusedSaveAfterAListClickKeepsTheEditsAndTheEntryShown) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A"), scheduleEntry(2, QDate(2026, 5, 8), "B")});
    auto* list = ui.find<ScheduleListView>("lstSchedule");
    const QByteArray before = read(TeamFile::Schedule);

    ui.type("comteam", "A typed");
    ui.type("txtAScore", "70000");
    f.expect(test::kSaveQuestion, MsgResult::Yes);
    f.platform.expectMessage(MsgResult::OK).withText(QStringLiteral("A score must lie between -32768 and 32767."));
    list->setCurrentRow(1);
    // The refused save keeps the list on the entry being edited and keeps every typed text.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "A typed");
    EXPECT_EQ(ui.find<QLineEdit>("txtAScore")->text(), "70000");
    EXPECT_EQ(ui.find<QLabel>("l11")->text(), "1");
    EXPECT_EQ(read(TeamFile::Schedule), before);
    EXPECT_EQ(s().DataChanged, 1);

    // The date the same way; once the edits can be stored they go into the entry they belong to.
    ui.type("txtAScore", "7");
    // 2026 is not a leap year, so 29 Feb cannot be stored, and the second list click is refused
    // like the score was.
    pickDate(QStringLiteral("Feb. 29, 2026"));
    f.expect(test::kSaveQuestion, MsgResult::Yes);
    f.platform.expectMessage(MsgResult::OK);
    list->setCurrentRow(1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(ui.find<QLabel>("txtdate")->text(), "Feb. 29, 2026");
    pickDate(QStringLiteral("May. 02, 2026"));
    f.expect(test::kSaveQuestion, MsgResult::Yes);
    list->setCurrentRow(1);
    // Once the date is valid, the earlier typed opponent and score go into entry 1 together with
    // it.
    EXPECT_EQ(s().ScheduleEntries(1).shown(ScheduleEntry::Opponent), "A typed");
    EXPECT_EQ(s().ScheduleEntries(1).get(ScheduleEntry::TeamScore), 7);
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "B");
    EXPECT_EQ(s().DataChanged, 0);

    // A new entry typed without a date, when the calendar's view picks a row: it stays typed.
    ui.click("Cmdadd");
    ui.type("comteam", "New one");
    f.expect(test::kSaveQuestion, MsgResult::Yes);
    f.platform.expectMessage(MsgResult::OK).withText(QStringLiteral("You must select a date before saving."));
    list->setCurrentRow(0);
    EXPECT_TRUE(addMode());
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "New one");
    EXPECT_EQ(s().ScheduleCount, 2);
    EXPECT_EQ(s().DataChanged, 1);
}

// A screen reader reads each control by the caption beside it, and a value label by its
// caption and its value. A list box is named by what it shows and labelled by its caption.
TEST_F(ScheduleManagerTest, ControlsAreReadByTheirCaptions) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "Hawks", GameType::Game, 5, 1)});
    const std::pair<const char*, const char*> names[] = {
        {"lstSchedule", "Schedule"}, {"txtdate", "Date: May. 01, 2026"},
        {"Command5", "Choose date"}, {"ctim", "Time"},
        {"txtaway", "Team: Tigers"}, {"txtAScore", "Team score"},
        {"comteam", "Versus"},       {"txtHScore", "Opponent score"},
        {"fieldname", "Location"},   {"cwin", "Default Win"},
        {"cloose", "Default Loss"},  {"Lwin", "Wins: 1"},
        {"Lloss", "Losses: 0"},      {"lwinper", "Win%: 1000"},
    };
    for (auto [control, name] : names) {
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(ui.find(QLatin1String(control)));
        // A combo box is checked through its one label relation, since it is named by what it
        // shows. Every other control is checked by its own name.
        if (said->role() == QAccessible::ComboBox) {
            const auto labels = said->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1) << control;
            EXPECT_EQ(labels.first().first->text(QAccessible::Name), QLatin1String(name)) << control;
        } else {
            EXPECT_EQ(said->text(QAccessible::Name), QLatin1String(name)) << control;
        }
    }
}

TEST_F(ScheduleManagerTest, CancelAddNewDropsTheNewEntryUnasked) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A", GameType::Game, 5, 1)});
    const QByteArray before = read(TeamFile::Schedule);
    ui.click("Cmdadd");
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "");
    pickDate(QStringLiteral("Jul. 04, 2026"));
    ui.type("comteam", "Abandoned");
    // Cancelling an add drops the new entry without asking, even though it was edited, and shows
    // the previous entry again.
    ui.click("ccancel");  // no question may come
    EXPECT_FALSE(addMode());
    EXPECT_EQ(ui.find<QComboBox>("comteam")->currentText(), "A");
    EXPECT_EQ(ui.find<QLineEdit>("txtAScore")->text(), "5");
    EXPECT_EQ(s().DataChanged, 0);
    EXPECT_EQ(read(TeamFile::Schedule), before);
    for (const char* on : {"lstSchedule", "Command4", "Command2", "cmdPrint", "Command7"})
        EXPECT_TRUE(ui.find(on)->isEnabled()) << on;
}

TEST_F(ScheduleManagerTest, CancelAddNewOnAnEmptyScheduleKeepsTheNewEntrySave) {
    open();
    // A Save without a date enables Cancel Add New even here.
    f.platform.expectMessage(MsgResult::OK).withText(QStringLiteral("You must select a date before saving."));
    // The refused save enables Cancel Add New, which is otherwise disabled on an empty schedule.
    ui.click("Command1");
    ui.type("comteam", "Hawks");
    // Cancel here leaves the window in add mode, since there is no entry to go back to. It does,
    // however, bring back Add and enable the list, Delete, the calendar and Print.
    ui.click("ccancel");  // no question may come
    EXPECT_TRUE(ui.find("ccancel")->isHidden());
    EXPECT_FALSE(ui.find("Cmdadd")->isHidden());
    EXPECT_TRUE(addMode());
    EXPECT_FALSE(ui.find("lclick")->isHidden());
    EXPECT_FALSE(ui.find("Command7")->isEnabled());
    for (const char* on : {"lstSchedule", "Command4", "Command2", "cmdPrint"})
        EXPECT_TRUE(ui.find(on)->isEnabled()) << on;
    EXPECT_EQ(s().DataChanged, 0);

    // The Save shown is still the new entry's.
    pickDate(QStringLiteral("Jun. 01, 2026"));
    f.expect(test::kAddAnotherGame, MsgResult::No);
    ui.click("Command1");
    // The new entry gets id 1, and the opponent typed before the cancel is kept.
    EXPECT_EQ(fileIds(), std::vector<int>{1});
    EXPECT_EQ(s().ScheduleEntries(1).shown(ScheduleEntry::Opponent), "Hawks");
}

TEST_F(ScheduleManagerTest, OnlyTheCalendarsPickHidesTheDateHint) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A")});
    ui.click("Cmdadd");
    pickDate(QStringLiteral("May. 09, 2026"));
    f.expect(test::kAddAnotherGame, MsgResult::Yes);
    ui.click("Command1");
    // After "add another", the hint shows again for the next new entry.
    ASSERT_FALSE(ui.find("lclick")->isHidden());

    // The calendar's view selects an entry into the new-entry editor; saving it keeps the hint.
    ui.find<ScheduleListView>("lstSchedule")->setCurrentRow(0);
    EXPECT_EQ(ui.find<QLabel>("txtdate")->text(), "May. 01, 2026");
    f.expect(test::kAddAnotherGame, MsgResult::No);
    ui.click("Command1");
    EXPECT_EQ(s().ScheduleCount, 3);
    EXPECT_FALSE(addMode());
    EXPECT_FALSE(ui.find("lclick")->isHidden());
}

TEST_F(ScheduleManagerTest, AddAnotherKeepsDeleteCalendarAndPrintEnabled) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A")});
    ui.click("Cmdadd");
    pickDate(QStringLiteral("May. 09, 2026"));
    f.expect(test::kAddAnotherGame, MsgResult::Yes);
    ui.click("Command1");
    EXPECT_TRUE(addMode());
    // "Add another" clears the date for the next entry and keeps the list disabled until that
    // entry is saved or cancelled.
    EXPECT_EQ(ui.find<QLabel>("txtdate")->text(), "");
    EXPECT_FALSE(ui.find("lstSchedule")->isEnabled());
    EXPECT_FALSE(ui.find("Command7")->isEnabled());
    for (const char* on : {"Command4", "Command2", "cmdPrint", "ccancel"}) EXPECT_TRUE(ui.find(on)->isEnabled()) << on;
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(ScheduleManagerTest, ThePrintSaveAsksNoAddAnotherQuestionButTheNextSaveDoes) {
    auto& w = open({scheduleEntry(1, QDate(2026, 5, 1), "A")});
    ui.click("Cmdadd");
    pickDate(QStringLiteral("May. 09, 2026"));
    // SavePendingEdit stores a new entry without the add-another question, which is why no such
    // message is queued.
    w.SavePendingEdit();
    EXPECT_EQ(s().ScheduleCount, 2);
    ui.click("Cmdadd");
    pickDate(QStringLiteral("May. 10, 2026"));
    f.expect(test::kAddAnotherGame, MsgResult::No);
    ui.click("Command1");
    EXPECT_EQ(s().ScheduleCount, 3);

    // In edit mode it writes the shown entry.
    ui.type("txtAScore", "9");
    w.SavePendingEdit();
    // In edit mode, SavePendingEdit writes the shown entry, here entry 3.
    EXPECT_EQ(s().ScheduleEntries(3).get(ScheduleEntry::TeamScore), 9);
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(ScheduleManagerTest, ClosingAsksWithABeepAndSavesThePendingEdit) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A"), scheduleEntry(2, QDate(2026, 5, 8), "B")});
    ui.find<ScheduleListView>("lstSchedule")->setCurrentRow(1);
    ui.find<QCheckBox>("cwin")->setChecked(true);
    f.expect(test::kSaveQuestion, MsgResult::Yes);
    f.app->windows.unload("frmSchedule");
    // Closing asks with a beep, unlike a list click.
    EXPECT_EQ(f.platform.beeps(), 1);
    EXPECT_EQ(s().ScheduleEntries(2).get(ScheduleEntry::DefaultWin), 1);
    // Bytes 354 to 357 of the second record hold the default win (1) and the default loss (0).
    EXPECT_EQ(read(TeamFile::Schedule).mid(393 + 354, 4), le16(1) + le16(0));
    EXPECT_EQ(s().DataChanged, 0);

    // A new entry pending at close is saved without the add-another question.
    f.app->windows.reach("frmSchedule");
    ui.click("Cmdadd");
    pickDate(QStringLiteral("Jun. 01, 2026"));
    f.expect(test::kSaveQuestion, MsgResult::Yes);
    f.app->windows.unload("frmSchedule");
    EXPECT_EQ(s().ScheduleCount, 3);
    EXPECT_EQ(fileIds().size(), 3u);
}

TEST_F(ScheduleManagerTest, DeleteDropsTheGamesStatsAndLineupThenTheLastEntryRemovesTheFiles) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A"), scheduleEntry(2, QDate(2026, 5, 2), "Practice", GameType::Practice),
          scheduleEntry(3, QDate(2026, 5, 3), "C", GameType::Game, 4, 2)},
         {stats(1), stats(3), stats(7)});
    // Lineup files are 3447 bytes each and exist for games 1 and 3 only, so entry 2, a practice,
    // has none.
    write(GameLineupFile("", 1), QByteArray(3447, 'x'));
    write(GameLineupFile("", 3), QByteArray(3447, 'y'));
    s().CurrentGame = 3;
    auto* list = ui.find<ScheduleListView>("lstSchedule");

    // Cancel changes nothing.
    f.expect(test::kDeleteGame, MsgResult::Cancel);
    ui.click("Command4");
    EXPECT_EQ(s().ScheduleCount, 3);

    // Game 1: its stats record is replaced by the last one, its lineup file goes.
    f.expect(test::kDeleteGame, MsgResult::OK);
    ui.click("Command4");
    // The deleted game's stats record is overwritten by the last record, then the file is cut by
    // one: stats(1), stats(3), stats(7) becomes stats(7), stats(3).
    EXPECT_EQ(read(TeamFile::Stats), join({stats(7), stats(3)}));
    EXPECT_EQ(s().GameStatsCount, 2);
    EXPECT_FALSE(exists("1.dax"));
    EXPECT_TRUE(exists("3.dax"));
    EXPECT_EQ(fileIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(ui.find<QLabel>("l11")->text(), "2");

    // The practice: no stats record, no lineup file, and that is no error.
    f.expect(test::kDeleteGame, MsgResult::OK);
    ui.click("Command4");
    EXPECT_EQ(read(TeamFile::Stats), join({stats(7), stats(3)}));
    EXPECT_EQ(fileIds(), std::vector<int>{3});
    // The one remaining entry, C, is a 4-2 away win.
    EXPECT_EQ(ui.find<QLabel>("Lwin")->text(), "1");

    // The last entry: both files go, the record empties and the window waits for a new entry.
    f.expect(test::kDeleteGame, MsgResult::OK);
    ui.click("Command4");
    EXPECT_FALSE(exists(TeamFile::Schedule));
    EXPECT_FALSE(exists(TeamFile::Stats));
    EXPECT_FALSE(exists("3.dax"));
    EXPECT_EQ(s().ScheduleCount, 0);
    EXPECT_EQ(s().GameStatsCount, 0);
    // Deleting the game set as CurrentGame resets CurrentGame to 0.
    EXPECT_EQ(s().CurrentGame, 0);
    EXPECT_EQ(list->count(), 0);
    for (const char* label : {"Lwin", "Lloss", "Ltie", "lwinper"})
        EXPECT_EQ(ui.find<QLabel>(label)->text(), "") << label;
    EXPECT_TRUE(addMode());
    EXPECT_FALSE(ui.find("ccancel")->isEnabled());
    EXPECT_FALSE(ui.find("Command4")->isEnabled());
    // Four clicks on Delete give four beeps, one for each question, counting the one answered
    // Cancel.
    EXPECT_EQ(f.platform.beeps(), 4);

    // The empty team loads as an empty schedule again.
    LoadTeamData(s(), f.platform.now());
    EXPECT_EQ(s().ScheduleCount, 0);
}

TEST_F(ScheduleManagerTest, AFailedWriteSaysSoAndKeepsFileAndTable) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A"), scheduleEntry(2, QDate(2026, 5, 8), "B")}, {stats(1)});
    const QByteArray schedule = read(TeamFile::Schedule);

    // stats.dax cannot be replaced: the game stays, with its stats.
    QFile::remove(folder + TeamFile::Stats);
    // A folder with the file's name makes replacing the file fail.
    QDir(folder).mkdir(TeamFile::Stats);
    f.expect(test::kDeleteGame, MsgResult::OK);
    f.platform.expectMessage(MsgResult::OK).withTitle(QStringLiteral("Korvane....Save Warning"));
    ui.click("Command4");
    EXPECT_EQ(s().ScheduleCount, 2);
    EXPECT_EQ(s().GameStatsCount, 1);
    EXPECT_EQ(read(TeamFile::Schedule), schedule);
    QDir(folder).rmdir(TeamFile::Stats);

    // schedule.dax cannot be replaced: an edit and an add keep file and table as they were.
    QFile::remove(folder + TeamFile::Schedule);
    QDir(folder).mkdir(TeamFile::Schedule);
    const std::vector<ScheduleEntry> table = s().ScheduleEntries.items();
    pickDate(QStringLiteral("Dec. 24, 2026"));
    f.platform.expectMessage(MsgResult::OK).withTitle(QStringLiteral("Korvane....Save Warning"));
    ui.click("Command7");
    EXPECT_EQ(s().ScheduleEntries.items(), table);

    ui.click("Cmdadd");
    pickDate(QStringLiteral("Dec. 25, 2026"));
    f.platform.expectMessage(MsgResult::OK).withTitle(QStringLiteral("Korvane....Save Warning"));
    ui.click("Command1");
    EXPECT_EQ(s().ScheduleCount, 2);
    // A failed add also takes back the id it would have used.
    EXPECT_EQ(s().LastGameId, 2);
    EXPECT_EQ(s().ScheduleEntries.items(), table);
    EXPECT_TRUE(f.platform.shownMessages().back().text.startsWith("The schedule could not be saved.\nCannot"));
    EXPECT_TRUE(addMode());  // the typed entry is still there to save again
    EXPECT_EQ(ui.find<QLabel>("txtdate")->text(), "Dec. 25, 2026");
}

TEST_F(ScheduleManagerTest, NothingIsWrittenWithoutATeamFolder) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A")});
    const QByteArray before = read(TeamFile::Schedule);
    // With no team folder, the edit and the delete each show a message and change neither the
    // table nor the file.
    s().TeamFolder.clear();
    ui.type("txtAScore", "1");
    f.platform.expectMessage(MsgResult::OK);
    ui.click("Command7");
    f.expect(test::kDeleteGame, MsgResult::OK);
    f.platform.expectMessage(MsgResult::OK);
    ui.click("Command4");
    EXPECT_EQ(s().ScheduleCount, 1);
    EXPECT_EQ(read(TeamFile::Schedule), before);
    // Nothing is written into the program folder either.
    EXPECT_TRUE(QDir(f.programFolder()).entryList(QDir::Files).filter(".dax").isEmpty());
}

TEST_F(ScheduleManagerTest, ShowingAnEntryFillsTheEditorAndTypeNoneKeepsTheOption) {
    ScheduleEntry away = scheduleEntry(1, QDate(2026, 5, 1), "A", GameType::Playoff, 6, 2);
    away.set(ScheduleEntry::DefaultLoss, 1);
    away.set(ScheduleEntry::Location, QStringLiteral("North"));
    away.set(ScheduleEntry::GameTime, QStringLiteral("7pm"));
    ScheduleEntry none = scheduleEntry(2, QDate(2026, 5, 2), "B", GameType::None);
    none.set(ScheduleEntry::HomeGame, 1);
    open({away, none});
    EXPECT_EQ(ui.find<QLabel>("txtdate")->text(), "May. 01, 2026");
    EXPECT_TRUE(ui.find<QCheckBox>("awayopt")->isChecked());
    EXPECT_TRUE(ui.find<QCheckBox>("cloose")->isChecked());
    EXPECT_FALSE(ui.find<QCheckBox>("cwin")->isChecked());
    EXPECT_EQ(ui.find<QComboBox>("fieldname")->currentText(), "North");
    EXPECT_EQ(ui.find<QComboBox>("ctim")->currentText(), "7pm");
    // The option shown for a Playoff entry.
    EXPECT_TRUE(ui.find<QRadioButton>("gstate_3")->isChecked());

    ui.find<ScheduleListView>("lstSchedule")->setCurrentRow(1);
    // Entry 2's type is None, so the option shown before stays checked.
    EXPECT_TRUE(ui.find<QRadioButton>("gstate_3")->isChecked());
    EXPECT_TRUE(ui.find<QCheckBox>("homeopt")->isChecked());
    EXPECT_FALSE(ui.find<QCheckBox>("awayopt")->isChecked());
    EXPECT_FALSE(ui.find<QCheckBox>("cloose")->isChecked());
    EXPECT_EQ(ui.find<QLineEdit>("txtAScore")->text(), "");
    EXPECT_EQ(s().DataChanged, 0);

    // The pairs exclude each other but may both be clear.
    ui.find<QCheckBox>("cwin")->setChecked(true);
    ui.find<QCheckBox>("cloose")->setChecked(true);
    EXPECT_FALSE(ui.find<QCheckBox>("cwin")->isChecked());
    ui.find<QCheckBox>("cloose")->setChecked(false);
    EXPECT_FALSE(ui.find<QCheckBox>("cwin")->isChecked());
    EXPECT_EQ(s().DataChanged, 1);
}

TEST_F(ScheduleManagerTest, CalendarButtonsHelpAndTheCloseOthersTimer) {
    open({scheduleEntry(1, QDate(2026, 5, 1), "A")});
    ui.click("Command5");
    EXPECT_EQ(s().ManagerState, ManagerView::Schedule);
    EXPECT_TRUE(f.app->windows.isLoaded("frmCal"));
    ui.click("Command2");
    EXPECT_EQ(s().ManagerState, ManagerView::ScheduleCalendar);
    // Help opens the manager's help topic.
    ui.click("Command3");
    EXPECT_EQ(f.platform.helpContexts(), std::vector<int>{HelpTopic::ScheduleManager});

    // Half a second after opening, the windows open before it close; the calendar the manager
    // opened since stays.
    ui.fireTimer("Timer1");
    EXPECT_TRUE(f.app->windows.isLoaded("frmCal"));
    EXPECT_TRUE(f.app->windows.isLoaded("frmSchedule"));
}

TEST_F(ScheduleManagerTest, UnloadClearsTheMenuCheckMark) {
    f.app->windows.reach(win::Main);
    auto* item = f.app->windows.loaded(win::Main)->findChild<QAction*>("mnuSchedule");
    ASSERT_NE(item, nullptr);
    item->setChecked(true);
    open({scheduleEntry(1, QDate(2026, 5, 1), "A")});
    f.app->windows.unload("frmSchedule");
    EXPECT_FALSE(item->isChecked());
}

// A new listing with as many rows draws the rows it is told changed (all by default), each from
// the new listing; the others (here neither changed nor selected) are left as drawn.
TEST(ScheduleListViewPaint, ANewListingDrawsTheChangedRowsAnew) {
    std::vector<ScheduleEntry> table;
    for (int i = 0; i < 40; ++i)
        table.push_back(scheduleEntry(i + 1, QDate(2026, 5, 1).addDays(i), QString::number(i)));
    ScheduleListView list;
    list.resize(600, 300);
    list.setListing(ScheduleListing::over(table, 40));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // Collects every region painted on the viewport, letting the test see which rows were redrawn.
    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } painted;
    list.viewport()->installEventFilter(&painted);
    const auto rowRect = [&](int row) { return list.visualRect(list.model()->index(row, 0)); };
    // Selects row 3 and lets its repaint finish before the region is cleared. It then changes the
    // table and hands a new listing of the same size to the view, waiting until some paint
    // arrives.
    const auto drawAnew = [&](ListRows changed) {
        list.setCurrentRow(3);  // the entry edited, as after a save
        QCoreApplication::processEvents();
        painted.region = QRegion();
        table[3].set(ScheduleEntry::Opponent, QStringLiteral("Changed"));
        list.setListing(ScheduleListing::over(table, 40), changed);
        return QTest::qWaitFor([&] { return !painted.region.isEmpty(); });
    };

    ASSERT_TRUE(drawAnew({2, 4}));
    // Rows 2 and 4 are redrawn because they were named as changed, and row 3 because it is
    // selected.
    for (int row : {2, 3, 4}) EXPECT_TRUE(painted.region.contains(rowRect(row))) << row;
    EXPECT_FALSE(painted.region.intersects(rowRect(0)));
    EXPECT_FALSE(painted.region.intersects(rowRect(7)));
    EXPECT_EQ(list.model()->index(3, 0).data().toString(), ScheduleListing::over(table, 40).row(3));

    // An empty list of changed rows means all rows, so the whole viewport is redrawn.
    ASSERT_TRUE(drawAnew({}));
    EXPECT_TRUE(painted.region.contains(list.viewport()->rect()));
}

}  // namespace
}  // namespace kv
