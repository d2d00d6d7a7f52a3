#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

TEST_F(PlatformFolderCopy, RemovesFilesAndEmptyFoldersOnly) {
    EXPECT_TRUE(ops.removeFile(source + "/admin.dax"));
    EXPECT_FALSE(QFileInfo::exists(source + "/admin.dax"));
    EXPECT_TRUE(ops.removeFile(source + "/admin.dax"));  // already gone counts as removed
    ASSERT_TRUE(QFile::link(source + "/nowhere", source + "/link.dax"));
    EXPECT_TRUE(ops.removeFile(source + "/link.dax"));  // a link to nothing still goes
    EXPECT_FALSE(QFileInfo(source + "/link.dax").isSymLink());

    EXPECT_FALSE(ops.removeFile(source + "/sub"));
    EXPECT_FALSE(ops.removeEmptyFolder(source + "/sub"));  // it holds inner.dax
    EXPECT_FALSE(ops.removeEmptyFolder(source + "/notes.txt"));
    EXPECT_EQ(entries(source), QStringList({".hidden.dax", "SCHEDULE.DAX", "notes.txt", "sub"}));
    ASSERT_TRUE(ops.removeFile(source + "/sub/inner.dax"));
    EXPECT_TRUE(ops.removeEmptyFolder(source + "/sub"));
    EXPECT_FALSE(QFileInfo::exists(source + "/sub"));
}

TEST_F(PlatformFolderCopy, CopiesOneFileOverAnother) {
    EXPECT_TRUE(ops.copyFile(source + "/SCHEDULE.DAX", dest + "/admin.dax"));
    EXPECT_EQ(read(dest + "/admin.dax"), "schedule");
    EXPECT_FALSE(ops.copyFile(source + "/missing.dax", dest + "/keep.dax"));
    EXPECT_EQ(read(dest + "/keep.dax"), "keep");
}

}  // namespace
}  // namespace kv
