#pragma once
// Opening documents and links with the desktop's associated program, and starting programs.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kv {

class ShellService {
public:
    virtual ~ShellService() = default;

    // False when nothing could be started. Most callers carry on regardless: no team data
    // depends on it.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    // Starts a program with an argument list, never through a command shell, and does not wait.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace kv
