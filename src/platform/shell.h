#pragma once
// Opening documents and links with the desktop's associated program, and starting programs.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace kv {

class ShellService {
public:
    virtual ~ShellService() = default;

    // False when nothing could be started. Most callers carry on regardless: no team data
    // depends on it.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    // openUrl, for a caller that says so when no program opens the link: `failed` runs later, at
    // most once, when the program the desktop started to open it reports that it could not
    // (no web browser is installed). The plain open knows only whether that program started.
    virtual bool openUrlWatched(const QUrl& url, std::function<void()> failed) {
        (void)failed;
        return openUrl(url);
    }
    // openFile, watched the same way.
    virtual bool openFileWatched(const QString& path, std::function<void()> failed) {
        (void)failed;
        return openFile(path);
    }
    // Starts a program with an argument list, never through a command shell, and does not wait.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // startProgram, for a caller that says so when the program ends having failed (a status
    // other than 0): `failed` runs then, at most once.
    virtual bool startProgramWatched(const QString& program, const QStringList& arguments,
                                     std::function<void()> failed) {
        (void)failed;
        return startProgram(program, arguments);
    }
};

}  // namespace kv
