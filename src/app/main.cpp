/*
 * Starts the program: makes the QApplication, names it, makes the data and settings folders under
 * the user's standard locations, and hands them with the documents folder to runProgram, whose
 * status becomes the exit status.
 */
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#include "app/run.h"
#include "shell/app.h"
#include "teamdata/file_io.h"

namespace {

// The folder, created when missing (through the file layer, as every folder the program makes),
// ending in "/"; empty when it cannot be made.
QString ensureFolder(QStandardPaths::StandardLocation where) {
    const QString path = QStandardPaths::writableLocation(where);
    if (path.isEmpty() || !kv::io::makePath(path)) return QString();
    return QDir(path).absolutePath() + QLatin1Char('/');
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // The name is set before any folder is asked for, since Qt's data and config locations include
    // the application name.
    QApplication::setApplicationName(QStringLiteral("Korvane"));

    const QString program = ensureFolder(QStandardPaths::AppDataLocation);
    const QString config = ensureFolder(QStandardPaths::AppConfigLocation);
    // Either folder missing ends the run with status 1 and both paths on stderr.
    if (program.isEmpty() || config.isEmpty()) {
        std::fprintf(stderr, "korvane: cannot create the data folder (%s) or the settings folder (%s)\n",
                     qPrintable(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
                     qPrintable(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
        return 1;
    }

    // The documents folder is passed as Qt reports it, neither created nor checked.
    return kv::runProgram(
        kv::AppFolders{program, config, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
}
