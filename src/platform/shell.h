#pragma once
// Opening documents and links with the desktop's associated program, and starting programs.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>

namespace kv {

// How long a watched open listens to the opener it started. One that fails fails at once, or as
// soon as it finds no program; one still running after this has opened what it was given (it
// runs the browser it started in the foreground) and is let go: never waited on, never ended.
inline constexpr std::chrono::milliseconds kOpenerGrace{5000};

class ShellService {
public:
    virtual ~ShellService() = default;

    // False when nothing could be started. Most callers carry on regardless: no team data
    // depends on it.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    // openUrl, for a caller that says so when no program opens the link: `failed` runs later, at
    // most once, when the program the desktop started to open it reports within the grace that it
    // could not (no web browser is installed). The plain open knows only whether that program
    // started.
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
    // other than 0) within the grace: `failed` runs then, at most once.
    virtual bool startProgramWatched(const QString& program, const QStringList& arguments,
                                     std::function<void()> failed) {
        (void)failed;
        return startProgram(program, arguments);
    }
};

}  // namespace kv
