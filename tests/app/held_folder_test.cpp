// Every door through which the program writes into the program folder is one gate: once a second
// name may stand (a cut rename on FAT), nothing is written through either name, whatever writes,
// while the neighbours stay writable.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <optional>

#include "lineup/lineup_file.h"
#include "platform/file_ops.h"
#include "schedule/schedule_ops.h"
#include "shell/startup.h"
#include "shell/teams_logic.h"
#include "support/file_calls.h"
#include "support/journey.h"
#include "support/power_cut.h"
#include "support/schedule_entry.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/team_copy.h"
#include "teamdata/teamfiles.h"

using namespace kv;
using test::bytesOf;
using test::readFile;
using test::snapshot;
using test::writeFile;

namespace {

using Snapshot = std::map<std::string, std::string>;

QByteArray adminOf(const QString& team) {
    TeamInfoRecord r;
    r.set(TeamInfoRecord::TeamName, team);
    return bytesOf(r);
}

// The program folder with two teams (each with two games, a lineup for game 7 and an empty one for
// game 8, and no playercnt.dax, which the load makes) and a backup of each on a stick beside it.
struct Program {
    test::AppFixture app;
    const QString p = app.programFolder();
    const QString stick = app.outsideFolder() + "stick/";
    TeamState s;

    Program() {
        for (const QString& team : {QStringLiteral("Tigers"), QStringLiteral("Lions")}) {
            app.makeTeam(team, team);
            const ScheduleEntry games[] = {test::scheduleEntry(7, QDate(2026, 5, 2), "Hawks"),
                                           test::scheduleEntry(8, QDate(2026, 5, 9), "Owls")};
            QByteArray schedule;
            for (const ScheduleEntry& e : games) schedule += bytesOf(e);
            for (const auto& [name, bytes] : std::initializer_list<std::pair<QString, QByteArray>>{
                     {"schedule.dax", schedule},
                     {"stats.dax", {}},
                     {"teammem.dax", {}},
                     {"fields.dax", {}},
                     {"7.dax", QByteArray(LineupInningRecord::Length, 'l')},
                     {"8.dax", {}}})
                EXPECT_TRUE(writeFile(file(team, name), bytes));
            EXPECT_TRUE(QDir().mkpath(stick + team));
            EXPECT_TRUE(writeFile(stick + team + "/admin.dax", adminOf(team + " again")));
        }
        EXPECT_TRUE(writeFile(p + "Teams.ini", "[TEAMS]\r\n"));
    }
    QString file(const QString& team, const QString& name) const { return p + team + "/" + name; }
    FileOps& files() { return app.platform.files(); }
    TeamState& load(const QString& team) {
        s.TeamFolder = p + team + "/";
        (void)LoadTeamData(s, QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        return s;
    }
};

// A door: prepares what it needs (test's own writes, before the disk is looked at), then writes
// into `team` (empty: the program folder's own files) as the program does; what it says, where it
// says anything.
struct Door {
    const char* what;
    bool ofTeam;  // run for each team; else once for the program folder
    std::function<std::optional<QString>(Program&, const QString& team)> write;
    std::function<void(Program&, const QString& team)> prepare = {};
    bool changes = true;  // writable, it changes what lies there
};

std::optional<QString> said(const WriteResult& w) { return w ? std::nullopt : std::optional(w.error); }

const Door kDoors[] = {
    {"a save", true,
     [](Program& f, const QString& team) {
         TeamState& s = f.load(team);
         s.TeamInfo(1).set(TeamInfoRecord::InningsPerGame, qint16(7));
         return said(WriteTeamRecord(s));
     }},
    {"a game delete (a change of three files)", true,
     [](Program& f, const QString& team) { return said(DeleteScheduleEntry(f.load(team), 1)); }},
    {"a copy into it (a restore over the team)", true,
     [](Program& f, const QString& team) {
         const TeamCopyResult r = restoreTeamFiles(f.stick + team, f.p + team);
         return r == TeamCopy::Done ? std::nullopt : std::optional(r.why);
     }},
    {"a lineup copied over another (FileOps::copyFile)", true,
     [](Program& f, const QString& team) {
         return f.files().copyFile(f.file(team, "7.dax"), f.file(team, "9.dax")) ? std::nullopt
                                                                                 : std::optional(f.files().lastError());
     }},
    {"the load's making of a missing file", true,
     [](Program& f, const QString& team) {
         f.s.TeamFolder = f.p + team + "/";
         const TeamLoadResult r = LoadTeamData(f.s, QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
         EXPECT_TRUE(r.opened());
         return r.secondName ? std::optional(r.secondName->words()) : std::nullopt;
     }},
    {"the Lineup Manager's game delete (FileOps::removeFile)", true,
     [](Program& f, const QString& team) {
         return f.files().removeFile(f.file(team, "7.dax")) ? std::nullopt : std::optional(f.files().lastError());
     }},
    {"an empty lineup file's removal", true,
     [](Program& f, const QString& team) -> std::optional<QString> {
         EXPECT_EQ(ReadLineupFile(f.file(team, "8.dax"), f.files()).status, LineupRead::Status::Read);
         return std::nullopt;
     }},
    {"the team's deletion", true,
     [](Program& f, const QString& team) {
         const TeamDeleteResult r = deleteTeamDataFiles(f.files(), f.p, f.p + team);
         return r.allRemoved ? std::nullopt : std::optional(r.failures.join('\n'));
     }},
    {"the team's making",
     true,
     [](Program& f, const QString& team) { return said(createTeamFolder(f.files(), f.p, team)); },
     {},
     false},
    {"the old layout's move into it", true,
     [](Program& f, const QString&) -> std::optional<QString> {
         f.app.app->windows.reach<StartupSplash>(QStringLiteral("Form2")).Timer2_Timer();
         return std::nullopt;
     },
     [](Program& f, const QString& team) {
         EXPECT_TRUE(writeFile(f.p + "admin.dax", adminOf(team)));
         EXPECT_TRUE(writeFile(f.p + "12.dax", QByteArray(LineupInningRecord::Length, 'o')));
     }},
    {"a settings file", false,
     [](Program& f, const QString&) {
         return said(writeIniKey("TEAMS", "TEAMNAME", "\\Lions\\", f.app.app->teamsIni()));
     }},
    {"a new team's making", false,
     [](Program& f, const QString&) { return said(createTeamFolder(f.files(), f.p, "Bears")); }},
};

// Where a second name stands, laid out as a cut leaves it, and the finding that holds it.
struct Twin {
    const char* what;
    QString folder;  // below the program folder ("" for itself)
    const char* standing;
    const char* leftover;
    bool isFolder;
    QStringList held;  // the teams held ("" for the program folder's own files)
};

const Twin kTwins[] = {
    {"a folder under two names in the program folder", "", "Tigers", ".Tigers.korvane-old-Aa11Bb", true, {"Tigers"}},
    {"a team file under two names", "Tigers", "schedule.dax", "schedule.dax.korvane~Ab12Cd.tmp", false, {"Tigers"}},
    {"a settings file under two names in the program folder",
     "",
     "Teams.ini",
     "Teams.ini.korvane~Ab12Cd.tmp",
     false,
     {"Tigers", "Lions", ""}},
};

}  // namespace

// Each door of each place a twin holds refuses, with the finding's words where it says anything,
// and the disk stays as it was (nothing freed through either name: the recorder watches both);
// the same door of a neighbour writes. The hold is made as the judge makes it on a finding.
TEST(HeldFolder, EveryDoorRefusesThroughEitherNameAndNeighboursStayWritable) {
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.what);
        for (const Door& door : kDoors) {
            SCOPED_TRACE(door.what);
            const QStringList targets = door.ofTeam ? QStringList{"Tigers", "Lions"} : QStringList{""};
            for (const QString& target : targets) {
                SCOPED_TRACE(target.toStdString());
                Program f;
                const QString in = f.p + twin.folder;
                test::setTwins(test::layOutTwin(in + "/" + twin.standing, in + "/" + twin.leftover));
                const io::SecondName second{io::plainFolder(in), twin.leftover, twin.standing, twin.isFolder};
                io::holdSecondName(io::Folder(in), second);
                if (door.prepare) door.prepare(f, target);
                const Snapshot all = snapshot(f.p), there = snapshot(f.p + target);
                // What the finding holds: both names of a folder, or the folder holding a file's.
                const auto heldPart = [&] {
                    if (!twin.isFolder) return std::vector{snapshot(in)};
                    return std::vector{snapshot(in + "/" + twin.standing), snapshot(in + "/" + twin.leftover)};
                };
                const std::vector<Snapshot> heldBefore = heldPart();

                const std::optional<QString> words = door.write(f, target);

                if (twin.held.contains(target)) {
                    if (words) {
                        EXPECT_TRUE(words->contains(second.words())) << words->toStdString();
                    }
                    EXPECT_EQ(snapshot(f.p), all);
                } else {
                    EXPECT_FALSE(words) << words->toStdString();
                    if (door.changes) {
                        EXPECT_NE(snapshot(f.p + target), there);
                    }
                    EXPECT_EQ(heldPart(), heldBefore);
                }
                EXPECT_EQ(test::takeTwinFaults(), QStringList{});
                test::setTwins({});
                io::forgetDamaged();
            }
        }
    }
}
