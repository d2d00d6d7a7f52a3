// The program itself started while a copy runs on the same data folder: it ends at once, shows
// nothing, and says why on stderr.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "shell/startup.h"

namespace kv::test {
namespace {

TEST(SecondCopy, EndsAtOnceSayingWhyOnStderr) {
#ifndef KORVANE_PROGRAM
    GTEST_SKIP() << "the program's path is unknown to this build";
#else
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath("data/Korvane/");
    ASSERT_TRUE(QDir().mkpath(data));
    // This test process is the copy that runs: it holds the data folder's lock.
    const SingleCopyLock running = acquireSingleCopyLock(data);
    ASSERT_NE(running.lock, nullptr) << qPrintable(running.problem);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(KORVANE_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted());
    if (!second.waitForFinished(60000)) {
        second.kill();
        second.waitForFinished();
        FAIL() << "the second copy did not end";
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(said.contains("korvane: Korvane is already running on the data folder " + QDir(data).absolutePath()))
        << qPrintable(said);
    EXPECT_TRUE(said.contains("only one copy can use it at a time")) << qPrintable(said);
    // Nothing of the team data was made: it never got past the lock.
    EXPECT_FALSE(QFileInfo::exists(data + "Teams.ini"));
#endif
}

}  // namespace
}  // namespace kv::test
