#include "platform/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/messages.h"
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

QString helpNotOpenedText(const QString& page) {
    return QStringLiteral(
               "No program on this computer could open the help page, so it is not shown. The help is a "
               "web page: it needs a web browser.\n\nThe page is %1")
        .arg(QDir::toNativeSeparators(page));
}

QString helpNotFoundText(const QStringList& helpFolders) {
    QStringList shown;
    for (const QString& folder : helpFolders) shown << QDir::toNativeSeparators(QDir::cleanPath(folder));
    return QStringLiteral("The help page (%1) was not found. It is looked for in these folders:\n%2")
        .arg(kIndexPage, shown.join(u'\n'));
}

LocalHelpService::LocalHelpService(ShellService& shell, MessageService& messages, QStringList helpFolders)
    : shell_(shell), messages_(messages), folders_(std::move(helpFolders)) {}

void LocalHelpService::say(const QString& text) {
    messages_.message(text, QStringLiteral("Korvane Help"), MsgButtons::OK, MsgIcon::Exclamation);
}

bool LocalHelpService::showHelp(int contextId) {
    for (const QString& folder : folders_) {
        const QString page = QDir(folder).absoluteFilePath(kIndexPage);
        if (!QFileInfo(page).isFile()) continue;
        const auto notOpened = [this, page] { say(helpNotOpenedText(page)); };
        if (shell_.openUrlWatched(helpPageUrl(folder, contextId), notOpened)) return true;
        notOpened();
        return false;
    }
    say(helpNotFoundText(folders_));
    return false;
}

}  // namespace kv
