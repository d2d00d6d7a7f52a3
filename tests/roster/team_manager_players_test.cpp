// The Team Manager's player list: adding, editing, removing, the save questions, failed saves.
#include <QDir>

#include "roster/team_manager_fixture.h"
#include "shell/trigger_label.h"
#include "support/alt_keys.h"

namespace kv::test {
namespace {

// A player as the add-mode Save stores it from the boxes: every text written (blanks),
// the reserved fields never written (NUL).
PlayerRecord savedPlayer(const QString& first, const QString& last, qint16 id) {
    PlayerRecord p;
    using P = PlayerRecord;
    for (TextField f : {P::FirstName, P::LastName, P::JerseyNumber, P::ContactName, P::Phone1, P::Address,
                        P::PostalCode, P::City, P::BirthDate, P::Age, P::AltContact, P::AltPhone, P::Notes, P::Email})
        p.set(f, QString());
    for (FlagField f :
         {P::EquipJersey, P::EquipPants, P::EquipSocks, P::EquipCap, P::EquipBat, P::EquipBalls, P::EquipGlove})
        p.set(f, false);
    p.set(P::FirstName, first);
    p.set(P::LastName, last);
    p.set(P::PlayerId, id);
    return p;
}

std::vector<PlayerRecord> adamsBakerCole() {
    return {player("Ann", "Adams", 1), player("Bob", "Baker", 2), player("Cy", "Cole", 3)};
}

TEST_F(TeamManagerTest, AddedPlayersGetIdsAndAreStoredInLastNameOrder) {
    const TeamInfoRecord t = teamRecord(QStringLiteral("Tigers"));
    makeTeam(&t, {}, 0, qint16(0x0102));
    open();
    ui.type("Textnamefirst", QStringLiteral("ann"));
    ui.type("Textnamelast", QStringLiteral("smith"));
    ui.type("Textjerseynum", QStringLiteral("7"));
    ui.type("Textcity", QStringLiteral("Springfield"));
    ui.type("Textzip", QStringLiteral(" 12345 "));
    ui.click("Chcap");
    QTest::keyClicks(ui.find<QPlainTextEdit>("Textplayernotes"), QStringLiteral("one"));
    QTest::keyClick(ui.find<QPlainTextEdit>("Textplayernotes"), Qt::Key_Return);
    QTest::keyClicks(ui.find<QPlainTextEdit>("Textplayernotes"), QStringLiteral("two"));
    f.expect(kAddAnotherPlayer, MsgResult::Yes);
    ui.click("cmdsavenew");

    // Straight into the next add: the city stays as a default.
    EXPECT_TRUE(ui.find("cmdsavenew")->isVisible());
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_EQ(ui.text("Textcity"), "Springfield");
    EXPECT_FALSE(ui.find<QCheckBox>("Chcap")->isChecked());
    EXPECT_EQ(s().DataChanged, 0);
    ui.type("Textnamefirst", QStringLiteral("Bob"));
    ui.type("Textnamelast", QStringLiteral("Adams"));
    f.expect(kAddAnotherPlayer, MsgResult::No);
    ui.click("cmdsavenew");

    EXPECT_EQ(read("playercnt.dax"), QByteArray("\x02\x00\x02\x01", 4));
    PlayerRecord smith = savedPlayer(QStringLiteral("ann"), QStringLiteral("smith"), 1);
    smith.set(PlayerRecord::JerseyNumber, QStringLiteral("7"));
    smith.set(PlayerRecord::City, QStringLiteral("Springfield"));
    smith.set(PlayerRecord::PostalCode, QStringLiteral("12345"));
    smith.set(PlayerRecord::EquipCap, true);
    smith.set(PlayerRecord::Notes, QStringLiteral("one\r\ntwo"));
    PlayerRecord adams = savedPlayer(QStringLiteral("Bob"), QStringLiteral("Adams"), 2);
    adams.set(PlayerRecord::City, QStringLiteral("Springfield"));
    EXPECT_EQ(read("teammem.dax"), recordsBytes(std::vector{adams, smith}));
    EXPECT_EQ(rows(), (QStringList{"Bob  Adams", "ann  smith"}));
    EXPECT_EQ(list()->currentRow(), 0);  // the new player is shown
    EXPECT_EQ(ui.text("Textnamefirst"), "Bob");
    EXPECT_EQ(s().PlayerCount, 2);
    EXPECT_EQ(s().LastPlayerId, 2);
    // Back to the normal buttons, Cancel Add still enabled.
    EXPECT_TRUE(ui.find("Command2")->isVisible() && ui.find("Command2")->isEnabled());
    EXPECT_TRUE(ui.find("Command6")->isVisible() && ui.find("Command6")->isEnabled());
    EXPECT_TRUE(ui.find("cmdsavenew")->isHidden());
    EXPECT_TRUE(ui.find("Command1")->isEnabled());
    EXPECT_EQ(ui.find<QLabel>("Lplayers")->text(), "2");
    EXPECT_EQ(f.platform.beeps(), 2);
}

TEST_F(TeamManagerTest, RemovedHighestIdIsNeverIssuedAgain) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1), player("Bob", "Baker", 2)});
    open();
    ui.pickRow("lstTeam", 1);
    f.expect(kDeletePlayer, MsgResult::OK);
    ui.click("Command4");
    EXPECT_EQ(storedLastNames(), QStringList{"Adams"});

    ui.click("Command2");
    ui.type("Textnamefirst", QStringLiteral("Cy"));
    ui.type("Textnamelast", QStringLiteral("Cole"));
    f.expect(kAddAnotherPlayer, MsgResult::No);
    ui.click("cmdsavenew");
    EXPECT_EQ(storedLastNames(), (QStringList{"Adams", "Cole"}));
    EXPECT_EQ(s().Roster(2).get(PlayerRecord::PlayerId), 3);
    EXPECT_EQ(read("playercnt.dax").left(2), QByteArray("\x03\x00", 2));
}

TEST_F(TeamManagerTest, RemoveMovesTheLastPlayerIntoTheGap) {
    const auto players = adamsBakerCole();
    makeTeam(QStringLiteral("Tigers"), players);
    open();
    // Innings emptied and saved are stored as 0.
    QTest::keyClick(ui.find<QLineEdit>("txtinnings"), Qt::Key_Home);
    QTest::keyClick(ui.find<QLineEdit>("txtinnings"), Qt::Key_Delete);
    ui.click("Command6");
    ASSERT_EQ(s().TeamInfo(1).get(TeamInfoRecord::InningsPerGame), 0);
    const QByteArray saved = read("teammem.dax");  // Adams rewritten by that Save
    ASSERT_EQ(saved.size(), 3 * 708);
    ui.pickRow("lstTeam", 1);

    f.expect(kDeletePlayer, MsgResult::Cancel);
    ui.click("Command4");
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(read("teammem.dax"), saved);

    f.expect(kDeletePlayer, MsgResult::OK);
    ui.click("Command4");
    EXPECT_EQ(rows(), (QStringList{"Ann  Adams", "Cy  Cole"}));
    EXPECT_EQ(read("teammem.dax"), saved.left(708) + saved.mid(2 * 708));
    EXPECT_EQ(list()->currentRow(), 0);
    // The team boxes show the stored fields as stored, from their start (the padding at the end
    // would show an empty box); stored innings 0 shows as 0.
    EXPECT_EQ(ui.text("Textteamname"), QStringLiteral("Tigers").leftJustified(50));
    EXPECT_EQ(ui.find<QLineEdit>("Textteamname")->cursorPosition(), 0);
    EXPECT_EQ(ui.text("txtinnings"), "0");
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(TeamManagerTest, RemovingTheOnlyPlayerLeavesTheEmptyRosterState) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    open();
    f.expect(kDeletePlayer, MsgResult::OK);
    ui.click("Command4");
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(read("teammem.dax").size(), 0);
    EXPECT_TRUE(ui.find("Command2")->isHidden());
    EXPECT_TRUE(ui.find("cmdsavenew")->isVisible());
    EXPECT_FALSE(ui.find("Command6")->isEnabled());
    EXPECT_FALSE(ui.find("Command4")->isEnabled());  // nobody left to remove
    EXPECT_EQ(ui.text("Textnamefirst"), "");
    EXPECT_EQ(s().PlayerCount, 0);
    EXPECT_EQ(ui.find<QLineEdit>("Textteamname")->cursorPosition(), 0);

    // Opened on an empty roster, the same; the first player added can be removed.
    close();
    open();
    EXPECT_FALSE(ui.find("Command4")->isEnabled());
    ui.type("Textnamefirst", QStringLiteral("Bea"));
    ui.type("Textnamelast", QStringLiteral("Bell"));
    f.expect(kAddAnotherPlayer, MsgResult::No);
    ui.click("cmdsavenew");
    EXPECT_EQ(rows(), QStringList{"Bea  Bell"});
    EXPECT_TRUE(ui.find("Command4")->isEnabled());
}

TEST_F(TeamManagerTest, TheRosterHoldsAtMost25Players) {
    std::vector<PlayerRecord> players;
    for (int i = 1; i <= 25; ++i)
        players.push_back(player("P", QStringLiteral("Name%1").arg(i, 2, 10, QChar('0')), qint16(i)));
    makeTeam(QStringLiteral("Tigers"), players);
    open();
    const QByteArray before = read("teammem.dax");
    f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("Only 25 players allowed."))
        .withTitle(QStringLiteral("Player Limit"))
        .withButtons(MsgButtons::OK);
    ui.click("Command2");
    EXPECT_EQ(f.platform.beeps(), 1);
    EXPECT_TRUE(ui.find("cmdsavenew")->isHidden());
    EXPECT_TRUE(list()->isEnabled());
    EXPECT_EQ(ui.text("Textnamefirst"), "P");
    EXPECT_EQ(s().PlayerCount, 25);
    EXPECT_EQ(read("teammem.dax"), before);
}

TEST_F(TeamManagerTest, NewPlayerWithoutBothNamesIsRefusedButTheTeamIsStored) {
    makeTeam(QStringLiteral("Tigers"));
    open();
    ui.type("Textteamname", QStringLiteral("Hawks"));
    ui.type("Textnamefirst", QStringLiteral("Ann"));
    f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("You must enter both a first and last name to save a player."))
        .withTitle(QStringLiteral("Korvane....Save Warning"))
        .withIcon(MsgIcon::Question);
    ui.click("cmdsavenew");
    EXPECT_TRUE(ui.find("cmdsavenew")->isVisible());
    EXPECT_EQ(s().TeamInfo(1).shown(TeamInfoRecord::TeamName), "Hawks");
    EXPECT_EQ(read("admin.dax").mid(52, 5), "Hawks");
    EXPECT_EQ(read("teammem.dax").size(), 0);
    EXPECT_EQ(read("playercnt.dax").size(), 0);
    EXPECT_EQ(s().LastPlayerId, 0);
    close();  // the refused Save left nothing unsaved to ask about
}

TEST_F(TeamManagerTest, AddPlayerKeepsCityAndFloatAndCancelAddShowsThePlayerAgain) {
    PlayerRecord ann = player("Ann", "Adams", 1);
    ann.set(PlayerRecord::City, QStringLiteral("Springfield"));
    ann.set(PlayerRecord::EquipBat, true);
    TeamInfoRecord t = teamRecord(QStringLiteral("Tigers"), 9, 1);
    makeTeam(&t, {ann}, 1);
    open();
    EXPECT_TRUE(ui.find<QCheckBox>("Chbat")->isChecked());
    ui.click("Command2");
    EXPECT_EQ(ui.text("Textcity"), "Springfield");
    EXPECT_EQ(ui.text("Textnamefirst"), "");
    EXPECT_FALSE(ui.find<QCheckBox>("Chbat")->isChecked());
    EXPECT_TRUE(ui.find<QCheckBox>("Cfloat")->isChecked());
    EXPECT_FALSE(ui.find("Command4")->isEnabled());
    EXPECT_FALSE(ui.find("Command6")->isEnabled());
    EXPECT_EQ(s().DataChanged, 1);

    ui.click("Command1");
    EXPECT_EQ(ui.text("Textnamefirst"), "Ann");
    EXPECT_TRUE(ui.find<QCheckBox>("Chbat")->isChecked());
    EXPECT_TRUE(ui.find("cmdsavenew")->isHidden());
    EXPECT_FALSE(ui.find("Command1")->isEnabled());
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(TeamManagerTest, ClosingWithChangesAsksAndSavesOnlyOnYes) {
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(toString(answer).toStdString());
        makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1), player("Bob", "Baker", 2)});
        const QByteArray before = read("teammem.dax");
        open();
        ui.type("Textphone1", QStringLiteral("555-1234"));
        const int beeps = f.platform.beeps();
        f.expect(kSaveQuestion, answer);
        close();
        EXPECT_EQ(f.platform.beeps(), beeps + 1);
        EXPECT_EQ(s().DataChanged, 0);
        if (answer == MsgResult::Yes) {
            EXPECT_EQ(s().Roster(1).shown(PlayerRecord::Phone1), "555-1234");
            EXPECT_EQ(read("teammem.dax").mid(104, 14), QByteArray("555-1234      "));
        } else {
            EXPECT_EQ(read("teammem.dax"), before);
        }
    }
}

TEST_F(TeamManagerTest, ClosingInAddModeSavesTheNewPlayerWithoutAskingForAnother) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    open();
    ui.click("Command2");
    ui.type("Textnamefirst", QStringLiteral("Bob"));
    ui.type("Textnamelast", QStringLiteral("Baker"));
    f.expect(kSaveQuestion, MsgResult::Yes);
    close();
    EXPECT_EQ(storedLastNames(), (QStringList{"Adams", "Baker"}));
    EXPECT_EQ(f.app->windows.vars<TeamManagerVars>(QStringLiteral("frmTeam")).SkipAddAnotherQuestion, 0);
}

TEST_F(TeamManagerTest, ListClickAsksAndYesSavesThePlayerShownBefore) {
    makeTeam(QStringLiteral("Tigers"), adamsBakerCole());
    open();
    ui.type("Textnamelast", QStringLiteral("Young"));
    const int beeps = f.platform.beeps();
    f.expect(kSaveQuestion, MsgResult::Yes);
    ui.pickRow("lstTeam", 1);
    EXPECT_EQ(f.platform.beeps(), beeps);  // a list click asks without a beep
    EXPECT_EQ(storedLastNames(), (QStringList{"Baker", "Cole", "Young"}));
    // The clicked position is shown, which now holds another player.
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(ui.text("Textnamelast"), "Cole");
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(TeamManagerTest, ListClickAnsweredNoDropsPlayerAndTeamEdits) {
    makeTeam(QStringLiteral("Tigers"), adamsBakerCole());
    open();
    const QByteArray roster = read("teammem.dax");
    const QByteArray admin = read("admin.dax");
    ui.type("Textteamname", QStringLiteral("Hawks"));
    ui.type("Textnamelast", QStringLiteral("Young"));
    f.expect(kSaveQuestion, MsgResult::No);
    ui.pickRow("lstTeam", 1);
    EXPECT_EQ(ui.text("Textnamelast"), "Baker");
    EXPECT_EQ(ui.text("Textteamname"), "Tigers");
    EXPECT_EQ(read("teammem.dax"), roster);
    EXPECT_EQ(read("admin.dax"), admin);
    EXPECT_EQ(s().DataChanged, 0);
}

TEST_F(TeamManagerTest, EditSaveKeepsTheIdAndThePostalCodeAsTyped) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 7)});
    open();
    ui.type("Textzip", QStringLiteral(" A1 "));
    ui.type("Textnamefirst", QString());
    ui.type("Textnamelast", QString());
    ui.click("Command6");
    EXPECT_EQ(s().Roster(1).get(PlayerRecord::PostalCode), QStringLiteral(" A1 ").leftJustified(20));
    EXPECT_EQ(s().Roster(1).get(PlayerRecord::PlayerId), 7);
    EXPECT_EQ(rows(), QStringList{"  "});  // empty names are allowed on an edit
    EXPECT_EQ(read("teammem.dax").mid(676, 2), QByteArray("\x07\x00", 2));
}

// Save is reached without going round the window: by an Alt key no other control of the window
// shares, and by Return in any of the player's one-line boxes. Return in the notes is a line break.
TEST_F(TeamManagerTest, SaveIsAltSOrReturnInAPlayerBox) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1), player("Bob", "Baker", 2)});
    TeamManager& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Alt+S is Save's alone (tests/shell/managers_test.cpp checks every letter of every manager).
    EXPECT_EQ(altControls(&w).value(u's'), QList<QWidget*>{ui.find("Command6")});

    struct Case {
        const char* box;
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"Textphone1", "555-1234", Qt::Key_S, Qt::AltModifier},
                          {"Textjerseynum", "12", Qt::Key_Return, Qt::NoModifier},
                          {"textemail", "ann@club.org", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        ui.type(c.box, QLatin1String(c.typed));
        ASSERT_EQ(s().DataChanged, 1);
        QTest::keyClick(ui.find(QLatin1String(c.box)), c.key, c.modifiers);
        // An Alt key presses the button as a click does, down then up a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return s().DataChanged == 0; }));
        EXPECT_TRUE(read("teammem.dax").contains(c.typed));
        EXPECT_EQ(ui.text(c.box), QLatin1String(c.typed));
    }

    // A new player: Return saves it and asks about another, as the button does.
    ui.click("Command2");
    ui.type("Textnamefirst", QStringLiteral("Cy"));
    ui.type("Textnamelast", QStringLiteral("Cole"));
    f.expect(kAddAnotherPlayer, MsgResult::No);
    QTest::keyClick(ui.find("Textnamelast"), Qt::Key_Return);
    EXPECT_EQ(storedLastNames(), (QStringList{"Adams", "Baker", "Cole"}));

    auto* notes = ui.find<QPlainTextEdit>("Textplayernotes");
    const QByteArray stored = read("teammem.dax");
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("one"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("two"));
    EXPECT_EQ(notes->toPlainText(), "one\ntwo");
    EXPECT_EQ(read("teammem.dax"), stored);
    f.expect(kSaveQuestion, MsgResult::No);
    close();
}

// Return in a team box while a new player is shown empty stores the team and says nothing of a
// player: none was begun. Once anything of the player is entered, it is the Save it always was.
TEST_F(TeamManagerTest, ReturnInATeamBoxWithNoPlayerBegunStoresTheTeamAndSaysNothingOfAPlayer) {
    const QString warning = QStringLiteral("You must enter both a first and last name to save a player.");
    struct Case {
        const char* what;
        bool addPlayer;        // Add Player first (else the team has no players yet)
        const char* begun;     // a player box typed into first, if any
        const char* returnIn;  // where Return is pressed
        bool warned;
    };
    const Case cases[] = {
        {"a team without players", false, nullptr, "Textleague", false},
        {"Return in the player's own box", false, nullptr, "Textnamelast", true},
        {"Add Player, the city kept", true, nullptr, "Textheadcoach", false},
        {"a player begun", true, "Textnamefirst", "Textleague", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRecord ann = player("Ann", "Adams", 1);
        ann.set(PlayerRecord::City, QStringLiteral("Springfield"));
        makeTeam(QStringLiteral("Tigers"), c.addPlayer ? std::vector<PlayerRecord>{ann} : std::vector<PlayerRecord>{});
        open();
        if (c.addPlayer) ui.click("Command2");
        ASSERT_TRUE(ui.find("cmdsavenew")->isVisible());
        if (c.begun) ui.type(QLatin1String(c.begun), QStringLiteral("Cy"));
        ui.type("Textleague", QStringLiteral("Valley League"));
        const std::size_t said = f.platform.shownMessages().size();
        if (c.warned) f.platform.expectMessage(MsgResult::OK).withText(warning);
        QTest::keyClick(ui.find(QLatin1String(c.returnIn)), Qt::Key_Return);
        f.platform.verify();
        EXPECT_EQ(f.platform.shownMessages().size() - said, c.warned ? 1u : 0u);
        EXPECT_TRUE(read("admin.dax").contains("Valley League"));
        EXPECT_TRUE(ui.find("cmdsavenew")->isVisible()) << "still adding a player";
        EXPECT_EQ(read("teammem.dax").size(), c.addPlayer ? bytesOf(ann).size() : 0);
        EXPECT_EQ(s().DataChanged, 0);
        close();  // nothing unsaved to ask about
        f.platform.verify();
    }
}

// Yes to the save question on closing runs the Save shown; with nothing of a new player entered it
// stores the team and says nothing of a player, as Return in a team box does. A player begun is
// still held to both names.
TEST_F(TeamManagerTest, YesToTheSaveQuestionWithNoPlayerBegunStoresTheTeamAndSaysNothingOfAPlayer) {
    for (const bool begun : {false, true}) {
        SCOPED_TRACE(begun ? "a player begun" : "no player begun");
        makeTeam(QStringLiteral("Tigers"), {});
        open();
        ASSERT_TRUE(ui.find("cmdsavenew")->isVisible());
        if (begun) ui.type("Textnamefirst", QStringLiteral("Cy"));
        ui.type("Textleague", QStringLiteral("Valley League"));
        f.expect(kSaveQuestion, MsgResult::Yes);
        if (begun)
            f.platform.expectMessage(MsgResult::OK)
                .withText(QStringLiteral("You must enter both a first and last name to save a player."));
        close();
        f.platform.verify();
        EXPECT_TRUE(read("admin.dax").contains("Valley League"));
        EXPECT_EQ(read("teammem.dax").size(), 0);
        f.app->windows.unload(QStringLiteral("frmTeam"));
    }
}

// The calendar writes the birthdate and age captions; either way of writing them counts as an edit.
TEST_F(TeamManagerTest, BirthdateAndAgeFromTheCalendarAreStored) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    open();
    auto* birth = f.app->windows.control<TriggerLabel>(QStringLiteral("frmTeam"), QStringLiteral("Lblbirth"));
    auto* age = f.app->windows.control<QLabel>(QStringLiteral("frmTeam"), QStringLiteral("lblage"));
    ASSERT_TRUE(birth && age);
    birth->setCaption(QStringLiteral("January 05, 1990"));
    EXPECT_EQ(s().DataChanged, 1);
    s().DataChanged = 0;
    birth->setCaption(QStringLiteral("January 05, 1990"));  // the same caption is no change
    EXPECT_EQ(s().DataChanged, 0);

    age->setText(QStringLiteral("11"));  // a plain caption write is noticed before the question
    f.expect(kSaveQuestion, MsgResult::Yes);
    close();
    EXPECT_EQ(s().Roster(1).shown(PlayerRecord::BirthDate), "January 05, 1990");
    EXPECT_EQ(read("teammem.dax").mid(238, 2), "11");
}

TEST_F(TeamManagerTest, FailedSavesKeepTheFileAndTheRosterAsTheyWere) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1), player("Bob", "Baker", 2)});
    open();
    // teammem.dax cannot be replaced: a folder stands in its place.
    ASSERT_TRUE(QFile::remove(folder + "teammem.dax"));
    ASSERT_TRUE(QDir(folder).mkdir("teammem.dax"));
    const auto rosterBefore = s().Roster.items();

    ui.type("Textnamelast", QStringLiteral("Young"));
    f.platform.expectMessage(MsgResult::OK).withTitle(QString()).withIcon(MsgIcon::Exclamation);
    ui.click("Command6");
    EXPECT_TRUE(f.platform.shownMessages().back().text.startsWith("The player was not saved.\n"));
    EXPECT_EQ(s().Roster.items(), rosterBefore);
    EXPECT_EQ(s().DataChanged, 1);  // still unsaved
    EXPECT_EQ(ui.text("Textnamelast"), "Young");

    // A list click answered Yes fails the same way and leaves the edits beside their row.
    f.expect(kSaveQuestion, MsgResult::Yes);
    f.platform.expectMessage(MsgResult::OK);
    ui.pickRow("lstTeam", 1);
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(ui.text("Textnamelast"), "Young");
    EXPECT_EQ(s().Roster.items(), rosterBefore);

    // An add: the counter is stored first, so the id stays used; the roster does not grow.
    ui.click("Command2");  // drops the unsaved edits without a question
    ui.type("Textnamefirst", QStringLiteral("Cy"));
    ui.type("Textnamelast", QStringLiteral("Cole"));
    f.platform.expectMessage(MsgResult::OK);
    ui.click("cmdsavenew");
    EXPECT_EQ(s().PlayerCount, 2);
    EXPECT_EQ(s().Roster.items(), rosterBefore);
    EXPECT_EQ(s().LastPlayerId, 3);
    EXPECT_EQ(read("playercnt.dax").left(2), QByteArray("\x03\x00", 2));
    EXPECT_TRUE(ui.find("cmdsavenew")->isVisible());
    ui.click("Command1");

    // A removal.
    f.expect(kDeletePlayer, MsgResult::OK);
    f.platform.expectMessage(MsgResult::OK);
    ui.click("Command4");
    EXPECT_TRUE(f.platform.shownMessages().back().text.startsWith("The player was not removed.\n"));
    EXPECT_EQ(s().PlayerCount, 2);
    EXPECT_EQ(rows().size(), 2);
    EXPECT_TRUE(QFileInfo(folder + "teammem.dax").isDir());
}

TEST_F(TeamManagerTest, FailedCounterWriteIssuesNoId) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    open();
    const QByteArray roster = read("teammem.dax");
    ASSERT_TRUE(QFile::remove(folder + "playercnt.dax"));
    ASSERT_TRUE(QDir(folder).mkdir("playercnt.dax"));
    ui.click("Command2");
    ui.type("Textnamefirst", QStringLiteral("Bob"));
    ui.type("Textnamelast", QStringLiteral("Baker"));
    f.platform.expectMessage(MsgResult::OK);
    ui.click("cmdsavenew");
    EXPECT_EQ(s().LastPlayerId, 1);
    EXPECT_EQ(s().PlayerIdCounter(1).get(PlayerIdCounterRecord::LastPlayerId), 1);
    EXPECT_EQ(s().PlayerCount, 1);
    EXPECT_EQ(read("teammem.dax"), roster);
    EXPECT_EQ(s().DataChanged, 1);
    f.expect(kSaveQuestion, MsgResult::No);
    close();
}

TEST_F(TeamManagerTest, WhenEveryPlayerIdIsUsedANewPlayerIsRefusedWithAMessage) {
    const TeamInfoRecord t = teamRecord(QStringLiteral("Tigers"));
    makeTeam(&t, {player("Ann", "Adams", 32767)}, 32767);
    const QByteArray roster = read("teammem.dax");
    const QByteArray counter = read("playercnt.dax");
    open();
    ui.click("Command2");
    ui.type("Textnamefirst", QStringLiteral("Bob"));
    ui.type("Textnamelast", QStringLiteral("Baker"));
    f.platform.expectMessage(MsgResult::OK)
        .withText(QStringLiteral("The player was not saved.\nNo more player ids can be issued for this team."))
        .withIcon(MsgIcon::Exclamation);
    ui.click("cmdsavenew");
    f.platform.verify();
    EXPECT_EQ(s().PlayerCount, 1);
    EXPECT_EQ(s().LastPlayerId, 32767);
    EXPECT_EQ(read("teammem.dax"), roster);
    EXPECT_EQ(read("playercnt.dax"), counter);
    EXPECT_EQ(ui.text("Textnamelast"), "Baker");  // the typed player stays to be dealt with
    f.expect(kSaveQuestion, MsgResult::No);
    close();
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

TEST_F(TeamManagerTest, PrintAsksTheSaveQuestionFirst) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    TeamManager& w = open();
    EXPECT_TRUE(ui.find("Command3")->isEnabled());
    ui.type("Textphone1", QStringLiteral("555"));
    const QByteArray before = read("teammem.dax");
    f.expect(kSaveQuestion, MsgResult::No);
    w.Command3_Click();
    EXPECT_EQ(f.platform.beeps(), 1);
    EXPECT_EQ(read("teammem.dax"), before);
    EXPECT_EQ(ui.text("Textphone1"), "555");  // the edits stay on screen
    EXPECT_EQ(s().DataChanged, 0);
    EXPECT_TRUE(f.app->windows.isLoaded(QStringLiteral("FrmPrint")));
}

// With the print dialog in the program, Print is a button like the others: it asks first when
// something is unsaved, saves as the closing would (the add-another question still comes), then
// opens the dialog.
TEST_F(TeamManagerTest, PrintSavesOnYesThenOpensThePrintDialog) {
    enum class Before { Nothing, EditShown, AddPlayer };
    struct Case {
        const char* what;
        Before before;
        MsgResult answer;
        QStringList stored;
        QString phone;  // of the player shown afterwards
    };
    const Case cases[] = {
        {"nothing unsaved asks nothing", Before::Nothing, MsgResult::No, {"Adams"}, QString()},
        {"No keeps the edits on screen", Before::EditShown, MsgResult::No, {"Adams"}, QStringLiteral("555")},
        {"Yes saves the shown player", Before::EditShown, MsgResult::Yes, {"Adams"}, QStringLiteral("555")},
        {"Yes saves the new player", Before::AddPlayer, MsgResult::Yes, {"Adams", "Baker"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.app->windows.add(QStringLiteral("FrmPrint"), WindowKind::TopLevel,
                           [](App& a) { return new Window(a, QStringLiteral("FrmPrint")); });
        makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
        open();
        if (c.before == Before::EditShown) ui.type("Textphone1", QStringLiteral("555"));
        if (c.before == Before::AddPlayer) {
            ui.click("Command2");
            ui.type("Textnamefirst", QStringLiteral("Bob"));
            ui.type("Textnamelast", QStringLiteral("Baker"));
        }
        const QByteArray adamsBefore = read("teammem.dax").left(708);
        const int beeps = f.platform.beeps();
        if (c.before != Before::Nothing) f.expect(kSaveQuestion, c.answer);
        if (c.before == Before::AddPlayer) f.expect(kAddAnotherPlayer, MsgResult::No);
        ui.click("Command3");
        f.platform.verify();

        EXPECT_EQ(f.platform.beeps() - beeps, c.before == Before::Nothing ? 0 : c.before == Before::AddPlayer ? 2 : 1);
        EXPECT_EQ(storedLastNames(), c.stored);
        if (c.answer == MsgResult::Yes && c.before == Before::EditShown)
            EXPECT_EQ(read("teammem.dax").mid(104, 14), QByteArray("555           "));
        else
            EXPECT_EQ(read("teammem.dax").left(708), adamsBefore);
        EXPECT_EQ(ui.text("Textphone1"), c.phone);
        EXPECT_EQ(s().DataChanged, 0);
        EXPECT_TRUE(f.app->windows.isLoaded(QStringLiteral("FrmPrint")));
        close();
        f.app->windows.unload(QStringLiteral("FrmPrint"));
    }
}

// The name boxes take twelve typed characters; a longer stored name is shown and kept whole.
TEST_F(TeamManagerTest, NameBoxesLimitTypingButKeepALongerStoredName) {
    const QString longFirst = QStringLiteral("Maximilianus Jo");          // 15 characters
    const QString longLast = QStringLiteral("Featherstonehaugh-Smythe");  // 24 characters
    PlayerRecord ann = player(longFirst, longLast, 1);
    makeTeam(QStringLiteral("Tigers"), {ann});
    open();
    EXPECT_EQ(ui.text("Textnamefirst"), longFirst);
    EXPECT_EQ(ui.text("Textnamelast"), longLast);
    EXPECT_EQ(rows(), QStringList{longFirst + "  " + longLast});

    // Typing at the end of a name already past the limit is refused and changes nothing.
    QTest::keyClick(ui.find<QLineEdit>("Textnamelast"), Qt::Key_End);
    QTest::keyClick(ui.find<QLineEdit>("Textnamelast"), Qt::Key_X);
    EXPECT_EQ(ui.text("Textnamelast"), longLast);
    EXPECT_EQ(s().DataChanged, 0);
    // Deleting still works.
    QTest::keyClick(ui.find<QLineEdit>("Textnamelast"), Qt::Key_Backspace);
    EXPECT_EQ(ui.text("Textnamelast"), longLast.chopped(1));

    ui.type("Textphone1", QStringLiteral("555"));
    ui.type("Textnamelast", longLast);  // typed anew: cut at twelve
    EXPECT_EQ(ui.text("Textnamelast"), longLast.left(12));
    ui.click("Command6");
    const QByteArray stored = read("teammem.dax");
    EXPECT_EQ(stored.mid(0, 25), longFirst.toLatin1().leftJustified(25));
    EXPECT_EQ(stored.mid(25, 25), longLast.left(12).toLatin1().leftJustified(25));
    EXPECT_EQ(ui.text("Textnamefirst"), longFirst);
}

// A letter the team files cannot hold (Ł) never reaches them as "?": typed, the box refuses it
// and takes the rest; pasted, the box refuses the paste and keeps its text; the notes box takes
// it out of what arrives. What each box shows is what the save stores.
TEST_F(TeamManagerTest, LettersTheFilesCannotHoldAreRefusedNotStoredAsQuestionMarks) {
    makeTeam(QStringLiteral("Tigers"), {player("Ann", "Adams", 1)});
    open();
    const QString lukasz = QStringLiteral("Łukasz");
    const struct {
        const char* box;
        bool pasted;
        QString input;
        QString shown;
        const char* file;
        TextField field;
    } cases[] = {
        {"Textnamefirst", false, lukasz, "ukasz", "teammem.dax", PlayerRecord::FirstName},
        {"Textnamelast", true, lukasz, "ukasz", "teammem.dax", PlayerRecord::LastName},
        {"Textcity", false, lukasz, "ukasz", "teammem.dax", PlayerRecord::City},
        {"Textconfirst", true, QStringLiteral("Zoë Ærø"), "Zoë Ærø", "teammem.dax", PlayerRecord::ContactName},
        {"Textplayernotes", false, lukasz, "ukasz", "teammem.dax", PlayerRecord::Notes},
        {"Texthomefield", false, lukasz, "ukasz", "admin.dax", TeamInfoRecord::HomeField},
        {"Textheadcoach", true, QStringLiteral("ŁŁ"), "", "admin.dax", TeamInfoRecord::HeadCoach},  // nothing goes in
    };
    for (const auto& c : cases) {
        if (c.pasted)
            ui.paste(c.box, c.input);
        else
            ui.type(c.box, c.input);
        EXPECT_EQ(ui.text(c.box), c.shown) << c.box;
    }
    ui.click("Command6");
    for (const auto& c : cases) {
        const auto width = static_cast<qsizetype>(c.field.width);
        EXPECT_EQ(read(c.file).mid(static_cast<qsizetype>(c.field.off), width), toCp1252(c.shown).leftJustified(width))
            << c.box;
        EXPECT_EQ(ui.text(c.box), c.shown) << c.box;
    }
    EXPECT_EQ(rows(), QStringList{"ukasz  ukasz"});
}

}  // namespace
}  // namespace kv::test
