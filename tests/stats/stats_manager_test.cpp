/*
 * Drives the game stats window end to end against a team folder on disk. A fixture writes a
 * two-player roster and a schedule, opens the window as the Window menu does, and works its cells,
 * buttons and game list through a window driver. The cases cover the window's first state and
 * layout, saves through the save button or the question asked when the game changes, a failed
 * save, the view switch and the game notes. restart() drops all state but the folder and reloads
 * the files, so whatever survives it is what a save wrote.
 */
#include "stats/stats_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <cstdlib>

#include "shell/app.h"
#include "shell/bindings.h"
#include "shell/trigger_label.h"
#include "stats/grid_cell.h"
#include "support/journey.h"
#include "support/main_stand_in.h"
#include "support/team_folder.h"
#include "support/widget_text.h"
#include "teamdata/teamfiles.h"

namespace kv {
namespace {

using R = GameStatsRecord;
using test::AppFixture;
using test::kSaveQuestion;
using test::MainStandIn;

// Builds a schedule entry for the Tigers at a fixed 7:00 PM; it is a regular game unless another
// type is given.
ScheduleEntry entry(qint16 id, const QDate& date, const char* opponent, qint16 type = GameType::Game) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, id);
    e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
    e.set(ScheduleEntry::Opponent, QString::fromLatin1(opponent));
    e.set(ScheduleEntry::GameDate, date);
    e.set(ScheduleEntry::GameTime, QStringLiteral("7:00 PM"));
    e.set(ScheduleEntry::GameType, type);
    return e;
}

PlayerRecord player(qint16 id, const char* first, const char* last) {
    PlayerRecord p;
    p.set(PlayerRecord::PlayerId, id);
    p.set(PlayerRecord::FirstName, QString::fromLatin1(first));
    p.set(PlayerRecord::LastName, QString::fromLatin1(last));
    return p;
}

// A team of two players and a schedule of two games around a practice, written to its folder.
struct Manager {
    AppFixture f;
    // The roster and schedule are written to the team folder so that the window, and any restart,
    // read them from disk. The practice, id 2, sits between the two games.
    Manager() {
        MainStandIn::install(*f.app);
        TeamState& s = f.state();
        s.TeamFolder = f.makeTeam("Tigers", "Tigers");
        s.TeamSelectRequired = 0;
        s.Roster.push_back(player(11, "Al", "Able"));
        s.Roster.push_back(player(12, "Bo", "Baker"));
        s.PlayerCount = 2;
        s.ScheduleEntries.push_back(entry(1, QDate(2001, 4, 7), "Owls"));
        s.ScheduleEntries.push_back(entry(2, QDate(2001, 4, 8), "Bats", GameType::Practice));
        s.ScheduleEntries.push_back(entry(3, QDate(2001, 4, 9), "Hawks"));
        s.ScheduleCount = 3;
        s.InningsPerGame = 9;
        EXPECT_TRUE(WriteRoster(s).ok);
        EXPECT_TRUE(RewriteSchedule(s).ok);
    }
    // Opened as the Window menu opens it, which shows the game list.
    StatsManager& open() {
        StatsManager& m = w();
        ui().find("cboGame")->show();
        return m;
    }
    TeamState& s() { return f.state(); }
    StatsManager& w() { return f.app->windows.reach<StatsManager>(win::StatsManager); }
    test::WindowDriver ui() { return f.ui(win::StatsManager); }
    // arrayName joins a control and a row into the cell's name, as in "T8_1".
    QString cell(const char* control, int row) { return ui().text(arrayName(QString::fromLatin1(control), row)); }
    void type(const char* control, int row, const char* text) {
        ui().type(arrayName(QString::fromLatin1(control), row), QString::fromLatin1(text));
    }
    QByteArray statsFile() { return test::readFile(s().teamFile(TeamFile::Stats)); }
    bool shown(const char* control) { return !ui().find(QString::fromLatin1(control))->isHidden(); }
    // The program closed and started again on its files.
    void restart() {
        f.app->windows.unload(win::StatsManager);
        test::WindowDriver::flush();
        const QString folder = s().TeamFolder;
        s() = TeamState();
        s().TeamFolder = folder;
        LoadTeamData(s(), QDateTime::currentDateTime());
    }
};

TEST(StatsManager, OpensWithOnlyFilterUsableAndNothingLoaded) {
    Manager m;
    StatsManager& w = m.w();
    EXPECT_EQ(m.s().HelpContextId, 422);
    EXPECT_EQ(m.s().ManagerState, ManagerView::Batting);
    EXPECT_EQ(w.windowTitle(), "Game Stats - Offence");
    auto* games = m.ui().find<QComboBox>("cboGame");
    EXPECT_TRUE(games->isHidden());  // until the Window menu shows it
    EXPECT_EQ(games->currentIndex(), -1);
    // The list holds the Game Filter item and the two games, with index 0 as the filter, so
    // selectGame(1) picks the Owls game and selectGame(2) picks the Hawks game.
    ASSERT_EQ(games->count(), 3);  // the practice is not listed
    EXPECT_EQ(games->itemText(0), "Game Filter");
    EXPECT_TRUE(w.promptShown());
    m.open();
    test::expectHintOver(m.ui().find<QLineEdit>("tclick"), games);
    // Before a game is chosen, Command6 is the only enabled button.
    for (auto* b : w.findChildren<QPushButton*>())
        EXPECT_EQ(b->isEnabled(), b->objectName() == "Command6") << b->objectName().toStdString();
    EXPECT_FALSE(m.shown("Command1"));
    EXPECT_FALSE(m.shown("Command4"));
    EXPECT_FALSE(m.ui().find("T8_1")->isEnabled());
    EXPECT_EQ(m.ui().text("Thome_1"), "0");
    // Row names put two spaces between first and last name, and the row after the players is
    // TOTALS.
    EXPECT_EQ(w.rowName(1), "Al  Able");
    EXPECT_EQ(w.rowName(3), "TOTALS");
    EXPECT_EQ(m.ui().find("Label1")->y(), m.ui().find("Lplayer_3")->y() + 20);  // 306 twips under the totals

    // With no game chosen yet, the page triggers have no statistics to write.
    for (const char* t : {"Label9", "Label10"}) {
        // Each trigger shows this message instead of writing a page, so LastHtmlFile stays empty.
        m.f.platform.expectMessage(MsgResult::OK).withText("No Stats Selected");
        m.ui().find<TriggerLabel>(QString::fromLatin1(t))->bump();
    }
    EXPECT_EQ(m.s().LastHtmlFile, "");
}

// The filter's description fits its band: a long one is drawn smaller, never cut.
TEST(StatsManager, ALongFilterDescriptionIsDrawnSmallerNotCut) {
    Manager m;
    StatsManager& w = m.open();
    auto* label = m.ui().find<QLabel>("Label7");
    w.setFilterDescription("2 Regular Games with Owls - Apr. 02, 2001 to Jun. 20, 2001");
    const qreal normal = label->font().pointSizeF();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());

    const QString longest = "32767 Tournament Games with " + QString(40, u'W') + " - Sep. 30, 2026 to Dec. 31, 2026";
    // The long description is drawn smaller until it fits or reaches 6 points, and the tooltip
    // keeps the full text.
    w.setFilterDescription(longest);
    EXPECT_EQ(w.filterDescription(), longest);
    EXPECT_LT(label->font().pointSizeF(), normal);
    EXPECT_TRUE(label->fontMetrics().horizontalAdvance(longest) <= label->width() || label->font().pointSizeF() <= 6);
    EXPECT_EQ(label->toolTip(), longest);  // read whole where even the smallest size is cut

    // Nothing beside it covers it: the empty away team's band lies under the description.
    const QWidget* away = m.ui().find("Laway");
    // The away label overlaps the description, so childAt at the centre of the overlap must return
    // the description for it to be drawn on top.
    EXPECT_TRUE(label->geometry().intersects(away->geometry()));
    EXPECT_EQ(w.childAt(label->geometry().intersected(away->geometry()).center()), label);
}

// The line score reads as a table: each heading centred over its cells, and the team names whole
// beside their rows, clear of the controls around them.
TEST(StatsManager, TheLineScoreHeadingsSitOverTheirCellsAndTheNamesAreWhole) {
    Manager m;
    StatsManager& w = m.open();
    // Each heading must be centred on its home-score cell within 1 pixel, sit wholly above it and
    // fit its own text.
    for (int k = 1; k <= kLineCells; ++k) {
        SCOPED_TRACE(k);
        auto* heading = m.ui().find<QLabel>(arrayName("Lheading", k));
        const QWidget* cell = m.ui().find(arrayName("Thome", k));
        const QRect place(heading->mapTo(&w, QPoint(0, 0)), heading->size());
        EXPECT_LE(std::abs(place.center().x() - cell->geometry().center().x()), 1);
        EXPECT_LE(place.bottom(), cell->geometry().top());
        EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->text()), heading->width());
    }
    EXPECT_EQ(m.ui().find<QLabel>("Lheading_11")->text(), "R");

    const QString longest = QString::fromUtf8("Los Leones de Pe\u00f1arol de Montevideo");
    const QString widest(40, u'W');
    for (const QString& opponent : {longest, widest}) {
        SCOPED_TRACE(opponent.toStdString());
        // Entry 3 is the Hawks game, list item 2; the change mark is cleared so that selecting it
        // asks no save question.
        m.s().ScheduleEntries(3).set(ScheduleEntry::Opponent, opponent);
        m.s().DataChanged = 0;
        w.selectGame(2);  // Hawks's game, now this one's
        auto* away = m.ui().find<QLabel>("Laway");
        EXPECT_EQ(w.awayName(), opponent);
        // A name that does not fit must have its tooltip and a font of at least 6 points. The real
        // long name must fit whole, while the forty Ws may not.
        const bool whole = away->fontMetrics().horizontalAdvance(opponent) <= away->width();
        EXPECT_TRUE(whole || away->toolTip() == opponent);
        EXPECT_GE(away->font().pointSizeF(), 6);
        EXPECT_TRUE(whole || opponent != longest);
        EXPECT_LT(away->geometry().right(), m.ui().find("Thome_1")->geometry().left());
        for (const char* other : {"cboGame", "Command6", "Ldate", "Ltime", "Lhome"})
            EXPECT_FALSE(away->geometry().intersects(m.ui().find(QString::fromLatin1(other))->geometry())) << other;
        EXPECT_FALSE(m.ui().find("Lhome")->geometry().intersects(m.ui().find("Command6")->geometry()));
    }
    // A name stored with NULs after it (a field never written to its end) shows its words alone.
    ScheduleEntry& stored = m.s().ScheduleEntries(3);
    // The whole Opponent field is zeroed before the four bytes are copied in, so the name is
    // followed by NULs up to the field's width.
    std::fill_n(stored.bytes.begin() + ScheduleEntry::Opponent.off, ScheduleEntry::Opponent.width, 0);
    std::copy_n("Owls", 4, stored.bytes.begin() + ScheduleEntry::Opponent.off);
    m.s().DataChanged = 0;
    w.selectGame(2);
    EXPECT_EQ(m.ui().find<QLabel>("Laway")->text(), "Owls");
}

TEST(StatsManager, FiguresTypedAndSavedInBothViewsAreBackAfterARestart) {
    Manager m;
    m.open().selectGame(1);
    EXPECT_FALSE(m.w().promptShown());
    EXPECT_EQ(m.w().gameDate(), "Apr. 07, 2001");
    EXPECT_EQ(m.w().gameTime(), "7:00 PM");
    EXPECT_EQ(m.w().homeName(), "Tigers");
    EXPECT_EQ(m.w().awayName(), "Owls");
    EXPECT_TRUE(m.shown("Command1"));
    EXPECT_TRUE(m.ui().find("Command3")->isEnabled());

    m.type("T8", 1, "1");   // a single
    m.type("T11", 2, "1");  // a home run
    // In the batting view T1 is at bats, so the single and the home run make 2 in the totals row.
    EXPECT_EQ(m.cell("T1", 3), "2");
    m.ui().type("Thome_1", "2");
    m.ui().click("cmdGNotes");
    m.ui().type("txtGNotes", "  windy  ");
    EXPECT_EQ(m.s().DataChanged, 1);
    // Saving clears the mark, shows Command4, hides the notes box and writes one record of exactly
    // R::Length bytes, the stored notes trimmed to "windy".
    m.ui().click("Command1");
    EXPECT_EQ(m.s().DataChanged, 0);
    EXPECT_TRUE(m.shown("Command4"));
    EXPECT_FALSE(m.shown("txtGNotes"));  // shown again, notes closed
    ASSERT_EQ(m.s().GameStatsCount, 1);
    EXPECT_EQ(m.statsFile().size(), R::Length);

    m.ui().click("Command3");  // to fielding and pitching, nothing pending: no question
    EXPECT_EQ(m.w().windowTitle(), "Game Stats - Defensive");
    // In the fielding view T2 is put outs and T14 wins; answering Yes on the next pick writes them
    // into the same record, so the count stays 1.
    m.type("T2", 1, "3");   // put outs
    m.type("T14", 2, "1");  // a win
    m.f.expect(kSaveQuestion, MsgResult::Yes);
    m.ui().pickRow("cboGame", 2);
    EXPECT_EQ(m.w().awayName(), "Hawks");
    EXPECT_EQ(m.s().GameStatsCount, 1);

    m.restart();
    ASSERT_EQ(m.s().GameStatsCount, 1);
    const R& r = m.s().GameStats(1);
    EXPECT_EQ(r.get(R::Singles, 1), 1);
    EXPECT_EQ(r.get(R::HomeRuns, 2), 1);
    EXPECT_EQ(r.get(R::PutOuts, 1), 3);
    EXPECT_EQ(r.get(R::Wins, 2), 1);
    EXPECT_EQ(r.get(R::TeamLine, 1), 2);
    EXPECT_EQ(r.shown(R::Notes), "windy");
    m.open().selectGame(1);
    // The restart brings back the batting view, so T2 on the totals row is hits again: the single
    // and the home run make 2.
    EXPECT_EQ(m.cell("T8", 1), "1");
    EXPECT_EQ(m.cell("T2", 3), "2");
    EXPECT_EQ(m.w().notes(), "windy");
    EXPECT_EQ(m.w().lineScoreCell(true, 1), "2");
    // No temporary file is left in the folder after the saves.
    EXPECT_EQ(test::entriesOf(m.s().TeamFolder).find(".tmp"), std::string::npos);
}

TEST(StatsManager, TheQuestionOnAGamePickSavesTheGameLeftOrDropsItsEdits) {
    // Yes and No alike beep once and show the Hawks game with empty cells, the change mark and
    // GridLoading both cleared; only Yes stores the Owls record.
    for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        Manager m;
        m.open().selectGame(1);
        m.type("T6", 1, "2");  // walks
        m.f.expect(kSaveQuestion, MsgResult::Yes == answer ? MsgResult::Yes : MsgResult::No);
        m.ui().pickRow("cboGame", 2);  // the new-record save shows the picked game inside the pick
        EXPECT_EQ(m.f.platform.beeps(), 1);
        EXPECT_EQ(m.w().awayName(), "Hawks");
        EXPECT_TRUE(m.shown("Command1"));
        EXPECT_EQ(m.cell("T6", 1), "");
        EXPECT_EQ(m.s().DataChanged, 0);
        EXPECT_EQ(m.s().GridLoading, 0);
        EXPECT_EQ(m.s().GameStatsCount, answer == MsgResult::Yes ? 1 : 0);
        if (answer == MsgResult::Yes) {
            EXPECT_EQ(m.s().GameStats(1).get(R::GameId), 1);
        }
    }
}

// Choosing the Game Filter opens it and leaves the game shown, named and editable; the save
// question comes when Apply's totals replace the game.
TEST(StatsManager, TheGameFilterLeavesTheGameNamedUntilItsTotalsReplaceIt) {
    Manager m;
    // The first walk is saved and a second edit is left pending, so the filter finds a change.
    m.open().selectGame(1);
    m.type("T6", 1, "2");
    m.ui().click("Command1");
    m.type("T6", 2, "1");
    // Item 0 opens the Game Filter window but keeps the Owls game selected, named and editable,
    // and an edit still counts there: walks total 3 + 1 = 4.
    m.w().selectGame(0);
    ASSERT_TRUE(m.f.app->windows.isLoaded(win::GameFilter));
    EXPECT_EQ(m.w().gameIndex(), 1);
    EXPECT_EQ(m.w().awayName(), "Owls");
    EXPECT_EQ(m.cell("T6", 2), "1");
    EXPECT_EQ(m.s().DataChanged, 1);
    m.type("T6", 1, "3");  // still the game's, counted as an edit
    EXPECT_EQ(m.cell("T6", 3), "4");

    m.f.ui(win::GameFilter).click("cmdAllrounds");
    m.f.expect(kSaveQuestion, MsgResult::Yes);
    // Apply asks the save question before its totals replace the game. Yes stores both walk
    // figures, then the list moves to the Game Filter item with no away team.
    m.f.ui(win::GameFilter).click("cmdApply");
    m.f.platform.verify();
    ASSERT_EQ(m.s().GameStatsCount, 1);
    EXPECT_EQ(m.s().GameStats(1).get(R::Walks, 1), 3);
    EXPECT_EQ(m.s().GameStats(1).get(R::Walks, 2), 1);
    EXPECT_EQ(m.w().gameIndex(), 0);
    EXPECT_EQ(m.w().gameText(), "Game Filter");
    EXPECT_EQ(m.w().awayName(), "");
}

TEST(StatsManager, AFailedSaveKeepsTheGameAndItsEditsAndSaysWhy) {
    Manager m;
    m.open().selectGame(1);
    m.type("T6", 1, "2");
    // Creating the temporary stats file fails with EACCES, so the save answered Yes cannot finish
    // and an OK message says why.
    m.f.platform.failFileStep(FileStep::CreateTemp, m.s().teamFile(TeamFile::Stats), EACCES);
    m.f.expect(kSaveQuestion, MsgResult::Yes);
    m.f.platform.expectMessage(MsgResult::OK);
    m.w().selectGame(2);
    const auto& shown = m.f.platform.shownMessages();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().text.startsWith("The game statistics could not be saved.\n"));
    // The pick is undone: the Owls game stays selected with its edit and change mark, and no
    // record exists.
    EXPECT_EQ(m.w().gameIndex(), 1);
    EXPECT_EQ(m.w().awayName(), "Owls");
    EXPECT_EQ(m.cell("T6", 1), "2");
    EXPECT_EQ(m.s().DataChanged, 1);
    EXPECT_EQ(m.s().GameStatsCount, 0);
    EXPECT_TRUE(m.shown("Command1"));

    // Print stops there too; closing says the edits are lost.
    m.f.platform.expectMessage(MsgResult::OK);
    // Print saves first, so it stops at the same failure without opening the print window.
    m.ui().click("cmdPrint");
    EXPECT_FALSE(m.f.app->windows.isLoaded(win::StatsPrint));
    m.f.expect(kSaveQuestion, MsgResult::Yes);
    m.f.platform.expectMessage(MsgResult::OK);
    // Closing asks again and fails again, and the message then says the changes were lost;
    // SavedGameListIndex stays 0.
    m.f.app->windows.unload(win::StatsManager);
    EXPECT_TRUE(m.f.platform.shownMessages().back().text.contains("the changes were lost"));
    EXPECT_EQ(m.s().GameStatsCount, 0);
    EXPECT_EQ(m.s().SavedGameListIndex, 0);
}

TEST(StatsManager, TheViewSwitchGoesBothWaysAndReloadsTheGame) {
    Manager m;
    m.open().selectGame(1);
    m.type("T8", 1, "1");
    m.ui().click("Command1");
    auto* era = m.ui().find("T12_1");
    // Switching to fielding puts the batting caption on the switch, sets GraphStatIndex to 2,
    // hides batting-only cells such as t13_1 and T17_1 and widens T12_1.
    m.w().switchView();  // as the graphs' Lc3 does
    EXPECT_EQ(m.w().viewCaption(), "&Batting Stats");
    EXPECT_EQ(m.s().ManagerState, ManagerView::Fielding);
    EXPECT_EQ(m.s().GraphStatIndex, 2);
    EXPECT_TRUE(m.ui().find("t13_1")->isHidden());
    EXPECT_TRUE(m.ui().find("T17_1")->isHidden());
    EXPECT_TRUE(m.shown("Label2"));
    EXPECT_TRUE(m.shown("Label5"));
    EXPECT_FALSE(m.shown("Label8"));
    EXPECT_EQ(era->width(), 33);  // 500 twips
    // Each switch reloads the game, so T8_1 is blank in the fielding view and shows the saved 1
    // again after the switch back, with GridLoading and the change mark cleared.
    EXPECT_EQ(m.cell("T8", 1), "");

    m.ui().find<TriggerLabel>("Lc3")->bump();
    EXPECT_EQ(m.w().viewCaption(), "Fiel&ding Stats");
    EXPECT_EQ(m.w().windowTitle(), "Game Stats - Offensive");
    EXPECT_EQ(m.s().GraphStatIndex, 0);
    EXPECT_EQ(era->width(), 27);  // 400 twips
    EXPECT_EQ(m.cell("T8", 1), "1");
    EXPECT_FALSE(m.shown("Label3"));
    EXPECT_EQ(m.s().GridLoading, 0);
    EXPECT_EQ(m.s().DataChanged, 0);
}

TEST(StatsManager, NotesToggleAndDoubleClickHide) {
    Manager m;
    m.open().selectGame(1);
    m.ui().click("cmdGNotes");
    EXPECT_EQ(m.ui().text("cmdGNotes"), "Hide &Notes");
    EXPECT_TRUE(m.shown("lblGNotes"));
    // Of the 650 characters typed, the notes keep 600, and a refusal notice appears on the window.
    m.ui().type("txtGNotes", QString(650, u'x'));
    EXPECT_EQ(m.w().notes().size(), 600);
    const QLabel* notice = refusalNotice(m.ui().find<QPlainTextEdit>("txtGNotes")->window());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "Only 600 characters fit here: 1 more was left out.");
    // A double click hides the box and gives the button its first text again.
    m.ui().doubleClick("txtGNotes");
    EXPECT_FALSE(m.shown("txtGNotes"));
    EXPECT_EQ(m.ui().text("cmdGNotes"), "Game &Notes");
}

// Notes keep their stored line breaks: CR LF is two characters in the box's text, so the printout
// prints a blank for each, and a save writes back what the file holds. A break typed is CR LF.
TEST(StatsManager, NotesKeepTheirStoredLineBreaksThroughThePrintoutAndTheSave) {
    Manager m;
    // The record with CR LF in its notes is written straight to the stats file, without going
    // through the window.
    R stored;
    stored.set(R::GameId, qint16{1});
    stored.set(R::Notes, QStringLiteral("rain\r\nlate start"));
    stored.set(R::TeamLine, 1, qint16{2});
    m.s().GameStats.push_back(stored);
    m.s().GameStatsCount = 1;
    ASSERT_TRUE(WriteGameStats(m.s()).ok);
    m.restart();
    m.open().selectGame(1);
    EXPECT_EQ(m.w().notes(), "rain\r\nlate start");

    m.ui().click("cmdPrint");
    m.f.platform.expectPrintDialog();
    m.f.ui(win::StatsPrint).click("Command1");
    ASSERT_NE(m.f.platform.lastPrintout(), nullptr);
    // CR and LF each print as a blank, so the break comes out as two spaces.
    EXPECT_NE(m.f.platform.lastPrintout()->find("rain  late start"), nullptr);
    m.f.ui(win::StatsPrint).click("Command2");

    // Command4 writes the record back unchanged; after the restart the stored notes match the
    // original bytes.
    m.ui().click("Command4");
    EXPECT_EQ(m.s().DataChanged, 0);
    m.restart();
    ASSERT_EQ(m.s().GameStatsCount, 1);
    EXPECT_EQ(m.s().GameStats(1).get(R::Notes), stored.get(R::Notes));
    m.open().selectGame(1);

    m.ui().click("cmdGNotes");
    auto* box = m.ui().find<QPlainTextEdit>("txtGNotes");
    box->moveCursor(QTextCursor::End);
    // The Return key inserts CR LF, the same break the stored notes use.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "dry");
    EXPECT_EQ(m.w().notes(), "rain\r\nlate start\r\ndry");
}

}  // namespace
}  // namespace kv
