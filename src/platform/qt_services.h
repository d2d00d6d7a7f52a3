#pragma once
// The Qt implementations of the dialog, print and shell services.
#include <QObject>
#include <chrono>
#include <memory>

#include "platform/platform.h"
#include "platform/print_service.h"

namespace kv {

class QtMessageService final : public MessageService {
public:
    explicit QtMessageService(DialogState& dialogs) : dialogs_(dialogs) {}
    MsgResult message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon,
                      int defaultButton = 1, NoAnswer no = NoAnswer::Keeps) override;
    void beep() override;

private:
    DialogState& dialogs_;
};

class QtFileDialogService final : public FileDialogService {
public:
    explicit QtFileDialogService(DialogState& dialogs) : dialogs_(dialogs) {}
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> pickFolder(const QString& title, const QString& startFolder) override;

private:
    std::optional<QString> run(const FileDialogRequest& request, bool save);
    DialogState& dialogs_;
};

class QtPrintService final : public PrintService {
public:
    // With a PDF path, begin() shows no dialog and prints to that file. A print to file (this or
    // the dialog's) gives a surface whose printedFile() the caller writes.
    QtPrintService(DialogState& dialogs, QString pdfOutput = QString())
        : dialogs_(dialogs), pdfOutput_(std::move(pdfOutput)) {}
    std::unique_ptr<PrintSurface> begin(const PrintRequest& request) override;

private:
    DialogState& dialogs_;
    QString pdfOutput_;
};

class QtShellService final : public ShellService {
public:
    // A watched opener is listened to for `grace` (kOpenerGrace) and then let go.
    explicit QtShellService(std::chrono::milliseconds grace = kOpenerGrace);
    // The openers still listened to are let go, their reports dropped; they go on running.
    ~QtShellService() override;
    bool openUrl(const QUrl& url) override;
    bool openUrlWatched(const QUrl& url, std::function<void()> failed) override;
    bool openFile(const QString& path) override;
    bool openFileWatched(const QString& path, std::function<void()> failed) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool startProgramWatched(const QString& program, const QStringList& arguments,
                             std::function<void()> failed) override;

    // How many openers are still listened to.
    int listening() const;

private:
    std::chrono::milliseconds grace_;
    std::unique_ptr<QObject> openers_;  // the watchers of the openers listened to
};

}  // namespace kv
