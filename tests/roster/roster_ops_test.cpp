// Adding a player to the roster and its files, without a window.
#include "roster/roster_ops.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "roster/team_manager_fixture.h"
#include "support/team_folder.h"
#include "teamdata/teamfiles.h"

namespace kv::test {
namespace {

// A loaded team of Adams (id 1) and Cole (id 3); the counter stands at 3, its reserved field set.
class Roster {
public:
    explicit Roster(qint16 lastId = 3) {
        folder.write(QStringLiteral("teammem.dax"), recordsBytes(std::vector{adams, cole}));
        PlayerIdCounterRecord c;
        c.set(PlayerIdCounterRecord::LastPlayerId, lastId);
        c.set(PlayerIdCounterRecord::Reserved2, qint16(0x0102));
        folder.write(QStringLiteral("playercnt.dax"), bytesOf(c));
        s.TeamFolder = folder.path();
        LoadTeamData(s, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    }
    // A folder in place of the file: it can no longer be replaced.
    void block(const QString& name) {
        QFile::remove(folder.file(name));
        QDir(folder.path()).mkdir(name);
    }

    const PlayerRecord adams = player(QStringLiteral("Ann"), QStringLiteral("Adams"), 1);
    const PlayerRecord cole = player(QStringLiteral("Cy"), QStringLiteral("Cole"), 3);
    TeamFolder folder;
    TeamState s;
};

TEST(AddPlayer, IssuesTheNextIdStoresTheCounterThenTheRosterInOrder) {
    Roster r;
    const WriteResult w = AddPlayer(r.s, player(QStringLiteral("Bob"), QStringLiteral("Baker"), 99));
    ASSERT_TRUE(w) << w.error.toStdString();
    EXPECT_EQ(r.s.LastPlayerId, 4);
    EXPECT_EQ(r.folder.read("playercnt.dax"), QByteArray("\x04\x00\x02\x01", 4));  // the reserved field stays
    const PlayerRecord baker = player(QStringLiteral("Bob"), QStringLiteral("Baker"), 4);
    EXPECT_EQ(r.folder.read("teammem.dax"), recordsBytes(std::vector{r.adams, baker, r.cole}));
    EXPECT_EQ(r.s.PlayerCount, 3);
    EXPECT_EQ(r.s.Roster(2), baker);
}

TEST(AddPlayer, AFailureLeavesTheRosterAsItWasAndAnIdOnlyOnceStored) {
    struct Case {
        const char* name;
        qint16 lastId;
        std::function<void(Roster&)> fail;
        const char* error;  // nullptr: a failed write says why
        qint16 lastIdAfter;
    };
    const Case cases[] = {
        {"every id is used", 32767, [](Roster&) {}, "No more player ids can be issued for this team.", 32767},
        {"no team is selected", 3, [](Roster& r) { r.s.TeamFolder.clear(); }, "No team is selected.", 3},
        {"the counter cannot be stored", 3, [](Roster& r) { r.block("playercnt.dax"); }, nullptr, 3},
        // The counter is on disk already: that id is never issued again.
        {"the roster cannot be stored", 3, [](Roster& r) { r.block("teammem.dax"); }, nullptr, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Roster r(c.lastId);
        const std::vector<PlayerRecord> roster = r.s.Roster.items();
        c.fail(r);
        const WriteResult w = AddPlayer(r.s, player(QStringLiteral("Bob"), QStringLiteral("Baker"), 0));
        EXPECT_FALSE(w);
        EXPECT_FALSE(w.error.isEmpty());
        if (c.error) {
            EXPECT_EQ(w.error, c.error);
        }
        EXPECT_EQ(r.s.LastPlayerId, c.lastIdAfter);
        EXPECT_EQ(r.s.PlayerIdCounter(1).get(PlayerIdCounterRecord::LastPlayerId), c.lastIdAfter);
        EXPECT_EQ(r.s.PlayerCount, 2);
        EXPECT_EQ(r.s.Roster.items(), roster);
        if (QFileInfo(r.folder.file("playercnt.dax")).isFile()) {
            const QByteArray counter = r.folder.read("playercnt.dax");
            EXPECT_EQ(static_cast<qint16>(quint8(counter[0]) | (quint8(counter[1]) << 8)), c.lastIdAfter);
        }
    }
}

}  // namespace
}  // namespace kv::test
