// The Team Manager's opening, closing and team details.
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include "roster/team_manager_fixture.h"
#include "shell/trigger_label.h"

namespace kv::test {
namespace {

// The record the opening writes for a new team: every team text blank, the reserved
// texts never written (NUL), innings 9, no Float.
TeamInfoRecord openedNewTeam(const QString& name) {
    TeamInfoRecord r;
    using T = TeamInfoRecord;
    // Each team text is set to an empty string, so it is written as blanks. Fields outside this
    // list, such as Reserved394, stay never written.
    for (TextField f : {T::League, T::TeamName, T::HomeTown, T::HomeField, T::HeadCoach, T::HeadCoachPhone,
                        T::AssistCoach1, T::AssistCoach1Phone, T::AssistCoach2, T::AssistCoach2Phone, T::HeadCoachEmail,
                        T::AssistCoach1Email, T::AssistCoach2Email})
        r.set(f, QString());
    // This is set after the loop so the picked name replaces the blank written there.
    r.set(T::TeamName, name);
    r.set(T::InningsPerGame, qint16(9));
    return r;
}

TEST_F(TeamManagerTest, NewTeamOpensWithPickedNameAndWritesItsRecord) {
    // A folder made outside the program may be named longer than the record's 50 characters:
    // the box shows what is stored.
    for (const QString& picked : {QStringLiteral("Tigers"), QString(), QString(60, QLatin1Char('W'))}) {
        SCOPED_TRACE(picked.toStdString());
        // No team record and no players: the state of a team just made.
        makeTeam(nullptr, {}, 0);
        s().TeamPickedName = picked;
        open();
        EXPECT_EQ(ui.text("Textteamname"), picked.left(50));
        EXPECT_EQ(ui.text("txtinnings"), "9");
        EXPECT_FALSE(ui.find<QCheckBox>("Cfloat")->isChecked());
        EXPECT_EQ(read("admin.dax"), bytesOf(openedNewTeam(picked.left(50))));
        EXPECT_EQ(s().HelpContextId, 410);
        EXPECT_EQ(s().EmailMode, 1);
        EXPECT_EQ(s().ManagerState, 1);
        EXPECT_EQ(s().DataChanged, 0);
        EXPECT_EQ(ui.find<QLabel>("lblStatus")->text(), "Click Player to view information");
        // No players: the new-player Save is the way in.
        EXPECT_TRUE(ui.find("Command2")->isHidden());
        EXPECT_FALSE(ui.find("cmdsavenew")->isHidden());
        EXPECT_FALSE(ui.find("Command6")->isEnabled());
        EXPECT_EQ(list()->count(), 0);
        close();  // nothing changed: no question
    }
}

TEST_F(TeamManagerTest, OpeningShowsStoredDetailsAndClosingClearsTheMenuCheck) {
    // The stored name carries blanks on both sides, innings are 7 and the Float value is 1. The
    // main window's menu is made visible and its team entry ticked beforehand, so the test can see
    // the opening hide one and the closing untick the other.
    TeamInfoRecord t = teamRecord(QStringLiteral("  Hawks  "), 7, 1);
    t.set(TeamInfoRecord::HeadCoach, QStringLiteral("Pat"));
    t.set(TeamInfoRecord::Reserved394, QStringLiteral("kept as read"));
    makeTeam(&t, {player("Ann", "Adams", 1)}, 1);
    auto& main = f.app->windows.reach(win::Main);
    auto* mnuteam = main.findChild<QAction*>(QStringLiteral("mnuteam"));
    auto* mnuhtm = main.findChild<QMenu*>(QStringLiteral("mnuhtm"));
    mnuhtm->menuAction()->setVisible(true);
    mnuteam->setChecked(true);

    open();
    EXPECT_FALSE(mnuhtm->menuAction()->isVisible());
    EXPECT_EQ(ui.text("Textteamname"), "Hawks");
    EXPECT_EQ(s().TeamName, "Hawks");
    EXPECT_EQ(ui.text("Textheadcoach"), "Pat");
    EXPECT_EQ(ui.text("txtinnings"), "7");
    EXPECT_TRUE(ui.find<QCheckBox>("Cfloat")->isChecked());
    EXPECT_EQ(s().UseFloat, 1);
    // The list row follows playerListRow's "first, two blanks, last" form. The first player's
    // details fill the boxes on opening.
    EXPECT_EQ(rows(), QStringList{"Ann  Adams"});
    EXPECT_EQ(ui.text("Textnamefirst"), "Ann");
    EXPECT_EQ(ui.find<QLabel>("Lplayers")->text(), "1");

    // The opening's write: the name loses its blanks, the reserved text stays as read.
    TeamInfoRecord expected = openedNewTeam(QStringLiteral("Hawks"));
    expected.set(TeamInfoRecord::HeadCoach, QStringLiteral("Pat"));
    expected.set(TeamInfoRecord::InningsPerGame, qint16(7));
    expected.set(TeamInfoRecord::UseFloat, qint16(1));
    expected.set(TeamInfoRecord::Reserved394, QStringLiteral("kept as read"));
    EXPECT_EQ(read("admin.dax"), bytesOf(expected));

    close();
    EXPECT_FALSE(mnuteam->isChecked());
}

TEST_F(TeamManagerTest, InningsBoxTakesOneDigitFromFiveToNine) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    open();
    QLineEdit* innings = ui.find<QLineEdit>("txtinnings");
    // Each key replaces the box's single digit with what inningsKeyDigit gives for that character:
    // 3 becomes 5, X becomes 9, a blank becomes 5, and 7 stays.
    const std::pair<int, const char*> keys[] = {
        {Qt::Key_3, "5"}, {Qt::Key_X, "9"}, {Qt::Key_Space, "5"}, {Qt::Key_7, "7"}};
    for (auto [key, shown] : keys) {
        QTest::keyClick(innings, static_cast<Qt::Key>(key));
        EXPECT_EQ(innings->text(), shown) << key;
    }
    EXPECT_EQ(s().DataChanged, 1);

    // A key that types no character keeps its own meaning: Return saves the figure typed, as in
    // every other box; Backspace takes the digit away.
    QTest::keyClick(innings, Qt::Key_Return);
    EXPECT_EQ(innings->text(), "7");
    EXPECT_EQ(s().InningsPerGame, 7);
    // The first two bytes of admin.dax hold InningsPerGame, low byte first, so 7 is written as 07
    // 00.
    EXPECT_EQ(read("admin.dax").left(2), QByteArray("\x07\0", 2));
    EXPECT_EQ(s().DataChanged, 0);
    QTest::keyClick(innings, Qt::Key_End);
    QTest::keyClick(innings, Qt::Key_Backspace);
    EXPECT_EQ(innings->text(), "");
    QTest::keyClick(innings, Qt::Key_6);
    EXPECT_EQ(innings->text(), "6");

    // The Delete key empties it too; empty innings are stored as 0.
    QTest::keyClick(innings, Qt::Key_Home);
    QTest::keyClick(innings, Qt::Key_Delete);
    EXPECT_EQ(innings->text(), "");
    ui.click("Command6");
    EXPECT_EQ(s().TeamInfo(1).get(TeamInfoRecord::InningsPerGame), 0);
    EXPECT_EQ(s().InningsPerGame, 0);
    EXPECT_EQ(read("admin.dax").left(2), QByteArray("\0\0", 2));
    // Closing and reopening reads the stored 0 back. As inningsOpeningText(0) shows, it opens as
    // 9.
    close();
    open();
    EXPECT_EQ(ui.text("txtinnings"), "9");
}

TEST_F(TeamManagerTest, FloatOptionIsStoredAsTheBoxValue) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    open();
    ui.click("Cfloat");
    EXPECT_EQ(s().DataChanged, 1);
    ui.click("Command6");
    // Bytes 458 and 459 of admin.dax hold the Float value, low byte first.
    EXPECT_EQ(read("admin.dax").mid(458, 2), QByteArray("\x01\x00", 2));
    EXPECT_EQ(s().UseFloat, 1);
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(TeamManagerTest, StoredFloatOtherThanOneShowsUnticked) {
    // The stored Float is -1. Any value other than 1 opens unticked, and the opening's write
    // stores it as 0.
    TeamInfoRecord t = teamRecord(QStringLiteral("Tigers"), 9, -1);
    makeTeam(&t, {}, 0);
    open();
    EXPECT_FALSE(ui.find<QCheckBox>("Cfloat")->isChecked());
    EXPECT_EQ(s().UseFloat, 0);
    EXPECT_EQ(read("admin.dax").mid(458, 2), QByteArray("\0\0", 2));
}

TEST_F(TeamManagerTest, LongTextIsCutToItsField) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    open();
    // Fifteen digits are typed. The head coach phone field keeps fourteen, so the last digit is
    // cut.
    ui.type("Textheadphone", QStringLiteral("123456789012345"));
    ui.click("Command6");
    EXPECT_EQ(s().TeamInfo(1).get(TeamInfoRecord::HeadCoachPhone), "12345678901234");
}

TEST_F(TeamManagerTest, HelpEmailAndTheCloseOthersTimer) {
    makeTeam(QStringLiteral("Tigers"));
    open();
    // Command7 passes the window's help context to the platform. Command8 opens the e-mail dialog,
    // and firing Timer1 afterwards shows that the close-others timer spares windows opened after
    // the manager.
    ui.click("Command7");
    EXPECT_EQ(f.platform.helpContexts(), std::vector<int>{410});
    ui.click("Command8");
    EXPECT_TRUE(f.app->windows.isLoaded(QStringLiteral("email2")));
    ui.fireTimer("Timer1");  // the e-mail dialog opened after the manager stays
    EXPECT_TRUE(f.app->windows.isLoaded(QStringLiteral("email2")));
    EXPECT_TRUE(f.app->windows.isLoaded(QStringLiteral("frmTeam")));
}

TEST_F(TeamManagerTest, OtherWindowsCloseHalfASecondAfterOpening) {
    makeTeam(QStringLiteral("Tigers"));
    // frmCal is already open when the manager opens. It stays open until Timer1, started at 500
    // ms, fires.
    f.app->windows.reach(QStringLiteral("frmCal"));
    open();
    EXPECT_TRUE(f.app->windows.isLoaded(QStringLiteral("frmCal")));
    auto* timer = ui.find<QTimer>("Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    ui.fireTimer("Timer1");
    EXPECT_FALSE(f.app->windows.isLoaded(QStringLiteral("frmCal")));
    EXPECT_TRUE(f.app->windows.isLoaded(QStringLiteral("frmTeam")));
}

TEST_F(TeamManagerTest, NoTeamFolderWritesNoFile) {
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    // With no team folder, a write resolved against the working directory would land in this empty
    // temporary directory. The test checks that it stays empty.
    QDir::setCurrent(cwd.path());
    s().TeamPickedName = QStringLiteral("Tigers");
    open();
    ui.type("Textnamefirst", QStringLiteral("Ann"));
    ui.type("Textnamelast", QStringLiteral("Adams"));
    // The save fails with this message. No player is added and no id is issued, so LastPlayerId
    // stays 0.
    f.platform.expectMessage(MsgResult::OK).withText(QStringLiteral("The player was not saved.\nNo team is selected."));
    ui.click("cmdsavenew");
    EXPECT_EQ(s().PlayerCount, 0);
    EXPECT_EQ(s().LastPlayerId, 0);
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files).isEmpty());
    // The typed names remain unsaved, so closing asks the save question. Answering No closes
    // without saving.
    f.expect(kSaveQuestion, MsgResult::No);
    close();
    // Restores the working directory so later tests run where they expect.
    QDir::setCurrent(before);
}

// A screen reader reads each control by the caption beside it; where captions repeat or a
// label shows a value, the name says whose or what it is.
TEST_F(TeamManagerTest, ControlsAreReadByTheirCaptions) {
    PlayerRecord ann = player(QStringLiteral("Ann"), QStringLiteral("Adams"), 1);
    // The birth date is set so the birthdate label's accessible name carries the stored text after
    // its caption.
    ann.set(PlayerRecord::BirthDate, QStringLiteral("March 10, 1990"));
    makeTeam(QStringLiteral("Tigers"), {ann});
    open();
    const std::pair<const char*, const char*> names[] = {
        {"Textteamname", "Team Name:"},
        {"Textheadcoach", "Head Coach:"},
        {"Textheadphone", "Head Coach phone"},
        {"Textass2email", "Assist. Coach2 email"},
        {"txtinnings", "Innings/Game"},
        {"Cfloat", "Allow Float? (4 Fielders)"},
        {"lstTeam", "Player List"},
        {"Lplayers", "Players: 1"},
        {"Textnamefirst", "First"},
        {"textemail", "email:"},
        {"Textplayernotes", "Player Notes:"},
        {"Chglove", "Glove"},
        {"cmdcal", "Choose birthdate"},
        {"Lblbirth", "Birthdate: March 10, 1990"},
        {"lblage", "Age: 11"},  // counted at the load
    };
    // Each control is looked up by object name. Its accessible name, as a screen reader would read
    // it, is compared with the expected caption.
    for (auto [control, name] : names) {
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(ui.find(QLatin1String(control)));
        EXPECT_EQ(said->text(QAccessible::Name), QLatin1String(name)) << control;
    }
}

}  // namespace
}  // namespace kv::test
