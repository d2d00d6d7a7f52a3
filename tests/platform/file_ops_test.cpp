#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/file_ops.h"

namespace kv {
namespace {

// A team folder with data files in both letter cases, a text file, a hidden file and a
// subfolder, and a destination that already holds an older admin.dax and a file of its own.
class PlatformFolderCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        source = root.filePath("Tigers");
        dest = root.filePath("backup/Tigers");
        ASSERT_TRUE(QDir().mkpath(source + "/sub"));
        ASSERT_TRUE(QDir().mkpath(dest));
        write(source + "/admin.dax", "new admin");
        write(source + "/SCHEDULE.DAX", "schedule");
        write(source + "/notes.txt", "notes");
        write(source + "/.hidden.dax", "hidden");
        write(source + "/sub/inner.dax", "inner");
        write(dest + "/admin.dax", "old admin, longer than the new one");
        write(dest + "/keep.dax", "keep");
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir root;
    QString source, dest;
    LocalFileOps ops;
};

TEST_F(PlatformFolderCopy, CopiesMatchingPlainFilesReplacingSameNames) {
    const FolderCopyResult r = ops.copyFolder(source, dest, "*.dax");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.copied, QStringList({"SCHEDULE.DAX", "admin.dax"}));
    EXPECT_EQ(entries(dest), QStringList({"SCHEDULE.DAX", "admin.dax", "keep.dax"}));
    EXPECT_EQ(read(dest + "/admin.dax"), "new admin");  // fully replaced, no old tail
    EXPECT_EQ(read(dest + "/keep.dax"), "keep");
    // The source is untouched.
    EXPECT_EQ(entries(source), QStringList({".hidden.dax", "SCHEDULE.DAX", "admin.dax", "notes.txt", "sub"}));
    EXPECT_EQ(read(source + "/admin.dax"), "new admin");
}

TEST_F(PlatformFolderCopy, WithoutAPatternEveryPlainFileGoesIntoANewFolder) {
    const QString fresh = root.filePath("A/B/Tigers");
    const FolderCopyResult r = ops.copyFolder(source, fresh);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(entries(fresh), QStringList({"SCHEDULE.DAX", "admin.dax", "notes.txt"}));
}

TEST_F(PlatformFolderCopy, AFailedFileStopsTheCopyAndNamesTheFile) {
    // A folder where the second file should go makes that copy fail.
    ASSERT_TRUE(QDir().mkpath(dest + "/admin.dax.blocked"));
    ASSERT_TRUE(QDir(dest).remove("admin.dax"));
    ASSERT_TRUE(QDir(dest).rename("admin.dax.blocked", "admin.dax"));
    const FolderCopyResult r = ops.copyFolder(source, dest, "*.dax");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.copied, QStringList({"SCHEDULE.DAX"}));
    EXPECT_EQ(r.failedFile, "admin.dax");
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(read(source + "/admin.dax"), "new admin");
}

TEST_F(PlatformFolderCopy, ClearResultsForAMissingSourceOrAnImpossibleTarget) {
    FolderCopyResult r = ops.copyFolder(root.filePath("Nobody"), root.filePath("out"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.filePath("out")));

    write(root.filePath("plainfile"), "x");
    r = ops.copyFolder(source, root.filePath("plainfile/Tigers"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(read(root.filePath("plainfile")), "x");

    // Onto itself: nothing to do, nothing lost.
    r = ops.copyFolder(source, source + "/");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(read(source + "/admin.dax"), "new admin");
}

TEST_F(PlatformFolderCopy, AFailedSingleCopyLeavesTheTargetAsItWas) {
    QString error;
    EXPECT_FALSE(copyFileReplacing(source + "/missing.dax", dest + "/admin.dax", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(dest + "/admin.dax"), "old admin, longer than the new one");
    EXPECT_EQ(entries(dest), QStringList({"admin.dax", "keep.dax"}));  // no temporary left behind
}

}  // namespace
}  // namespace kv
