// The record-to-controls table and the grid column table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <optional>
#include <string>

#include "shell/bindings.h"
#include "shell/notes_box.h"
#include "support/window_driver.h"
#include "teamdata/columns.h"
#include "teamdata/records.h"

using namespace kv;

TEST(RecordBinding, ShowsAndStoresEachFieldByItsControlsKind) {
    QLineEdit first, zip;
    QComboBox place;
    place.setEditable(true);
    QCheckBox cap;
    TriggerLabel birth(QStringLiteral("Lblbirth"));
    RecordBinding<PlayerRecord> b;
    b.bind(&first, PlayerRecord::FirstName)
        .bind(&zip, PlayerRecord::PostalCode, Typed::AsTyped)
        .bind(&place, PlayerRecord::City)
        .bind(&cap, PlayerRecord::EquipCap)
        .bind(&birth, PlayerRecord::BirthDate);

    PlayerRecord stored;
    stored.set(PlayerRecord::FirstName, QStringLiteral("  Ann"));
    stored.set(PlayerRecord::City, QStringLiteral("Oslo"));
    stored.set(PlayerRecord::EquipCap, true);
    stored.set(PlayerRecord::BirthDate, QStringLiteral("May 01, 2010"));
    b.show(stored);
    EXPECT_EQ(first.text(), "Ann");
    EXPECT_EQ(place.currentText(), "Oslo");
    EXPECT_TRUE(cap.isChecked());
    EXPECT_EQ(birth.text(), "May 01, 2010");

    first.setText(QStringLiteral(" Bea "));
    zip.setText(QStringLiteral(" 0150 "));
    cap.setChecked(false);
    PlayerRecord out;
    b.store(out);
    EXPECT_EQ(out.get(PlayerRecord::FirstName), QStringLiteral("Bea").leftJustified(25));
    EXPECT_EQ(out.get(PlayerRecord::PostalCode), QStringLiteral(" 0150 ").leftJustified(20));
    EXPECT_FALSE(out.get(PlayerRecord::EquipCap));
    EXPECT_EQ(out.shown(PlayerRecord::City), "Oslo");
}

TEST(RecordBinding, ShowingTheTextABoxHoldsRunsNothingAndPaddedKeepsTheBlanks) {
    QLineEdit box;
    RecordBinding<TeamInfoRecord> b;
    b.bind(&box, TeamInfoRecord::TeamName);
    TeamInfoRecord t;
    t.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    b.show(t);
    QSignalSpy changed(&box, &QLineEdit::textChanged);
    b.show(t);
    EXPECT_EQ(changed.count(), 0);
    b.show(t, Shown::Padded);
    EXPECT_EQ(box.text(), QStringLiteral("Tigers").leftJustified(50));
}

TEST(ShownField, CutsAtTheFirstNulThenTrimsBlanks) {
    const struct {
        QString stored;
        QString trimmed;
        QString padded;
    } cases[] = {
        {QStringLiteral("Ann   "), "Ann", "Ann   "},
        {QString::fromUtf16(u"  Ann\0\0\0", 8), "Ann", "  Ann"},
        {QString::fromUtf16(u"Ann  \0xy", 8), "Ann", "Ann  "},
        {QString(3, QChar(0)), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownField(c.stored, Shown::Trimmed), c.trimmed);
        EXPECT_EQ(shownField(c.stored, Shown::Padded), c.padded);
    }
}

TEST(GridColumns, TheGridAndTheStoreReadOneTable) {
    const GridColumn columns[] = {
        {QStringLiteral("AB"), GameStatsRecord::AtBats, QString()},
        {QStringLiteral("SLG"), GameStatsRecord::Slugging, QStringLiteral("#0.000")},
    };
    GameStatsRecord r;
    storeCell(r, columns[0], 3, QStringLiteral("4.5"));  // whole numbers round half to even
    storeCell(r, columns[1], 3, QStringLiteral("0.5x"));
    EXPECT_EQ(r.get(GameStatsRecord::AtBats, 3), 4);
    EXPECT_FLOAT_EQ(r.get(GameStatsRecord::Slugging, 3), 0.5f);
    EXPECT_EQ(cellText(r, columns[0], 3), "4");
    EXPECT_EQ(cellText(r, columns[1], 3), "0.500");
    EXPECT_EQ(columnNamed(columns, QStringLiteral("SLG")), &columns[1]);
    EXPECT_EQ(columnNamed(columns, QStringLiteral("OBP")), nullptr);
}

// A letter the team files' single-byte text has no byte for would be stored as "?": every box
// that stores into a team file refuses it, typed or pasted, and names it; the rest of the typing
// goes in, and what the box shows is what is stored.
class StoredLetters : public ::testing::Test {
protected:
    static void paste(QWidget* box, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    static QByteArray firstNameBytes(const PlayerRecord& p) {
        return QByteArray(reinterpret_cast<const char*>(p.bytes.data()) + PlayerRecord::FirstName.off, 25);
    }
    // What the notice of the box's window says; empty while none shows.
    static QString said(const QWidget* box) {
        const QLabel* notice = refusalNotice(box->window());
        return notice && !notice->isHidden() ? notice->text() : QString();
    }
    static void quiet(const QWidget* box) {
        if (QLabel* notice = refusalNotice(box->window())) notice->hide();
    }
};

TEST_F(StoredLetters, BoxesRefuseLettersTheFileCannotHoldAndSayWhich) {
    QLineEdit plain, limited;
    limited.setValidator(new StoredTextLimit(&limited, 12));
    QComboBox listBox;
    listBox.setEditable(true);
    RecordBinding<PlayerRecord> boxOf[3];
    boxOf[0].bind(&plain, PlayerRecord::FirstName);
    boxOf[1].bind(&limited, PlayerRecord::FirstName);
    boxOf[2].bind(&listBox, PlayerRecord::FirstName);
    QLineEdit* lines[] = {&plain, &limited, listBox.lineEdit()};
    const QString lukasz = QStringLiteral("Łukasz");
    const struct {
        bool pasted;
        QString before, input, shown, refused;
    } cases[] = {
        {false, QString(), lukasz, QStringLiteral("ukasz"), QStringLiteral("Ł")},
        {true, QString(), lukasz, QStringLiteral("ukasz"), QStringLiteral("Ł")},  // the rest of a paste goes in
        {true, QStringLiteral("Jo "), QStringLiteral("Żółć €"), QStringLiteral("ó €"), QStringLiteral("Żłć")},
        {true, QStringLiteral("Jo "), QStringLiteral("ŁŁ"), QString(), QStringLiteral("Ł")},
        {true, QString(), QStringLiteral("Zoë Ærø €5"), QStringLiteral("Zoë Ærø €5"), QString()},
        {false, QString(), QStringLiteral("a😀b"), QStringLiteral("ab"), QStringLiteral("😀")},
    };
    for (int b = 0; b < 3; ++b) {
        for (const auto& c : cases) {
            QLineEdit* box = lines[b];
            box->setText(c.before);
            box->end(false);
            quiet(box);
            if (c.pasted)
                paste(box, c.input);
            else
                test::WindowDriver::typeKeys(box, c.input);
            const QString what = QStringLiteral("box %1, %2").arg(b).arg(c.input);
            EXPECT_EQ(box->text(), c.before + c.shown) << qPrintable(what);
            PlayerRecord stored;
            boxOf[b].store(stored);
            EXPECT_EQ(firstNameBytes(stored), toCp1252(trimBlanks(c.before + c.shown)).leftJustified(25))
                << qPrintable(what);
            EXPECT_EQ(said(box), c.refused.isEmpty() ? QString() : unstorableLettersMessage(c.refused))
                << qPrintable(what);
        }
    }
    // The length limit holds alongside.
    limited.clear();
    QTest::keyClicks(&limited, QStringLiteral("Maximilianus Jo"));
    EXPECT_EQ(limited.text(), QStringLiteral("Maximilianus"));
}

TEST_F(StoredLetters, TheMessageNamesEachLetterOnce) {
    EXPECT_EQ(unstorableCharacters(QStringLiteral("ŁŁukasz Żółć😀😀")), QStringLiteral("ŁŻłć😀"));
    EXPECT_EQ(unstorableCharacters(QStringLiteral("Zoë Ærø €5 ?")), QString());
    EXPECT_EQ(unstorableLettersMessage(QStringLiteral("Ł😀")),
              QStringLiteral("Team files can only hold Western European letters and signs: \"Ł\", \"😀\" cannot be "
                             "stored."));
}

// The rule by itself, for the edits a figure's box and a name's box meet: what an edit put in is
// found by what the texts share at either end, never by half a character; of it stay the letters
// the box takes and what fits the width.
TEST(KeepWhatFits, TakesTheBoxsLettersWholeCharactersAndTheWidth) {
    const QString grin = QStringLiteral("\U0001F600");  // two UTF-16 halves
    const QString wink = QStringLiteral("\U0001F609");  // the same first half
    const struct {
        const char* what;
        QString before, after;
        qsizetype afterCursor, width;  // what the edit left after the cursor
        Letters letters;
        QString text, leftOut;
        qsizetype pastWidth;
        qsizetype pastFigure = 0;  // what followed the letter that ended a figure
    } cases[] = {
        {"a paste's figure ends at its first other letter", "", QStringLiteral("7中") + grin + QStringLiteral("8€9"), 0,
         3, Letters::Digits, "7", QStringLiteral("中"), 0, 4},
        {"letters before a figure are left out alone", "", QStringLiteral("€") + grin + QStringLiteral("42"), 0, 3,
         Letters::Digits, "42", QStringLiteral("€") + grin, 0},
        {"a figure ending at half a character names it whole", "", QStringLiteral("5") + grin + QStringLiteral("6"), 0,
         3, Letters::Digits, "5", grin, 0, 1},
        {"no digits join across a word", "", QStringLiteral("2 runs, 1.5 hits"), 0, 3, Letters::Digits, "2", " ", 0,
         14},
        {"digits past the width", "12", "12345", 0, 3, Letters::Digits, "123", "", 2},
        {"a point in a whole number", "", "4.5", 0, 3, Letters::Digits, "4.5", "", 0},
        {"one point in a whole number", "2.", "2..", 0, 3, Letters::Digits, "2.", ".", 0},
        {"a comma typed is the point", "2", "2,", 0, 3, Letters::Digits, "2.", "", 0},
        {"a comma beside a point is a second one", "2.", "2.,", 0, 3, Letters::Digits, "2.", ",", 0},
        {"a decimal comma pasted", "", "6,2", 0, 5, Letters::Decimal, "6.2", "", 0},
        {"a whole number's decimals take no width", "", "13.25", 0, 3, Letters::Digits, "13.25", "", 0},
        {"a point typed at a full whole number", "123", "123.", 0, 3, Letters::Digits, "123.", "", 0},
        {"past the width before its point the rest goes", "", "12345.6", 0, 3, Letters::Digits, "123", "", 4},
        {"whole digits put in count with those behind them", "1.5", "991.5", 3, 2, Letters::Digits, "91.5", "", 1},
        {"decimals take their width", "", "13.25", 0, 3, Letters::Decimal, "13.", "", 2},
        {"one point in a decimal: the second ends it", "", "6.2.5", 0, 5, Letters::Decimal, "6.2", ".", 0, 1},
        {"a point beside one kept", "6.", "6.2.", 0, 5, Letters::Decimal, "6.2", ".", 0},
        {"a point typed before one kept", ".5", "..5", 2, 5, Letters::Decimal, ".5", ".", 0},
        {"storable letters, counted as characters", "Jo", QStringLiteral("Jo") + grin + QStringLiteral("Zoë"), 0, 4,
         Letters::Storable, "JoZo", grin, 1},
        {"one emoji for another: the halves go together", QStringLiteral("a") + grin, QStringLiteral("a") + wink, 0, 5,
         Letters::Storable, "a", wink, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KeptEdit edit = keepWhatFits(c.before, c.after, c.after.size() - c.afterCursor, c.width, c.letters);
        EXPECT_EQ(edit.text, c.text);
        EXPECT_EQ(edit.letters, c.leftOut);
        EXPECT_EQ(edit.pastWidth, c.pastWidth);
        EXPECT_EQ(edit.pastFigure, c.pastFigure);
        EXPECT_EQ(edit.cursor, c.text.size() - c.afterCursor);
    }
    // Pasted over a selected "7", a figure is read from its own first character, not from past the
    // 7 both texts begin with ("78" would join digits across the letters).
    const KeptEdit over = keepWhatFits(QStringLiteral("7"), QStringLiteral("7中") + grin + QStringLiteral("8€9"), 7, 3,
                                       Letters::Digits, EditPlace{0, 1});
    EXPECT_EQ(over.text, "7");
    EXPECT_EQ(over.letters, QStringLiteral("中"));
    EXPECT_EQ(over.pastFigure, 4);
    EXPECT_EQ(over.cursor, 1);
    EXPECT_EQ(notAFigureMessage(QStringLiteral("x.x"), Letters::Decimal),
              "This figure takes only digits and one decimal point: \"x\", \".\" were left out.");
    EXPECT_EQ(leftOutMessage(QStringLiteral("."), 3, 0, Letters::Digits),
              "This figure takes only digits: \".\" was left out.");
    EXPECT_EQ(leftOutMessage(QStringLiteral(" "), 3, 0, Letters::Digits, 14),
              "This figure takes only digits: \" \" was left out. The figure ends there: 14 more characters were left "
              "out.");
}

// A whole number's box shows, once left, the number Save stores: its text read as a number and
// rounded with halves to the even neighbour, as the stores round.
TEST(WholeFigureText, IsTheNumberRoundedAsSaveRoundsIt) {
    const struct {
        const char* text;
        std::optional<QString> shown;
    } cases[] = {
        {"2.5", "2"}, {"3.5", "4"}, {"0.51", "1"},        {"2.", "2"},     {".5", "0"},    {".", "0"},
        {"25", {}},   {"", {}},     {"32767.4", "32767"}, {"32767.5", {}}, {"007.9", "8"},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeFigureText(QString::fromLatin1(c.text)), c.shown) << c.text;
    EXPECT_EQ(tooLongMessage(1, 2), "Only 1 character fits here: 2 more were left out.");
}

// Typed key by key, "2.5" reaches a whole number's box whole, and leaving the box for another
// control shows 2; another window taking the keys meanwhile is no leaving, so the digits typed
// after it follow the point. A save settles the box that still has the focus; a number with
// decimals and a text the window wrote stand.
TEST_F(StoredLetters, AWholeNumberShowsWhatIsStoredOnceLeft) {
    QWidget form;
    auto* whole = new QLineEdit(&form);
    whole->setValidator(new StoredTextLimit(whole, 3, Letters::Digits));
    auto* decimal = new QLineEdit(&form);
    decimal->setValidator(new StoredTextLimit(decimal, 5, Letters::Decimal));
    auto* written = new QLineEdit(&form);
    written->setValidator(new StoredTextLimit(written, 3, Letters::Digits));
    decimal->move(0, 40);
    written->move(0, 80);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    whole->setFocus();
    test::WindowDriver::typeKeys(whole, QStringLiteral("2."));
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_EQ(whole->text(), "2.");
    }
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(whole->hasFocus());
    test::WindowDriver::typeKeys(whole, QStringLiteral("5"));
    EXPECT_EQ(whole->text(), "2.5");
    QTest::keyClick(whole, Qt::Key_Tab);
    ASSERT_TRUE(decimal->hasFocus());
    EXPECT_EQ(whole->text(), "2");

    test::WindowDriver::typeKeys(decimal, QStringLiteral("2.5"));
    written->setText(QStringLiteral("2.5"));
    whole->setFocus();
    whole->selectAll();
    paste(whole, QStringLiteral("3.5"));
    EXPECT_EQ(whole->text(), "3.5");
    settleFigures(&form);
    EXPECT_EQ(whole->text(), "4");
    EXPECT_TRUE(whole->hasFocus());
    written->setFocus();
    whole->setFocus();
    EXPECT_EQ(decimal->text(), "2.5");
    EXPECT_EQ(written->text(), "2.5");
}

TEST_F(StoredLetters, ANotesBoxTakesSuchLettersOutAsTheyArrive) {
    NotesBox notes;
    holdToStoredText(&notes);
    notes.setStoredText(QStringLiteral("Line one\r\n"));
    QSignalSpy changed(&notes, &QPlainTextEdit::textChanged);
    notes.moveCursor(QTextCursor::End);
    test::WindowDriver::typeKeys(&notes, QStringLiteral("Łukasz"));
    EXPECT_EQ(notes.storedText(), QStringLiteral("Line one\r\nukasz"));
    EXPECT_EQ(said(&notes), unstorableLettersMessage(QStringLiteral("Ł")));

    paste(&notes, QStringLiteral(" Żółć\nZoë"));
    EXPECT_EQ(notes.storedText(),
              QStringLiteral("Line one\r\nukasz óZoë").replace(QStringLiteral("óZ"), QStringLiteral("ó\r\nZ")));
    EXPECT_EQ(said(&notes), unstorableLettersMessage(QStringLiteral("Żłć")));
    // One undo takes the paste back whole, with nothing of it left over.
    notes.undo();
    EXPECT_EQ(notes.storedText(), QStringLiteral("Line one\r\nukasz"));

    // A line break typed with Shift is a line break, stored as any other.
    QTest::keyClick(&notes, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&notes, QStringLiteral("x"));
    EXPECT_EQ(notes.storedText(), QStringLiteral("Line one\r\nukasz\r\nx"));
    EXPECT_GT(changed.count(), 0);
}

// A box bound to a field takes at most the field's width, typed or pasted, and says so; the
// tighter limit a box has already stands, and a longer text the window writes shows whole.
TEST_F(StoredLetters, BoundBoxesTakeAtMostTheirFieldsWidth) {
    QLineEdit phone, named, jersey;
    named.setValidator(new StoredTextLimit(&named, 12));
    jersey.setValidator(new QIntValidator(&jersey));
    QComboBox city;
    city.setEditable(true);
    RecordBinding<PlayerRecord> b;
    b.bind(&phone, PlayerRecord::Phone1)
        .bind(&named, PlayerRecord::FirstName)
        .bind(&jersey, PlayerRecord::JerseyNumber)
        .bind(&city, PlayerRecord::City);
    const QString digits = QStringLiteral("1234567890123456789012345");
    const struct {
        QLineEdit* box;
        qsizetype limit;
    } boxes[] = {{&phone, 14}, {&named, 12}, {city.lineEdit(), 20}};
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.limit);
        c.box->clear();
        quiet(c.box);
        test::WindowDriver::typeKeys(c.box, digits);
        EXPECT_EQ(c.box->text(), digits.left(c.limit));
        EXPECT_EQ(said(c.box), tooLongMessage(c.limit, 1));

        c.box->clear();
        quiet(c.box);
        paste(c.box, digits.left(c.limit + 3));  // the head goes in
        EXPECT_EQ(c.box->text(), digits.left(c.limit));
        EXPECT_EQ(said(c.box), tooLongMessage(c.limit, 3));
        quiet(c.box);
        paste(c.box, QStringLiteral("12"));  // a full box takes nothing more
        EXPECT_EQ(c.box->text(), digits.left(c.limit));
        EXPECT_EQ(said(c.box), tooLongMessage(c.limit, 2));
        c.box->clear();
        quiet(c.box);
        paste(c.box, digits.left(c.limit));
        EXPECT_EQ(c.box->text(), digits.left(c.limit));
        EXPECT_EQ(said(c.box), QString());
    }
    // A box that takes digits only keeps its own check and gets the width as its length.
    test::WindowDriver::typeKeys(&jersey, digits);
    EXPECT_EQ(jersey.text(), digits.left(4));

    PlayerRecord stored;
    b.store(stored);
    EXPECT_EQ(stored.shown(PlayerRecord::Phone1), digits.left(14));
    EXPECT_EQ(stored.shown(PlayerRecord::City), digits.left(20));

    // Written by the window: shown whole, and typing stops there; a paste over it is held to the
    // width, not to the length of the text shown; deleting still shortens it.
    const QString longName = QStringLiteral("Maximilianus Augustus");  // stored, longer than either box
    for (QLineEdit* box : {&phone, &named}) {
        const qsizetype width = box == &phone ? 14 : 12;
        SCOPED_TRACE(width);
        quiet(box);
        setBoxText(box, longName);
        EXPECT_EQ(box->text(), longName);
        EXPECT_EQ(said(box), QString());
        box->end(false);
        test::WindowDriver::typeKeys(box, QStringLiteral("9"));
        EXPECT_EQ(box->text(), longName);
        EXPECT_EQ(said(box), tooLongMessage(width, 1));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), longName.chopped(1));
        box->selectAll();
        paste(box, digits.left(20));
        EXPECT_EQ(box->text(), digits.left(width));
        EXPECT_EQ(said(box), tooLongMessage(width, 20 - width));
    }
}

// One rule for every box that stores, a line, a list box's line or a notes box: of what comes
// in, the letters a team file can store stay, as many as the width leaves room for (the head of
// a paste); the notice names the letters left out and how many characters went past the width;
// of an edit nothing of which can go in, nothing changes.
TEST_F(StoredLetters, EveryKindOfBoxKeepsWhatFitsAndSaysAllItLeftOut) {
    constexpr qsizetype width = 20;
    const QString full = QStringLiteral("Twenty characters ok");
    const QString big = QStringLiteral("Łódź ").repeated(8000);  // 40,000 characters
    const struct {
        const char* what;
        QString before, pasted, after, letters;
        qsizetype pastWidth;
    } cases[] = {
        {"letters and too long", QString(), QStringLiteral("Zoë Łukasz Żółć and more text"),
         QStringLiteral("Zoë ukasz ó and more"), QStringLiteral("ŁŻłć"), 5},
        {"too long only", QStringLiteral("Jo "), QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
         QStringLiteral("Jo abcdefghijklmnopq"), QString(), 9},
        {"letters only", QStringLiteral("Jo "), QStringLiteral("Łukasz"), QStringLiteral("Jo ukasz"),
         QStringLiteral("Ł"), 0},
        {"nothing storable", QStringLiteral("Jo "), QStringLiteral("ŁŁ😀"), QStringLiteral("Jo "), QStringLiteral("Ł😀"),
         0},
        {"a full box", full, QStringLiteral("xy"), full, QString(), 2},
        {"a long paste, cut once", QStringLiteral("Jo "), big, QStringLiteral("Jo ód ód ód ód ód ód"),
         QStringLiteral("Łź"), 3 * 8000 - 17},
        {"fits", QStringLiteral("Jo "), QStringLiteral("Zoë Ærø €5"), QStringLiteral("Jo Zoë Ærø €5"), QString(), 0},
    };
    QLineEdit line;
    holdToStoredText(&line, width);
    QComboBox listBox;
    listBox.setEditable(true);
    holdToStoredText(&listBox, width);
    NotesBox notes;
    holdToStoredText(&notes, width);
    const struct {
        const char* kind;
        QWidget* box;
        std::function<void(const QString&)> set;
        std::function<QString()> text;
    } boxes[] = {
        {"line", &line,
         [&](const QString& t) {
             line.setText(t);
             line.end(false);
         },
         [&] { return line.text(); }},
        {"list box", listBox.lineEdit(),
         [&](const QString& t) {
             listBox.setEditText(t);
             listBox.lineEdit()->end(false);
         },
         [&] { return listBox.currentText(); }},
        {"notes", &notes,
         [&](const QString& t) {
             notes.setStoredText(t);
             notes.moveCursor(QTextCursor::End);
         },
         [&] { return notes.storedText(); }},
    };
    for (const auto& b : boxes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(b.kind) + ": " + c.what);
            b.set(c.before);
            quiet(b.box);
            paste(b.box, c.pasted);
            EXPECT_EQ(b.text(), c.after);
            const QString expected =
                c.letters.isEmpty() && c.pastWidth == 0 ? QString() : leftOutMessage(c.letters, width, c.pastWidth);
            EXPECT_EQ(said(b.box), expected);
        }
    }
    // The notice in words, both parts.
    EXPECT_EQ(leftOutMessage(QStringLiteral("ŁŻŁ"), width, 5),
              QStringLiteral("Team files can only hold Western European letters and signs: \"Ł\", \"Ż\" cannot be "
                             "stored. Only 20 characters fit here: 5 more were left out."));
}

// The notice beside a box covers no other control where the form has room for it; in a dense
// form it lets the click through to the control under it, and it goes with the focus.
TEST_F(StoredLetters, TheNoticeLeavesTheOtherControlsToTheUser) {
    const struct {
        const char* form;
        QSize size;
        std::vector<QRect> others;  // the refusing box is at (10,80 150x22)
        bool room;
    } forms[] = {
        {"room to the right", {600, 300}, {{10, 104, 150, 22}, {10, 56, 150, 22}, {0, 80, 8, 22}}, true},
        {"dense", {400, 200}, {{10, 104, 380, 90}, {10, 0, 380, 78}, {162, 80, 230, 22}}, false},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        QWidget form;
        form.resize(f.size);
        auto* box = new QLineEdit(&form);
        box->setGeometry(10, 80, 150, 22);
        holdToStoredText(box);
        std::vector<QLineEdit*> others;
        for (const QRect& r : f.others) {
            others.push_back(new QLineEdit(&form));
            others.back()->setGeometry(r);
        }
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        box->setFocus();
        test::WindowDriver::typeKeys(box, QStringLiteral("ł"));
        const QLabel* notice = refusalNotice(&form);
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->isVisible());
        EXPECT_FALSE(notice->geometry().intersects(box->geometry()));
        EXPECT_TRUE(form.rect().contains(notice->geometry()));
        bool covers = false;
        for (QLineEdit* other : others) covers = covers || notice->geometry().intersects(other->geometry());
        EXPECT_EQ(covers, !f.room);
        for (QLineEdit* other : others) {
            const QPoint middle = other->geometry().center();
            EXPECT_EQ(form.childAt(middle), other);
            EXPECT_EQ(QApplication::widgetAt(form.mapToGlobal(middle)), other);
        }
        others.front()->setFocus();
        EXPECT_FALSE(notice->isVisible());
    }
}

// A notes box bound to a field takes what fits its width as stored, each line break two
// characters (CR LF), and the head of a paste that does not fit; it says so.
TEST_F(StoredLetters, ABoundNotesBoxTakesAtMostItsFieldsWidthAsStored) {
    NotesBox notes;
    RecordBinding<PlayerRecord> b;
    b.bind(&notes, PlayerRecord::Notes);
    PlayerRecord shown;
    shown.set(PlayerRecord::Notes, QStringLiteral("Bats left\r\nThrows right"));
    b.show(shown);
    EXPECT_EQ(notes.storedText(), QStringLiteral("Bats left\r\nThrows right"));
    EXPECT_EQ(said(&notes), QString());  // what the window shows is never refused

    notes.moveCursor(QTextCursor::End);
    const QString lines = QStringLiteral("0123456789\n").repeated(20);  // 220 characters, 240 stored
    paste(&notes, lines);
    EXPECT_EQ(notes.storedText().size(), 200);
    EXPECT_EQ(notes.storedText(), (QStringLiteral("Bats left\r\nThrows right") +
                                   QString(lines).replace(QStringLiteral("\n"), QStringLiteral("\r\n")))
                                      .left(200));
    EXPECT_EQ(said(&notes), tooLongMessage(200, 57));  // of 220 pasted, 163 stored in 177
    quiet(&notes);
    test::WindowDriver::typeKeys(&notes, QStringLiteral("x"));
    EXPECT_EQ(notes.storedText().size(), 200);
    EXPECT_EQ(said(&notes), tooLongMessage(200, 1));

    PlayerRecord stored;
    b.store(stored);
    EXPECT_EQ(stored.get(PlayerRecord::Notes), notes.storedText());
}
