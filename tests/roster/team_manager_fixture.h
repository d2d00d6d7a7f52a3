/*
 * Sets up Team Manager tests. Each test writes a team folder's data files, loads them into the
 * shared TeamState, then opens the window through the app's window registry and drives its
 * controls by name. SetUp registers the window's factory under "frmTeam" so open() can reach it,
 * and TearDown verifies the platform fake's expectations. Helpers build player and team records
 * field by field and read the roster file back as fixed 708-byte records.
 */
#pragma once
// A Team Manager on a small team folder, driven through its controls.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "roster/team_manager.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/teamfiles.h"

namespace kv::test {

inline PlayerRecord player(const QString& first, const QString& last, qint16 id) {
    PlayerRecord p;
    p.set(PlayerRecord::FirstName, first);
    p.set(PlayerRecord::LastName, last);
    p.set(PlayerRecord::PlayerId, id);
    return p;
}

inline TeamInfoRecord teamRecord(const QString& name, qint16 innings = 9, qint16 useFloat = 0) {
    TeamInfoRecord t;
    t.set(TeamInfoRecord::TeamName, name);
    t.set(TeamInfoRecord::InningsPerGame, innings);
    t.set(TeamInfoRecord::UseFloat, useFloat);
    return t;
}

// Concatenates each record's bytes in vector order, so the file's record order is the vector's
// order; an empty vector gives an empty array.
template <class R>
QByteArray recordsBytes(const std::vector<R>& records) {
    QByteArray out;
    for (const R& r : records) out += bytesOf(r);
    return out;
}

class TeamManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.app->windows.add(QStringLiteral("frmTeam"), WindowKind::Child, [](App& a) { return new TeamManager(a); });
    }
    void TearDown() override { f.platform.verify(); }

    TeamState& s() { return f.app->state; }

    // A team folder "Team" with this admin record (none: an empty admin.dax), these players in
    // file order and this id counter, loaded as the program loads a team.
    void makeTeam(const TeamInfoRecord* team, const std::vector<PlayerRecord>& players, qint16 lastId,
                  qint16 counterReserved = 0) {
        folder = f.makeTeam(QStringLiteral("Team"));
        if (team) write(QStringLiteral("admin.dax"), bytesOf(*team));
        // With no players, teammem.dax is not written here.
        if (!players.empty()) write(QStringLiteral("teammem.dax"), recordsBytes(players));
        // The counter record is written only when either value is nonzero; with both at zero, no
        // playercnt.dax is written here.
        if (lastId != 0 || counterReserved != 0) {
            PlayerIdCounterRecord c;
            c.set(PlayerIdCounterRecord::LastPlayerId, lastId);
            c.set(PlayerIdCounterRecord::Reserved2, counterReserved);
            write(QStringLiteral("playercnt.dax"), bytesOf(c));
        }
        // The folder is stored in the state before LoadTeamData, which receives that same state.
        s().TeamFolder = folder;
        LoadTeamData(s(), f.platform.now());
    }
    void makeTeam(const QString& name, const std::vector<PlayerRecord>& players = {}) {
        const TeamInfoRecord t = teamRecord(name);
        // The id counter is set to the player count. For example, three players give a lastId of
        // 3, which matches ids 1 to 3 when the players are numbered that way.
        makeTeam(&t, players, static_cast<qint16>(players.size()));
    }

    void write(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(writeFile(folder + name, bytes)); }
    QByteArray read(const QString& name) { return readFile(folder + name); }

    TeamManager& open() { return f.app->windows.reach<TeamManager>(QStringLiteral("frmTeam")); }
    void close() { f.app->windows.unload(QStringLiteral("frmTeam")); }

    QListWidget* list() { return ui.find<QListWidget>(QStringLiteral("lstTeam")); }
    QStringList rows() { return ui.rows(QStringLiteral("lstTeam")); }
    QStringList storedLastNames() {
        QStringList out;
        const QByteArray b = read(QStringLiteral("teammem.dax"));
        // Steps through whole 708-byte records. A trailing piece shorter than 708 bytes is
        // skipped, and a file under 708 bytes gives an empty list.
        for (qsizetype at = 0; at + 708 <= b.size(); at += 708) {
            PlayerRecord p;
            std::copy_n(b.constData() + at, 708, reinterpret_cast<char*>(p.bytes.data()));
            out << p.shown(PlayerRecord::LastName);
        }
        return out;
    }

    AppFixture f;
    // ui is built from f, so f must stay declared above it, since members are initialized in
    // declaration order.
    WindowDriver ui = f.ui(QStringLiteral("frmTeam"));
    QString folder;
};

}  // namespace kv::test
