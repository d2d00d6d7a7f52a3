#pragma once
// Help at a context number, as local HTML: the page help/index.html shipped with the program,
// with one anchor "ctx<number>" per screen.
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/opening.h"

namespace kv {

class MessageService;
class ShellService;

class HelpService {
public:
    virtual ~HelpService() = default;
    // False when no help page was found or it could not be opened; the service has said so
    // then, so callers need not check.
    virtual bool showHelp(int contextId) = 0;
};

// The help page in a help folder, at the context's anchor.
QUrl helpPageUrl(const QString& helpFolder, int contextId);

// Where help folders are looked for: next to the program, then the data folders.
QStringList defaultHelpFolders();

// What the user is told when the page could not be opened (`page` is its file) or was found in
// none of the folders.
NotOpened helpNotOpened(const QString& page);
QString helpNotOpenedText(const QString& page);
QString helpNotFoundText(const QStringList& helpFolders);

class LocalHelpService final : public HelpService {
public:
    // The first of the folders that holds index.html is used. A page that no program opens, now
    // or when the desktop's opener gives up, and a page found nowhere are said through `messages`.
    LocalHelpService(ShellService& shell, MessageService& messages, QStringList helpFolders);
    bool showHelp(int contextId) override;

private:
    void say(const QString& text);

    ShellService& shell_;
    MessageService& messages_;
    QStringList folders_;
};

}  // namespace kv
