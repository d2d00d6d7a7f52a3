/*
 * Finds the help page shipped with the program and opens it at a screen's anchor. showHelp walks
 * folders_ in order and uses the first folder that holds index.html. It hands the page's URL to
 * the shell's watched open through openSaying, together with the helpNotOpened text. When no
 * folder holds the page, it shows the list of folders searched and returns false.
 */
#include "platform/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/messages.h"
#include "platform/opening.h"
#include "platform/shell.h"

namespace kv {

namespace {
const QString kIndexPage = QStringLiteral("index.html");
const QString kHelpTitle = QStringLiteral("Korvane Help");
}

QUrl helpPageUrl(const QString& helpFolder, int contextId) {
    QUrl url = QUrl::fromLocalFile(QDir(helpFolder).absoluteFilePath(kIndexPage));
    // The fragment is "ctx" followed by the number, so context 120 opens index.html#ctx120.
    url.setFragment(QStringLiteral("ctx%1").arg(contextId));
    return url;
}

QStringList defaultHelpFolders() {
    const QString programDir = QCoreApplication::applicationDirPath();
    // The program's folder comes first, then a sibling share tree, then every AppDataLocation in
    // Qt's order; these folders need not exist, because showHelp checks each one for the page.
    QStringList folders{programDir + QStringLiteral("/help"), programDir + QStringLiteral("/../share/korvane/help")};
    for (const QString& dataDir : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
        folders << dataDir + QStringLiteral("/help");
    return folders;
}

NotOpened helpNotOpened(const QString& page) {
    return {QStringLiteral("the help page"), QStringLiteral("The help is a web page: it needs a web browser."),
            QStringLiteral("The page is %1").arg(QDir::toNativeSeparators(page)), kHelpTitle};
}

QString helpNotOpenedText(const QString& page) { return notOpenedText(helpNotOpened(page)); }

QString helpNotFoundText(const QStringList& helpFolders) {
    QStringList shown;
    // cleanPath folds the ".." in the program-relative entry before the folder is shown.
    for (const QString& folder : helpFolders) shown << QDir::toNativeSeparators(QDir::cleanPath(folder));
    return QStringLiteral("The help page (%1) was not found. It is looked for in these folders:\n%2")
        .arg(kIndexPage, shown.join(u'\n'));
}

LocalHelpService::LocalHelpService(ShellService& shell, MessageService& messages, QStringList helpFolders)
    : shell_(shell), messages_(messages), folders_(std::move(helpFolders)) {}

void LocalHelpService::say(const QString& text) {
    messages_.message(text, kHelpTitle, MsgButtons::OK, MsgIcon::Exclamation);
}

bool LocalHelpService::showHelp(int contextId) {
    for (const QString& folder : folders_) {
        const QString page = QDir(folder).absoluteFilePath(kIndexPage);
        // A missing folder, or one without the page, is skipped; the first folder with the page
        // ends the search whether or not the open succeeds.
        if (!QFileInfo(page).isFile()) continue;
        const QUrl url = helpPageUrl(folder, contextId);
        return openSaying(messages_, helpNotOpened(page), [this, &url](std::function<void()> failed) {
            return shell_.openUrlWatched(url, std::move(failed));
        });
    }
    say(helpNotFoundText(folders_));
    return false;
}

}  // namespace kv
