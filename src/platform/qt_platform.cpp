#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include "platform/qt_platform.h"
#include "platform/qt_services.h"

namespace kv {

QtShellService::QtShellService() : openers_(std::make_unique<QObject>()) {}

QtShellService::~QtShellService() {
    // The reports go to services that end with this one.
    for (QProcess* process : openers_->findChildren<QProcess*>()) process->disconnect();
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
    auto* process = new QProcess(openers_.get());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && failed) failed();
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

namespace {

class QtPlatform final : public Platform {
public:
    explicit QtPlatform(const QtPlatformOptions& options)
        : messages_(dialogs()),
          fileDialogs_(dialogs()),
          printing_(dialogs(), options.pdfOutput),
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
