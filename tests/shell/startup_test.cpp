#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

#include "shell/startup.h"
#include "support/file_calls.h"
#include "support/power_cut.h"
#include "support/journey.h"
#include "support/power_cut.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/teamfiles.h"

using namespace kv;
using kv::test::AppFixture;
using kv::test::bytesOf;
using kv::test::entriesOf;
using kv::test::readFile;
using kv::test::writeFile;

namespace {

const QString kInitialCaption = QStringLiteral("Baseball Korvane Version 5.08");

// An admin.dax record naming the team; a null name leaves the field never written (NULs).
QByteArray adminRecord(const QString& teamName) {
    TeamInfoRecord r;
    if (!teamName.isNull()) r.set(TeamInfoRecord::TeamName, teamName);
    return bytesOf(r);
}

// QStrings compared as std::string, so that a failure prints them as text.
std::string str(const QString& q) { return q.toStdString(); }

// One start of the program on the fixture's folders, driven through the timer handlers.
class Startup {
public:
    StartupSplash& splash() { return f.app->windows.reach<StartupSplash>(QStringLiteral("Form2")); }
    TeamState& state() { return f.app->state; }
    QString program() const { return f.programFolder(); }
    Window* mainWindow() const { return f.app->windows.loaded(win::Main); }

    void storeTeam(const QString& value) {
        WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), value, f.app->teamsIni());
    }
    QString storedTeam() const {
        return ReadIniValue(f.app->teamsIni(), QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"));
    }
    QString ddir() const {
        return ReadIniValue(f.configFolder() + "pelmora.ini", QStringLiteral("vUDAR"), QStringLiteral("ddir"));
    }

    // The whole start, as the running program does it.
    void run() { f.start(); }

    AppFixture f;
};

void expectNoTeam(Startup& s) {
    EXPECT_EQ(s.state().TeamSelectRequired, 1);
    EXPECT_TRUE(s.state().TeamFolder.isEmpty());
    EXPECT_EQ(s.state().ScheduleCount, 0);
    EXPECT_EQ(s.state().PlayerCount, 0);
    EXPECT_EQ(s.state().TeamInfoIndex, 0);
}

}  // namespace

// ---- the start-up sequence ----

TEST(Startup, FreshInstallStoresTheReportsFolderAndWaitsForATeam) {
    Startup s;
    const QDateTime now(QDate(2002, 3, 9), QTime(8, 15));
    s.f.platform.setNow(now);
    s.splash().Timer2_Timer();

    EXPECT_EQ(str(s.ddir()), str(s.f.documentsFolder()));  // where a user finds what is saved
    expectNoTeam(s);
    EXPECT_EQ(s.state().CalendarDate, now);
    EXPECT_EQ(s.mainWindow(), nullptr);  // the caption is left alone
    // Nothing is opened or created in the program folder: no team folder, no data file, no
    // Teams.ini, no Reports folder.
    EXPECT_EQ(entriesOf(s.program()), "");

    s.splash().Timer1_Timer();
    ASSERT_NE(s.mainWindow(), nullptr);
    EXPECT_TRUE(s.mainWindow()->isVisible());
    EXPECT_EQ(str(s.mainWindow()->windowTitle()), str(kInitialCaption));
    EXPECT_FALSE(s.f.app->windows.isLoaded("Form2"));
    EXPECT_TRUE(s.f.platform.shownMessages().empty());
}

TEST(Startup, AStoredReportsFolderIsKept) {
    Startup s;
    WriteIniValue("vUDAR", "ddir", "/home/coach/pages/", s.f.configFolder() + "pelmora.ini");
    s.splash().Timer2_Timer();
    EXPECT_EQ(str(s.ddir()), "/home/coach/pages/");
}

TEST(Startup, AReportsFolderThatCannotBeStoredIsSaid) {
    Startup s;
    const QString ini = s.f.configFolder() + "pelmora.ini";
    s.f.platform.failFileStep(FileStep::CreateTemp, ini, ENOSPC);
    s.f.platform.expectMessage(MsgResult::OK)
        .withText("The reports folder \"" + s.f.documentsFolder() + "\" will not be remembered.\nCannot write " + ini +
                  ": No space left on device");
    s.splash().Timer2_Timer();
    s.f.platform.verify();
    EXPECT_EQ(str(s.ddir()), "600");
}

TEST(Startup, TheStoredTeamIsLoadedAndNamedInTheCaption) {
    Startup s;
    const QString tigers = s.f.makeTeam("Tigers", "Tigers Baseball");
    s.storeTeam("\\Tigers\\");
    const QDateTime now(QDate(2001, 6, 2), QTime(19, 0));
    s.f.platform.setNow(now);

    s.splash().Timer2_Timer();
    EXPECT_EQ(str(s.state().TeamFolder), str(s.program() + "Tigers/"));
    EXPECT_EQ(str(s.state().TeamFolder), str(tigers));
    EXPECT_EQ(s.state().TeamSelectRequired, 0);
    EXPECT_EQ(str(s.state().TeamName), "Tigers Baseball");
    EXPECT_EQ(s.state().TeamInfoIndex, 1);
    EXPECT_EQ(s.state().CalendarDate, now);
    ASSERT_NE(s.mainWindow(), nullptr);
    EXPECT_FALSE(s.mainWindow()->isVisible());  // loaded for its caption, shown by the hand-over
    EXPECT_EQ(str(s.mainWindow()->windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");

    s.splash().Timer1_Timer();
    EXPECT_TRUE(s.mainWindow()->isVisible());
    EXPECT_EQ(str(s.mainWindow()->windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");
    EXPECT_FALSE(s.f.app->windows.isLoaded("Form2"));
}

// A stored team is only ever a folder directly under the program folder: anything else loads
// nothing (and creates nothing), like a team whose folder was removed.
TEST(Startup, AStoredTeamThatIsNoFolderOfOursLoadsNothing) {
    QTemporaryDir outside;  // a folder beside the program folder
    const QString outsideName = QDir(outside.path()).dirName();
    struct Case {
        QString stored;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"\\Gone\\", false},  // removed since the last run
        {"", false},          // stored empty: no team
        {"Tigers", false},    // no backslashes
        {"/Tigers/", false},
        {"\\Tigers\\Cubs\\", false},             // a folder inside a team folder
        {"\\..\\" + outsideName + "\\", false},  // out of the program folder
        {"\\.\\", false},
        {"\\..\\", false},
        {"\\ \\", false},
        {"\\Tigers\\", true},
        {"\\St. Louis\\", true},  // dots and blanks inside a name are fine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.stored));
        Startup s;
        const QString tigers = s.f.makeTeam("Tigers", "Tigers");
        const QString cubs = s.f.makeTeam("Tigers/Cubs", "Cubs");
        s.f.makeTeam("St. Louis", "Louis");
        s.storeTeam(c.stored);
        if (c.stored == "\\Gone\\") {
            s.f.platform.expectMessage(MsgResult::OK)
                .withText("The team folder " + s.program() + "Gone cannot be opened: No such file or directory")
                .withIcon(MsgIcon::Exclamation);
        }
        s.run();

        ASSERT_NE(s.mainWindow(), nullptr);
        EXPECT_TRUE(s.mainWindow()->isVisible());
        if (c.loads) {
            EXPECT_EQ(s.state().TeamSelectRequired, 0);
            EXPECT_EQ(str(s.state().TeamFolder), str(s.program() + c.stored.mid(1, c.stored.size() - 2) + "/"));
            EXPECT_EQ(str(s.mainWindow()->windowTitle()), str("Baseball Korvane Version 5.08 " + c.stored));
            continue;
        }
        expectNoTeam(s);
        EXPECT_EQ(str(s.mainWindow()->windowTitle()), str(kInitialCaption));
        EXPECT_FALSE(QFile::exists(s.program() + "schedule.dax"));
        EXPECT_FALSE(QFile::exists(tigers + "schedule.dax"));
        EXPECT_FALSE(QFile::exists(cubs + "schedule.dax"));
        EXPECT_EQ(entriesOf(outside.path()), "");
        EXPECT_FALSE(QDir(s.program() + "Gone").exists());
    }
}

// A named pipe in place of schedule.dax would wait for ever when read: the start goes on, with the
// team loaded and the file named.
TEST(Startup, ADataFileThatIsNoRegularFileIsNamedAndTheStartGoesOn) {
    Startup s;
    const QString tigers = s.f.makeTeam("Tigers", "Tigers");
    QFile::remove(tigers + "schedule.dax");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tigers + "schedule.dax").constData(), 0644), 0);
    s.storeTeam("\\Tigers\\");
    s.f.platform.expectMessage(MsgResult::OK)
        .withText("These files of the team folder " + s.program() +
                  "Tigers could not be read. They are left as they are, and nothing is saved into them:\n"
                  "schedule.dax: it is not a regular file")
        .withIcon(MsgIcon::Exclamation);
    s.run();
    EXPECT_EQ(str(s.state().TeamFolder), str(tigers));
    EXPECT_EQ(str(s.state().TeamName), "Tigers");
    EXPECT_EQ(str(s.mainWindow()->windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");
}

// A team folder may come from anywhere: a change record in it that the program did not write acts
// on nothing, is said once naming the team, and the team opens. An import a stop cut short leaves
// a hidden folder that the start takes away.
TEST(Startup, APlantedChangeRecordIsSaidOnceAndTheTeamOpens) {
    Startup s;
    const QString tigers = s.f.makeTeam("Tigers", "Tigers");
    const QString lions = s.f.makeTeam("Lions", "Lions");
    const QByteArray roster = readFile(lions + "teammem.dax");
    const QByteArray planted = "korvane change 2\nRE ..%2FLions%2Fteammem.dax - - - -\n";
    ASSERT_TRUE(writeFile(tigers + ".korvane.change", planted));
    ASSERT_TRUE(QDir().mkpath(s.program() + ".Bears.korvane-new-Ab12Cd/sub"));
    s.storeTeam("\\Tigers\\");
    s.f.platform.expectMessage(MsgResult::OK)
        .withText("An unfinished change to the files of team Tigers could not be completed (its record is not one "
                  "this program wrote). The files are as they were left.")
        .withIcon(MsgIcon::Exclamation);
    s.run();
    s.f.platform.verify();
    EXPECT_EQ(str(s.state().TeamFolder), str(tigers));
    EXPECT_EQ(readFile(lions + "teammem.dax"), roster);
    EXPECT_FALSE(QFile::exists(tigers + ".korvane.change"));
    EXPECT_FALSE(QFileInfo::exists(s.program() + ".Bears.korvane-new-Ab12Cd"));
    // Said once: the record is set aside.
    const TeamLoadResult again = LoadTeamData(s.state(), QDateTime::currentDateTime());
    EXPECT_TRUE(again.unfinishedChange.isEmpty());
    EXPECT_TRUE(again.opened());
}

// On FAT a restore's cut can leave a team folder under its hidden name too, both on one storage.
// The start says so once, naming the program folder and the leftover, and asks whether the disk
// check found nothing, the default keeping it; kept, the team opens and nothing is written there.
TEST(Startup, AFolderLeftUnderTwoNamesIsSaidOnceAndKept) {
    Startup s;
    const QString tigers = s.f.makeTeam("Tigers", "Tigers");
    const QString twin = s.program() + ".Tigers.korvane-old-Aa11Bb";
    test::setDiskUnder(s.program(), test::Disk::Fat);
    test::setTwins(test::layOutTwin(tigers.chopped(1), twin));
    s.storeTeam("\\Tigers\\");
    s.f.platform.expectMessage(MsgResult::OK).withIcon(MsgIcon::Exclamation);
    s.f.platform.expectMessage(MsgResult::No).withButtons(MsgButtons::YesNo).withDefaultAnswer(MsgResult::No);
    s.run();
    s.f.platform.verify();
    const auto& shown = s.f.platform.shownMessages();
    ASSERT_EQ(shown.size(), 2u);
    for (const QString& part : {QDir::toNativeSeparators(io::plainFolder(s.program())),
                                QStringLiteral(".Tigers.korvane-old-Aa11Bb"), QStringLiteral("disk check")})
        EXPECT_TRUE(shown[0].text.contains(part)) << str(shown[0].text);
    EXPECT_EQ(str(s.state().TeamFolder), str(tigers));
    EXPECT_TRUE(QFileInfo::exists(twin + "/admin.dax"));
    EXPECT_EQ(WriteRoster(s.state()).error, shown[0].text);
    // The Team Manager's opening save, asked by no one, is not tried there: nothing more is said.
    const QByteArray admin = test::readFile(tigers + "admin.dax");
    s.f.app->windows.show(win::TeamManager);
    EXPECT_EQ(s.f.platform.shownMessages().size(), 2u);
    EXPECT_EQ(test::readFile(tigers + "admin.dax"), admin);
    EXPECT_EQ(test::takeTwinFaults(), QStringList{});
    test::setTwins({});
    test::setDiskUnder({}, test::Disk::Ext4);
}

// ---- the timers ----

TEST(Startup, TheTimersRunTheWorkOnceThenHandOver) {
    Startup s;
    StartupSplash& splash = s.splash();
    auto* timer2 = splash.findChild<QTimer*>("Timer2");
    auto* timer1 = splash.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer2, nullptr);
    ASSERT_NE(timer1, nullptr);
    EXPECT_EQ(timer2->interval(), 1000);
    EXPECT_EQ(timer1->interval(), 3000);
    EXPECT_TRUE(timer2->isActive());
    EXPECT_TRUE(timer1->isActive());

    splash.Timer2_Timer();
    EXPECT_FALSE(timer2->isActive());
    EXPECT_TRUE(timer1->isActive());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.workDone());

    // The work runs once: a team stored now is not picked up by a second tick.
    s.f.makeTeam("Tigers", "Tigers");
    s.storeTeam("\\Tigers\\");
    splash.Timer2_Timer();
    EXPECT_TRUE(s.state().TeamFolder.isEmpty());
}

TEST(Startup, AnEarlyHandOverStillFinishesTheWorkFirst) {
    Startup s;
    s.f.makeTeam("Tigers", "Tigers");
    s.storeTeam("\\Tigers\\");
    s.splash().Timer1_Timer();
    EXPECT_EQ(str(s.state().TeamFolder), str(s.program() + "Tigers/"));
    ASSERT_NE(s.mainWindow(), nullptr);
    EXPECT_TRUE(s.mainWindow()->isVisible());
    EXPECT_EQ(str(s.mainWindow()->windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");
}

TEST(Startup, RealTimersShowTheSplashThenTheMainWindow) {
    Startup s;
    s.f.makeTeam("Tigers", "Tigers");
    s.storeTeam("\\Tigers\\");
    s.f.app->windows.show("Form2");
    EXPECT_TRUE(s.splash().isVisible());
    EXPECT_EQ(s.mainWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.f.app->windows.isLoaded("Form2"); }, 10000));

    EXPECT_FALSE(s.f.app->windows.isLoaded("Form2"));
    ASSERT_NE(s.mainWindow(), nullptr);
    EXPECT_TRUE(s.mainWindow()->isVisible());
    EXPECT_EQ(str(s.mainWindow()->windowTitle()), "Baseball Korvane Version 5.08 \\Tigers\\");
    EXPECT_EQ(str(s.state().TeamName), "Tigers");
}

// ---- the single-team layout: data files directly in the program folder ----

TEST(OldLayout, DataFilesMoveIntoAFolderNamedAfterTheTeam) {
    Startup s;
    s.f.makeTeam("Lions", "Lions");
    s.storeTeam("\\Lions\\");
    const QString p = s.program();
    const QByteArray admin = adminRecord("Tigers");
    const QByteArray schedule(393 * 2, '\x07');
    const QByteArray roster(708, 'r');
    const QByteArray lineup(3447, 'l');
    ASSERT_TRUE(writeFile(p + "admin.dax", admin));
    ASSERT_TRUE(writeFile(p + "schedule.dax", schedule));
    ASSERT_TRUE(writeFile(p + "teammem.dax", roster));
    ASSERT_TRUE(writeFile(p + "12.dax", lineup));
    ASSERT_TRUE(writeFile(p + "notes.txt", "keep"));
    ASSERT_TRUE(writeFile(p + "OLD.DAX", "keep"));  // only names ending in exactly "dax" move

    s.splash().Timer2_Timer();

    const QString tigers = p + "Tigers/";
    EXPECT_EQ(readFile(tigers + "admin.dax"), admin);
    EXPECT_EQ(readFile(tigers + "schedule.dax"), schedule);
    EXPECT_EQ(readFile(tigers + "teammem.dax"), roster);
    EXPECT_EQ(readFile(tigers + "12.dax"), lineup);
    EXPECT_EQ(entriesOf(tigers), "12.dax admin.dax schedule.dax teammem.dax");
    EXPECT_EQ(entriesOf(p), "Lions OLD.DAX Teams.ini Tigers notes.txt");
    EXPECT_TRUE(s.state().MigrationTeamName.startsWith("Tigers "));

    // The moved team is not made current; the stored one is loaded.
    EXPECT_EQ(str(s.storedTeam()), "\\Lions\\");
    EXPECT_EQ(str(s.state().TeamFolder), str(p + "Lions/"));
    EXPECT_EQ(str(s.state().TeamName), "Lions");
}

TEST(OldLayout, AFileWhoseCopyFailsStaysWhereItWas) {
    Startup s;
    const QString p = s.program();
    const QByteArray schedule(393, 's');
    ASSERT_TRUE(writeFile(p + "admin.dax", adminRecord("Tigers")));
    ASSERT_TRUE(writeFile(p + "schedule.dax", schedule));
    ASSERT_TRUE(writeFile(p + "teammem.dax", QByteArray(708, 'r')));
    ASSERT_TRUE(QDir().mkpath(p + "Tigers/schedule.dax"));  // the copy cannot land there

    s.splash().Timer2_Timer();

    EXPECT_EQ(readFile(p + "schedule.dax"), schedule);
    EXPECT_TRUE(QFileInfo(p + "Tigers/schedule.dax").isDir());
    EXPECT_FALSE(QFile::exists(p + "admin.dax"));
    EXPECT_FALSE(QFile::exists(p + "teammem.dax"));
    EXPECT_TRUE(QFile::exists(p + "Tigers/admin.dax"));
    EXPECT_TRUE(QFile::exists(p + "Tigers/teammem.dax"));
    // The old team's record does not stay behind as the current team's.
    expectNoTeam(s);
    EXPECT_EQ(bytesOf(s.state().TeamInfo(1)), bytesOf(TeamInfoRecord{}));
}

TEST(OldLayout, AnOriginalGoesOnlyOnceItsCopyIsInPlace) {
    Startup s;
    const QString p = s.program();
    const QByteArray schedule(393, 's');
    const QByteArray roster(708, 'r');
    writeFile(p + "admin.dax", adminRecord("Tigers"));
    writeFile(p + "schedule.dax", schedule);
    writeFile(p + "teammem.dax", roster);
    s.f.platform.failFileStep(FileStep::WriteTemp, p + "Tigers/schedule.dax", ENOSPC);  // a full disk
    s.f.platform.failRemoveOf(p + "teammem.dax");        // held open elsewhere

    s.splash().Timer2_Timer();

    EXPECT_EQ(readFile(p + "schedule.dax"), schedule);
    EXPECT_EQ(readFile(p + "teammem.dax"), roster);
    EXPECT_EQ(entriesOf(p + "Tigers"), "admin.dax teammem.dax");
    EXPECT_EQ(readFile(p + "Tigers/teammem.dax"), roster);
    EXPECT_FALSE(QFile::exists(p + "admin.dax"));
}

// A power cut at any moment of the move leaves each file whole in the program folder or in the
// team's folder: an original goes only once its copy and the folder holding it are on the disk.
TEST(OldLayout, APowerCutInTheMoveLeavesEachFileWholeSomewhere) {
    for (const test::Disk disk : {test::Disk::Ext4, test::Disk::Fat}) {
        SCOPED_TRACE(test::nameOf(disk));
        Startup s;
        const QString p = s.program();
        const std::map<QString, QByteArray> files{
            {"admin.dax", adminRecord("Tigers")}, {"schedule.dax", QByteArray(393 * 2, 's')}, {"12.dax", "lineup"}};
        for (const auto& [name, bytes] : files) ASSERT_TRUE(writeFile(p + name, bytes));
        const int states = test::cutAtEachFileCall(
            p, [&] { s.splash().Timer2_Timer(); },
            [&](const test::CutState& cut) {
                SCOPED_TRACE(cut.what.toStdString());
                for (const auto& [name, bytes] : files) {
                    const bool moved = readFile(p + "Tigers/" + name) == bytes;
                    EXPECT_TRUE(moved || readFile(p + name) == bytes) << str(name);
                    if (cut.ended()) {
                        EXPECT_TRUE(moved) << str(name);
                    }
                }
            },
            disk);
        EXPECT_GT(states, 10);
    }
}

TEST(OldLayout, AnExistingTeamOfTheSameNameKeepsItsFiles) {
    Startup s;
    const QString p = s.program();
    ASSERT_TRUE(QDir().mkpath(p + "Tigers"));
    const QByteArray kept(393 * 2, 'k');
    ASSERT_TRUE(writeFile(p + "Tigers/schedule.dax", kept));
    ASSERT_TRUE(writeFile(p + "admin.dax", adminRecord("Tigers")));
    ASSERT_TRUE(writeFile(p + "schedule.dax", QByteArray(393, 'o')));
    ASSERT_TRUE(writeFile(p + "teammem.dax", QByteArray(708, 'r')));

    s.splash().Timer2_Timer();

    EXPECT_EQ(readFile(p + "Tigers/schedule.dax"), kept);
    EXPECT_EQ(readFile(p + "schedule.dax"), QByteArray(393, 'o'));  // not moved, not lost
    EXPECT_EQ(readFile(p + "Tigers/teammem.dax"), QByteArray(708, 'r'));
    EXPECT_FALSE(QFile::exists(p + "teammem.dax"));
}

TEST(OldLayout, ATeamNameThatIsNoPlainFolderNameKeepsTheFiles) {
    QTemporaryDir outside;
    const QString outsideName = QDir(outside.path()).dirName();
    const QStringList names = {QString(),           "..", ".", "   ", "a/b", "a\\b", "Ti\tgers", "../" + outsideName,
                               "..\\" + outsideName};
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name.isNull() ? QString("(never written)") : name));
        Startup s;
        const QString p = s.program();
        const QByteArray admin = adminRecord(name);
        ASSERT_TRUE(writeFile(p + "admin.dax", admin));
        ASSERT_TRUE(writeFile(p + "schedule.dax", QByteArray(393, 's')));

        s.splash().Timer2_Timer();

        EXPECT_EQ(entriesOf(p), "admin.dax schedule.dax");
        EXPECT_EQ(readFile(p + "admin.dax"), admin);
        EXPECT_EQ(entriesOf(outside.path()), "");
    }
}

TEST(OldLayout, WithoutADataFileThereNoAdminFileIsLeftBehind) {
    for (const bool emptyAdmin : {false, true}) {
        SCOPED_TRACE(emptyAdmin ? "empty admin.dax" : "no admin.dax");
        Startup s;
        const QString p = s.program();
        ASSERT_TRUE(writeFile(p + "schedule.dax", QByteArray(393, 's')));
        if (emptyAdmin) {
            ASSERT_TRUE(writeFile(p + "admin.dax", QByteArray()));
        }

        s.splash().Timer2_Timer();

        EXPECT_EQ(entriesOf(p), "schedule.dax");
        expectNoTeam(s);
    }
}

// The move runs once the start's cleanup has judged the program folder: a team folder it found
// under two names gets nothing moved into it, nor is anything taken from the program folder,
// until the user says the disk check found nothing; then the leftover goes and the files move.
TEST(OldLayout, MovesNothingIntoAFolderTheStartFoundUnderTwoNames) {
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "the disk checked" : "kept");
        Startup s;
        const QString p = s.program();
        const QString tigers = s.f.makeTeam("Tigers", "Tigers");
        const QString twin = p + ".Tigers.korvane-old-Aa11Bb";
        test::setDiskUnder(p, test::Disk::Fat);
        test::setTwins(test::layOutTwin(tigers.chopped(1), twin));
        const QByteArray admin = adminRecord("Tigers"), schedule(393, 's');
        ASSERT_TRUE(writeFile(p + "admin.dax", admin));
        ASSERT_TRUE(writeFile(p + "schedule.dax", schedule));
        const auto before = test::snapshot(p);
        s.f.platform.expectMessage(MsgResult::OK).withIcon(MsgIcon::Exclamation);
        // The check mends the disk: the two names are two folders again.
        s.f.platform.expectMessage(checked ? MsgResult::Yes : MsgResult::No)
            .withButtons(MsgButtons::YesNo)
            .onShow([&] { if (checked) test::setTwins({}); });

        s.splash().Timer2_Timer();

        s.f.platform.verify();
        EXPECT_EQ(test::takeTwinFaults(), QStringList{});
        if (!checked) {
            EXPECT_EQ(test::snapshot(p), before);
        } else {
            EXPECT_EQ(entriesOf(p), "Tigers admin.dax");  // the team's own admin.dax is not replaced
            EXPECT_EQ(readFile(tigers + "schedule.dax"), schedule);
        }
        test::setTwins({});
        test::setDiskUnder({}, test::Disk::Ext4);
        io::forgetDamaged();  // the next run of the program
    }
}

// ---- one copy at a time ----

TEST(SingleCopy, ASecondLockOnTheSameFolderIsHeldByARunningCopy) {
    QTemporaryDir dir;
    SingleCopyLock first = acquireSingleCopyLock(dir.path());
    ASSERT_NE(first.lock, nullptr);
    const SingleCopyLock second = acquireSingleCopyLock(dir.path());
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_TRUE(second.heldByRunningCopy);  // ends silently
    EXPECT_TRUE(second.problem.isEmpty());
    first.lock.reset();
    EXPECT_NE(acquireSingleCopyLock(dir.path()).lock, nullptr);
}

namespace {

// The lock file text of this process, split into its lines (process id, program, host, ...).
QList<QByteArray> ownLockLines() {
    QTemporaryDir model;
    const SingleCopyLock lock = acquireSingleCopyLock(model.path());
    return readFile(QDir(model.path()).filePath("korvane.lock")).split('\n');
}

}  // namespace

TEST(SingleCopy, TheLockOfACopyThatIsGoneIsTakenOver) {
    // A lock file as a copy that has ended without unlocking leaves it: this process's own
    // lock text, with the id of a process that is gone.
    QTemporaryDir dir;
    QList<QByteArray> lines = ownLockLines();
    ASSERT_GE(lines.size(), 3);
    QProcess ended;
    ended.start("true", {});
    ASSERT_TRUE(ended.waitForStarted());
    lines[0] = QByteArray::number(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_TRUE(writeFile(QDir(dir.path()).filePath("korvane.lock"), lines.join('\n')));

    EXPECT_NE(acquireSingleCopyLock(dir.path()).lock, nullptr);
}

// A lock that cannot be taken for any other reason is no running copy: the user is told which
// folder and why, and can mend it.
TEST(SingleCopy, ALockThatCannotBeTakenOtherwiseSaysWhereAndWhy) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/program";
    QList<QByteArray> otherHost = ownLockLines();
    ASSERT_GE(otherHost.size(), 3);
    otherHost[2] = "clubhouse-pc";
    struct Case {
        const char* what;
        QByteArray lockFile;  // empty: none
        bool folderIsAFile;
        const char* reason;
    };
    const Case cases[] = {
        {"an empty lock file", QByteArray(""), false, "is empty or cannot be read"},
        {"a damaged lock file", QByteArray("not a lock\n"), false, "is empty or cannot be read"},
        {"a lock file of another computer", otherHost.join('\n'), false, "written on the computer \"clubhouse-pc\""},
        {"a file where the folder should be", QByteArray(), true, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        if (c.folderIsAFile) {
            ASSERT_TRUE(writeFile(folder, "x"));
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(writeFile(folder + "/korvane.lock", c.lockFile));
        }
        const SingleCopyLock lock = acquireSingleCopyLock(folder);
        EXPECT_EQ(lock.lock, nullptr);
        EXPECT_FALSE(lock.heldByRunningCopy);
        EXPECT_TRUE(
            lock.problem.startsWith("Korvane cannot start: the lock that keeps a second copy from running "
                                    "cannot be taken in the folder " +
                                    folder + ".\n"))
            << str(lock.problem);
        EXPECT_TRUE(lock.problem.contains(c.reason)) << str(lock.problem);
        if (!c.folderIsAFile) {
            EXPECT_EQ(readFile(folder + "/korvane.lock"), c.lockFile);  // left for the user to judge
            EXPECT_EQ(entriesOf(folder), "korvane.lock");
        }
    }
}
