#pragma once
// The platform services the program uses, bundled. The application gets one Platform, built in
// main() by makeQtPlatform() (qt_platform.h) and in tests by the scripted platform; no window calls
// QMessageBox, QFileDialog, QPrinter or QDesktopServices itself. Widget-free: printing is only
// named here, so logic that takes the platform needs no Qt Gui (print_service.h declares it).
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/file_ops.h"
#include "platform/help.h"
#include "platform/mail.h"
#include "platform/messages.h"
#include "platform/shell.h"

namespace kv {

class PrintService;

// Counts the program's own modal dialogs (message boxes, file and print dialogs) that are up.
// Windows that close themselves when they lose activation ask it first: one of the program's own
// dialogs taking the focus must not close the window behind it.
class DialogState {
public:
    bool showing() const { return depth_ > 0; }

    class Scope {
    public:
        explicit Scope(DialogState& state) : state_(state) { ++state_.depth_; }
        ~Scope() { --state_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DialogState& state_;
    };

private:
    int depth_ = 0;
};

class Platform {
public:
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    MessageService& messages() const { return *services_.messages; }
    FileDialogService& fileDialogs() const { return *services_.fileDialogs; }
    PrintService& printing() const { return *services_.printing; }
    ShellService& shell() const { return *services_.shell; }
    MailService& mail() const { return *services_.mail; }
    HelpService& help() const { return *services_.help; }
    FileOps& files() const { return *services_.files; }
    Clock& clock() const { return *services_.clock; }
    DialogState& dialogs() { return dialogs_; }
    const DialogState& dialogs() const { return dialogs_; }

protected:
    struct Services {
        MessageService* messages = nullptr;
        FileDialogService* fileDialogs = nullptr;
        PrintService* printing = nullptr;
        ShellService* shell = nullptr;
        MailService* mail = nullptr;
        HelpService* help = nullptr;
        FileOps* files = nullptr;
        Clock* clock = nullptr;
    };

    Platform() = default;
    // A derived platform owns its services and hands them over once, in its constructor.
    void setServices(const Services& services) { services_ = services; }

private:
    Services services_;
    DialogState dialogs_;
};

}  // namespace kv
