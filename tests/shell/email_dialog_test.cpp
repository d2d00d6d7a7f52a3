/*
 * Tests for the e-mail dialog. They fill the team record and roster through the Email fixture,
 * open the dialog in one of its modes and check four things: the name rows it builds, its layout,
 * its keys, and what it hands to the fake platform. Each name row is a check box c1_k with a
 * hidden label l1_k holding its address. In team mode Compose opens one mailto link. In the other
 * modes it sends the last HTML page as an attachment. Coaches and players must be set before
 * open(), because open() shows the window.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>

#include "shell/email_dialog.h"
#include "shell/email_logic.h"
#include "support/accessibility_check.h"
#include "support/alt_keys.h"
#include "support/journey.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::WindowDriver;

namespace {

// Name parts and address for one roster row. Leaving email empty gives a row whose box stays
// greyed.
struct Person {
    QString first, last, email;
};

// Per-test fixture. Its constructor registers a factory for the "email2" window and sets the last
// HTML page, which the non-team modes attach and Preview opens.
struct Email {
    AppFixture f;
    // Declared after f, so f is constructed first and f.ui can be called here.
    WindowDriver ui = f.ui(QStringLiteral("email2"));
    Email() {
        f.app->windows.add(QStringLiteral("email2"), WindowKind::TopLevel, [](App& a) { return new EmailDialog(a); });
        state().LastHtmlFile = QStringLiteral("/reports/Tigers Schedule.htm");
    }
    TeamState& state() { return f.app->state; }

    // Writes all six coach fields of TeamInfo(1). Omitted assistants are written as empty strings,
    // so a later call fully replaces an earlier one.
    void coaches(const QString& head, const QString& headMail, const QString& a1 = QString(),
                 const QString& a1Mail = QString(), const QString& a2 = QString(), const QString& a2Mail = QString()) {
        TeamInfoRecord& r = state().TeamInfo(1);
        r.set(TeamInfoRecord::HeadCoach, head);
        r.set(TeamInfoRecord::HeadCoachEmail, headMail);
        r.set(TeamInfoRecord::AssistCoach1, a1);
        r.set(TeamInfoRecord::AssistCoach1Email, a1Mail);
        r.set(TeamInfoRecord::AssistCoach2, a2);
        r.set(TeamInfoRecord::AssistCoach2Email, a2Mail);
    }
    // Replaces the roster and keeps PlayerCount equal to its size; the tests pass at most 25
    // people, well inside qint16.
    void players(const std::vector<Person>& people) {
        state().Roster.clear();
        for (const Person& p : people) {
            PlayerRecord r;
            r.set(PlayerRecord::FirstName, p.first);
            r.set(PlayerRecord::LastName, p.last);
            r.set(PlayerRecord::Email, p.email);
            state().Roster.push_back(r);
        }
        state().PlayerCount = static_cast<qint16>(people.size());
    }
    // The mode is stored before the window is shown, so the dialog opened here sees it.
    EmailDialog& open(qint16 mode) {
        state().EmailMode = mode;
        f.app->windows.show(QStringLiteral("email2"));
        return f.app->windows.reach<EmailDialog>(QStringLiteral("email2"));
    }
    bool isOpen() const { return ui.isOpen(); }
    // Rows are numbered from 1. A box named c1_0 also exists but stays hidden.
    static QString rowName(int k) { return QStringLiteral("c1_%1").arg(k); }
    QCheckBox* row(int k) { return ui.find<QCheckBox>(rowName(k)); }
    // The address sits in a label that is never shown; the tests read its text.
    QString address(int k) { return ui.text(QStringLiteral("l1_%1").arg(k)); }
    QPushButton* button(const char* name) { return ui.find<QPushButton>(QLatin1String(name)); }
    void tick(int k) { ui.click(rowName(k)); }
};

}  // namespace

// Five rows: three coaches, then two players, in record order.
TEST(EmailDialogRows, CoachesThenPlayersEachWithItsAddress) {
    Email e;
    e.coaches(QStringLiteral(" Ann Lee "), QStringLiteral(" ann@club.org "), QString(),
              QStringLiteral("helper@club.org"), QStringLiteral("Bob Ray"), QString());
    e.players({{QStringLiteral("Sam"), QStringLiteral("Ortiz"), QStringLiteral("sam@home.net")},
               {QStringLiteral(" Kim "), QStringLiteral(" Park "), QString()}});
    EmailDialog& d = e.open(EmailTarget::Team);

    // Names and addresses are trimmed. A nameless assistant with an address gets a role caption.
    // Player captions join first and last name with two spaces, so " Kim "/" Park " becomes "Kim
    // Park".
    ASSERT_EQ(d.rowCount(), 5);
    struct Row {
        const char* caption;
        const char* address;
        const char* said;  // what a screen reader reads for the box
    };
    const Row expected[] = {{"Ann Lee", "ann@club.org", "Ann Lee"},
                            {"Assist. Coach1 (no name)", "helper@club.org", "Assist. Coach1 (no name)"},
                            {"Bob Ray", "", "Bob Ray"},
                            {"Sam  Ortiz", "sam@home.net", "Sam  Ortiz"},
                            {"Kim  Park", "", "Kim  Park"}};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(QString(e.row(k)->text()).remove(u'&'), expected[k - 1].caption);  // its letter aside
        EXPECT_EQ(e.address(k), expected[k - 1].address);
        // A box can be ticked only when its row has an address: Bob Ray and Kim Park are greyed.
        EXPECT_EQ(e.row(k)->isEnabled(), qstrlen(expected[k - 1].address) > 0);
        EXPECT_FALSE(e.row(k)->isHidden());
        EXPECT_FALSE(e.row(k)->isChecked());
        EXPECT_TRUE(e.ui.find(QStringLiteral("l1_%1").arg(k))->isHidden());
        // A screen reader gets the caption as the name and the address as the description, since
        // the address label itself is hidden.
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(e.row(k));
        EXPECT_EQ(said->text(QAccessible::Name), expected[k - 1].said);
        EXPECT_EQ(said->text(QAccessible::Description), expected[k - 1].address);
    }
    EXPECT_TRUE(e.row(0)->isHidden());
    EXPECT_EQ(test::accessibilityProblems(&d), QStringList{});
    // Rows follow each other down the left side.
    EXPECT_EQ(e.row(2)->y() - e.row(1)->y(), kEmailRowHeight);
    // Compose starts greyed because nothing is ticked yet.
    EXPECT_FALSE(e.button("cmdPrint")->isEnabled());
}

// A row shows no empty box: one without a name says whose address it is, and one with neither a
// name nor an address, which could never be ticked, is left out.
TEST(EmailDialogRows, NamelessRowsSayWhoseAddressOrAreLeftOut) {
    // Each case starts from a fresh fixture. The expected captions list is also the expected row
    // count.
    struct Case {
        const char* what;
        QString head, headMail, player, playerMail;
        QStringList captions;
    };
    const QString mail = QStringLiteral("x@club.org");
    const Case cases[] = {
        {"a never written team record, no players", QString(), QString(), QString(), QString(), {}},
        {"nameless coach with an address", QString(), mail, QString(), QString(), {"Head Coach (no name)"}},
        {"blank name", QStringLiteral("   "), mail, QString(), QString(), {"Head Coach (no name)"}},
        {"nameless player with an address", QString(), QString(), QString(), mail, {"Player (no name)"}},
        {"named, no address", QStringLiteral("Ann"), QString(), QStringLiteral("Bo"), QString(), {"Ann", "Bo  Lee"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Email e;  // TeamInfo(1) as an empty admin.dax leaves it: NUL bytes
        // coaches() is skipped when the case has nothing to write, so the record stays as the
        // fixture left it.
        if (!c.head.isEmpty() || !c.headMail.isEmpty()) e.coaches(c.head, c.headMail);
        if (!c.player.isEmpty() || !c.playerMail.isEmpty())
            e.players({{c.player, c.player.isEmpty() ? QString() : QStringLiteral("Lee"), c.playerMail}});
        EmailDialog& d = e.open(EmailTarget::Team);
        ASSERT_EQ(d.rowCount(), c.captions.size());
        for (int k = 1; k <= d.rowCount(); ++k) {
            EXPECT_EQ(QString(e.row(k)->text()).remove(u'&'), c.captions[k - 1]);  // its letter aside
            EXPECT_EQ(QAccessible::queryAccessibleInterface(e.row(k))->text(QAccessible::Name), c.captions[k - 1]);
        }
        EXPECT_EQ(test::accessibilityProblems(&d), QStringList{});
    }
}

// With an address among the names (none: NoAddressAtAllIsSaid), the window's height follows
// the rows.
TEST(EmailDialogRows, TheWindowGrowsPastSevenRows) {
    // One shared address keeps every box enabled, so no no-address line changes the height.
    const Person p{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a@b.c")};
    struct Case {
        int players;
        int height;
    };
    // Up to seven rows the design height holds. Past that the height is two row heights more than
    // the rows: 8 players give 10 * kEmailRowHeight and 25 give 27.
    for (const Case c : {Case{7, kEmailDesignHeight}, Case{8, 10 * kEmailRowHeight}, Case{25, 27 * kEmailRowHeight}}) {
        Email e;
        e.players(std::vector<Person>(static_cast<std::size_t>(c.players), p));
        EmailDialog& d = e.open(EmailTarget::Team);
        EXPECT_EQ(d.rowCount(), c.players);  // no coach has a name or an address
        EXPECT_EQ(d.height(), c.height) << c.players;
        // The last row must still fit inside the grown window.
        EXPECT_LE(e.row(d.rowCount())->geometry().bottom(), d.height());
    }
}

// Each mode shows its own buttons; in each, every button has an Alt letter of its own, and the
// letter works from a name's box.
TEST(EmailDialogKeys, EveryModesButtonsHaveTheirOwnAltLetters) {
    // Runs once per mode, since each mode labels its buttons differently.
    for (const qint16 mode : {EmailTarget::Team, EmailTarget::Schedule, EmailTarget::Stats}) {
        SCOPED_TRACE(mode);
        Email e;
        e.coaches(QStringLiteral("Ann"), QStringLiteral("ann@club.org"));
        EmailDialog& d = e.open(mode);
        EXPECT_EQ(test::buttonsWithoutALetter(&d), QStringList{});
        EXPECT_EQ(test::sharedAltLetters(&d), QStringList{});

        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        e.row(1)->setFocus();
        // The keys go to the focused name box, so this shows the Alt letters work while a row has
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);  // Select All
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.row(1)->isChecked(); }));
        // In Schedule and Stats, Alt+E reaches "&email …". Team mode's button is "&Compose email",
        // so Alt+E does nothing there and Alt+C is sent instead.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        if (mode == EmailTarget::Team) {
            EXPECT_TRUE(e.isOpen()) << "no Alt+E in the team's mode";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !e.isOpen(); }));
        // Compose records the ticked addresses, then closes the dialog.
        EXPECT_EQ(e.state().EmailRecipients, "ann@club.org");
    }
}

// With not one address among the names every box is greyed; a line under them says why, and
// goes when one name has an address.
TEST(EmailDialogRows, NoAddressAtAllIsSaid) {
    // The label text is compared with the dialog's own constant rather than a copy of it.
    const QString why = QString::fromLatin1(EmailDialog::kNoAddressText);
    const Person nobody{QStringLiteral("Sam"), QStringLiteral("Ortiz"), QString()};
    const struct {
        const char* what;
        std::vector<Person> players;
        QString headMail;
        bool said;
    } cases[] = {
        {"no names at all", {}, QString(), true},
        {"names without addresses", {nobody, nobody}, QString(), true},
        {"past seven names", std::vector<Person>(9, nobody), QString(), true},
        {"the coach has one", {nobody}, QStringLiteral("ann@club.org"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Email e;
        // Coach "Ann" always gives at least one row, which the position check below relies on.
        e.coaches(QStringLiteral("Ann"), c.headMail);
        e.players(c.players);
        EmailDialog& d = e.open(EmailTarget::Schedule);
        auto* label = d.findChild<QLabel*>(QStringLiteral("lblNoAddress"));
        // The label exists only when no row has an address, so in the last case findChild returns
        // null.
        ASSERT_EQ(label != nullptr, c.said);
        if (!c.said) continue;
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), why);
        // Under the last name and inside the window, whole.
        EXPECT_GT(label->y(), e.row(d.rowCount())->geometry().bottom());
        EXPECT_LE(label->geometry().bottom(), d.height());
        // The label must be tall enough for its wrapped text at its width, so no line is cut off.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_EQ(test::accessibilityProblems(&d), QStringList{});
    }
}

// Rows: Ann with address, Cy without, Sam with address.
TEST(EmailDialogTicks, SelectAllAndDeselectAllTouchOnlyRowsWithAnAddress) {
    Email e;
    e.coaches(QStringLiteral("Ann"), QStringLiteral("ann@club.org"), QStringLiteral("Cy"), QString());
    e.players({{QStringLiteral("Sam"), QStringLiteral("Ortiz"), QStringLiteral("sam@home.net")}});
    e.open(EmailTarget::Team);

    // Command1 ticks every enabled box. Cy's greyed row 2 stays unticked.
    e.ui.click("Command1");
    EXPECT_TRUE(e.row(1)->isChecked());
    EXPECT_FALSE(e.row(2)->isChecked());
    EXPECT_TRUE(e.row(3)->isChecked());
    EXPECT_TRUE(e.button("cmdPrint")->isEnabled());

    // Command2 clears the ticks and greys Compose again.
    e.ui.click("Command2");
    EXPECT_FALSE(e.row(1)->isChecked());
    EXPECT_FALSE(e.row(3)->isChecked());
    EXPECT_FALSE(e.button("cmdPrint")->isEnabled());

    // Compose follows single ticks too.
    e.tick(3);
    EXPECT_TRUE(e.row(3)->isChecked());
    EXPECT_TRUE(e.button("cmdPrint")->isEnabled());
    e.tick(3);
    EXPECT_FALSE(e.button("cmdPrint")->isEnabled());
}

// Assistant 2 has neither a name nor an address, so the rows are: 1 Ann, 2 J Smith, 3 Sam, 4 Ann
// Jr.
TEST(EmailDialogCompose, TeamModeOpensAMailtoLinkOfTheTickedAddresses) {
    struct Case {
        const char* what;
        std::vector<int> ticked;
        const char* link;
        const char* recipients;
    };
    const Case cases[] = {
        {"one address, no comma", {3}, "mailto:sam@home.net", "sam@home.net"},
        {"row order, no blanks",
         {4, 1, 3},
         "mailto:ann@club.org,sam@home.net,ann@club.org",
         "ann@club.org,sam@home.net,ann@club.org"},
        {"each address encoded", {2}, "mailto:smith%2C%20j%3Fx%26y@club.org", "smith, j?x&y@club.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Email e;
        e.coaches(QStringLiteral("Ann"), QStringLiteral("ann@club.org"), QStringLiteral("J Smith"),
                  QStringLiteral("smith, j?x&y@club.org"));
        e.players({{QStringLiteral("Sam"), QStringLiteral("Ortiz"), QStringLiteral("sam@home.net")},
                   {QStringLiteral("Ann"), QStringLiteral("Jr"), QStringLiteral("ann@club.org")}});
        e.open(EmailTarget::Team);
        // In team mode the Preview button (Command3) is hidden.
        EXPECT_EQ(e.button("cmdPrint")->text(), "&Compose email");
        EXPECT_TRUE(e.button("Command3")->isHidden());
        for (int k : c.ticked) e.tick(k);
        e.ui.click("cmdPrint");

        // Team mode goes only through a mailto link, with no attached send. EmailRecipients keeps
        // the unencoded addresses joined by commas.
        EXPECT_EQ(e.f.platform.mailtoLinks(), QStringList{QString::fromUtf8(c.link)});
        EXPECT_TRUE(e.f.platform.sentMails().empty());
        EXPECT_EQ(e.state().EmailRecipients, c.recipients);
        EXPECT_FALSE(e.isOpen());
    }
}

// An empty list gives an empty string, not a bare "mailto:". In addresses, ' and + are kept, while
// % becomes %25 and # becomes %23.
TEST(EmailDialogLogic, MailtoLinkKeepsCommasBetweenAddressesOnly) {
    EXPECT_EQ(mailtoLink({}), "");
    EXPECT_EQ(mailtoLink({QStringLiteral("a@b.c")}), "mailto:a@b.c");
    EXPECT_EQ(mailtoLink({QStringLiteral("o'neil+x@b.c"), QStringLiteral("50%@b.c#1")}),
              "mailto:o'neil+x@b.c,50%25@b.c%231");
}

// Mode None still attaches the page. It only shares Team's Compose caption and hides Preview.
TEST(EmailDialogCompose, OtherModesSendTheLastPageAttached) {
    struct Case {
        qint16 mode;
        const char* compose;
        const char* preview;  // nullptr: Preview hidden
    };
    const Case cases[] = {{EmailTarget::Schedule, "&email Schedule", "&Preview Schedule"},
                          {EmailTarget::Stats, "&email Stats", "&Preview Stats"},
                          {EmailTarget::None, "&Compose email", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compose);
        Email e;
        e.coaches(QStringLiteral("Ann"), QStringLiteral("ann@club.org"));
        e.players({{QStringLiteral("Sam"), QStringLiteral("Ortiz"), QStringLiteral("sam@home.net")}});
        e.open(c.mode);
        EXPECT_EQ(e.button("cmdPrint")->text(), c.compose);
        EXPECT_EQ(e.button("Command3")->isHidden(), c.preview == nullptr);
        if (c.preview) {
            EXPECT_EQ(e.button("Command3")->text(), c.preview);
        }

        // Command1 ticks both rows, so the mail goes to both addresses in row order.
        e.ui.click("Command1");
        e.ui.click("cmdPrint");
        ASSERT_EQ(e.f.platform.sentMails().size(), 1u);
        const auto& mail = e.f.platform.sentMails()[0];
        EXPECT_EQ(mail.recipients, (QStringList{"ann@club.org", "sam@home.net"}));
        EXPECT_EQ(mail.subject, "");
        EXPECT_EQ(mail.attachment, "/reports/Tigers Schedule.htm");
        EXPECT_TRUE(e.f.platform.mailtoLinks().isEmpty());
        EXPECT_EQ(e.state().EmailRecipients, "ann@club.org,sam@home.net");
        EXPECT_FALSE(e.isOpen());
    }
}

// A mail or a page no program takes, at once or when the program started gives up, is said, with
// what it needs and where it would go or where the page is, once, after the dialog has closed.
TEST(EmailDialogCompose, AMailOrPageNoProgramTakesIsSaid) {
    // Messages show the page path with the platform's native separators.
    const QString page = QDir::toNativeSeparators(QStringLiteral("/reports/Tigers Schedule.htm"));
    const struct {
        const char* what;
        qint16 mode;
        const char* button;
        QString said;
        bool closes;
    } cases[] = {
        {"mailto link", EmailTarget::Team, "cmdPrint",
         "No program on this computer could open the e-mail, so it is not shown. It needs an e-mail "
         "program.\n\nThe message was to ann@club.org",
         true},
        {"page attached", EmailTarget::Schedule, "cmdPrint",
         "No program on this computer could open the e-mail, so it is not shown. It needs an e-mail "
         "program.\n\nThe page it would send is " +
             page,
         true},
        {"preview", EmailTarget::Stats, "Command3",
         "No program on this computer could open the page, so it is not shown. It is a web page: it needs a web "
         "browser.\n\nThe file is " +
             page,
         false},
    };
    for (const auto& c : cases) {
        // Each case runs with two failures. "At once": the send or shell call reports failure
        // immediately. "Later": the call succeeds but the opener reports failure afterwards.
        for (const bool later : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (later ? ", later" : ", at once"));
            Email e;
            e.coaches(QStringLiteral("Ann"), QStringLiteral("ann@club.org"));
            if (later) {
                e.f.platform.setOpenersFindAProgram(false);
            } else {
                e.f.platform.setMailResult(false);
                e.f.platform.setShellResult(false);
            }
            e.open(c.mode);
            e.tick(1);
            // The immediate failure is expected during the click, so it is registered before it.
            if (!later) e.f.platform.expectMessage(MsgResult::OK).withText(c.said).withTitle("email");
            e.ui.click(c.button);
            EXPECT_EQ(e.isOpen(), !c.closes);
            e.f.platform.verify();
            // A late failure shows nothing until reportOpenerFailures. Only then does its message
            // appear, once.
            if (later) {
                EXPECT_TRUE(e.f.platform.shownMessages().empty());
                e.f.platform.expectMessage(MsgResult::OK).withText(c.said).withTitle("email");
                e.f.platform.reportOpenerFailures();
                e.f.platform.verify();
            }
            // Reporting again must not repeat the message: exactly one is shown per case.
            e.f.platform.reportOpenerFailures();
            EXPECT_EQ(e.f.platform.shownMessages().size(), 1u);
        }
    }
}

// Preview opens the last page, keeps the dialog and its ticks, and sends nothing.
TEST(EmailDialogPreview, OpensTheLastPageAndStaysOpen) {
    Email e;
    e.coaches(QStringLiteral("Ann"), QStringLiteral("ann@club.org"));
    e.open(EmailTarget::Stats);
    e.tick(1);
    e.ui.click("Command3");
    EXPECT_EQ(e.f.platform.openedFiles(), QStringList{"/reports/Tigers Schedule.htm"});
    EXPECT_TRUE(e.isOpen());
    EXPECT_TRUE(e.row(1)->isChecked());
    EXPECT_TRUE(e.f.platform.sentMails().empty());
}

TEST(EmailDialogWindow, ClosesWhenAnotherWindowOfTheProgramBecomesActive) {
    Email e;
    EmailDialog& d = e.open(EmailTarget::Team);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // A plain widget of the same application counts as another window of the program.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(e.isOpen());
}

TEST(EmailDialogWindow, EscapeClosesIt) {
    Email e;
    e.coaches(QStringLiteral("Hal Ames"), QStringLiteral("hal@example.org"));
    EmailDialog& d = e.open(EmailTarget::Team);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    e.ui.find(Email::rowName(1))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // flush runs before the check, so anything the key press left pending has taken effect.
    WindowDriver::flush();
    EXPECT_FALSE(e.isOpen());
    // Closing with Escape sends no mail.
    EXPECT_TRUE(e.f.platform.sentMails().empty());
}
