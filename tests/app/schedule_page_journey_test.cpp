// A coach saves the season schedule as a web page from the menu, looks at it, mails it to the
// team through the desktop's mail program, and later finds the page and a graph picture again.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>

#include "shell/app.h"
#include "support/journey.h"
#include "support/schedule_page_text.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

namespace kv {
namespace {

using namespace test;

// Stores the scores exactly as given, so callers pass ScheduleEntry::NoScore for an unplayed game
// or a practice; Notes and DefaultLoss are not set here.
ScheduleEntry entry(qint16 id, const QDate& date, const QString& time, const QString& opponent, const QString& location,
                    qint16 type, bool home, int ours, int theirs, bool defaultWin = false) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, id);
    e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
    e.set(ScheduleEntry::Opponent, opponent);
    e.set(ScheduleEntry::Location, location);
    e.set(ScheduleEntry::GameTime, time);
    e.set(ScheduleEntry::GameDate, date);
    e.set(ScheduleEntry::GameType, type);
    e.set(ScheduleEntry::HomeGame, static_cast<qint16>(home ? 1 : 0));
    e.set(ScheduleEntry::TeamScore, static_cast<qint16>(ours));
    e.set(ScheduleEntry::OpponentScore, static_cast<qint16>(theirs));
    e.set(ScheduleEntry::DefaultWin, static_cast<qint16>(defaultWin ? 1 : 0));
    return e;
}

class SchedulePageJourney : public ::testing::Test, public Journey {
protected:
    // Writes the team before start(), so each test starts the program on Tigers with one player
    // and four entries.
    SchedulePageJourney() {
        const QString team = makeTeam("Tigers");
        TeamInfoRecord admin;
        admin.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        admin.set(TeamInfoRecord::HeadCoach, QStringLiteral("Ann Lee"));
        admin.set(TeamInfoRecord::HeadCoachEmail, QStringLiteral("ann@tigers.example"));
        writeFile(team + TeamFile::TeamInfo, bytesOf(admin));
        PlayerRecord sam;
        sam.set(PlayerRecord::FirstName, QStringLiteral("Sam"));
        // The accented last name and the opponent "Bären" exercise the encoding of non-ASCII text
        // in the page and in the e-mail dialog.
        sam.set(PlayerRecord::LastName, QString::fromUtf8("Pérez"));
        sam.set(PlayerRecord::Email, QStringLiteral("sam@home.example"));
        sam.set(PlayerRecord::PlayerId, qint16{1});
        writeFile(team + TeamFile::Roster, bytesOf(sam));
        const qint16 noScore = ScheduleEntry::NoScore;
        writeFile(team + TeamFile::Schedule,
                  bytesOf(entry(1, QDate(2026, 4, 11), "6:30", "Hawks", "Field 1", GameType::Game, true, 5, 3)) +
                      bytesOf(entry(2, QDate(2026, 4, 14), "5:00", "", "Field 1", GameType::Practice, true, noScore,
                                    noScore)) +
                      bytesOf(entry(3, QDate(2026, 4, 18), "", QString::fromUtf8("Bären"), "Bear Park", GameType::Game,
                                    false, noScore, noScore)) +
                      bytesOf(entry(4, QDate(2026, 4, 25), "11:00", "Lions", "Lion Den", GameType::Playoff, false,
                                    noScore, noScore, true)));
        WriteIniValue("TEAMS", "TEAMNAME", "\\Tigers\\", programFolder() + "Teams.ini");
        QDir(outsideFolder()).mkpath("My Reports");
    }

    QString reports() const { return outsideFolder() + "My Reports/"; }
    // The folder the program remembers for reports, read from pelmora.ini; it is compared after
    // each save to show that the chosen folder is kept.
    QString ddir() const { return ReadIniValue(configFolder() + "pelmora.ini", "vUDAR", "ddir"); }
    bool htmlMenuShown() { return ui().window().findChild<QMenu*>("mnuhtm")->menuAction()->isVisible(); }

    // Timer1 is fired so that the manager's delayed step runs; the HTML menu is then expected to
    // show the schedule captions.
    void openScheduleManager() {
        ui().menu("Window/Schedule Manager");
        ui("frmSchedule").fireTimer("Timer1");
        ASSERT_TRUE(htmlMenuShown());
        ASSERT_EQ(ui().find<QAction>("mnusshtm")->text(), "&Save/View Schedule as htm");
        ASSERT_EQ(ui().find<QAction>("mnuemailsch")->text(), "&email Schedule");
    }
};

TEST_F(SchedulePageJourney, ThePageIsSavedViewedMailedAndFoundAgain) {
    // With desktop mail, Compose starts xdg-email instead of sending a message, as checked below.
    platform.useDesktopMail();
    start();
    openScheduleManager();

    // ---- Save/View: the page goes where the coach says, and opens in the browser ----
    const QString page = reports() + "Tigers-Schedule.htm";
    // The save dialog and the view question are queued before the menu click, because both come up
    // during it.
    platform.expectSaveFile(page).withTitle("Save Schedule As");
    expect({"Would you like to view " + page + "?", "View", MsgButtons::YesNo, MsgIcon::Question}, MsgResult::Yes);
    ui().menu("mnusshtm");
    // The suggested name has no extension: "Tigers-Schedule".
    EXPECT_EQ(platform.fileDialogCalls().back().request.fileName, "Tigers-Schedule");
    EXPECT_EQ(platform.openedFiles(), QStringList{page});
    // The record is 2 wins (Hawks 5-3 and Lions by default), 0 losses and 0 ties, so the
    // percentage is 2/2 × 1000 = 1000. The Hawks score is written 3-5 with the visiting side
    // first, and a missing time or score is shown as "-".
    const QByteArray expected =
        expectedSchedulePage("Tigers-Schedule", "Tigers", {"2", "0", "0", "1000"},
                             {{"11-Apr-26", "6:30", "Hawks at Tigers", "Field 1", "3-5  WIN"},
                              {"14-Apr-26", "5:00", "Practice", "Field 1", "-"},
                              {"18-Apr-26", "-", QString::fromUtf8("Tigers at Bären"), "Bear Park", "-"},
                              {"25-Apr-26", "11:00", "Tigers at Lions", "Lion Den", "DEF -  WIN"}});
    EXPECT_EQ(readFile(page).toStdString(), expected.toStdString());
    EXPECT_TRUE(readFile(page).contains("Tigers at B\xE4ren")) << "one Windows-1252 byte per letter";
    EXPECT_EQ(ddir(), reports());

    // ---- email Schedule: the page again, no question, then the e-mail dialog ----
    platform.expectSaveFile(page);
    ui().menu("mnuemailsch");
    EXPECT_EQ(platform.fileDialogCalls().back().request.initialDir, reports());
    EXPECT_EQ(readFile(page), expected);
    EXPECT_EQ(state().EmailSkipView, 0);
    EXPECT_EQ(state().LastHtmlFile, page);
    WindowDriver email = ui("email2");
    ASSERT_TRUE(email.isOpen());
    EXPECT_EQ(email.text("cmdPrint"), "&email Schedule");
    // The coaches without a name or address left out; the name's letter aside.
    EXPECT_EQ(email.text("c1_2").remove(u'&'), QString::fromUtf8("Sam  Pérez"));

    // Preview opens the page and leaves the dialog; Compose hands it to the mail program.
    email.click("Command3");
    EXPECT_EQ(platform.openedFiles().back(), page);
    // The page must already be previewed and the dialog still open when Compose is clicked.
    email.click("Command1");
    email.click("cmdPrint");
    EXPECT_FALSE(email.isOpen());
    ASSERT_EQ(platform.startedPrograms().size(), 1u);
    EXPECT_EQ(platform.startedPrograms()[0].program, "xdg-email");
    // The page is attached first, followed by the head coach's address and then the player's
    // address.
    EXPECT_EQ(platform.startedPrograms()[0].arguments,
              (QStringList{"--attach", page, "ann@tigers.example", "sam@home.example"}));
    EXPECT_EQ(state().EmailRecipients, "ann@tigers.example,sam@home.example");

    // ---- another day: View Reports/Graphs finds the page and a graph in the same folder ----
    QImage graph(160, 90, QImage::Format_RGB32);
    graph.fill(Qt::darkBlue);
    ASSERT_TRUE(graph.save(reports() + "Batting.jpg", "JPG"));
    restart();
    openScheduleManager();
    platform.expectOpenFile(page).withTitle("View htm");
    // Picking an .htm file from View Reports/Graphs opens it with the platform, while picking a
    // .jpg opens the frmimage viewer.
    ui().menu("mnuviewhtm");
    EXPECT_EQ(platform.fileDialogCalls().back().request.initialDir, reports());
    EXPECT_EQ(platform.openedFiles().back(), page);
    platform.expectOpenFile(reports() + "Batting.jpg");
    ui().menu("mnuviewhtm");
    WindowDriver viewer = ui("frmimage");
    ASSERT_TRUE(viewer.isOpen());
    EXPECT_TRUE(viewer.window().isVisible());
    EXPECT_EQ(viewer.window().windowTitle(), reports() + "Batting.jpg");
    // The viewer shows the picture at its saved size of 160×90.
    EXPECT_EQ(viewer.find<QLabel>("Image1")->pixmap().size(), QSize(160, 90));
    viewer.click("Command1");
    EXPECT_FALSE(viewer.isOpen());
    EXPECT_EQ(ddir(), reports());
}

TEST_F(SchedulePageJourney, ACancelledMailLeavesTheNextPageUnasked) {
    start();
    openScheduleManager();
    // std::nullopt cancels the save dialog, so no page is written, no e-mail dialog opens and
    // LastHtmlFile stays empty.
    platform.expectSaveFile(std::nullopt);
    ui().menu("mnuemailsch");
    EXPECT_FALSE(ui("email2").isOpen());
    EXPECT_EQ(state().LastHtmlFile, "");

    const QString page = reports() + "Season.htm";
    platform.expectSaveFile(page);
    // Unlike the save in the first test, this save shows no message at all, and nothing is mailed.
    ui().menu("mnusshtm");
    EXPECT_TRUE(QFile::exists(page));
    EXPECT_EQ(state().EmailSkipView, 0);
    EXPECT_TRUE(platform.shownMessages().empty());
    EXPECT_TRUE(platform.sentMails().empty());
}

}  // namespace
}  // namespace kv
