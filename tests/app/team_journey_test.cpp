// A new coach's first session, played through the real windows: a fresh install, a team made
// from the Team Manager command, its details and roster typed in, the program closed and
// started again on the same folders, and an e-mail to the coach and a player.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/catalog.h"
#include "roster/team_manager.h"
#include "schedule/calendar.h"
#include "shell/app.h"
#include "shell/email_dialog.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/scripted_platform.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

using namespace kv;
using kv::test::bytesOf;
using kv::test::ScriptedPlatform;

namespace {

const QString kCaption = QStringLiteral("Baseball Korvane Version 5.08");

std::string str(const QString& q) { return q.toStdString(); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names in a folder, hidden ones included, in name order, one blank between.
std::string entriesOf(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
        .join(' ')
        .toStdString();
}

// The program's folders outlive the App, so the program can be closed and started again on them.
class Session {
public:
    Session() {
        // The program folder sits one level down, so that a name leading out of it would land
        // in a folder of ours.
        QDir(baseDir_.path()).mkdir(QStringLiteral("program"));
    }
    ~Session() {
        app.reset();
        flush();
    }

    QString program() const { return baseDir_.path() + "/program/"; }
    QString outside() const { return baseDir_.path() + "/"; }
    QString team() const { return program() + "Tigers/"; }

    // One start of the program, through the splash's two timers as the running program does.
    void start() {
        app = std::make_unique<App>(platform, AppFolders{program(), configDir_.path() + "/"});
        registerWindows(*app);
        MainWindow::setQuitHandler(*app, [this] { ++quits; });
        auto& splash = app->windows.reach<StartupSplash>(QStringLiteral("Form2"));
        splash.Timer2_Timer();
        splash.Timer1_Timer();
        flush();
    }
    void restart() {
        app.reset();
        flush();
        start();
    }
    // Unloaded windows are deleted later; let that happen now.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TeamState& state() { return app->state; }
    Window* window(const char* name) const { return app->windows.loaded(QLatin1String(name)); }
    Window& mainWindow() { return app->windows.reach(kMainWindowName); }

    void menu(const char* item) {
        auto* action = mainWindow().findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        flush();
    }

    template <class T = QWidget>
    T* ctl(const char* windowName, const char* name) {
        Window* w = window(windowName);
        EXPECT_NE(w, nullptr) << windowName << " is not open";
        T* c = w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(c, nullptr) << windowName << "." << name;
        return c;
    }
    void click(const char* windowName, const char* name) {
        auto* b = ctl<QPushButton>(windowName, name);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name << " cannot be clicked";
        QTest::mouseClick(b, Qt::LeftButton);
        flush();
    }
    void type(const char* windowName, const char* name, const QString& text) {
        auto* box = ctl<QLineEdit>(windowName, name);
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    QString text(const char* windowName, const char* name) {
        if (auto* box = ctl<QLineEdit>(windowName, name)) return box->text();
        return QStringLiteral("<missing>");
    }

    // Team Manager shortcuts.
    void tm(const char* name, const QString& value) { type("frmTeam", name, value); }
    void tmClick(const char* name) { click("frmTeam", name); }
    QListWidget* roster() { return ctl<QListWidget>("frmTeam", "lstTeam"); }
    QStringList rows() {
        QStringList out;
        if (QListWidget* l = roster())
            for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    void clickRow(int row) {
        QListWidget* l = roster();
        ASSERT_TRUE(l && l->isEnabled() && row < l->count());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
        flush();
    }
    QString caption(const char* name) {
        auto* l = ctl<QLabel>("frmTeam", name);
        return l ? l->text() : QStringLiteral("<missing>");
    }
    void openTeamManager() {
        menu("mnuteam");
        ASSERT_NE(window("frmTeam"), nullptr);
        // 500 ms after it opens, the manager closes the other windows.
        app->windows.reach<TeamManager>(QStringLiteral("frmTeam")).Timer1_Timer();
        flush();
    }

    // Answers for the boxes the journey meets.
    void expectAddAnother(MsgResult answer) {
        platform.expectMessage(answer)
            .withText(QStringLiteral("Would you like  to add another player?"))
            .withTitle(QStringLiteral("Korvane...Add Another"))
            .withButtons(MsgButtons::YesNo);
    }
    void expectSaveQuestion(MsgResult answer) {
        platform.expectMessage(answer)
            .withText(QStringLiteral("Changes have been made...Do you want to save Changes?"))
            .withTitle(QStringLiteral("Korvane....Save Warning"))
            .withButtons(MsgButtons::YesNo);
    }

    ScriptedPlatform platform;
    std::unique_ptr<App> app;
    int quits = 0;

private:
    QTemporaryDir baseDir_;
    QTemporaryDir configDir_;
};

// A click on a check box's indicator, where a user clicks it.
void clickCheckBox(QCheckBox* box) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible() && box->isEnabled()) << str(box->objectName());
    QStyleOptionButton opt;
    opt.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// The birthdate pick: the "---" button, the calendar moved to the month, a click on the day.
void pickBirthdate(Session& s, int year, int month, int day) {
    s.tmClick("cmdcal");
    auto* cal = dynamic_cast<CalendarWindow*>(s.window("frmCal"));
    ASSERT_NE(cal, nullptr) << "the calendar did not open";
    ASSERT_TRUE(cal->isVisible());
    auto* scroll = cal->findChild<QScrollBar*>(QStringLiteral("hscrDate"));
    ASSERT_NE(scroll, nullptr);
    scroll->setValue(CalendarGrid::positionOf(year, month));  // the thumb dragged to the month
    DayCell* cell = nullptr;
    for (int k = 0; k < CalendarWindow::kCellCount; ++k)
        if (cal->pnlday(k)->text() == QString::number(day)) cell = cal->pnlday(k);
    ASSERT_NE(cell, nullptr) << "no cell for day " << day;
    QTest::mouseClick(cell, Qt::LeftButton);
    Session::flush();
    EXPECT_EQ(s.window("frmCal"), nullptr) << "the calendar stays open after the pick";
}

// A player as the Team Manager stores one: every text field written (blank-filled), reserved
// bytes left as zeros.
struct PlayerInput {
    QString first, last, jersey, phone, city, email, birth, age;
    bool jerseyIssued = false, gloveIssued = false;
    qint16 id = 0;
};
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
const PlayerInput kLowe{"Kim", "lowe", "3", "", "Riverside", "kim.lowe@home.example", "", "", false, false, 4};

}  // namespace

TEST(TeamJourney, NewCoachBuildsATeamAndFindsItAgainAfterARestart) {
    Session s;
    s.platform.setNow(QDateTime(QDate(2002, 4, 20), QTime(9, 0)));

    // ---- a fresh install starts with no team ----
    s.start();
    EXPECT_TRUE(s.mainWindow().isVisible());
    EXPECT_EQ(str(s.mainWindow().windowTitle()), str(kCaption));
    EXPECT_EQ(s.state().TeamSelectRequired, 1);
    EXPECT_EQ(entriesOf(s.program()), "");

    // ---- Window > Team Manager: no team yet, so the Teams dialog comes, ready to add one ----
    s.menu("mnuteam");
    ASSERT_NE(s.window("filefrm"), nullptr);
    EXPECT_EQ(s.window("frmTeam"), nullptr);
    EXPECT_TRUE(s.window("filefrm")->isVisible());
    EXPECT_FALSE(s.ctl("filefrm", "Text1")->isHidden());
    EXPECT_FALSE(s.ctl("filefrm", "Command1")->isHidden());
    EXPECT_TRUE(s.ctl("filefrm", "Command4")->isHidden());
    EXPECT_EQ(str(s.ctl<QLabel>("filefrm", "Label1")->text()), "Type in Team Name then Click Add");

    s.type("filefrm", "Text1", QStringLiteral("Tigers"));
    s.click("filefrm", "Command1");
    EXPECT_EQ(s.window("filefrm"), nullptr) << "the Teams dialog stays after the team was added";
    EXPECT_EQ(str(s.state().TeamFolder), str(s.team()));
    EXPECT_EQ(s.state().TeamSelectRequired, 0);
    EXPECT_EQ(str(ReadIniValue(s.app->teamsIni(), "TEAMS", "TEAMNAME")), "\\Tigers\\");
    EXPECT_EQ(readAll(s.program() + "Teams.ini"), QByteArray("[TEAMS]\r\nTEAMNAME=\\Tigers\\\r\n"));
    EXPECT_EQ(str(s.mainWindow().windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");

    // ---- the Team Manager opens on the new team ----
    ASSERT_NE(s.window("frmTeam"), nullptr);
    EXPECT_TRUE(s.window("frmTeam")->isVisible());
    s.app->windows.reach<TeamManager>(QStringLiteral("frmTeam")).Timer1_Timer();
    EXPECT_EQ(str(s.text("frmTeam", "Textteamname")), "Tigers");
    EXPECT_EQ(str(s.text("frmTeam", "txtinnings")), "9");
    EXPECT_FALSE(s.ctl<QCheckBox>("frmTeam", "Cfloat")->isChecked());
    EXPECT_TRUE(s.rows().isEmpty());
    EXPECT_FALSE(s.ctl("frmTeam", "cmdsavenew")->isHidden());
    EXPECT_TRUE(s.ctl("frmTeam", "Command2")->isHidden());
    {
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
        EXPECT_EQ(readAll(s.team() + "admin.dax"), bytesOf(opened)) << "the opening stores the picked name";
    }

    // ---- the team's details, kept by the visible Save (no player named yet) ----
    s.tm("Textteamname", QStringLiteral("Riverside Tigers"));
    s.tm("Textleague", QStringLiteral("Valley Youth League"));
    s.tm("Texthometown", QStringLiteral("Riverside"));
    s.tm("Textheadcoach", QStringLiteral("Dana Ruiz"));
    s.tm("Textheademail", QStringLiteral("dana.ruiz@tigers.example"));
    s.tm("txtinnings", QStringLiteral("7"));
    EXPECT_EQ(str(s.text("frmTeam", "txtinnings")), "7");
    clickCheckBox(s.ctl<QCheckBox>("frmTeam", "Cfloat"));
    EXPECT_TRUE(s.ctl<QCheckBox>("frmTeam", "Cfloat")->isChecked());
    EXPECT_EQ(s.state().DataChanged, 1);
    s.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("You must enter both a first and last name to save a player."))
        .withTitle(QStringLiteral("Korvane....Save Warning"));
    s.tmClick("cmdsavenew");
    s.platform.verify();
    EXPECT_EQ(readAll(s.team() + "admin.dax"), bytesOf(storedTeam()));
    EXPECT_EQ(s.state().InningsPerGame, 7);

    // ---- three players: a birthdate from the calendar, equipment ticked ----
    s.tm("Textnamefirst", kYoung.first);
    s.tm("Textnamelast", kYoung.last);
    s.tm("Textjerseynum", kYoung.jersey);
    s.tm("Textcity", kYoung.city);
    s.tm("textemail", kYoung.email);
    pickBirthdate(s, 1990, 3, 10);
    EXPECT_EQ(str(s.caption("Lblbirth")), "March 10, 1990");
    EXPECT_EQ(str(s.caption("lblage")), "12");
    s.expectAddAnother(MsgResult::Yes);
    s.tmClick("cmdsavenew");
    s.platform.verify();
    EXPECT_EQ(s.rows(), QStringList{"Sam  Young"});
    EXPECT_TRUE(s.text("frmTeam", "Textnamefirst").isEmpty()) << "Yes to add another leaves add mode";
    EXPECT_EQ(str(s.text("frmTeam", "Textcity")), "Riverside") << "the city is offered again";

    s.tm("Textnamefirst", kAdams.first);
    s.tm("Textnamelast", kAdams.last);
    s.tm("Textjerseynum", kAdams.jersey);
    clickCheckBox(s.ctl<QCheckBox>("frmTeam", "Chjersey"));
    clickCheckBox(s.ctl<QCheckBox>("frmTeam", "Chglove"));
    s.expectAddAnother(MsgResult::Yes);
    s.tmClick("cmdsavenew");
    s.platform.verify();

    s.tm("Textnamefirst", QStringLiteral("Cole"));
    s.tm("Textnamelast", QStringLiteral("Baker"));
    s.expectAddAnother(MsgResult::No);
    s.tmClick("cmdsavenew");
    s.platform.verify();
    EXPECT_EQ(s.rows(), (QStringList{"Ann  Adams", "Cole  Baker", "Sam  Young"}));
    EXPECT_EQ(s.roster()->currentRow(), 1) << "the new player is shown";
    EXPECT_EQ(s.state().LastPlayerId, 3);
    EXPECT_EQ(readAll(s.team() + "teammem.dax").size(), 3 * qsizetype(PlayerRecord::Length));

    // ---- one removed, another added ----
    s.clickRow(1);
    s.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("Are you sure you want to Delete this player?"))
        .withTitle(QStringLiteral("Korvane...Delete a Player"))
        .withButtons(MsgButtons::OKCancel);
    s.tmClick("Command4");
    s.platform.verify();
    EXPECT_EQ(s.rows(), (QStringList{"Ann  Adams", "Sam  Young"}));
    EXPECT_EQ(readAll(s.team() + "teammem.dax").size(), 2 * qsizetype(PlayerRecord::Length));

    s.tmClick("Command2");
    EXPECT_FALSE(s.roster()->isEnabled());
    s.tm("Textnamefirst", kLowe.first);
    s.tm("Textnamelast", kLowe.last);
    s.tm("Textjerseynum", kLowe.jersey);
    s.tm("textemail", kLowe.email);
    s.expectAddAnother(MsgResult::No);
    s.tmClick("cmdsavenew");
    s.platform.verify();
    EXPECT_EQ(s.rows(), (QStringList{"Ann  Adams", "Kim  lowe", "Sam  Young"}));

    // ---- a last edit left unsaved, then File > Exit ----
    s.clickRow(2);
    EXPECT_EQ(str(s.text("frmTeam", "Textnamelast")), "Young");
    s.tm("Textphone1", kYoung.phone);
    s.expectSaveQuestion(MsgResult::Yes);
    s.menu("mnuExit");
    s.platform.verify();
    EXPECT_EQ(s.quits, 1);
    EXPECT_EQ(s.window("frmTeam"), nullptr);
    EXPECT_EQ(s.window(qPrintable(kMainWindowName)), nullptr);

    // The files as the closed program left them.
    const QByteArray roster = bytesOf(stored(kAdams)) + bytesOf(stored(kLowe)) + bytesOf(stored(kYoung));
    EXPECT_EQ(readAll(s.team() + "teammem.dax"), roster);
    EXPECT_EQ(readAll(s.team() + "playercnt.dax"), QByteArray("\x04\x00\x00\x00", 4));
    EXPECT_EQ(readAll(s.team() + "admin.dax"), bytesOf(storedTeam()));

    // ---- the next start, eleven months on: the team is there ----
    s.platform.setNow(QDateTime(QDate(2003, 3, 10), QTime(8, 0)));
    s.restart();
    EXPECT_EQ(str(s.mainWindow().windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");
    EXPECT_EQ(str(s.state().TeamFolder), str(s.team()));
    EXPECT_EQ(s.state().TeamSelectRequired, 0);
    EXPECT_EQ(str(s.state().TeamName), "Riverside Tigers");
    EXPECT_EQ(s.state().InningsPerGame, 7);
    EXPECT_EQ(s.state().PlayerCount, 3);
    EXPECT_EQ(s.state().LastPlayerId, 4);
    {
        QStringList order;
        for (const PlayerRecord& p : s.state().rosterRecords())
            order << p.trimmed(PlayerRecord::LastName) + "#" + QString::number(p.get(PlayerRecord::PlayerId));
        EXPECT_EQ(order, (QStringList{"Adams#2", "lowe#4", "Young#1"}));
    }
    // The birthday is today: the age is counted up at load, the file keeps what was saved.
    EXPECT_EQ(str(s.state().Roster(3).trimmed(PlayerRecord::Age)), "13");
    EXPECT_EQ(readAll(s.team() + "teammem.dax"), roster);
    EXPECT_EQ(entriesOf(s.team()), "admin.dax fields.dax playercnt.dax schedule.dax stats.dax teammem.dax");
    EXPECT_EQ(entriesOf(s.program()), "Teams.ini Tigers");

    s.openTeamManager();
    EXPECT_EQ(str(s.text("frmTeam", "Textteamname")), "Riverside Tigers");
    EXPECT_EQ(str(s.text("frmTeam", "Textleague")), "Valley Youth League");
    EXPECT_EQ(str(s.text("frmTeam", "Texthometown")), "Riverside");
    EXPECT_EQ(str(s.text("frmTeam", "Textheadcoach")), "Dana Ruiz");
    EXPECT_EQ(str(s.text("frmTeam", "Textheademail")), "dana.ruiz@tigers.example");
    EXPECT_EQ(str(s.text("frmTeam", "txtinnings")), "7");
    EXPECT_TRUE(s.ctl<QCheckBox>("frmTeam", "Cfloat")->isChecked());
    EXPECT_EQ(s.rows(), (QStringList{"Ann  Adams", "Kim  lowe", "Sam  Young"}));
    EXPECT_EQ(s.roster()->currentRow(), 0);
    EXPECT_EQ(str(s.text("frmTeam", "Textnamelast")), "Adams");
    EXPECT_TRUE(s.ctl<QCheckBox>("frmTeam", "Chjersey")->isChecked());
    EXPECT_TRUE(s.ctl<QCheckBox>("frmTeam", "Chglove")->isChecked());
    EXPECT_FALSE(s.ctl<QCheckBox>("frmTeam", "Chcap")->isChecked());
    s.clickRow(2);
    EXPECT_EQ(str(s.text("frmTeam", "Textphone1")), "555-0199");
    EXPECT_EQ(str(s.caption("Lblbirth")), "March 10, 1990");
    EXPECT_EQ(str(s.caption("lblage")), "13");
    EXPECT_EQ(s.state().DataChanged, 0);
    EXPECT_EQ(readAll(s.team() + "admin.dax"), bytesOf(storedTeam())) << "the opening rewrote it unchanged";

    // ---- Send email: the coach and the players with addresses can be ticked ----
    s.tmClick("Command8");
    auto* mail = dynamic_cast<EmailDialog*>(s.window("email2"));
    ASSERT_NE(mail, nullptr) << "Send email opened nothing";
    EXPECT_TRUE(mail->isVisible());
    ASSERT_EQ(mail->rowCount(), 6);
    struct Row {
        const char* name;
        bool enabled;
    };
    const Row expected[] = {{"Dana Ruiz", true},   {"", false},         {"", false},
                            {"Ann  Adams", false}, {"Kim  lowe", true}, {"Sam  Young", true}};
    for (int k = 1; k <= 6; ++k) {
        auto* box = mail->findChild<QCheckBox*>(QStringLiteral("c1(%1)").arg(k));
        ASSERT_NE(box, nullptr) << k;
        EXPECT_EQ(str(box->text()), expected[k - 1].name) << "row " << k;
        EXPECT_EQ(box->isEnabled(), expected[k - 1].enabled) << "row " << k;
        EXPECT_FALSE(box->isChecked()) << "row " << k;
    }
    EXPECT_FALSE(s.ctl("email2", "cmdPrint")->isEnabled());
    clickCheckBox(mail->findChild<QCheckBox*>(QStringLiteral("c1(1)")));
    clickCheckBox(mail->findChild<QCheckBox*>(QStringLiteral("c1(6)")));
    s.click("email2", "cmdPrint");
    EXPECT_EQ(s.platform.mailtoLinks(), QStringList{"mailto:dana.ruiz@tigers.example,sam%26dad@young.example"});
    EXPECT_EQ(str(s.state().EmailRecipients), "dana.ruiz@tigers.example,sam&dad@young.example");
    EXPECT_TRUE(s.platform.sentMails().empty());
    EXPECT_EQ(s.window("email2"), nullptr) << "the dialog stays after Compose";
    EXPECT_NE(s.window("frmTeam"), nullptr);
    s.platform.verify();
}

// Teams > Add refuses a name that is not one plain folder name and creates nothing.
TEST(TeamJourney, AddRefusesANameThatLeavesTheProgramFolder) {
    Session s;
    s.start();
    s.menu("mnuat");
    s.app->windows.reach<MainWindow>(kMainWindowName).Timer2_Timer();  // 900 ms later
    ASSERT_NE(s.window("filefrm"), nullptr);
    EXPECT_FALSE(s.ctl("filefrm", "Text1")->isHidden());

    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"../x", "A team name cannot contain \"/\" or \"\\\"."},
        {"a/b", "A team name cannot contain \"/\" or \"\\\"."},
        {"..", "\"..\" cannot be a team name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        s.platform.expectMessage(MsgResult::OK).withText(QString::fromUtf8(c.message)).withTitle(QString());
        s.type("filefrm", "Text1", QString::fromUtf8(c.typed));
        s.click("filefrm", "Command1");
        s.platform.verify();
        ASSERT_NE(s.window("filefrm"), nullptr) << "the dialog closed on a refused name";
        EXPECT_EQ(s.ctl<QListWidget>("filefrm", "filelist")->count(), 0);
        EXPECT_EQ(entriesOf(s.program()), "");
        EXPECT_EQ(entriesOf(s.outside()), "program");
        EXPECT_TRUE(s.state().TeamFolder.isEmpty());
        EXPECT_EQ(str(s.mainWindow().windowTitle()), str(kCaption));
    }
    EXPECT_EQ(s.window("frmTeam"), nullptr);
}

// The birthdate label must show a whole "mmmm dd, yyyy" date at the Team Manager's opening size.
TEST(TeamJourney, TheBirthdateLabelShowsTheWholeDate) {
    Session s;
    s.start();
    s.menu("mnuteam");
    s.type("filefrm", "Text1", QStringLiteral("Tigers"));
    s.click("filefrm", "Command1");
    ASSERT_NE(s.window("frmTeam"), nullptr);
    auto* birth = s.ctl<QLabel>("frmTeam", "Lblbirth");
    ASSERT_NE(birth, nullptr);
    const QString longest = QStringLiteral("September 30, 2026");
    EXPECT_GE(birth->contentsRect().width(), birth->fontMetrics().horizontalAdvance(longest));
}
