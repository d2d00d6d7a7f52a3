#include <QDesktopServices>
#include <QProcess>

#include "platform/qt_platform.h"
#include "platform/qt_services.h"

namespace kv {

bool QtShellService::openUrl(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

bool QtShellService::openFile(const QString& path) {
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtShellService::startProgram(const QString& program, const QStringList& arguments) {
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

namespace {

class QtPlatform final : public Platform {
public:
    explicit QtPlatform(const QtPlatformOptions& options)
        : messages_(dialogs()),
          fileDialogs_(dialogs()),
          printing_(dialogs(), options.pdfOutput),
          mail_(shell_),
          help_(shell_, options.helpFolders.isEmpty() ? defaultHelpFolders() : options.helpFolders) {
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
