// What the boxes of the real windows refuse: a letter the team files' single-byte text cannot
// hold (Ł), typed or pasted, and text past the width of a box's field. Refused, said beside the
// box without taking the click meant for the next one, and never stored as "?" or cut.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "lineup/lineup_fixture.h"
#include "shell/app.h"
#include "shell/bindings.h"
#include "shell/names.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/numbers.h"
#include "teamdata/text.h"

namespace kv::test {
namespace {

// What the window's notice says now; empty while none shows.
QString noticeShown(QWidget* window) {
    const QLabel* notice = refusalNotice(window);
    return notice && notice->isVisible() ? notice->text() : QString();
}

class StoredLettersJourney : public ::testing::Test, public Journey {
protected:
    QString team() const { return programFolder() + QStringLiteral("Tigers/"); }
    // The stored bytes of a text field of the first record of a team file.
    QByteArray field(const QString& file, TextField f) const {
        return readFile(team() + file).mid(static_cast<qsizetype>(f.off), static_cast<qsizetype>(f.width));
    }
    static QByteArray padded(const QString& text, TextField f) {
        return toCp1252(text).leftJustified(static_cast<qsizetype>(f.width));
    }
    // The Tigers, with one player and one game, opened as the current team.
    void startTigers() {
        ASSERT_TRUE(QDir(programFolder()).mkpath("Tigers"));
        TeamInfoRecord admin;
        admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        ASSERT_TRUE(writeFile(team() + TeamFile::TeamInfo, bytesOf(admin)));
        ASSERT_TRUE(writeFile(team() + TeamFile::Roster, bytesOf(lineupPlayer("Ann", "Lee", 1, "7"))));
        ScheduleEntry hawks = lineupGame(1, "Hawks", QDate(2026, 5, 2), 1);
        hawks.set(ScheduleEntry::Location, QStringLiteral("Field 1"));
        ASSERT_TRUE(writeFile(team() + TeamFile::Schedule, bytesOf(hawks)));
        WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                      programFolder() + "Teams.ini");
        start();
    }
    // A click on the screen where a user clicks the control: it reaches whatever lies there.
    static void clickOnScreen(QWidget* control) {
        const QPoint global = control->mapToGlobal(WindowDriver::clickPoint(control));
        QWidget* hit = QApplication::widgetAt(global);
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFromGlobal(global));
    }
    // The first record of a team file.
    template <class Rec>
    Rec firstRecord(const QString& file) const {
        const QByteArray bytes = readFile(team() + file);
        Rec r;
        std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), Rec::Length), r.bytes.begin());
        return r;
    }
    GameStatsRecord game() const { return firstRecord<GameStatsRecord>(TeamFile::Stats); }
    // The line a user types into: an editable list box's edit line.
    static QLineEdit* lineOf(QWidget* box) {
        if (auto* list = qobject_cast<QComboBox*>(box)) return list->lineEdit();
        return qobject_cast<QLineEdit*>(box);
    }
};

TEST_F(StoredLettersJourney, ScheduleNamesAndGameNotesRefuseThem) {
    startTigers();

    const QString lukasz = QStringLiteral("Łukasz");
    WindowDriver schedule = ui(win::ScheduleManager);
    ui().menu("Window/Schedule Manager");
    schedule.pickRow("lstSchedule", 0);
    schedule.type("comteam", lukasz);  // typed or pasted: the Ł is left out, the rest goes in
    schedule.paste("fieldname", lukasz);
    EXPECT_EQ(schedule.text("comteam"), "ukasz");
    EXPECT_EQ(schedule.text("fieldname"), "ukasz");
    schedule.paste("fieldname", QStringLiteral("ŁŁ"));  // nothing of it can go in: the box keeps its text
    EXPECT_EQ(schedule.text("fieldname"), "ukasz");
    schedule.click("Command7");
    EXPECT_EQ(field(TeamFile::Schedule, ScheduleEntry::Opponent), padded("ukasz", ScheduleEntry::Opponent));
    EXPECT_EQ(field(TeamFile::Schedule, ScheduleEntry::Location), padded("ukasz", ScheduleEntry::Location));

    WindowDriver stats = ui(win::StatsManager);
    ui().menu("Window/Stats Manager");
    stats.pickRow("cboGame", QStringLiteral("ukasz at Tigers"));
    stats.type(arrayName(QStringLiteral("T8"), 1), QStringLiteral("1"));  // a single: a game to store
    stats.click("cmdGNotes");
    stats.type("txtGNotes", QStringLiteral("Windy, Łukasz pitched"));
    EXPECT_EQ(stats.text("txtGNotes"), "Windy, ukasz pitched");
    stats.click("Command1");
    EXPECT_EQ(field(TeamFile::Stats, GameStatsRecord::Notes), padded("Windy, ukasz pitched", GameStatsRecord::Notes));
}

// A refused letter is said beside the box, but the click on the next box reaches that box, so
// the next typing lands there and is stored there.
TEST_F(StoredLettersJourney, ARefusedLetterLeavesTheNextClickToTheNextBox) {
    startTigers();
    const struct {
        const char *window, *menu, *list, *refusing, *next;
        QString file;
        TextField refusingField, nextField;
        const char* save;
    } cases[] = {
        {"frmTeam", "Window/Team Manager", "lstTeam", "Textaddress", "Textcity", TeamFile::Roster,
         PlayerRecord::Address, PlayerRecord::City, "Command6"},
        {"frmSchedule", "Window/Schedule Manager", "lstSchedule", "comteam", "fieldname", TeamFile::Schedule,
         ScheduleEntry::Opponent, ScheduleEntry::Location, "Command7"},
    };
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        WindowDriver manager = ui(QString::fromLatin1(c.window));
        ui().menu(QString::fromLatin1(c.menu));
        manager.pickRow(QString::fromLatin1(c.list), 0);
        QLineEdit* refusing = lineOf(manager.find(QString::fromLatin1(c.refusing)));
        QLineEdit* next = lineOf(manager.find(QString::fromLatin1(c.next)));
        const QString before = refusing->text();

        clickOnScreen(refusing);
        ASSERT_EQ(lineOf(QApplication::focusWidget()), refusing);
        WindowDriver::typeKeys(QApplication::focusWidget(), QStringLiteral("ł"));
        const QLabel* notice = refusalNotice(main);
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), unstorableLettersMessage(QStringLiteral("ł")));

        clickOnScreen(next);
        ASSERT_EQ(lineOf(QApplication::focusWidget()), next);
        EXPECT_FALSE(notice->isVisible());  // gone with the focus
        WindowDriver::typeKeys(QApplication::focusWidget(), QStringLiteral("Lyon"));
        EXPECT_EQ(refusing->text(), before);
        EXPECT_TRUE(next->text().contains(QStringLiteral("Lyon"))) << next->text().toStdString();

        manager.click(QString::fromLatin1(c.save));
        EXPECT_EQ(field(c.file, c.refusingField), padded(before, c.refusingField));
        EXPECT_EQ(field(c.file, c.nextField), padded(next->text(), c.nextField));
    }
}

// Every box bound to a field takes at most what the field stores, says so, and Save stores exactly
// what it shows.
TEST_F(StoredLettersJourney, EveryBoundBoxTakesAtMostItsFieldsWidth) {
    startTigers();
    const QString typed = QStringLiteral("0123456789").repeated(6);
    using T = TeamInfoRecord;
    using P = PlayerRecord;
    using E = ScheduleEntry;
    struct BoundBox {
        const char* box;
        QString file;
        TextField field;
        qsizetype takes = static_cast<qsizetype>(field.width);
    };
    const BoundBox team[] = {
        {"Textteamname", TeamFile::TeamInfo, T::TeamName},
        {"Texthometown", TeamFile::TeamInfo, T::HomeTown},
        {"Texthomefield", TeamFile::TeamInfo, T::HomeField},
        {"Textleague", TeamFile::TeamInfo, T::League},
        {"Textheadcoach", TeamFile::TeamInfo, T::HeadCoach},
        {"Textheadphone", TeamFile::TeamInfo, T::HeadCoachPhone},
        {"Textheademail", TeamFile::TeamInfo, T::HeadCoachEmail},
        {"Textass1", TeamFile::TeamInfo, T::AssistCoach1},
        {"Textass1phone", TeamFile::TeamInfo, T::AssistCoach1Phone},
        {"Textass1email", TeamFile::TeamInfo, T::AssistCoach1Email},
        {"Textass2", TeamFile::TeamInfo, T::AssistCoach2},
        {"Textass2phone", TeamFile::TeamInfo, T::AssistCoach2Phone},
        {"Textass2email", TeamFile::TeamInfo, T::AssistCoach2Email},
        {"Textnamefirst", TeamFile::Roster, P::FirstName, 12},  // the list shows no longer names
        {"Textnamelast", TeamFile::Roster, P::LastName, 12},
        {"Textjerseynum", TeamFile::Roster, P::JerseyNumber},
        {"Textaddress", TeamFile::Roster, P::Address},
        {"Textphone1", TeamFile::Roster, P::Phone1},
        {"Textcity", TeamFile::Roster, P::City},
        {"Textzip", TeamFile::Roster, P::PostalCode},
        {"Textconfirst", TeamFile::Roster, P::ContactName},
        {"textemail", TeamFile::Roster, P::Email},
        {"Textaltcon", TeamFile::Roster, P::AltContact},
        {"Textphone2", TeamFile::Roster, P::AltPhone},
    };
    const BoundBox schedule[] = {
        {"comteam", TeamFile::Schedule, E::Opponent},
        {"fieldname", TeamFile::Schedule, E::Location},
        {"ctim", TeamFile::Schedule, E::GameTime},
    };
    const struct {
        const char *window, *menu, *list, *save;
        std::span<const BoundBox> boxes;
    } windows[] = {
        {"frmTeam", "Window/Team Manager", "lstTeam", "Command6", team},
        {"frmSchedule", "Window/Schedule Manager", "lstSchedule", "Command7", schedule},
    };
    for (const auto& w : windows) {
        WindowDriver manager = ui(QString::fromLatin1(w.window));
        ui().menu(QString::fromLatin1(w.menu));
        manager.pickRow(QString::fromLatin1(w.list), 0);
        for (const auto& b : w.boxes) {
            SCOPED_TRACE(b.box);
            QLineEdit* line = lineOf(manager.find(QString::fromLatin1(b.box)));
            manager.type(QString::fromLatin1(b.box), typed);
            EXPECT_EQ(line->text(), typed.left(b.takes));
            const QLabel* notice = refusalNotice(line->window());
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->text(), tooLongMessage(b.takes, 1));  // each key past the width
            manager.paste(QString::fromLatin1(b.box), typed);       // over the whole text: its head again
            EXPECT_EQ(line->text(), typed.left(b.takes));
            EXPECT_EQ(notice->text(), tooLongMessage(b.takes, typed.size() - b.takes));
        }
        manager.click(QString::fromLatin1(w.save));
        for (const auto& b : w.boxes) {
            SCOPED_TRACE(b.box);
            EXPECT_EQ(field(b.file, b.field), padded(typed.left(b.takes), b.field));
        }
    }

    // The player's notes likewise, as stored.
    WindowDriver manager = ui(win::TeamManager);
    ui().menu("Window/Team Manager");
    manager.pickRow("lstTeam", 0);
    manager.type("Textplayernotes", typed.repeated(4));
    EXPECT_EQ(manager.text("Textplayernotes"), typed.repeated(4).left(PlayerRecord::Notes.width));
    manager.click("Command6");
    EXPECT_EQ(field(TeamFile::Roster, PlayerRecord::Notes),
              toCp1252(typed.repeated(4).left(PlayerRecord::Notes.width)));
}

// A paste a box shortens is one edit like any other: Ctrl+Z takes it back whole and Ctrl+Y puts it
// in again, in a line and in the notes; Save stores what the box shows after.
TEST_F(StoredLettersJourney, AShortenedPasteIsUndoneAsAnyPaste) {
    startTigers();
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    WindowDriver manager = ui(win::TeamManager);
    ui().menu("Window/Team Manager");
    manager.pickRow("lstTeam", 0);
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    const auto paste = [&](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    };

    auto* first = qobject_cast<QLineEdit*>(manager.find("Textnamefirst"));
    clickOnScreen(first);
    ASSERT_EQ(QApplication::focusWidget(), first);
    key(Qt::Key_End);
    paste(QStringLiteral("abelle Łukasz Maria"));  // 12 fit: "Ann" and 9 of the rest
    EXPECT_EQ(first->text(), "Annabelle uk");
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(refusalNotice(main)->text(), leftOutMessage(QStringLiteral("Ł"), 12, 9));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->text(), "Ann");
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(first->text(), "Annabelle uk");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->text(), "Ann");
    // A key typed straight after a shortened paste lands after what it kept.
    paste(QStringLiteral("-Marie-Louise"));
    WindowDriver::typeKeys(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(first->text(), "Ann-Marie-Lo");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->text(), "Ann");

    auto* notes = qobject_cast<QPlainTextEdit*>(manager.find("Textplayernotes"));
    clickOnScreen(notes);
    ASSERT_EQ(QApplication::focusWidget(), notes);
    WindowDriver::typeKeys(notes, QStringLiteral("Bats left"));
    const QString lines = QStringLiteral("0123456789\n").repeated(20);  // 240 characters as stored
    paste(lines);
    EXPECT_TRUE(manager.text("Textplayernotes").startsWith("Bats left0123456789\n0123456789\n"));
    EXPECT_TRUE(refusalNotice(main)->text().startsWith("Only 200 characters fit here"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(manager.text("Textplayernotes"), "Bats left");
    ASSERT_EQ(QApplication::focusWidget(), notes);

    manager.click("Command6");
    EXPECT_EQ(field(TeamFile::Roster, PlayerRecord::FirstName), padded("Ann", PlayerRecord::FirstName));
    EXPECT_EQ(field(TeamFile::Roster, PlayerRecord::Notes), padded("Bats left", PlayerRecord::Notes));
}

// A box or cell of a figure takes only its digits (and one decimal point where the figure has
// decimals), typed or pasted, says what it left out as every box does, and Save stores what it
// shows: the Schedule Manager's scores, the Stats Manager's grid and line score. The keys go to
// the focused control as the keyboard sends them.
TEST_F(StoredLettersJourney, FiguresTakeOnlyTheirDigitsAndSaveWhatTheyShow) {
    startTigers();
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto said = [main] { return noticeShown(main); };
    const auto pasteHere = [&](const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(focused(), QKeySequence::Paste);
    };
    const auto typeHere = [&](const QString& text) { WindowDriver::typeKeys(focused(), text); };
    const QString emoji = QStringLiteral("\U0001F600");

    WindowDriver schedule = ui(win::ScheduleManager);
    ui().menu("Window/Schedule Manager");
    schedule.pickRow("lstSchedule", 0);
    QLineEdit* ours = schedule.find<QLineEdit>("txtAScore");
    const auto selectAll = [&] { QTest::keySequence(focused(), QKeySequence::SelectAll); };
    clickOnScreen(ours);
    ASSERT_EQ(focused(), ours);
    ASSERT_EQ(ours->text(), "0");
    selectAll();
    typeHere(QStringLiteral("Hawks"));
    EXPECT_EQ(ours->text(), "0");
    EXPECT_EQ(said(), notAFigureMessage(QStringLiteral("s"), Letters::Digits));
    selectAll();
    typeHere(QStringLiteral("4"));
    EXPECT_EQ(ours->text(), "4");
    QLineEdit* theirs = schedule.find<QLineEdit>("txtHScore");
    clickOnScreen(theirs);
    ASSERT_EQ(focused(), theirs);
    selectAll();
    pasteHere(QStringLiteral("2 runs, 1.5 hits"));
    EXPECT_EQ(theirs->text(), "2");  // the figure ends at the blank: no digits join across the words
    EXPECT_EQ(said(), leftOutMessage(QStringLiteral(" "), 3, 0, Letters::Digits, 14));
    selectAll();
    typeHere(QStringLiteral("2"));
    schedule.click("Command7");
    const ScheduleEntry stored = firstRecord<ScheduleEntry>(TeamFile::Schedule);
    EXPECT_EQ(stored.get(ScheduleEntry::TeamScore), 4);
    EXPECT_EQ(stored.get(ScheduleEntry::OpponentScore), 2);

    WindowDriver stats = ui(win::StatsManager);
    ui().menu("Window/Stats Manager");
    stats.pickRow("cboGame", QStringLiteral("Hawks at Tigers"));
    QLineEdit* strikeOuts = stats.find<QLineEdit>(arrayName(QStringLiteral("T3"), 1));
    clickOnScreen(strikeOuts);
    ASSERT_EQ(focused(), strikeOuts);
    pasteHere(QStringLiteral("7中") + emoji + QStringLiteral("8€9"));
    EXPECT_EQ(strikeOuts->text(), "7");
    EXPECT_EQ(said(), leftOutMessage(QStringLiteral("中"), 3, 0, Letters::Digits, 4));
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), "T4_1");
    typeHere(QStringLiteral("2x"));
    EXPECT_EQ(stats.text(arrayName(QStringLiteral("T4"), 1)), "2");
    EXPECT_EQ(said(), notAFigureMessage(QStringLiteral("x"), Letters::Digits));
    EXPECT_EQ(stats.text(arrayName(QStringLiteral("T1"), 1)), "9");  // at bats follow what shows

    QLineEdit* firstInning = stats.find<QLineEdit>(arrayName(QStringLiteral("Thome"), 1));
    clickOnScreen(firstInning);
    ASSERT_EQ(focused(), firstInning);
    typeHere(QStringLiteral("Hawks"));
    EXPECT_EQ(firstInning->text(), "");
    EXPECT_EQ(said(), notAFigureMessage(QStringLiteral("s"), Letters::Digits));
    typeHere(QStringLiteral("3"));
    EXPECT_EQ(stats.text(arrayName(QStringLiteral("Thome"), 11)), "3");
    stats.click("Command1");
    const GameStatsRecord game = firstRecord<GameStatsRecord>(TeamFile::Stats);
    EXPECT_EQ(game.get(GameStatsRecord::StrikeOuts, 1), 7);
    EXPECT_EQ(game.get(GameStatsRecord::OtherOuts, 1), 2);
    EXPECT_EQ(game.get(GameStatsRecord::AtBats, 1), 9);
    EXPECT_EQ(game.get(GameStatsRecord::TeamLine, 1), 3);
    EXPECT_EQ(game.get(GameStatsRecord::TeamLine, 11), 3);
}

// A figure typed or pasted with a decimal point keeps the point while it is typed, and its box
// shows, once left, the number that Save stores: a whole number rounded with halves to the even
// neighbour ("2.5" stores 2, "3.5" stores 4), never the digits on either side of the point joined
// (25), a comma typed as the point too; innings pitched keep their decimals. In every window's
// boxes and cells of figures.
TEST_F(StoredLettersJourney, AFigureWithAPointShowsAndStoresItsNumber) {
    startTigers();
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const auto focused = [] { return QApplication::focusWidget(); };
    enum How { Typed, Pasted, MenuPasted };
    const struct Case {
        QString window, box;
        How how;
        QString input, shown;
        std::function<double()> stored;
    } cases[] = {
        {win::ScheduleManager, "txtAScore", Typed, "2.5", "2",
         [this] { return firstRecord<ScheduleEntry>(TeamFile::Schedule).get(ScheduleEntry::TeamScore); }},
        {win::ScheduleManager, "txtHScore", Pasted, "3.5", "4",
         [this] { return firstRecord<ScheduleEntry>(TeamFile::Schedule).get(ScheduleEntry::OpponentScore); }},
        {win::StatsManager, "T3_1", Typed, "2.5", "2", [this] { return game().get(GameStatsRecord::StrikeOuts, 1); }},
        {win::StatsManager, "T4_1", Typed, "3.5", "4", [this] { return game().get(GameStatsRecord::OtherOuts, 1); }},
        {win::StatsManager, "T8_1", Pasted, "2.5", "2", [this] { return game().get(GameStatsRecord::Singles, 1); }},
        {win::StatsManager, "T11_1", Pasted, "3.5", "4", [this] { return game().get(GameStatsRecord::HomeRuns, 1); }},
        {win::StatsManager, "Thome_1", Typed, "3.5", "4", [this] { return game().get(GameStatsRecord::TeamLine, 1); }},
        {win::StatsManager, "taway_2", Pasted, "2.5", "2",
         [this] { return game().get(GameStatsRecord::OpponentLine, 2); }},
        {win::TeamManager, "txtinnings", MenuPasted, "7.5", "8",
         [this] { return firstRecord<TeamInfoRecord>(TeamFile::TeamInfo).get(TeamInfoRecord::InningsPerGame); }},
    };
    // The fielding view's figures, after the batting view's are saved.
    const Case fielding[] = {
        {win::StatsManager, "T2_1", Pasted, "3.5", "4", [this] { return game().get(GameStatsRecord::PutOuts, 1); }},
        {win::StatsManager, "T11_1", Typed, "2.5", "2", [this] { return game().get(GameStatsRecord::EarnedRuns, 1); }},
        {win::StatsManager, "T7_1", Typed, "2.5", "2.5",
         [this] { return game().get(GameStatsRecord::InningsPitched, 1); }},
        {win::StatsManager, "T8_1", Typed, "3,5", "4", [this] { return game().get(GameStatsRecord::HitsAllowed, 1); }},
    };
    const auto enter = [&](const Case& c) {
        SCOPED_TRACE((c.window + u' ' + c.box).toStdString());
        auto* box = ui(c.window).find<QLineEdit>(c.box);
        clickOnScreen(box);
        ASSERT_EQ(focused(), box);
        box->selectAll();
        QApplication::clipboard()->setText(c.input);
        if (c.how == Typed)
            WindowDriver::typeKeys(box, c.input);
        else if (c.how == Pasted)
            QTest::keySequence(box, QKeySequence::Paste);
        else
            box->paste();  // what the context menu's Paste runs: the innings box's keys pick a digit
        EXPECT_EQ(box->text(), QString(c.input).replace(u',', u'.'));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_NE(focused(), box);
        EXPECT_EQ(box->text(), c.shown);
    };
    const auto expectStored = [&](std::span<const Case> saved) {
        for (const Case& c : saved) {
            SCOPED_TRACE((c.window + u' ' + c.box).toStdString());
            EXPECT_EQ(ui(c.window).text(c.box), c.shown);
            EXPECT_EQ(c.stored(), valOf(c.shown));
        }
    };
    const auto from = [&](const QString& window) {
        std::vector<Case> of;
        for (const Case& c : cases)
            if (c.window == window) of.push_back(c);
        return of;
    };

    ui().menu("Window/Schedule Manager");
    ui(win::ScheduleManager).pickRow("lstSchedule", 0);
    for (const Case& c : from(win::ScheduleManager)) enter(c);
    ui(win::ScheduleManager).click("Command7");
    expectStored(from(win::ScheduleManager));

    WindowDriver stats = ui(win::StatsManager);
    ui().menu("Window/Stats Manager");
    stats.pickRow("cboGame", QStringLiteral("Hawks at Tigers"));
    for (const Case& c : from(win::StatsManager)) enter(c);
    EXPECT_EQ(stats.text("T3_2"), "2");  // the totals follow the number shown
    EXPECT_EQ(stats.text("T1_2"), "12");
    EXPECT_EQ(stats.text("Thome_11"), "4");
    stats.click("Command1");
    ASSERT_FALSE(stats.find("Command4")->isHidden());
    expectStored(from(win::StatsManager));
    stats.click("Command3");
    for (const Case& c : fielding) enter(c);
    stats.click("Command4");
    expectStored(fielding);
    EXPECT_EQ(game().get(GameStatsRecord::StrikeOuts, 1), 2);  // the batting view's stay

    ui().menu("Window/Team Manager");
    for (const Case& c : from(win::TeamManager)) enter(c);
    ui(win::TeamManager).click("Command6");
    expectStored(from(win::TeamManager));
}

// One rule for a figure pasted into a schedule score and into a stats cell, whatever the box held
// and however the text comes (Ctrl+V, the context menu's Paste, an input method): the figure ends
// where it cannot go on, and the box says the rest. Over a selected 7, "7中😀8€9" is 7 in both,
// never 78.
TEST_F(StoredLettersJourney, APastedFigureEndsWhereItCannotGoOnInAScoreAndAStatsCellAlike) {
    startTigers();
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const auto said = [main] { return noticeShown(main); };
    const QString pasted = QStringLiteral("7中\U0001F6008€9");
    const struct {
        const char* how;
        std::function<void(QLineEdit*)> put;
    } ways[] = {
        {"Ctrl+V",
         [&](QLineEdit* box) {
             QApplication::clipboard()->setText(pasted);
             QTest::keySequence(box, QKeySequence::Paste);
         }},
        {"the context menu's Paste",
         [&](QLineEdit* box) {
             QApplication::clipboard()->setText(pasted);
             box->paste();
         }},
        {"an input method",
         [&](QLineEdit* box) {
             QInputMethodEvent commit;
             commit.setCommitString(pasted);
             QApplication::sendEvent(box, &commit);
         }},
    };
    const auto pasteInto = [&](QLineEdit* box) {
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            clickOnScreen(box);
            ASSERT_EQ(QApplication::focusWidget(), box);
            QTest::keySequence(box, QKeySequence::SelectAll);
            WindowDriver::typeKeys(box, QStringLiteral("7"));
            ASSERT_EQ(box->text(), "7");
            QTest::keySequence(box, QKeySequence::SelectAll);
            way.put(box);
            QCoreApplication::processEvents();
            EXPECT_EQ(box->text(), "7");
            EXPECT_EQ(said(), leftOutMessage(QStringLiteral("中"), 3, 0, Letters::Digits, 4));
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(box->text(), "7");
        }
    };

    WindowDriver schedule = ui(win::ScheduleManager);
    ui().menu("Window/Schedule Manager");
    schedule.pickRow("lstSchedule", 0);
    {
        SCOPED_TRACE("the schedule's score");
        pasteInto(schedule.find<QLineEdit>("txtAScore"));
    }
    schedule.click("Command7");
    EXPECT_EQ(firstRecord<ScheduleEntry>(TeamFile::Schedule).get(ScheduleEntry::TeamScore), 7);

    WindowDriver stats = ui(win::StatsManager);
    ui().menu("Window/Stats Manager");
    stats.pickRow("cboGame", QStringLiteral("Hawks at Tigers"));
    {
        SCOPED_TRACE("a stats cell");
        pasteInto(stats.find<QLineEdit>(arrayName(QStringLiteral("T3"), 1)));
    }
    stats.click("Command1");
    EXPECT_EQ(firstRecord<GameStatsRecord>(TeamFile::Stats).get(GameStatsRecord::StrikeOuts, 1), 7);
}

// A screen reader's edit of a box (insert, replace, delete, a new value) is an edit as typed: the
// box keeps what its field stores, says what it left out, and Save stores what it shows. Qt's own
// interface would put the whole text in, as if the window had written it.
TEST_F(StoredLettersJourney, AScreenReadersEditKeepsToWhatTheBoxStores) {
    startTigers();
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const auto said = [main] { return noticeShown(main); };
    using Edit = std::function<void(QAccessibleInterface*)>;
    const auto setValue = [](QString t) -> Edit {
        return [t](QAccessibleInterface* i) { i->setText(QAccessible::Value, t); };
    };
    const auto setName = [](QString t) -> Edit {
        return [t](QAccessibleInterface* i) { i->setText(QAccessible::Name, t); };
    };
    const auto insert = [](int at, QString t) -> Edit {
        return [at, t](QAccessibleInterface* i) { i->editableTextInterface()->insertText(at, t); };
    };
    const auto replace = [](int from, int to, QString t) -> Edit {
        return [from, to, t](QAccessibleInterface* i) { i->editableTextInterface()->replaceText(from, to, t); };
    };
    // Selected through the text interface, then replaced as a reader replaces a selection.
    const auto replaceSelected = [](int from, int to, QString t) -> Edit {
        return [from, to, t](QAccessibleInterface* i) {
            i->textInterface()->setSelection(0, from, to);
            int start = 0, end = 0;
            i->textInterface()->selection(0, &start, &end);
            i->editableTextInterface()->replaceText(start, end, t);
        };
    };
    const auto remove = [](int from, int to) -> Edit {
        return [from, to](QAccessibleInterface* i) { i->editableTextInterface()->deleteText(from, to); };
    };
    struct Case {
        const char* how;
        Edit edit;
        QString shows;
        QString letters;  // left out
        qsizetype pastWidth = 0, pastFigure = 0;
    };
    const QString mixed = QStringLiteral("7中\U0001F6008€9");
    const Case figureCases[] = {
        {"a new value", setValue(mixed), "7", QStringLiteral("中"), 0, 4},
        {"a replaced text", replace(0, 2, mixed), "7", QStringLiteral("中"), 0, 4},
        {"a replaced selection", replaceSelected(0, 2, mixed), "7", QStringLiteral("中"), 0, 4},
        {"an inserted text", insert(2, QStringLiteral("2 runs")), "752", QStringLiteral(" "), 0, 4},
        {"nothing that can go in", insert(1, QStringLiteral("€")), "75", QStringLiteral("€")},
        {"a digit", insert(2, QStringLiteral("3")), "753", {}},
        {"a digit for the whole", setValue(QStringLiteral("9")), "9", {}},
        {"a deleted digit", remove(1, 2), "7", {}},
        {"a new name", setName(mixed), "75", {}},  // names the box, not its figure
    };
    const Case nameCases[] = {
        {"a new value", setValue(QStringLiteral("Łukasz Kowalski-Nowak")), "ukasz Kowals", QStringLiteral("Ł"), 8},
        {"a replaced text", replace(0, 3, QStringLiteral("Zo\U0001F600ë")), "Zoë", QStringLiteral("\U0001F600")},
        {"an inserted text", insert(3, QStringLiteral("abcdefghijkl")), "Annabcdefghi", {}, 3},
        {"a letter", insert(3, QStringLiteral("e")), "Anne", {}},
        {"a deleted letter", remove(0, 1), "nn", {}},
    };

    WindowDriver schedule = ui(win::ScheduleManager);
    WindowDriver stats = ui(win::StatsManager);
    WindowDriver team = ui(win::TeamManager);
    const struct {
        QString box;
        const WindowDriver* window;
        const char* menu;
        std::function<void()> pick, save;
        QString start;
        std::span<const Case> cases;
        std::function<QString()> stored;
    } boxes[] = {
        {QStringLiteral("txtAScore"), &schedule, "Window/Schedule Manager", [&] { schedule.pickRow("lstSchedule", 0); },
         [&] { schedule.click("Command7"); }, QStringLiteral("75"), figureCases,
         [&] { return QString::number(firstRecord<ScheduleEntry>(TeamFile::Schedule).get(ScheduleEntry::TeamScore)); }},
        {arrayName(QStringLiteral("T3"), 1), &stats, "Window/Stats Manager",
         [&] { stats.pickRow("cboGame", QStringLiteral("Hawks at Tigers")); },
         // Save for a game not stored yet, Update once it is
         [&] { stats.click(stats.find<QWidget>("Command1")->isHidden() ? "Command4" : "Command1"); },
         QStringLiteral("75"), figureCases,
         [&] { return QString::number(game().get(GameStatsRecord::StrikeOuts, 1)); }},
        {QStringLiteral("Textnamefirst"), &team, "Window/Team Manager", [&] { team.pickRow("lstTeam", 0); },
         [&] { team.click("Command6"); }, QStringLiteral("Ann"), nameCases,
         [&] { return trimBlanks(fromCp1252(field(TeamFile::Roster, PlayerRecord::FirstName))); }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box.toStdString());
        ui().menu(QString::fromLatin1(b.menu));
        b.pick();
        auto* box = b.window->find<QLineEdit>(b.box);
        const auto* rule = dynamic_cast<const StoredTextLimit*>(box->validator());
        ASSERT_NE(rule, nullptr);
        for (const Case& c : b.cases) {
            SCOPED_TRACE(c.how);
            clickOnScreen(box);
            ASSERT_EQ(QApplication::focusWidget(), box);
            QTest::keySequence(box, QKeySequence::SelectAll);
            WindowDriver::typeKeys(box, b.start);
            ASSERT_EQ(box->text(), b.start);
            ASSERT_EQ(said(), QString());

            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(access, nullptr);
            ASSERT_NE(access->textInterface(), nullptr);
            ASSERT_NE(access->editableTextInterface(), nullptr);
            c.edit(access);
            EXPECT_EQ(box->text(), c.shows);
            EXPECT_EQ(access->text(QAccessible::Value), c.shows);
            const bool leftOut = !c.letters.isEmpty() || c.pastWidth > 0;
            EXPECT_EQ(said(), leftOut
                                  ? leftOutMessage(c.letters, rule->limit(), c.pastWidth, rule->letters(), c.pastFigure)
                                  : QString());
            b.save();
            EXPECT_EQ(b.stored(), box->text());
        }
    }
}

}  // namespace
}  // namespace kv::test
