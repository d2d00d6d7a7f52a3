#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#include "app/catalog.h"
#include "platform/qt_platform.h"
#include "shell/app.h"
#include "shell/startup.h"

namespace {

// The folder, created when missing, ending in "/"; empty when it cannot be made.
QString ensureFolder(QStandardPaths::StandardLocation where) {
    const QString path = QStandardPaths::writableLocation(where);
    if (path.isEmpty() || !QDir().mkpath(path)) return QString();
    return QDir(path).absolutePath() + QLatin1Char('/');
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));

    const QString program = ensureFolder(QStandardPaths::AppDataLocation);
    const QString config = ensureFolder(QStandardPaths::AppConfigLocation);
    if (program.isEmpty() || config.isEmpty()) {
        std::fprintf(stderr, "korvane: cannot create the data folder (%s) or the settings folder (%s)\n",
                     qPrintable(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
                     qPrintable(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
        return 1;
    }

    // Another copy already running: end at once, showing nothing.
    const std::unique_ptr<QLockFile> singleCopy = kv::acquireSingleCopyLock(program);
    if (!singleCopy) return 0;

    kv::QtPlatformOptions options;
    options.helpFolders = {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"))};
    const std::unique_ptr<kv::Platform> platform = kv::makeQtPlatform(options);

    kv::App app(*platform, kv::AppFolders{program, config});
    kv::registerWindows(app);
    app.windows.show(kv::win::Splash);
    return qapp.exec();
}
