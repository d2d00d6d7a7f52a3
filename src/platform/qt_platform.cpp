#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <ctime>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/qt_platform.h"
#include "platform/qt_services.h"

namespace kv {

namespace {

// Runs in the child a QProcess has forked, just before it starts the opener: the child forks
// again, the grandchild goes on to start the opener, and the child waits on it for the grace
// only, then ends with its status, or with 0 once the grace is over. The opener is so never the
// program's child: it outlives the program, nothing ends it, and yet one that fails at once is
// heard. Only calls that are safe between a fork and an exec are made here.
void listenForAWhile(std::chrono::milliseconds grace) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &plain, nullptr);  // a handler of the parent's must not take the status
    const pid_t opener = fork();
    if (opener == 0) return;
    if (opener < 0) _exit(127);
    timespec began{};
    clock_gettime(CLOCK_MONOTONIC, &began);
    const timespec step{0, 20'000'000};
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(opener, &status, WNOHANG);
        if (ended == opener) _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
        if (ended < 0 && errno != EINTR) _exit(0);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long passed = (now.tv_sec - began.tv_sec) * 1000LL + (now.tv_nsec - began.tv_nsec) / 1'000'000;
        if (passed >= grace.count()) _exit(0);
        nanosleep(&step, nullptr);
    }
}

}  // namespace

QtShellService::QtShellService(std::chrono::milliseconds grace)
    : grace_(grace), openers_(std::make_unique<QObject>()) {}

QtShellService::~QtShellService() {
    // The reports go to services that end with this one. Ending a watcher lets its opener go.
    for (QProcess* process : openers_->findChildren<QProcess*>()) process->disconnect();
}

int QtShellService::listening() const {
    int running = 0;
    for (const QProcess* process : openers_->findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        running += process->state() != QProcess::NotRunning ? 1 : 0;
    return running;
}

bool QtShellService::openUrl(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

bool QtShellService::openUrlWatched(const QUrl& url, std::function<void()> failed) {
    if (!url.isValid()) return false;
    // Qt's own open starts the desktop's opener and reports only that it started; the opener's
    // exit status says whether it found a program for the link.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return openUrl(url);
    return startProgramWatched(opener, {QString::fromUtf8(url.toEncoded())}, std::move(failed));
}

bool QtShellService::openFile(const QString& path) {
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtShellService::openFileWatched(const QString& path, std::function<void()> failed) {
    return !path.isEmpty() && openUrlWatched(QUrl::fromLocalFile(path), std::move(failed));
}

bool QtShellService::startProgram(const QString& program, const QStringList& arguments) {
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

bool QtShellService::startProgramWatched(const QString& program, const QStringList& arguments,
                                         std::function<void()> failed) {
    if (program.isEmpty()) return false;
    // Nothing waits here for the opener to start: a program that is not there is found now, and
    // one that cannot start is reported as one that fails.
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) return false;
    auto* process = new QProcess(openers_.get());
    process->setProgram(found);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setChildProcessModifier([grace = grace_] { listenForAWhile(grace); });
    const auto ended = [process, failed = std::move(failed)](bool fine) {
        process->disconnect();
        process->deleteLater();
        if (!fine && failed) failed();
    };
    QObject::connect(process, &QProcess::finished, process, [ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) ended(false);
    });
    process->start();
    return true;
}

namespace {

class QtPlatform final : public Platform {
public:
    explicit QtPlatform(const QtPlatformOptions& options)
        : messages_(dialogs()),
          fileDialogs_(dialogs()),
          printing_(dialogs(), options.pdfOutput),
          shell_(options.openerGrace),
          mail_(shell_),
          help_(shell_, messages_, options.helpFolders.isEmpty() ? defaultHelpFolders() : options.helpFolders) {
        setServices({&messages_, &fileDialogs_, &printing_, &shell_, &mail_, &help_, &files_, &clock_});
    }

private:
    QtMessageService messages_;
    QtFileDialogService fileDialogs_;
    QtPrintService printing_;
    QtShellService shell_;
    DesktopMailService mail_;
    LocalHelpService help_;
    LocalFileOps files_;
    SystemClock clock_;
};

}  // namespace

std::unique_ptr<Platform> makeQtPlatform(const QtPlatformOptions& options) {
    return std::make_unique<QtPlatform>(options);
}

}  // namespace kv
