// A new coach's first session, played through the real windows: a fresh install, a team made
// from the Team Manager command, its details and roster typed in, the program closed and
// started again on the same folders, and an e-mail to the coach and a player.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include "shell/app.h"
#include "shell/email_dialog.h"
#include "support/calendar_steps.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

using namespace kv;
using namespace kv::test;

namespace {

const QString kCaption = QStringLiteral("Baseball Korvane Version 5.08");

// gtest prints std::string values as text in its failure messages, so QString values are compared
// through this.
std::string str(const QString& q) { return q.toStdString(); }

// The birthdate pick: the "---" button, then the day on the calendar.
void pickBirthdate(Journey& s, const QDate& day) {
    // The "---" button opens the calendar window frmCal, which is then driven by its own name.
    s.ui("frmTeam").click("cmdcal");
    WindowDriver calendar = s.ui("frmCal");
    // An ASSERT in a void helper returns from this helper only, so the calling test goes on after
    // a failure here.
    ASSERT_TRUE(calendar.isOpen()) << "the calendar did not open";
    pickOnCalendar(calendar, day);
    // The pick itself closes the calendar; the caller then reads Lblbirth and lblage back on the
    // Team Manager.
    EXPECT_FALSE(calendar.isOpen()) << "the calendar stays open after the pick";
}

// A player as the Team Manager stores one: every text field written (blank-filled), reserved
// bytes left as zeros.
struct PlayerInput {
    // The text as typed into the Team Manager: birth is the label's text, such as "March 10,
    // 1990", and age a whole number as text.
    QString first, last, jersey, phone, city, email, birth, age;
    bool jerseyIssued = false, gloveIssued = false;
    // The PlayerId the program gave: Young 1, Adams 2, Cole Baker 3 (removed later), so Lowe,
    // added after him, gets 4.
    qint16 id = 0;
};
// The result is compared byte for byte with teammem.dax through bytesOf, so every field the
// program writes is set here, even the blank ones this test never types into.
PlayerRecord stored(const PlayerInput& in) {
    using P = PlayerRecord;
    P p;
    p.set(P::FirstName, in.first);
    p.set(P::LastName, in.last);
    p.set(P::JerseyNumber, in.jersey);
    p.set(P::ContactName, QString());
    p.set(P::Phone1, in.phone);
    p.set(P::Address, QString());
    p.set(P::PostalCode, QString());
    p.set(P::City, in.city);
    p.set(P::BirthDate, in.birth);
    p.set(P::Age, in.age);
    p.set(P::AltContact, QString());
    p.set(P::AltPhone, QString());
    p.set(P::EquipJersey, in.jerseyIssued);
    p.set(P::EquipPants, false);
    p.set(P::EquipSocks, false);
    p.set(P::EquipCap, false);
    p.set(P::EquipBat, false);
    p.set(P::EquipBalls, false);
    p.set(P::EquipGlove, in.gloveIssued);
    p.set(P::Notes, QString());
    p.set(P::Email, in.email);
    p.set(P::PlayerId, in.id);
    return p;
}

TeamInfoRecord storedTeam() {
    using T = TeamInfoRecord;
    T t;
    t.set(T::InningsPerGame, qint16(7));
    t.set(T::League, QStringLiteral("Valley Youth League"));
    t.set(T::TeamName, QStringLiteral("Riverside Tigers"));
    t.set(T::HomeTown, QStringLiteral("Riverside"));
    t.set(T::HeadCoach, QStringLiteral("Dana Ruiz"));
    t.set(T::HeadCoachEmail, QStringLiteral("dana.ruiz@tigers.example"));
    for (TextField f : {T::HomeField, T::HeadCoachPhone, T::AssistCoach1, T::AssistCoach1Phone, T::AssistCoach2,
                        T::AssistCoach2Phone, T::AssistCoach1Email, T::AssistCoach2Email})
        t.set(f, QString());
    t.set(T::UseFloat, qint16(1));
    return t;
}

const PlayerInput kYoung{"Sam", "Young", "12",  "555-0199", "Riverside", "sam&dad@young.example", "March 10, 1990",
                         "12",  false,   false, 1};
const PlayerInput kAdams{"Ann", "Adams", "7", "", "Riverside", "", "", "", true, true, 2};
// The lower-case "lowe" is kept as typed in the list, the file and the mail dialog.
const PlayerInput kLowe{"Kim", "lowe", "3", "", "Riverside", "kim.lowe@home.example", "", "", false, false, 4};

}  // namespace

TEST(TeamJourney, NewCoachBuildsATeamAndFindsItAgainAfterARestart) {
    Journey s;
    WindowDriver main = s.ui(), teams = s.ui("filefrm"), tm = s.ui("frmTeam"), mail = s.ui("email2");
    const QString team = s.programFolder() + "Tigers/";
    // This clock makes Young 12; the restart's clock, 2003-03-10, is his 13th birthday.
    s.platform.setNow(QDateTime(QDate(2002, 4, 20), QTime(9, 0)));

    // ---- a fresh install starts with no team ----
    s.start();
    EXPECT_TRUE(main.window().isVisible());
    EXPECT_EQ(str(main.window().windowTitle()), str(kCaption));
    // With the program folder empty and TeamSelectRequired at 1, no team exists yet.
    EXPECT_EQ(s.state().TeamSelectRequired, 1);
    EXPECT_EQ(entriesOf(s.programFolder()), "");

    // ---- Window > Team Manager: no team yet, so the Teams dialog comes, ready to add one ----
    main.menu("Window/Team Manager");
    ASSERT_TRUE(teams.isOpen());
    EXPECT_FALSE(tm.isOpen());
    EXPECT_TRUE(teams.window().isVisible());
    EXPECT_FALSE(teams.find("Text1")->isHidden());
    EXPECT_FALSE(teams.find("Command1")->isHidden());
    // Only the add controls (Text1, Command1) are shown; Command4 stays hidden while there is no
    // team.
    EXPECT_TRUE(teams.find("Command4")->isHidden());
    EXPECT_EQ(str(teams.find<QLabel>("Label1")->text()), "Type in Team Name then Click Add");

    teams.type("Text1", QStringLiteral("Tigers"));
    teams.click("Command1");
    EXPECT_FALSE(teams.isOpen()) << "the Teams dialog stays after the team was added";
    EXPECT_EQ(str(s.state().TeamFolder), str(team));
    EXPECT_EQ(s.state().TeamSelectRequired, 0);
    EXPECT_EQ(str(ReadIniValue(s.app->teamsIni(), "TEAMS", "TEAMNAME")), "\\Tigers\\");
    EXPECT_EQ(readFile(s.programFolder() + "Teams.ini"), QByteArray("[TEAMS]\r\nTEAMNAME=\\Tigers\\\r\n"));
    EXPECT_EQ(str(main.window().windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");

    // ---- the Team Manager opens on the new team ----
    ASSERT_TRUE(tm.isOpen());
    EXPECT_TRUE(tm.window().isVisible());
    // The timer is fired by hand before the fields are read.
    tm.fireTimer("Timer1");
    EXPECT_EQ(str(tm.text("Textteamname")), "Tigers");
    // A new team opens with 9 innings and Cfloat unticked.
    EXPECT_EQ(str(tm.text("txtinnings")), "9");
    EXPECT_FALSE(tm.find<QCheckBox>("Cfloat")->isChecked());
    EXPECT_TRUE(tm.rows("lstTeam").isEmpty());
    // With an empty roster, cmdsavenew is offered and Command2 is hidden.
    EXPECT_FALSE(tm.find("cmdsavenew")->isHidden());
    EXPECT_TRUE(tm.find("Command2")->isHidden());
    {
        // What admin.dax holds just after the manager opens the new team: 9 innings, the name
        // typed in Teams, UseFloat 0, and every other text field blank.
        TeamInfoRecord opened;
        opened.set(TeamInfoRecord::InningsPerGame, qint16(9));
        for (TextField f :
             {TeamInfoRecord::League, TeamInfoRecord::HomeTown, TeamInfoRecord::HomeField, TeamInfoRecord::HeadCoach,
              TeamInfoRecord::HeadCoachPhone, TeamInfoRecord::AssistCoach1, TeamInfoRecord::AssistCoach1Phone,
              TeamInfoRecord::AssistCoach2, TeamInfoRecord::AssistCoach2Phone, TeamInfoRecord::HeadCoachEmail,
              TeamInfoRecord::AssistCoach1Email, TeamInfoRecord::AssistCoach2Email})
            opened.set(f, QString());
        opened.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
        opened.set(TeamInfoRecord::UseFloat, qint16(0));
        EXPECT_EQ(readFile(team + "admin.dax"), bytesOf(opened)) << "the opening stores the picked name";
    }

    // ---- the team's details, kept by the visible Save (no player named yet) ----
    tm.type("Textteamname", QStringLiteral("Riverside Tigers"));
    tm.type("Textleague", QStringLiteral("Valley Youth League"));
    tm.type("Texthometown", QStringLiteral("Riverside"));
    tm.type("Textheadcoach", QStringLiteral("Dana Ruiz"));
    tm.type("Textheademail", QStringLiteral("dana.ruiz@tigers.example"));
    tm.type("txtinnings", QStringLiteral("7"));
    EXPECT_EQ(str(tm.text("txtinnings")), "7");
    tm.click("Cfloat");
    EXPECT_TRUE(tm.find<QCheckBox>("Cfloat")->isChecked());
    // Typing and ticking mark the data changed before anything is saved.
    EXPECT_EQ(s.state().DataChanged, 1);
    s.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("You must enter both a first and last name to save a player."))
        .withTitle(QStringLiteral("Korvane....Save Warning"));
    tm.click("cmdsavenew");
    s.platform.verify();
    EXPECT_EQ(readFile(team + "admin.dax"), bytesOf(storedTeam()));
    EXPECT_EQ(s.state().InningsPerGame, 7);

    // ---- three players: a birthdate from the calendar, equipment ticked ----
    tm.type("Textnamefirst", kYoung.first);
    tm.type("Textnamelast", kYoung.last);
    tm.type("Textjerseynum", kYoung.jersey);
    tm.type("Textcity", kYoung.city);
    tm.type("textemail", kYoung.email);
    pickBirthdate(s, QDate(1990, 3, 10));
    EXPECT_EQ(str(tm.text("Lblbirth")), "March 10, 1990");
    // 1990-03-10 to the 2002-04-20 clock is 12 full years.
    EXPECT_EQ(str(tm.text("lblage")), "12");
    s.expect(kAddAnotherPlayer, MsgResult::Yes);
    tm.click("cmdsavenew");
    s.platform.verify();
    EXPECT_EQ(tm.rows("lstTeam"), QStringList{"Sam  Young"});
    EXPECT_TRUE(tm.text("Textnamefirst").isEmpty()) << "Yes to add another leaves add mode";
    EXPECT_EQ(str(tm.text("Textcity")), "Riverside") << "the city is offered again";

    tm.type("Textnamefirst", kAdams.first);
    tm.type("Textnamelast", kAdams.last);
    tm.type("Textjerseynum", kAdams.jersey);
    // These two ticks become EquipJersey and EquipGlove in stored(kAdams).
    tm.click("Chjersey");
    tm.click("Chglove");
    s.expect(kAddAnotherPlayer, MsgResult::Yes);
    tm.click("cmdsavenew");
    s.platform.verify();

    // A player with only a name is accepted; answering No ends adding.
    tm.type("Textnamefirst", QStringLiteral("Cole"));
    tm.type("Textnamelast", QStringLiteral("Baker"));
    s.expect(kAddAnotherPlayer, MsgResult::No);
    tm.click("cmdsavenew");
    s.platform.verify();
    EXPECT_EQ(tm.rows("lstTeam"), (QStringList{"Ann  Adams", "Cole  Baker", "Sam  Young"}));
    // Row 1 is Cole Baker, the player just saved, in the sorted list.
    EXPECT_EQ(tm.find<QListWidget>("lstTeam")->currentRow(), 1) << "the new player is shown";
    EXPECT_EQ(s.state().LastPlayerId, 3);
    // One fixed-length record per player: 3 × PlayerRecord::Length bytes.
    EXPECT_EQ(readFile(team + "teammem.dax").size(), 3 * qsizetype(PlayerRecord::Length));

    // ---- one removed, another added ----
    tm.pickRow("lstTeam", 1);
    s.expect(kDeletePlayer, MsgResult::OK);
    tm.click("Command4");
    s.platform.verify();
    EXPECT_EQ(tm.rows("lstTeam"), (QStringList{"Ann  Adams", "Sam  Young"}));
    // The file shrinks by one record, so the removal reaches the file, not just the list.
    EXPECT_EQ(readFile(team + "teammem.dax").size(), 2 * qsizetype(PlayerRecord::Length));

    // Command2 starts a new player; the list is disabled while the fields are typed.
    tm.click("Command2");
    EXPECT_FALSE(tm.find<QListWidget>("lstTeam")->isEnabled());
    tm.type("Textnamefirst", kLowe.first);
    tm.type("Textnamelast", kLowe.last);
    tm.type("Textjerseynum", kLowe.jersey);
    tm.type("textemail", kLowe.email);
    // Lowe gets id 4: LastPlayerId was 3, and Baker's removed id is not given again.
    s.expect(kAddAnotherPlayer, MsgResult::No);
    tm.click("cmdsavenew");
    s.platform.verify();
    EXPECT_EQ(tm.rows("lstTeam"), (QStringList{"Ann  Adams", "Kim  lowe", "Sam  Young"}));

    // ---- a last edit left unsaved, then File > Exit ----
    tm.pickRow("lstTeam", 2);
    EXPECT_EQ(str(tm.text("Textnamelast")), "Young");
    tm.type("Textphone1", kYoung.phone);
    s.expect(kSaveQuestion, MsgResult::Yes);
    main.menu("File/Exit Korvane");
    s.platform.verify();
    EXPECT_EQ(s.quits, 1);
    EXPECT_FALSE(tm.isOpen());
    EXPECT_FALSE(main.isOpen());

    // The files as the closed program left them.
    const QByteArray roster = bytesOf(stored(kAdams)) + bytesOf(stored(kLowe)) + bytesOf(stored(kYoung));
    EXPECT_EQ(readFile(team + "teammem.dax"), roster);
    EXPECT_EQ(readFile(team + "playercnt.dax"), QByteArray("\x04\x00\x00\x00", 4));
    EXPECT_EQ(readFile(team + "admin.dax"), bytesOf(storedTeam()));

    // ---- the next start, eleven months on: the team is there ----
    s.platform.setNow(QDateTime(QDate(2003, 3, 10), QTime(8, 0)));
    s.restart();
    EXPECT_EQ(str(main.window().windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");
    EXPECT_EQ(str(s.state().TeamFolder), str(team));
    EXPECT_EQ(s.state().TeamSelectRequired, 0);
    EXPECT_EQ(str(s.state().TeamName), "Riverside Tigers");
    EXPECT_EQ(s.state().InningsPerGame, 7);
    EXPECT_EQ(s.state().PlayerCount, 3);
    EXPECT_EQ(s.state().LastPlayerId, 4);
    {
        QStringList order;
        // Records come in file order: the ids read 2, 4, 1.
        for (const PlayerRecord& p : s.state().rosterRecords())
            order << p.shown(PlayerRecord::LastName) + "#" + QString::number(p.get(PlayerRecord::PlayerId));
        EXPECT_EQ(order, (QStringList{"Adams#2", "lowe#4", "Young#1"}));
    }
    // The birthday is today: the age is counted up at load, the file keeps what was saved.
    EXPECT_EQ(str(s.state().Roster(3).shown(PlayerRecord::Age)), "13");
    EXPECT_EQ(readFile(team + "teammem.dax"), roster);
    // The team folder holds six files, among them fields, schedule and stats, which this test
    // never writes itself.
    EXPECT_EQ(entriesOf(team), "admin.dax fields.dax playercnt.dax schedule.dax stats.dax teammem.dax");
    EXPECT_EQ(entriesOf(s.programFolder()), "Teams.ini Tigers");

    main.menu("Window/Team Manager");
    ASSERT_TRUE(tm.isOpen());
    tm.fireTimer("Timer1");  // 500 ms after it opens, the manager closes the other windows
    EXPECT_EQ(str(tm.text("Textteamname")), "Riverside Tigers");
    EXPECT_EQ(str(tm.text("Textleague")), "Valley Youth League");
    EXPECT_EQ(str(tm.text("Texthometown")), "Riverside");
    EXPECT_EQ(str(tm.text("Textheadcoach")), "Dana Ruiz");
    EXPECT_EQ(str(tm.text("Textheademail")), "dana.ruiz@tigers.example");
    EXPECT_EQ(str(tm.text("txtinnings")), "7");
    EXPECT_TRUE(tm.find<QCheckBox>("Cfloat")->isChecked());
    EXPECT_EQ(tm.rows("lstTeam"), (QStringList{"Ann  Adams", "Kim  lowe", "Sam  Young"}));
    // The first row is picked on opening and its details shown: Adams, with her jersey and glove
    // ticked.
    EXPECT_EQ(tm.find<QListWidget>("lstTeam")->currentRow(), 0);
    EXPECT_EQ(str(tm.text("Textnamelast")), "Adams");
    EXPECT_TRUE(tm.find<QCheckBox>("Chjersey")->isChecked());
    EXPECT_TRUE(tm.find<QCheckBox>("Chglove")->isChecked());
    EXPECT_FALSE(tm.find<QCheckBox>("Chcap")->isChecked());
    tm.pickRow("lstTeam", 2);
    EXPECT_EQ(str(tm.text("Textphone1")), "555-0199");
    EXPECT_EQ(str(tm.text("Lblbirth")), "March 10, 1990");
    EXPECT_EQ(str(tm.text("lblage")), "13");
    // Opening and picking rows leave nothing marked changed.
    EXPECT_EQ(s.state().DataChanged, 0);
    EXPECT_EQ(readFile(team + "admin.dax"), bytesOf(storedTeam())) << "the opening rewrote it unchanged";

    // ---- Send email: the coach and the players with addresses can be ticked; the assistant
    // coaches, with neither a name nor an address, are not offered ----
    tm.click("Command8");
    ASSERT_TRUE(mail.isOpen()) << "Send email opened nothing";
    EXPECT_TRUE(mail.window().isVisible());
    // Four rows: the head coach and the three players.
    ASSERT_EQ(dynamic_cast<EmailDialog&>(mail.window()).rowCount(), 4);
    struct Row {
        const char* name;
        bool enabled;
    };
    const Row expected[] = {{"Dana Ruiz", true}, {"Ann  Adams", false}, {"Kim  lowe", true}, {"Sam  Young", true}};
    for (int k = 1; k <= 4; ++k) {
        // The boxes are named c1_1 to c1_4 in row order.
        auto* box = mail.find<QCheckBox>(QStringLiteral("c1_%1").arg(k));
        EXPECT_EQ(str(QString(box->text()).remove(u'&')), expected[k - 1].name) << "row " << k;  // its letter aside
        EXPECT_EQ(box->isEnabled(), expected[k - 1].enabled) << "row " << k;
        EXPECT_FALSE(box->isChecked()) << "row " << k;
    }
    // Compose stays disabled until a row is ticked.
    EXPECT_FALSE(mail.find("cmdPrint")->isEnabled());
    mail.click("c1_1");
    mail.click("c1_4");
    mail.click("cmdPrint");
    // The addresses are joined by commas; the link escapes "&" as %26, while EmailRecipients keeps
    // it as typed.
    EXPECT_EQ(s.platform.mailtoLinks(), QStringList{"mailto:dana.ruiz@tigers.example,sam%26dad@young.example"});
    EXPECT_EQ(str(s.state().EmailRecipients), "dana.ruiz@tigers.example,sam&dad@young.example");
    // The program sends nothing itself; it only hands the mailto link on.
    EXPECT_TRUE(s.platform.sentMails().empty());
    EXPECT_FALSE(mail.isOpen()) << "the dialog stays after Compose";
    EXPECT_TRUE(tm.isOpen());
    s.platform.verify();
}

// Teams > Add refuses a name that is not one plain folder name and creates nothing.
TEST(TeamJourney, AddRefusesANameThatLeavesTheProgramFolder) {
    Journey s;
    WindowDriver main = s.ui(), teams = s.ui("filefrm"), tm = s.ui("frmTeam");
    s.start();
    main.menu("Teams/Add");
    main.fireTimer("Timer2");  // 900 ms later
    ASSERT_TRUE(teams.isOpen());
    EXPECT_FALSE(teams.find("Text1")->isHidden());

    struct Case {
        const char* typed;
        const char* message;
    };
    // A slash of either kind, and ".." alone, are refused, each with its own message.
    const Case cases[] = {
        {"../x", "A team name cannot contain \"/\" or \"\\\"."},
        {"a/b", "A team name cannot contain \"/\" or \"\\\"."},
        {"..", "\"..\" cannot be a team name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The refusal message has an empty title.
        s.platform.expectMessage(MsgResult::OK).withText(QString::fromUtf8(c.message)).withTitle(QString());
        teams.type("Text1", QString::fromUtf8(c.typed));
        teams.click("Command1");
        s.platform.verify();
        ASSERT_TRUE(teams.isOpen()) << "the dialog closed on a refused name";
        EXPECT_EQ(teams.find<QListWidget>("filelist")->count(), 0);
        EXPECT_EQ(entriesOf(s.programFolder()), "");
        // The folder holding the program folder still holds only "program", so "../x" made nothing
        // beside it.
        EXPECT_EQ(entriesOf(s.outsideFolder()), "program");
        EXPECT_TRUE(s.state().TeamFolder.isEmpty());
        EXPECT_EQ(str(main.window().windowTitle()), str(kCaption));
    }
    EXPECT_FALSE(tm.isOpen());
}

// The birthdate label must show a whole "mmmm dd, yyyy" date at the Team Manager's opening size.
TEST(TeamJourney, TheBirthdateLabelShowsTheWholeDate) {
    Journey s;
    WindowDriver main = s.ui(), teams = s.ui("filefrm"), tm = s.ui("frmTeam");
    s.start();
    main.menu("Window/Team Manager");
    teams.type("Text1", QStringLiteral("Tigers"));
    teams.click("Command1");
    ASSERT_TRUE(tm.isOpen());
    auto* birth = tm.find<QLabel>("Lblbirth");
    ASSERT_NE(birth, nullptr);
    // "September" is the longest month name, so with a day of 30 this is the widest date the label
    // must hold.
    const QString longest = QStringLiteral("September 30, 2026");
    // The label's inside is compared with the date's width in the label's own font.
    EXPECT_GE(birth->contentsRect().width(), birth->fontMetrics().horizontalAdvance(longest));
}
