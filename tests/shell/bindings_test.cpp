// The record-to-controls table and the grid column table.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "shell/bindings.h"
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
