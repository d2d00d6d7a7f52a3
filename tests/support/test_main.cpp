#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <QTemporaryFile>

#include "support/file_calls.h"
#include "support/test_screens.h"
#include "teamdata/file_io.h"

namespace {
// A folder a test found holding a second name refuses writes for the rest of the process, and the
// recorder watches the twins a test laid out until told otherwise: each test starts with neither.
class ForgetDamaged : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        kv::io::forgetDamaged();
        kv::test::setTwins({});
    }
};
}  // namespace

int main(int argc, char** argv) {
    // The headless screens: the usual one first, where windows open unless a test moves them,
    // and beside it the screens tests of how windows fit put the main window on.
    QTemporaryFile screens;
    if (!screens.open() || screens.write(kv::test::testScreensConfig()) < 0 || !screens.flush()) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    // Month names come from the locale; tests pin English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetDamaged);
    return RUN_ALL_TESTS();
}
