/*
 * Checks that ScriptedPlatform refuses a copy or a replace only at the paths scheduled for it,
 * while still running the copy hook for every attempt. It also checks that copyFileAtomic in the
 * record layer meets the same refusals and leaves no file behind. Finally, places() starts as one
 * empty Home folder of the platform's own until setPlaces replaces the list.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/scripted_platform.h"
#include "support/team_folder.h"
#include "teamdata/recordfile.h"

using namespace kv;
using kv::test::ScriptedPlatform;

TEST(ScriptedFileFailures, ReadsAndReplacesFailOnlyWhereScheduledAndTheHookSeesEveryCopy) {
    QTemporaryDir root;
    const QString a = root.filePath("a.dax"), b = root.filePath("b.dax");
    ASSERT_TRUE(test::writeFile(a, "a"));
    ASSERT_TRUE(test::writeFile(b, "b"));
    ScriptedPlatform p;
    QStringList seen;
    p.beforeFileCopy([&](const QString& from) { seen << QFileInfo(from).fileName(); });
    // The path is spelled with a doubled slash, yet it still refuses the copy from a.dax, so
    // scheduled paths are matched after cleaning.
    p.failCopyFrom(root.path() + "//a.dax");
    p.failReplaceOf(root.filePath("c.dax"));

    EXPECT_FALSE(p.files().copyFile(a, root.filePath("x.dax")));
    EXPECT_FALSE(QFile::exists(root.filePath("x.dax")));
    EXPECT_TRUE(p.files().copyFile(b, root.filePath("y.dax")));
    // The hook saw a.dax too, so it runs before the scheduled failure is applied.
    EXPECT_EQ(seen, QStringList({"a.dax", "b.dax"}));

    // The record layer's own copies meet the same failures.
    EXPECT_FALSE(copyFileAtomic(b, root.filePath("c.dax")));
    EXPECT_FALSE(QFile::exists(root.filePath("c.dax")));
    EXPECT_TRUE(copyFileAtomic(b, root.filePath("d.dax")));
    EXPECT_EQ(test::readFile(root.filePath("d.dax")), "b");
    EXPECT_EQ(p.log().filter("(failed)").size(), 1);
    // Only the two sources and the two successful copies remain, so neither refused copy left a
    // partial or temporary file.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList({"a.dax", "b.dax", "d.dax", "y.dax"}));
}

TEST(ScriptedFileFailures, PlacesAreAnEmptyHomeOfTheirOwnUntilSet) {
    ScriptedPlatform p;
    const QList<Place> home = p.files().places();
    ASSERT_EQ(home.size(), 1);
    EXPECT_EQ(home[0].name, "Home");
    // The default Home is not the real home folder, and it is empty.
    EXPECT_NE(home[0].path, QDir::cleanPath(QDir::homePath()));
    EXPECT_TRUE(QDir(home[0].path).isEmpty());
    EXPECT_EQ(p.files().places()[0].path, home[0].path);  // the same each time

    p.setPlaces({{"Home", "/home/ann"}, {"STICK", "/media/ann/STICK"}});
    EXPECT_EQ(p.files().places().size(), 2);
}
