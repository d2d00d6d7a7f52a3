#include "platform/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/shell.h"

namespace kv {

namespace {
const QString kIndexPage = QStringLiteral("index.html");
}

QUrl helpPageUrl(const QString& helpFolder, int contextId) {
    QUrl url = QUrl::fromLocalFile(QDir(helpFolder).absoluteFilePath(kIndexPage));
    url.setFragment(QStringLiteral("ctx%1").arg(contextId));
    return url;
}

QStringList defaultHelpFolders() {
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList folders{programDir + QStringLiteral("/help"), programDir + QStringLiteral("/../share/korvane/help")};
    for (const QString& dataDir : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
        folders << dataDir + QStringLiteral("/help");
    return folders;
}

LocalHelpService::LocalHelpService(ShellService& shell, QStringList helpFolders)
    : shell_(shell), folders_(std::move(helpFolders)) {}

bool LocalHelpService::showHelp(int contextId) {
    for (const QString& folder : folders_) {
        if (QFileInfo(QDir(folder).filePath(kIndexPage)).isFile())
            return shell_.openUrl(helpPageUrl(folder, contextId));
    }
    return false;
}

}  // namespace kv
