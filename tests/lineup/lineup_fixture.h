/*
 * Builds the shared setup for the lineup tests. Free helpers make player records, schedule entries
 * and stored inning records, and recordsOf splits a lineup file's bytes back into records.
 * LineupTest fills the team state in SetUp, and open() then builds a LineupController over that
 * state, the platform and a LineupBoard. load() picks a game through the controller's game list.
 * The remaining members read and write the lineup files directly, queue the message boxes a test
 * must see, and read the board back as lists. TearDown fails the test if any queued message was
 * not shown.
 */
#pragma once
// A lineup controller on a small team (four players, two games and a practice) and its board
// model, with lineup files written and read back byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>
#include <vector>

#include "lineup/lineup_board.h"
#include "lineup/lineup_controller.h"
#include "support/journey.h"
#include "support/team_folder.h"

namespace kv::test {

// Sets the four fields a lineup needs. An empty jersey stays an empty string, so the player has no
// number.
inline PlayerRecord lineupPlayer(const QString& first, const QString& last, qint16 id, const QString& jersey = {}) {
    PlayerRecord p;
    p.set(PlayerRecord::FirstName, first);
    p.set(PlayerRecord::LastName, last);
    p.set(PlayerRecord::PlayerId, id);
    p.set(PlayerRecord::JerseyNumber, jersey);
    return p;
}

// Every entry is for team "Tigers" at "7:00 PM". The tests expect home 1 to list as "Hawks at
// Tigers" and home 0 as "Tigers at Owls".
inline ScheduleEntry lineupGame(qint16 id, const QString& opponent, const QDate& date, qint16 home,
                                qint16 type = GameType::Game) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, id);
    e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
    e.set(ScheduleEntry::Opponent, opponent);
    e.set(ScheduleEntry::HomeGame, home);
    e.set(ScheduleEntry::GameDate, date);
    e.set(ScheduleEntry::GameTime, QStringLiteral("7:00 PM"));
    e.set(ScheduleEntry::GameType, type);
    return e;
}

// One bench row of a stored inning: the player id with his position code (empty: none).
struct StoredRow {
    // Matched against the roster's PlayerId on load. An id not on the roster drops the row.
    qint16 id;
    QString code;
};

// An inning record as a save leaves it: rows 1.. with ids and codes, slots 1.. with names; the
// fields of both halves written (blank-padded), the rest zero.
inline LineupInningRecord storedInning(int inning, const std::vector<StoredRow>& rows,
                                       const std::vector<QString>& batting = {}, qint16 gameId = 7) {
    LineupInningRecord r;
    r.set(LineupInningRecord::GameId, gameId);
    r.set(LineupInningRecord::Inning, static_cast<qint16>(inning));
    // The loop runs from 0 to n inclusive, so index 0 is blanked too. For example, 2 rows and 3
    // batting names give n = 3, and indices 0 to 3 of the three text arrays are set empty.
    // BenchNames is blanked but never filled.
    const int n = static_cast<int>(std::max(rows.size(), batting.size()));
    for (int i = 0; i <= n; ++i) {
        r.set(LineupInningRecord::PositionCodes, i, QString());
        r.set(LineupInningRecord::BattingOrder, i, QString());
        r.set(LineupInningRecord::BenchNames, i, QString());
    }
    // Rows are 1-based in the record: rows[0] is written at index 1.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        r.set(LineupInningRecord::BenchPlayerIds, static_cast<int>(i + 1), rows[i].id);
        r.set(LineupInningRecord::PositionCodes, static_cast<int>(i + 1), rows[i].code);
    }
    for (std::size_t i = 0; i < batting.size(); ++i)
        r.set(LineupInningRecord::BattingOrder, static_cast<int>(i + 1), batting[i]);
    return r;
}

// Only whole records are kept, because the integer division drops a trailing part. For example,
// bytes of 2.5 records give 2 records, and an empty file gives none.
inline std::vector<LineupInningRecord> recordsOf(const QByteArray& bytes) {
    std::vector<LineupInningRecord> out(static_cast<std::size_t>(bytes.size()) / LineupInningRecord::Length);
    for (std::size_t i = 0; i < out.size(); ++i)
        std::copy_n(bytes.constData() + i * LineupInningRecord::Length, LineupInningRecord::Length,
                    reinterpret_cast<char*>(out[i].bytes.data()));
    return out;
}

// 25 NUL bytes: a text field never written.
inline QString neverWritten() { return QString(25, QChar(0)); }
// A written text as stored: blank-padded to 25.
inline QString padded(const QString& text) { return text.leftJustified(25, QLatin1Char(' '), true); }

class LineupTest : public ::testing::Test {
protected:
    // The folder string ends in a separator, which is why the tests append "gone.dax" to it and
    // blockWrites chops one character. Bob's jersey " 12 " carries blanks on purpose, so the load
    // tests can see them trimmed to "12".
    void SetUp() override {
        folder = f.makeTeam(QStringLiteral("Team"), QStringLiteral("Tigers"));
        s().TeamFolder = folder;
        s().InningsPerGame = 9;
        setRoster({lineupPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), 11, QStringLiteral("7")),
                   lineupPlayer(QStringLiteral("Bob"), QStringLiteral("Roy"), 12, QStringLiteral(" 12 ")),
                   lineupPlayer(QStringLiteral("Cy"), QStringLiteral("Fox"), 13, QStringLiteral("3")),
                   lineupPlayer(QStringLiteral("Dee"), QStringLiteral("Ott"), 14, QStringLiteral("44"))});
        setSchedule({lineupGame(7, QStringLiteral("Hawks"), QDate(2026, 5, 2), 1),
                     lineupGame(5, QStringLiteral("Practice"), QDate(2026, 5, 3), 0, GameType::Practice),
                     lineupGame(12, QStringLiteral("Owls"), QDate(2026, 5, 9), 0)});
    }
    // Any queued expectation that no shown message consumed fails here.
    void TearDown() override { f.platform.verify(); }

    TeamState& s() { return f.app->state; }
    // The count is kept equal to the list size. The controller reads both.
    void setRoster(const std::vector<PlayerRecord>& players) {
        s().Roster.items() = players;
        s().PlayerCount = static_cast<qint16>(players.size());
    }
    void setSchedule(const std::vector<ScheduleEntry>& entries) {
        s().ScheduleEntries.items() = entries;
        s().ScheduleCount = static_cast<qint16>(entries.size());
    }

    // The window's load.
    LineupController& open() {
        // Replaces any earlier controller. Write results go through the app's ReportWrite, which
        // is how failures reach expectFailure.
        c = std::make_unique<LineupController>(
            s(), f.platform, board,
            [this](const WriteResult& r, const QString& what) { ReportWrite(*f.app, r, what); });
        c->setUp();
        return *c;
    }
    // A pick of the game in the game list.
    bool load(qint16 gameId) {
        // The index passed to pickGame is the position in the game list, not the game id.
        // Practices are not in the list, so load(5) ends in ADD_FAILURE.
        for (std::size_t i = 0; i < c->GameListNumbers.size(); ++i)
            if (c->GameListNumbers[i].gameId == gameId) return c->pickGame(static_cast<int>(i));
        ADD_FAILURE() << "game " << gameId << " is not in the game list";
        return false;
    }

    QString lineupPath(qint16 gameId) const { return GameLineupFile(folder, gameId); }
    // Records are concatenated raw, then the tail is added, for example a part record. With no
    // records and no tail the file is written empty.
    void writeLineup(qint16 gameId, const std::vector<LineupInningRecord>& records, const QByteArray& tail = {}) {
        QByteArray bytes;
        for (const auto& r : records) bytes += bytesOf(r);
        ASSERT_TRUE(writeFile(lineupPath(gameId), bytes + tail));
    }
    QByteArray fileBytes(qint16 gameId) const { return readFile(lineupPath(gameId)); }
    std::vector<LineupInningRecord> fileRecords(qint16 gameId) const { return recordsOf(fileBytes(gameId)); }
    bool fileExists(qint16 gameId) const { return QFile::exists(lineupPath(gameId)); }

    // The flags say which halves are pending, and the answer is what the queued box returns to the
    // controller.
    MessageExpectation& expectSaveQuestion(bool positions, bool batting, MsgResult answer) {
        return f.platform.expectMessage(answer)
            .withText(LineupSaveQuestionText(positions, batting))
            .withTitle(QStringLiteral("Korvane....Save Warning"))
            .withButtons(MsgButtons::YesNo)
            .withIcon(MsgIcon::Question);
    }
    // shown and innings feed the question's text. The expectation also requires No to be the
    // default button.
    MessageExpectation& expectFill(bool batting, int shown, int innings, MsgResult answer) {
        return f.platform.expectMessage(answer)
            .withText(FillLaterInningsQuestionText(batting, shown, innings))
            .withTitle(QStringLiteral("Korvane...Save Game"))
            .withButtons(MsgButtons::YesNo)
            .withIcon(MsgIcon::Question)
            .withDefaultAnswer(MsgResult::No);  // Yes writes over the later innings
    }
    // The team folder out of the way (and back): writes fail, the files stay as they were.
    void blockWrites() { ASSERT_TRUE(QDir().rename(folder.chopped(1), folder.chopped(1) + QStringLiteral("-away"))); }
    // chopped(1) drops the trailing separator, so the folder itself is renamed back. It must
    // follow a blockWrites, or the assert fails.
    void unblockWrites() { ASSERT_TRUE(QDir().rename(folder.chopped(1) + QStringLiteral("-away"), folder.chopped(1))); }

    // A failure told in the windows' one form.
    MessageExpectation& expectFailure(const QString& what) {
        // The check runs while the box is shown and requires only the start of its text to match.
        return f.platform.expectMessage(MsgResult::OK).withButtons(MsgButtons::OK).onShow([this, what] {
            EXPECT_TRUE(f.platform.shownMessages().back().text.startsWith(what))
                << f.platform.shownMessages().back().text.toStdString();
        });
    }

    // A bench row dragged onto a position or a slot, as the board's handlers take it.
    void toPosition(int row, int position) {
        // Mouse-down marks the bench row as the dragged one, and the drop then lands it on
        // position index position.
        c->l1_MouseDown(row);
        c->lbl1_DragDrop(position);
    }
    void toSlot(int row, int slot) {
        c->l1_MouseDown(row);
        c->T1_DragDrop(slot);
    }

    // Board rows are 1-based, up to board.rows(). These readers return one entry per row.
    QStringList battingSlots() const {
        QStringList out;
        for (int i = 1; i <= board.rows(); ++i) out << board.slot(i);
        return out;
    }
    QStringList codes() const {
        QStringList out;
        for (int i = 1; i <= board.rows(); ++i) out << board.code(i);
        return out;
    }
    QStringList gridColumn(int inning) const {
        QStringList out;
        for (int i = 1; i <= board.rows(); ++i) out << board.grid(inning, i);
        return out;
    }
    QStringList positions() const {
        QStringList out;
        // Positions are 0-based, from 0 to kPositionCount - 1.
        for (int p = 0; p < kPositionCount; ++p) out << board.position(p);
        return out;
    }

    AppFixture f;
    QString folder;
    LineupBoard board;
    // Declared last so it is destroyed first, before the board and the fixture whose state and
    // platform it holds by reference.
    std::unique_ptr<LineupController> c;
};

}  // namespace kv::test
