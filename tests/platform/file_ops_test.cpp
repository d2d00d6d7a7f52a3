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

TEST_F(PlatformFolderCopy, AFailedSingleCopyLeavesTheTargetAsItWasAndSaysWhy) {
    EXPECT_FALSE(ops.copyFile(source + "/missing.dax", dest + "/admin.dax"));
    EXPECT_EQ(ops.lastError(), "Cannot read " + source + "/missing.dax: No such file or directory");
    EXPECT_FALSE(ops.copyFile(source + "/sub", dest + "/admin.dax"));  // a folder is not read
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
    EXPECT_EQ(read(dest + "/keep.dax"), "keep");
}

}  // namespace
}  // namespace kv
