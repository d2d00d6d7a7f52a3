#pragma once
// Help at a context number, as local HTML: the page help/index.html shipped with the program,
// with one anchor "ctx<number>" per screen.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kv {

class ShellService;

class HelpService {
public:
    virtual ~HelpService() = default;
    // False when no help page was found or it could not be opened; callers need not check.
    virtual bool showHelp(int contextId) = 0;
};

// The help page in a help folder, at the context's anchor.
QUrl helpPageUrl(const QString& helpFolder, int contextId);

// Where help folders are looked for: next to the program, then the data folders.
QStringList defaultHelpFolders();

class LocalHelpService final : public HelpService {
public:
    // The first of the folders that holds index.html is used.
    LocalHelpService(ShellService& shell, QStringList helpFolders);
    bool showHelp(int contextId) override;

private:
    ShellService& shell_;
    QStringList folders_;
};

}  // namespace kv
