/*
 * Checks the helpers that list mounted places, match a folder to the place that holds it, tell
 * whether a place can be used, and compare two folder paths. `mountedPlaces` is read from the live
 * machine, so its test only checks order and shape. The other tests build their own places or
 * temporary folders and compare exact answers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/file_ops.h"
#include "platform/places.h"
#include "support/team_folder.h"

using namespace kv;

// The list is read from this machine, so only its first two entries and the rules every entry
// keeps are checked.
TEST(Places, TheHomeFolderComesFirstThenTheRootAndEachIsAFolder) {
    const QList<Place> places = mountedPlaces();
    ASSERT_GE(places.size(), 2);
    EXPECT_EQ(places[0].path, QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(places[1].path, "/");
    QStringList seen;
    for (const Place& p : places) {
        SCOPED_TRACE(p.path.toStdString());
        EXPECT_FALSE(p.name.isEmpty());
        EXPECT_TRUE(QFileInfo(p.path).isDir());
        EXPECT_FALSE(p.path.startsWith("/proc") || p.path.startsWith("/sys"));
        // An entry equal to the home path may appear again. Every other path must be unique.
        if (p.path != places[0].path) {
            EXPECT_FALSE(seen.contains(p.path)) << "listed twice";
        }
        seen << p.path;
    }
}

// The root "/" holds any absolute folder that no deeper place holds.
TEST(Places, AFolderBelongsToTheDeepestPlaceAboveIt) {
    const QList<Place> places{{"Home", "/home/ann"}, {"File System", "/"}, {"STICK", "/media/ann/STICK"}};
    struct Case {
        const char* folder;
        qsizetype place;
    };
    const Case cases[] = {
        {"/home/ann", 0},
        {"/home/ann/Backups/Tigers", 0},
        {"/home/anna", 1},  // a longer name, not a
                            // folder below
        {"/media/ann/STICK/", 2},
        {"/media/ann/STICK/old/../Tigers", 2},
        {"/media/ann", 1},
        {"/", 1},
        {"", -1},
        {"Backups", -1},  // relative: held by nothing
    };
    // Paths are cleaned before matching, so "STICK/old/../Tigers" counts as "STICK/Tigers". Empty
    // and relative paths give -1.
    for (const Case& c : cases) EXPECT_EQ(placeIndexOf(places, c.folder), c.place) << c.folder;
    // With no root among the places, a folder outside every place gives -1.
    EXPECT_EQ(placeIndexOf({{"Home", "/home/ann"}}, "/srv/backups"), -1);
}

// A plain file, an empty path and a folder that has been removed are all not ready.
TEST(Places, OnlyAFolderThatIsThereAndMayBeListedIsReady) {
    QTemporaryDir root;
    const QString stick = root.filePath("STICK");
    ASSERT_TRUE(QDir().mkpath(stick));
    ASSERT_TRUE(test::writeFile(root.filePath("file"), "x"));
    EXPECT_TRUE(placeReady(stick));
    EXPECT_FALSE(placeReady(root.filePath("file")));
    EXPECT_FALSE(placeReady(QString()));
    ASSERT_TRUE(QDir(stick).removeRecursively());  // pulled out
    EXPECT_FALSE(placeReady(stick));
}

// Paths are compared by the folder they reach: double and trailing slashes, "..", and a symbolic
// link to a parent all match.
TEST(Places, SameFolderSeesThroughLinksAndSpellings) {
    QTemporaryDir root;
    const QString team = root.filePath("program/Tigers");
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_TRUE(QDir().mkpath(root.filePath("backup/Tigers")));
    ASSERT_TRUE(QFile::link(root.filePath("program"), root.filePath("link")));

    EXPECT_TRUE(sameFolder(team, team));
    EXPECT_TRUE(sameFolder(team, root.filePath("program//Tigers/")));
    EXPECT_TRUE(sameFolder(team, root.filePath("backup/../program/Tigers")));
    EXPECT_TRUE(sameFolder(team, root.filePath("link/Tigers")));
    EXPECT_FALSE(sameFolder(team, root.filePath("backup/Tigers")));
    EXPECT_FALSE(sameFolder(team, root.filePath("missing")));
    // Two empty paths do not count as the same folder.
    EXPECT_FALSE(sameFolder(QString(), QString()));
}

