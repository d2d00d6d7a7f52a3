// A coach's season, played through the real windows: the stored team loads at start-up, the
// Schedule Manager fills with games and practices picked on the calendar, one game with
// statistics and a lineup is deleted after a restart, and a last restart shows what the files hold.
#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>
#include <cstring>

#include "schedule/calendar.h"
#include "schedule/schedule_list_view.h"
#include "shell/app.h"
#include "support/calendar_steps.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

namespace kv {
namespace {

using namespace test;

const QString kSchedule = QStringLiteral("frmSchedule");

std::string str(const QString& q) { return q.toStdString(); }

// What the coach means to store; the expected record is built from it field by field.
struct Game {
    qint16 id;
    QDate date;
    QString time;
    QString opponent;
    QString location;
    qint16 type;
    bool home;
    QString ours, theirs;  // as typed; both empty = no score
    bool defaultWin = false;
};

ScheduleEntry recordOf(const Game& g) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, g.id);
    e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
    const bool scored = !g.ours.isEmpty() || !g.theirs.isEmpty();
    e.set(ScheduleEntry::TeamScore, static_cast<qint16>(scored ? g.ours.toInt() : ScheduleEntry::NoScore));
    e.set(ScheduleEntry::Opponent, g.opponent);
    e.set(ScheduleEntry::OpponentScore, static_cast<qint16>(scored ? g.theirs.toInt() : ScheduleEntry::NoScore));
    e.set(ScheduleEntry::HomeGame, static_cast<qint16>(g.home ? 1 : 0));
    e.set(ScheduleEntry::GameDate, g.date);
    e.set(ScheduleEntry::GameTime, g.time);
    e.set(ScheduleEntry::Location, g.location);
    e.set(ScheduleEntry::GameType, g.type);
    e.set(ScheduleEntry::Notes, QString());
    e.set(ScheduleEntry::DefaultWin, static_cast<qint16>(g.defaultWin ? 1 : 0));
    e.set(ScheduleEntry::DefaultLoss, qint16{0});
    return e;
}

// One list row as the coach reads it: date, time, teams, location, score, result.
QString row(const QString& date, const QString& time, const QString& teams, const QString& location,
            const QString& score, const QString& result) {
    return date.leftJustified(12) + time.leftJustified(11) + teams.leftJustified(40) + location.leftJustified(19) +
           score.leftJustified(6) + result.leftJustified(10);
}

std::string lines(const QStringList& rows) { return str(rows.join(u'\n')); }

// The schedule file described entry by entry (game id, date, home flag, scores), for a readable failure.
std::string describeSchedule(const QByteArray& bytes) {
    std::string out;
    for (qsizetype off = 0; off + qsizetype(ScheduleEntry::Length) <= bytes.size(); off += ScheduleEntry::Length) {
        ScheduleEntry e;
        std::memcpy(e.bytes.data(), bytes.constData() + off, ScheduleEntry::Length);
        out += QStringLiteral("#%1 %2 home=%3 %4-%5 def=%6/%7 %8|%9|%10\n")
                   .arg(e.get(ScheduleEntry::GameId))
                   .arg(e.dateOf(ScheduleEntry::GameDate).toString(Qt::ISODate))
                   .arg(e.get(ScheduleEntry::HomeGame))
                   .arg(e.get(ScheduleEntry::TeamScore))
                   .arg(e.get(ScheduleEntry::OpponentScore))
                   .arg(e.get(ScheduleEntry::DefaultWin))
                   .arg(e.get(ScheduleEntry::DefaultLoss))
                   .arg(e.shown(ScheduleEntry::Opponent), e.shown(ScheduleEntry::GameTime),
                        e.shown(ScheduleEntry::Location))
                   .toStdString();
    }
    if (bytes.size() % qsizetype(ScheduleEntry::Length) != 0) out += "(a partial record at the end)";
    return out;
}

PlayerRecord player(qint16 id, const QString& first, const QString& last, const QString& jersey) {
    PlayerRecord p;
    p.set(PlayerRecord::FirstName, first);
    p.set(PlayerRecord::LastName, last);
    p.set(PlayerRecord::JerseyNumber, jersey);
    p.set(PlayerRecord::PlayerId, id);
    return p;
}

// A game's statistics for the two players, as the Stats Manager would store them.
GameStatsRecord statsOf(qint16 gameId) {
    GameStatsRecord r;
    r.set(GameStatsRecord::GameId, gameId);
    for (int slot = 1; slot <= 2; ++slot) {
        r.set(GameStatsRecord::PlayerIds, slot, static_cast<qint16>(slot));
        r.set(GameStatsRecord::AtBats, slot, qint16{4});
        r.set(GameStatsRecord::Hits, slot, static_cast<qint16>(gameId + slot));
    }
    r.set(GameStatsRecord::TeamLine, 1, qint16{2});
    r.set(GameStatsRecord::OpponentLine, 1, qint16{1});
    return r;
}

// A game's lineup file: one record per inning.
QByteArray lineupOf(qint16 gameId) {
    QByteArray out;
    for (qint16 inning = 1; inning <= 2; ++inning) {
        LineupInningRecord r;
        r.set(LineupInningRecord::GameId, gameId);
        r.set(LineupInningRecord::Inning, inning);
        r.set(LineupInningRecord::PositionNames, 1, QStringLiteral("Ann Rowe"));
        r.set(LineupInningRecord::PositionNames, 2, QStringLiteral("Ben Carr"));
        r.set(LineupInningRecord::BattingOrder, 1, QStringLiteral("Ann Rowe"));
        r.set(LineupInningRecord::BattingOrder, 2, QStringLiteral("Ben Carr"));
        out += bytesOf(r);
    }
    return out;
}

class ScheduleJourney : public ::testing::Test, public Journey {
protected:
    ScheduleJourney() { platform.setNow(QDateTime(QDate(2026, 4, 1), QTime(9, 0))); }

    QString team() const { return programFolder() + "Tigers/"; }

    void openScheduleManager() {
        ui().menu("Window/Schedule Manager");
        ASSERT_TRUE(schedule.isOpen());
        ASSERT_TRUE(schedule.window().isVisible());
        // Half a second later the manager closes the other managers.
        schedule.fireTimer("Timer1");
    }

    void pickDate(const QDate& day) {
        schedule.click("Command5");
        pickOnCalendar(calendar, day);
        EXPECT_FALSE(calendar.isOpen()) << "the calendar closes after the pick";
    }

    // The editor filled in as the coach does it; the date comes from the calendar.
    // A box left empty is not touched.
    void enter(const Game& g) {
        auto fill = [this](const char* box, const QString& text) {
            if (!text.isEmpty()) schedule.type(QLatin1String(box), text);
        };
        pickDate(g.date);
        fill("ctim", g.time);
        fill("comteam", g.opponent);
        fill("fieldname", g.location);
        schedule.tick(g.home ? QStringLiteral("homeopt") : QStringLiteral("awayopt"), true);
        schedule.click(QStringLiteral("gstate_%1").arg(g.type));
        fill("txtAScore", g.ours);
        fill("txtHScore", g.theirs);
        if (g.defaultWin) schedule.tick("cwin", true);
    }

    // The list rows one per line, readable in a failure.
    std::string rows() { return lines(schedule.rows("lstSchedule")); }
    void clickRow(int r) {
        schedule.pickRow("lstSchedule", r);
        ASSERT_EQ(selectedRow(), r);
    }
    int selectedRow() { return schedule.find<ScheduleListView>("lstSchedule")->currentRow(); }
    QString text(const char* name) { return schedule.text(QLatin1String(name)); }
    // Wins, losses, ties and win percentage as the labels show them.
    QStringList record() { return {text("Lwin"), text("Lloss"), text("Ltie"), text("lwinper")}; }

    void expectScheduleFile(const QByteArray& expected) {
        const QByteArray actual = readFile(team() + TeamFile::Schedule);
        EXPECT_EQ(describeSchedule(actual), describeSchedule(expected));
        EXPECT_TRUE(actual == expected) << "schedule.dax differs from the expected bytes";
    }

    QStringList teamFiles() const { return QDir(team()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    WindowDriver schedule = ui(kSchedule);
    WindowDriver calendar = ui(CalendarWindow::kName);
};

TEST_F(ScheduleJourney, ASeasonIsScheduledScoredEditedAndTrimmedAcrossRestarts) {
    // ---- a team with two players, remembered as the current one ----
    ASSERT_TRUE(QDir(programFolder()).mkpath("Tigers"));
    {
        TeamInfoRecord admin;
        admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        ASSERT_TRUE(writeFile(team() + TeamFile::TeamInfo, bytesOf(admin)));
        ASSERT_TRUE(writeFile(team() + TeamFile::Roster,
                              bytesOf(player(1, "Ann", "Rowe", "7")) + bytesOf(player(2, "Ben", "Carr", "12"))));
        PlayerIdCounterRecord counter;
        counter.set(PlayerIdCounterRecord::LastPlayerId, qint16{2});
        ASSERT_TRUE(writeFile(team() + TeamFile::PlayerIdCounter, bytesOf(counter)));
        WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                      programFolder() + "Teams.ini");
    }
    start();
    ASSERT_EQ(str(state().TeamFolder), str(team()));
    ASSERT_EQ(state().PlayerCount, 2);
    ASSERT_EQ(state().ScheduleCount, 0);

    // ---- the first opening waits for a new entry ----
    openScheduleManager();
    EXPECT_EQ(str(text("Label5")), "Schedule for Tigers");
    EXPECT_EQ(str(text("txtaway")), "Tigers");
    EXPECT_TRUE(schedule.find("lclick")->isVisible());
    EXPECT_TRUE(schedule.find("Command1")->isVisible());
    EXPECT_FALSE(schedule.find("lstSchedule")->isEnabled());

    // Entered out of date order, as the season's dates come in; one day holds two games.
    const Game hawks{1, QDate(2026, 4, 11), "6:30", "Hawks", "Field 1", GameType::Game, true, "5", "3"};
    const Game bears{2, QDate(2026, 4, 18), "10:00", "Bears", "Bear Park", GameType::Game, false, "2", "7"};
    const Game practice{3, QDate(2026, 4, 14), "5:00", "", "Field 1", GameType::Practice, true, "", ""};
    const Game owls{4, QDate(2026, 4, 18), "1:00", "Owls", "Field 1", GameType::Playoff, true, "4", "4"};
    const Game lions{5, QDate(2026, 4, 25), "11:00", "Lions", "Lion Den", GameType::Game, false, "", "", true};
    Game eagles{6, QDate(2026, 5, 2), "7:15", "Eagles", "Field 2", GameType::Tournament, true, "", ""};
    const std::vector<const Game*> season = {&hawks, &bears, &practice, &owls, &lions, &eagles};
    for (std::size_t i = 0; i < season.size(); ++i) {
        SCOPED_TRACE(str(season[i]->opponent.isEmpty() ? "practice" : season[i]->opponent));
        enter(*season[i]);
        expect(kAddAnotherGame, i + 1 < season.size() ? MsgResult::Yes : MsgResult::No);
        schedule.click(QStringLiteral("Command1"));
        EXPECT_EQ(state().ScheduleCount, static_cast<int>(i + 1));
        EXPECT_EQ(state().DataChanged, 0);
    }
    EXPECT_EQ(platform.shownMessages().size(), season.size()) << "only the add-another questions";

    // The saved last entry is selected and shown; the editor is back in edit mode.
    EXPECT_FALSE(schedule.find("Command1")->isVisible());
    EXPECT_TRUE(schedule.find("Command7")->isVisible());
    EXPECT_TRUE(schedule.find("lstSchedule")->isEnabled());
    EXPECT_EQ(selectedRow(), 5);
    EXPECT_EQ(str(text("comteam")), "Eagles");
    EXPECT_EQ(str(text("txtdate")), "May. 02, 2026");
    EXPECT_TRUE(schedule.find<QRadioButton>("gstate_4")->isChecked());

    // The practice on 14 April slid in before the Bears; the list reads in date order.
    const QString hawksRow = row("11-Apr-26", "6:30", "Hawks at Tigers", "Field 1", "3-5", "WIN");
    const QString practiceRow = row("14-Apr-26", "5:00", "Practice", "Field 1", "", "");
    const QString bearsRow = row("18-Apr-26", "10:00", "Tigers at Bears", "Bear Park", "2-7", "LOSS");
    const QString owlsRow = row("18-Apr-26", "1:00", "Owls at Tigers", "Field 1", "4-4", "TIE");
    const QString lionsRow = row("25-Apr-26", "11:00", "Tigers at Lions", "Lion Den", "DEF -", "WIN");
    EXPECT_EQ(rows(), lines({hawksRow, practiceRow, bearsRow, owlsRow, lionsRow,
                             row("02-May-26", "7:15", "Eagles at Tigers", "Field 2", " ", "")}));
    EXPECT_EQ(record(), (QStringList{"2", "1", "1", "500"}));

    // ---- the Eagles game is moved to 9 April: to the front of the list ----
    clickRow(5);
    pickDate(QDate(2026, 4, 9));
    EXPECT_EQ(state().DataChanged, 1);
    schedule.click(QStringLiteral("Command7"));
    eagles.date = QDate(2026, 4, 9);
    const QString eaglesRow = row("09-Apr-26", "7:15", "Eagles at Tigers", "Field 2", " ", "");
    // Moving in front of the two 18 April games carries the first of them behind the other.
    EXPECT_EQ(rows(), lines({eaglesRow, hawksRow, practiceRow, owlsRow, bearsRow, lionsRow}));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(str(text("txtdate")), "Apr. 09, 2026");
    EXPECT_EQ(state().DataChanged, 0);
    expectScheduleFile(bytesOf(recordOf(eagles)) + bytesOf(recordOf(hawks)) + bytesOf(recordOf(practice)) +
                       bytesOf(recordOf(owls)) + bytesOf(recordOf(bears)) + bytesOf(recordOf(lions)));

    // ---- statistics and lineups exist for the Hawks and Bears games ----
    ASSERT_TRUE(writeFile(team() + TeamFile::Stats, bytesOf(statsOf(hawks.id)) + bytesOf(statsOf(bears.id))));
    ASSERT_TRUE(writeFile(GameLineupFile(team(), hawks.id), lineupOf(hawks.id)));
    ASSERT_TRUE(writeFile(GameLineupFile(team(), bears.id), lineupOf(bears.id)));

    restart();
    ASSERT_EQ(state().GameStatsCount, 2);
    ASSERT_EQ(state().ScheduleCount, 6);
    openScheduleManager();
    EXPECT_EQ(rows(), lines({eaglesRow, hawksRow, practiceRow, owlsRow, bearsRow, lionsRow}));
    EXPECT_EQ(record(), (QStringList{"2", "1", "1", "500"}));

    // ---- the Hawks game is deleted ----
    clickRow(1);
    EXPECT_EQ(str(text("comteam")), "Hawks");
    EXPECT_EQ(str(text("txtAScore")), "5");
    EXPECT_EQ(str(text("txtHScore")), "3");
    expect(kDeleteGame, MsgResult::OK);
    const int beepsBefore = platform.beeps();
    schedule.click(QStringLiteral("Command4"));
    EXPECT_EQ(platform.beeps(), beepsBefore + 1);
    EXPECT_EQ(readFile(team() + TeamFile::Stats), bytesOf(statsOf(bears.id)));
    EXPECT_FALSE(QFile::exists(GameLineupFile(team(), hawks.id)));
    EXPECT_EQ(readFile(GameLineupFile(team(), bears.id)), lineupOf(bears.id));
    EXPECT_EQ(state().ScheduleCount, 5);
    EXPECT_EQ(state().GameStatsCount, 1);
    // The last entry fills the gap, then the sort runs again.
    const QStringList afterDelete{eaglesRow, practiceRow, owlsRow, bearsRow, lionsRow};
    EXPECT_EQ(rows(), lines(afterDelete));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(str(text("comteam")), "Eagles");
    EXPECT_EQ(record(), (QStringList{"1", "1", "1", "333"}));
    const QByteArray expectedSchedule = bytesOf(recordOf(eagles)) + bytesOf(recordOf(practice)) +
                                        bytesOf(recordOf(owls)) + bytesOf(recordOf(bears)) + bytesOf(recordOf(lions));
    expectScheduleFile(expectedSchedule);

    // ---- View Calendar: 15 April has nothing; the first entry after it is picked ----
    schedule.click(QStringLiteral("Command2"));
    ASSERT_TRUE(calendar.isOpen());
    EXPECT_TRUE(calendar.find("cmdPrint")->isVisible());
    auto& cal = dynamic_cast<CalendarWindow&>(calendar.window());
    for (const auto& [day, colour] : {std::pair{14, DayCellColour::Practice}, std::pair{18, DayCellColour::Game},
                                      std::pair{11, DayCellColour::Plain}, std::pair{15, DayCellColour::Plain}}) {
        for (int k = 0; k < CalendarWindow::kCellCount; ++k) {
            if (cal.pnlday(k)->isEnabled() && cal.pnlday(k)->text() == QString::number(day)) {
                EXPECT_EQ(cal.cellColour(k), colour) << "April " << day;
            }
        }
    }
    pickOnCalendar(calendar, QDate(2026, 4, 15));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(str(text("comteam")), "Owls");
    EXPECT_EQ(str(text("txtdate")), "Apr. 18, 2026");
    EXPECT_TRUE(schedule.find<QRadioButton>("gstate_3")->isChecked());
    EXPECT_EQ(state().ManagerState, ManagerView::GamePicked);
    EXPECT_EQ(state().DataChanged, 0);
    ASSERT_TRUE(calendar.isOpen());
    EXPECT_FALSE(calendar.window().isVisible()) << "a pick from View Calendar only hides the calendar";

    // ---- the next start shows the same season ----
    restart();
    openScheduleManager();
    EXPECT_EQ(rows(), lines(afterDelete));
    EXPECT_EQ(record(), (QStringList{"1", "1", "1", "333"}));
    EXPECT_EQ(str(text("comteam")), "Eagles");
    EXPECT_EQ(state().LastGameId, 6);
    expectScheduleFile(expectedSchedule);
    EXPECT_EQ(readFile(team() + TeamFile::Stats), bytesOf(statsOf(bears.id)));
    // No temporary file is left: only the team's own files and the Bears lineup.
    EXPECT_EQ(teamFiles().join(' ').toStdString(),
              "2.dax admin.dax fields.dax playercnt.dax schedule.dax stats.dax teammem.dax");
    EXPECT_EQ(platform.shownMessages().size(), season.size() + 1);
}

}  // namespace
}  // namespace kv
