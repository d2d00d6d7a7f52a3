// The team printouts: their texts, and FrmPrint printing them from the Team Manager's boxes on
// the recording surface (100 twips a character, font size x 20 twips a line, 11520 x 15120
// twips of page) and to a PDF file.
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "roster/player_sheet.h"
#include "roster/team_manager_fixture.h"
#include "support/pdf_text.h"
#include "teamdata/dates.h"

namespace kv::test {
namespace {

// The stamp that starts every team printout; stampLine() appends the platform clock's date and
// time to it.
const QString kStamp = QStringLiteral("Printed by Korvane    ");

// The phones are zero-padded from the id: id 1 gives 555-0001 and 555-9001.
PlayerRecord contactPlayer(const QString& first, const QString& last, qint16 id) {
    PlayerRecord p = player(first, last, id);
    p.set(PlayerRecord::ContactName, QStringLiteral("Mom ") + last);
    p.set(PlayerRecord::Phone1, QStringLiteral("555-%1").arg(id, 4, 10, QLatin1Char('0')));
    p.set(PlayerRecord::AltPhone, QStringLiteral("555-9%1").arg(id, 3, 10, QLatin1Char('0')));
    return p;
}

// Every text field filled to its width, every equipment box ticked.
PlayerRecord fullPlayer(int n) {
    using P = PlayerRecord;
    // The names are padded to 25 characters after a two-digit number ("F01fff..."), so each
    // player's first name is a distinct prefix.
    PlayerRecord p =
        player(QStringLiteral("F%1").arg(n, 2, 10, QLatin1Char('0')).leftJustified(25, 'f'),
               QStringLiteral("L%1").arg(n, 2, 10, QLatin1Char('0')).leftJustified(25, 'l'), static_cast<qint16>(n));
    // Each listed field is filled with '9' to its own width.
    for (TextField f : {P::JerseyNumber, P::ContactName, P::Phone1, P::Address, P::PostalCode, P::City, P::BirthDate,
                        P::Age, P::AltContact, P::AltPhone, P::Email})
        p.set(f, QString(static_cast<qsizetype>(f.width), QLatin1Char('9')));
    // 20 characters repeated 10 times: 200 characters of notes.
    p.set(P::Notes, QStringLiteral("Notes run on and on ").repeated(10));
    for (FlagField f :
         {P::EquipJersey, P::EquipPants, P::EquipSocks, P::EquipCap, P::EquipBat, P::EquipBalls, P::EquipGlove})
        p.set(f, true);
    return p;
}

// The lines of every page in order, from page 1 to pageCount().
QStringList allLines(const PrintRecord& r) {
    QStringList out;
    for (int p = 1; p <= r.pageCount(); ++p) out += r.pageLines(p);
    return out;
}

TEST(PlayerSheetText, NotesBreakAtABlankAfterSeventySixCharacters) {
    struct Case {
        const char* what;
        QString notes;
        QStringList lines;
    };
    // Blanks fall at positions 10, 20, ..., so the first blank at or after 76 is at 80, and each
    // full line holds eight words.
    const QString word = QStringLiteral("abcdefghi ");  // ten characters
    // 200 characters split as 80 + 80 + 40, with the last blank trimmed. In the four-line case,
    // 700 characters give four lines of 80, and the rest is dropped.
    const Case cases[] = {
        {"empty", QString(), {}},
        {"blanks and line breaks only", QStringLiteral("  \r\n\t "), {}},
        {"short", QStringLiteral("Short note."), {"Short note."}},
        {"line breaks, backspaces and tabs print as blanks",
         QStringLiteral("one\r\ntwo\tthree\bfour"),
         {"one  two three four"}},
        {"200 characters of words: two full lines and the rest",
         word.repeated(20),
         {word.repeated(8), word.repeated(8), word.repeated(3) + "abcdefghi"}},
        {"the 76th character a blank ends the line", QString(75, 'x') + " tail", {QString(75, 'x') + " ", "tail"}},
        {"a blank at the 75th does not",
         QString(74, 'x') + " " + QString(10, 'y') + " z",
         {QString(74, 'x') + " " + QString(10, 'y') + " ", "z"}},
        {"no blanks: one line however long", QString(200, 'n'), {QString(200, 'n')}},
        {"at most four lines",
         word.repeated(70),
         {word.repeated(8), word.repeated(8), word.repeated(8), word.repeated(8)}},
    };
    // Each case is labelled with its description.
    for (const Case& c : cases) EXPECT_EQ(NotesLines(c.notes), c.lines) << c.what;
}

TEST(PlayerSheetText, LinesOfAPlayer) {
    using P = PlayerRecord;
    PlayerRecord p = player(QStringLiteral(" Ann "), QStringLiteral("Adams"), 1);
    p.set(P::JerseyNumber, QStringLiteral("7"));
    p.set(P::Address, QStringLiteral("1 Elm St"));
    p.set(P::City, QStringLiteral("Springfield"));
    p.set(P::PostalCode, QStringLiteral("12345"));
    p.set(P::ContactName, QStringLiteral("Mom"));
    p.set(P::Phone1, QStringLiteral("555-1111"));
    p.set(P::AltContact, QStringLiteral("Dad"));
    p.set(P::AltPhone, QStringLiteral("555-2222"));
    p.set(P::Email, QStringLiteral("ann@example.org"));
    p.set(P::BirthDate, QStringLiteral("May 05, 1990"));
    p.set(P::Age, QStringLiteral("11"));
    EXPECT_EQ(PlayerHeadLine(p), "Ann   Adams -- 1 Elm St, Springfield, 12345          Jersey#  7");
    EXPECT_EQ(PlayerContactLine(p), "Contact #1:  Mom  555-1111   Contact #2:  Dad  555-2222         ann@example.org");
    EXPECT_EQ(PlayerBirthLine(p), "Birthdate:  May 05, 1990   Age:  11");
    EXPECT_EQ(ContactColumns(p), (std::array<QString, 4>{"Ann  Adams", "Mom", "555-1111", "555-2222"}));
    // A team name of blanks leaves the title ending at "for", and a trailing blank in the name is
    // trimmed.
    EXPECT_EQ(ContactListTitle(QStringLiteral("  ")), "Contact List for");
    EXPECT_EQ(PlayerInformationTitle(QStringLiteral("Tigers ")), "Player Information for  Tigers");

    struct Equip {
        std::vector<FlagField> ticked;
        QString line;
    };
    // The captions come in one fixed order whatever order the boxes are ticked in, and ticking
    // EquipBalls alone adds nothing.
    const Equip cases[] = {
        {{}, "Equipment Issued:"},
        {{P::EquipBalls}, "Equipment Issued:"},
        {{P::EquipBat}, "Equipment Issued:  Pads"},
        {{P::EquipSocks, P::EquipJersey, P::EquipGlove}, "Equipment Issued:  Gloves  Jersey  Socks"},
        {{P::EquipJersey, P::EquipPants, P::EquipSocks, P::EquipCap, P::EquipBat, P::EquipBalls, P::EquipGlove},
         "Equipment Issued:  Pads  Cap  Gloves  Jersey  Pants  Socks"},
    };
    for (const Equip& c : cases) {
        PlayerRecord e;
        for (FlagField f : c.ticked) e.set(f, true);
        EXPECT_EQ(EquipmentLine(e), c.line);
    }
    PlayerRecord odd;
    // The cap flag is written as a raw 16-bit value through its offset, bypassing the flag setter.
    odd.set(I16Field{P::EquipCap.off}, qint16(1));  // only -1 counts as ticked
    EXPECT_EQ(EquipmentLine(odd), "Equipment Issued:");
}

class TeamPrintoutTest : public TeamManagerTest {
protected:
    // The team gets a head coach and one assistant; the second assistant is left empty.
    void makeCoachedTeam(const std::vector<PlayerRecord>& players) {
        TeamInfoRecord t = teamRecord(QStringLiteral("Tigers"));
        t.set(TeamInfoRecord::HeadCoach, QStringLiteral("Hank Hill"));
        t.set(TeamInfoRecord::HeadCoachPhone, QStringLiteral("555-0100"));
        t.set(TeamInfoRecord::AssistCoach1, QStringLiteral("Al Ames"));
        t.set(TeamInfoRecord::AssistCoach1Phone, QStringLiteral("555-0101"));
        makeTeam(&t, players, static_cast<qint16>(players.size()));
    }
    // The Team Manager's Print button opens FrmPrint, whose Print prints the chosen printout.
    const PrintRecord* print(bool contactList) {
        team.click("Command3");
        // The dialog opens on the contact list (Option1_0), so only the player information needs a
        // click.
        if (!contactList) dialog.click("Option1_1");
        f.platform.expectPrintDialog();
        dialog.click("cmdPrint");
        // The dialog closes after printing; the newest record is returned, and callers check it
        // against null.
        EXPECT_FALSE(dialog.isOpen());
        return f.platform.lastPrintout();
    }
    // Built from the platform's clock, so the expected first line matches whatever time the
    // printout stamped.
    QString stampLine() const { return kStamp + generalDateTime(f.platform.now()); }

    // team is a second name for the base driver ui; dialog drives FrmPrint by name.
    WindowDriver& team = ui;
    WindowDriver dialog = f.ui(QStringLiteral("FrmPrint"));
};

TEST_F(TeamPrintoutTest, TheDialogOpensOnTheContactListAndCloses) {
    makeCoachedTeam({});
    open();
    team.click("Command3");
    // The dialog opens on the contact list; cancelling it closes it with nothing printed.
    EXPECT_EQ(dialog.window().windowTitle(), "Korvane 2000... Print ");
    EXPECT_TRUE(dialog.find<QRadioButton>("Option1_0")->isChecked());
    EXPECT_FALSE(dialog.find<QRadioButton>("Option1_1")->isChecked());
    EXPECT_EQ(dialog.find<QRadioButton>("Option1_1")->text().remove(u'&'), "Print All Player Information");
    dialog.click("cmdCancel");
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_TRUE(f.platform.printouts().empty());
}

// Opened with no Team Manager, the dialog prints the stored team.
TEST_F(TeamPrintoutTest, WithoutTheTeamManagerTheStoredTeamPrints) {
    makeCoachedTeam({contactPlayer("Ann", "Adams", 1)});
    f.app->windows.show(win::Print);
    f.platform.expectPrintDialog();
    dialog.click("cmdPrint");
    // mid(1, 3) skips the stamp line.
    EXPECT_EQ(allLines(*f.platform.lastPrintout()).mid(1, 3),
              QStringList({"Contact List for  Tigers", "HEAD COACH:      Hank Hill    555-0100",
                           "ASSISTANT COACH: Al Ames    555-0101"}));
    EXPECT_FALSE(f.app->windows.isLoaded(win::TeamManager));
}

// The boxes as they stand, unsaved text included; the coaches, the heads and their rule, a
// player a line with an empty line after every third.
TEST_F(TeamPrintoutTest, ContactListReadsTheBoxesAsTheyStand) {
    makeCoachedTeam({contactPlayer("Ann", "Adams", 1), contactPlayer("Bob", "Baker", 2), contactPlayer("Cy", "Cole", 3),
                     contactPlayer("Di", "Dunn", 4)});
    open();
    team.type("Textteamname", QStringLiteral("Tigers Two "));
    team.type("Textass2", QStringLiteral("Sue Sims"));
    // The unsaved edits bring up the save question. It is answered No, yet the printout still
    // reads the typed text.
    f.expect(kSaveQuestion, MsgResult::No);
    const PrintRecord* r = print(true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->pageCount(), 1);
    EXPECT_EQ(r->pageLines(1),
              QStringList({stampLine(), "Contact List for  Tigers Two", "HEAD COACH:      Hank Hill    555-0100",
                           "ASSISTANT COACH: Al Ames    555-0101", "ASSISTANT COACH: Sue Sims    ",
                           "PLAYER\tCONTACT NAME\tPHONE #1\tPHONE #2", QString(120, '-'),
                           "Ann  Adams\tMom Adams\t555-0001\t555-9001", "Bob  Baker\tMom Baker\t555-0002\t555-9002",
                           "Cy  Cole\tMom Cole\t555-0003\t555-9003", "Di  Dunn\tMom Dunn\t555-0004\t555-9004"}));
    const PrintedText* title = r->find("Contact List for  Tigers Two");
    EXPECT_EQ(title->x, 1100);
    EXPECT_TRUE(title->font.bold);
    const PrintedText* head = r->find("HEAD COACH:      Hank Hill    555-0100");
    EXPECT_FALSE(head->font.bold);
    // At 12 point a line is 240 twips, so two lines mean one empty line between them.
    EXPECT_EQ(head->y, title->y + 2 * 240);  // one empty line between
    const PrintedText* heads = r->find("PHONE #2");
    // Four lines separate the last coach line from the column heads.
    EXPECT_EQ(heads->y, r->find("ASSISTANT COACH: Sue Sims    ")->y + 4 * 240);
    EXPECT_TRUE(heads->font.bold);
    std::vector<double> xs;
    for (const PrintedText& t : r->texts)
        if (t.y == r->find("Ann  Adams")->y) xs.push_back(t.x);
    EXPECT_EQ(xs, (std::vector<double>{1100, 4000, 7500, 9500}));
    // Three lines: the heads, the rule and one empty line.
    EXPECT_EQ(r->find("Ann  Adams")->y, heads->y + 3 * 240);  // the rule, an empty line
    EXPECT_EQ(r->find("Cy  Cole")->y - r->find("Bob  Baker")->y, 240);
    // After the third player, an empty line doubles the gap to 480.
    EXPECT_EQ(r->find("Di  Dunn")->y - r->find("Cy  Cole")->y, 480);
    EXPECT_FALSE(r->find("Ann  Adams")->font.bold);
}

// With 25 players, page 1 holds players 1 to 7, page 2 holds 8 to 15, page 3 holds 16 to 23, and
// page 4 holds 24 and 25.
TEST_F(TeamPrintoutTest, PlayerSheetsStartNewPagesBeforePlayersEightSixteenAndTwentyFour) {
    std::vector<PlayerRecord> players;
    for (int n = 1; n <= 25; ++n)
        players.push_back(
            player(QStringLiteral("P"), QStringLiteral("N%1").arg(n, 2, 10, QLatin1Char('0')), static_cast<qint16>(n)));
    makeCoachedTeam(players);
    open();
    const PrintRecord* r = print(false);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->pageCount(), 4);
    const PlayerRecord& first = players.front();
    // The empty fields still leave their separators, as in "-- , ," and "Jersey#  ".
    EXPECT_EQ(r->pageLines(1).mid(0, 8),
              QStringList({stampLine(), "Player Information for  Tigers", "P   N01 -- , ,           Jersey#  ",
                           PlayerContactLine(first),
                           "Birthdate:     Age:  ", "Equipment Issued:", "PLAYER NOTES:", PlayerHeadLine(players[1])}));
    const PrintedText* title = r->find("Player Information for  Tigers");
    // The 30-character title is 3000 twips wide, so x = (11520 - 3000) / 2 = 4260.
    EXPECT_EQ(title->x, (11520 - 100 * title->text.size()) / 2.0);
    for (int n = 1; n <= 25; ++n) {
        const PrintedText* head = r->find(PlayerHeadLine(players[static_cast<std::size_t>(n - 1)]));
        ASSERT_NE(head, nullptr) << n;
        EXPECT_EQ(head->page, n < 8 ? 1 : n < 16 ? 2 : n < 24 ? 3 : 4) << n;
        EXPECT_EQ(head->x, 1200);
        EXPECT_TRUE(head->font.bold);
        EXPECT_EQ(head->font.size, 10);
        if (n == 8 || n == 16 || n == 24) {
            // Four 10 point lines of 200 twips put the head at y 800.
            EXPECT_EQ(head->y, 4 * 200) << n;  // two empty lines, then two more
        }
    }
    EXPECT_FALSE(r->find(PlayerContactLine(first))->font.bold);
}

TEST_F(TeamPrintoutTest, AnEmptyRosterPrintsTheHeadsOnly) {
    makeCoachedTeam({});
    open();
    EXPECT_EQ(allLines(*print(true)),
              QStringList({stampLine(), "Contact List for  Tigers", "HEAD COACH:      Hank Hill    555-0100",
                           "ASSISTANT COACH: Al Ames    555-0101",
                           "ASSISTANT COACH:     ", "PLAYER\tCONTACT NAME\tPHONE #1\tPHONE #2", QString(120, '-')}));
    // Without players, the player information holds only the stamp and the title.
    EXPECT_EQ(allLines(*print(false)), QStringList({stampLine(), "Player Information for  Tigers"}));
}

// A full roster with every field full and long notes, a team name of 50 characters: lines that
// would pass the right edge go on on the next line, lines that would pass the bottom on the next
// page, and the sheets still start their own pages before players 8, 16 and 24.
TEST_F(TeamPrintoutTest, FullFieldsStayOnThePage) {
    std::vector<PlayerRecord> players;
    for (int n = 1; n <= 25; ++n) players.push_back(fullPlayer(n));
    makeCoachedTeam(players);
    open();
    team.type("Textteamname", QString(50, 'T'));
    team.type("Textheadcoach", QString(50, 'H'));
    team.type("Textheadphone", QString(14, '5'));
    f.expect(kSaveQuestion, MsgResult::No);
    for (const bool contactList : {true, false}) {
        SCOPED_TRACE(contactList ? "contact list" : "player information");
        const PrintRecord* r = print(contactList);
        ASSERT_NE(r, nullptr);
        for (const PrintedText& t : r->texts) {
            if (t.text != QString(120, '-')) {  // wider than a page only with these test metrics
                EXPECT_FALSE(t.clipped) << t.text.toStdString();
            }
            // Each text's bottom, y plus 20 twips per point, must stay within the page height.
            EXPECT_LE(t.y + 20 * t.font.size, RecordingSurface::PortraitHeight) << t.text.toStdString();
        }
        if (contactList) {
            EXPECT_EQ(r->pageCount(), 1);
            EXPECT_NE(r->find(QStringLiteral("HEAD COACH:      ") + QString(50, 'H') + "    " + QString(14, '5')),
                      nullptr);
            continue;
        }
        // The full sheets overflow, so more pages follow than the four page breaks alone would
        // give.
        EXPECT_GT(r->pageCount(), 4);
        // Each player's block starts with its first name.
        auto headOf = [&](int n) -> const PrintedText* {
            const QString name = players[static_cast<std::size_t>(n - 1)].shown(PlayerRecord::FirstName);
            for (const PrintedText& t : r->texts)
                if (t.text.startsWith(name)) return &t;
            return nullptr;
        };
        for (int n : {8, 16, 24}) {
            const PrintedText* head = headOf(n);
            const PrintedText* before = headOf(n - 1);
            ASSERT_NE(head, nullptr);
            ASSERT_NE(before, nullptr);
            EXPECT_GT(head->page, before->page);
            // The head is the first text on its page.
            EXPECT_EQ(r->textsOn(head->page).front().text, head->text);
        }
        // The notes of every player, on lines of their own.
        EXPECT_NE(r->find(NotesLines(players[0].shown(PlayerRecord::Notes)).front()), nullptr);
    }
}

// Cancel closes the dialog without a message.
TEST_F(TeamPrintoutTest, CancelAndPrinterFailureCloseTheDialog) {
    makeCoachedTeam({contactPlayer("Ann", "Adams", 1)});
    open();
    team.click("Command3");
    f.platform.expectPrintDialog().cancel();
    dialog.click("cmdPrint");
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_TRUE(f.platform.shownMessages().empty());

    team.click("Command3");
    // The surface fails after 3 texts. One message is shown, the dialog closes, and the record
    // holds only the stamp and the title but is still ended.
    f.platform.expectPrintDialog().failingAfter(3);
    f.expect({"Please set printer to High Resolution.", QString(), MsgButtons::OK, MsgIcon::None}, MsgResult::OK);
    dialog.click("cmdPrint");
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(f.platform.shownMessages().size(), 1u);
    EXPECT_EQ(allLines(*f.platform.lastPrintout()), QStringList({stampLine(), "Contact List for  Tigers"}));
    EXPECT_TRUE(f.platform.lastPrintout()->ended);
}

// The same printouts on the real surface, read back from the PDF file.
TEST_F(TeamPrintoutTest, PdfFilesHoldTheLinesInOrder) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    std::vector<PlayerRecord> players;
    // Nine players, so player 8 opens the second sheet page.
    for (int n = 1; n <= 9; ++n) {
        PlayerRecord p =
            contactPlayer(QStringLiteral("First%1").arg(n), QStringLiteral("Last%1").arg(n), static_cast<qint16>(n));
        p.set(PlayerRecord::EquipBat, true);
        p.set(PlayerRecord::Notes, QStringLiteral("Bats left, throws right."));
        players.push_back(p);
    }
    makeCoachedTeam(players);
    open();

    team.click("Command3");
    f.platform.expectPrintDialog().toPdf(dir.filePath("contacts.pdf"));
    dialog.click("cmdPrint");
    const QStringList contacts = pdfLines(dir.filePath("contacts.pdf"));
    ASSERT_GE(contacts.size(), 16) << contacts.join('\n').toStdString();
    // The stamp's blanks come back single, and only the first four characters of the date are
    // compared.
    EXPECT_TRUE(contacts[0].startsWith("Printed by Korvane " + generalDateTime(f.platform.now()).left(4)))
        << contacts[0].toStdString();
    EXPECT_EQ(
        contacts.mid(1, 6),
        QStringList({"Contact List for Tigers", "HEAD COACH: Hank Hill 555-0100", "ASSISTANT COACH: Al Ames 555-0101",
                     "ASSISTANT COACH:", "PLAYER CONTACT NAME PHONE #1 PHONE #2", QString(120, '-')}));
    EXPECT_EQ(contacts[7], "First1 Last1 Mom Last1 555-0001 555-9001");
    EXPECT_EQ(contacts.last(), "First9 Last9 Mom Last9 555-0009 555-9009");

    team.click("Command3");
    dialog.click("Option1_1");
    f.platform.expectPrintDialog().toPdf(dir.filePath("players.pdf"));
    dialog.click("cmdPrint");
    const auto pages = pdfPages(dir.filePath("players.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    QStringList page1;
    // simplified() collapses runs of blanks, as the PDF text spacing varies.
    for (const QString& l : pages[0]) page1 << l.simplified();
    EXPECT_EQ(page1.mid(1, 7), QStringList({"Player Information for Tigers", "First1 Last1 -- , , Jersey#",
                                            "Contact #1: Mom Last1 555-0001 Contact #2: 555-9001", "Birthdate: Age:",
                                            "Equipment Issued: Pads", "PLAYER NOTES:", "Bats left, throws right."}));
    EXPECT_EQ(pages[1].front().simplified(), "First8 Last8 -- , , Jersey#");
}

}  // namespace
}  // namespace kv::test
