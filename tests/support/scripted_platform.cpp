/*
 * Stands in for the desktop in tests. ScriptedParts gives the code under test message boxes, file
 * dialogs, printing, shell, mail, help, file operations and a clock, and each forwards to
 * ScriptedPlatform. The platform answers from queues of expectations the test lined up, logs every
 * call, keeps what was shown, and adds a gtest failure for an unexpected call or one that does not
 * match. File failures are injected through one setFileFault hook installed on first need. At
 * destruction that hook is removed and any expectation left unused is reported.
 */
#include "support/scripted_platform.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <utility>

#include "platform/qt_print_surface.h"

namespace kv::test {

namespace {

// A real window standing for a box or dialog while it is up, where the test asked for one: modal
// over the window active as it opens, as the real ones are, with the keyboard on its button. The
// program counts it as its own dialog up, as it counts the real ones.
class BoxWindow {
public:
    // Does nothing without a QApplication (a widget-less test) or when real boxes were not asked
    // for. The dialog scope is taken first, so the program sees a dialog up for the whole life of
    // the window.
    BoxWindow(bool show, DialogState& dialogs, const QString& title) {
        if (!show || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        scope_.emplace(dialogs);
        // Parented to the window active at this moment, so the box is modal over it.
        box_ = std::make_unique<QDialog>(QApplication::activeWindow());
        box_->setObjectName(QStringLiteral("scriptedBox"));
        box_->setWindowTitle(title);
        box_->setModal(true);
        auto* button = new QPushButton(QStringLiteral("OK"), box_.get());
        box_->show();
        box_->activateWindow();
        // On failure, the message names what was active and the box's parent to show where the
        // focus went.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box_.get()))
            << title.toStdString() << " active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none")
            << " parent: " << (box_->parentWidget() ? box_->parentWidget()->objectName().toStdString() : "none")
            << " visible: " << box_->isVisible();
        button->setFocus();
    }
    // The box is hidden and destroyed here, before scope_ is destroyed, so the program counts the
    // dialog as up until the window is gone.
    ~BoxWindow() {
        if (box_) box_->hide();
        box_.reset();
    }
    BoxWindow(const BoxWindow&) = delete;
    BoxWindow& operator=(const BoxWindow&) = delete;

private:
    // Declared before box_, so that scope_ is destroyed after the box.
    std::optional<DialogState::Scope> scope_;
    std::unique_ptr<QDialog> box_;
};

// Quotes a text for failure messages.
std::string s(const QString& text) { return "\"" + text.toStdString() + "\""; }

// A box or a beep comes from the window thread only: a copy's worker that showed one would
// touch the windows from beside the event loop.
void expectWindowThread(const char* what, const QString& text = {}) {
    // Checked only when an application exists, because without one there is no window thread to
    // compare with.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        ADD_FAILURE() << what << " off the window thread" << (text.isEmpty() ? std::string() : ": " + s(text));
}

const char* kindName(FileDialogKind kind) {
    switch (kind) {
        case FileDialogKind::Open: return "open dialog";
        case FileDialogKind::Save: return "save dialog";
        case FileDialogKind::Folder: return "folder dialog";
    }
    // Reached only for a value outside the three kinds.
    return "dialog";
}

}  // namespace

// The services handed to the code under test; each forwards to the platform's script.
struct ScriptedParts {
    // Message boxes and beeps are handled in the platform itself; a beep is only counted and
    // logged.
    class Messages final : public MessageService {
    public:
        explicit Messages(ScriptedPlatform& p) : p_(p) {}
        MsgResult message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon,
                          int defaultButton, NoAnswer no) override {
            expectWindowThread("A message box", text);
            return p_.showMessage(text, title, buttons, icon, defaultButton, no);
        }
        void beep() override {
            expectWindowThread("A beep");
            ++p_.beeps_;
            p_.log_ << QStringLiteral("beep");
        }

    private:
        ScriptedPlatform& p_;
    };

    class Files final : public FileDialogService {
    public:
        explicit Files(ScriptedPlatform& p) : p_(p) {}
        std::optional<QString> openFile(const FileDialogRequest& r) override {
            return p_.showFileDialog(FileDialogKind::Open, r);
        }
        std::optional<QString> saveFile(const FileDialogRequest& r) override {
            return p_.showFileDialog(FileDialogKind::Save, r);
        }
        // A folder request carries only a title and a start folder, which are all that a Folder
        // expectation can check.
        std::optional<QString> pickFolder(const QString& title, const QString& start) override {
            FileDialogRequest r;
            r.title = title;
            r.initialDir = start;
            return p_.showFileDialog(FileDialogKind::Folder, r);
        }

    private:
        ScriptedPlatform& p_;
    };

    class Printing final : public PrintService {
    public:
        explicit Printing(ScriptedPlatform& p) : p_(p) {}
        std::unique_ptr<PrintSurface> begin(const PrintRequest& r) override { return p_.showPrintDialog(r); }

    private:
        ScriptedPlatform& p_;
    };

    // Each call is recorded and logged, and every call returns the same scripted shellResult_. The
    // watched forms also pass through watched(), which may keep the failure callback for later.
    class Shell final : public ShellService {
    public:
        explicit Shell(ScriptedPlatform& p) : p_(p) {}
        bool openUrl(const QUrl& url) override {
            p_.openedUrls_.push_back(url);
            p_.log_ << QStringLiteral("open url: ") + url.toString();
            return p_.shellResult_;
        }
        bool openFile(const QString& path) override {
            p_.openedFiles_ << path;
            p_.log_ << QStringLiteral("open file: ") + path;
            return p_.shellResult_;
        }
        bool startProgram(const QString& program, const QStringList& arguments) override {
            p_.startedPrograms_.push_back({program, arguments});
            p_.log_ << QStringLiteral("start: ") + program;
            return p_.shellResult_;
        }
        bool openUrlWatched(const QUrl& url, std::function<void()> failed) override {
            return p_.watched(openUrl(url), std::move(failed));
        }
        bool openFileWatched(const QString& path, std::function<void()> failed) override {
            return p_.watched(openFile(path), std::move(failed));
        }
        bool startProgramWatched(const QString& program, const QStringList& arguments,
                                 std::function<void()> failed) override {
            return p_.watched(startProgram(program, arguments), std::move(failed));
        }

    private:
        ScriptedPlatform& p_;
    };

    class Mail final : public MailService {
    public:
        explicit Mail(ScriptedPlatform& p) : p_(p) {}
        // Both mail calls answer with mailResult_, through watched(), so a started mail can still
        // be failed later by reportOpenerFailures.
        bool composeMailto(const QString& url, std::function<void()> failed) override {
            p_.mailtoLinks_ << url;
            p_.log_ << QStringLiteral("mailto: ") + url;
            return p_.watched(p_.mailResult_, std::move(failed));
        }
        bool sendWithAttachment(const QStringList& recipients, const QString& subject, const QString& body,
                                const QString& attachment, std::function<void()> failed) override {
            p_.sentMails_.push_back({recipients, subject, body, attachment});
            p_.log_ << QStringLiteral("mail: ") + recipients.join(QLatin1Char(','));
            return p_.watched(p_.mailResult_, std::move(failed));
        }

    private:
        ScriptedPlatform& p_;
    };

    class Help final : public HelpService {
    public:
        explicit Help(ScriptedPlatform& p) : p_(p) {}
        // Recorded and always reported as shown.
        bool showHelp(int contextId) override {
            p_.helpContexts_.push_back(contextId);
            p_.log_ << QStringLiteral("help: %1").arg(contextId);
            return true;
        }

    private:
        ScriptedPlatform& p_;
    };

    class Ops final : public FileOps {
    public:
        explicit Ops(ScriptedPlatform& p) : p_(p) {}
        // Copies and removals act on the real disk through LocalFileOps, with the scripted
        // failures layered on top.
        bool copyFile(const QString& from, const QString& to) override { return p_.copyOne(from, to); }
        bool removeFile(const QString& path) override { return p_.remove(path, false); }
        bool removeEmptyFolder(const QString& path) override { return p_.remove(path, true); }
        QList<Place> places() override { return p_.places(); }
        QString lastError() const override { return p_.fileOpsError_; }

    private:
        ScriptedPlatform& p_;
    };

    class TestClock final : public Clock {
    public:
        explicit TestClock(const ScriptedPlatform& p) : p_(p) {}
        QDateTime now() const override { return p_.now(); }

    private:
        const ScriptedPlatform& p_;
    };

    // desktopMail is built over the scripted shell, so its mail shows up as shell calls. shell is
    // declared before desktopMail, so it is constructed by the time it is passed in; reordering
    // the members would break this.
    explicit ScriptedParts(ScriptedPlatform& p)
        : messages(p), files(p), printing(p), shell(p), mail(p), desktopMail(shell), help(p), ops(p), clock(p) {}

    Messages messages;
    Files files;
    Printing printing;
    Shell shell;
    Mail mail;
    DesktopMailService desktopMail;
    Help help;
    Ops ops;
    TestClock clock;
};

// The clock is fixed at construction. The scripted mail service is installed until useDesktopMail
// replaces it.
ScriptedPlatform::ScriptedPlatform()
    : parts_(std::make_unique<ScriptedParts>(*this)), now_(QDate(2001, 5, 15), QTime(14, 30, 0)) {
    installServices(parts_->mail);
}

void ScriptedPlatform::installServices(MailService& mail) {
    setServices({&parts_->messages, &parts_->files, &parts_->printing, &parts_->shell, &mail, &parts_->help,
                 &parts_->ops, &parts_->clock});
}

void ScriptedPlatform::useDesktopMail() { installServices(parts_->desktopMail); }

// The callback is kept only when the open started, the opener is scripted as not found
// (openersFind_ false) and a callback was given. reportOpenerFailures later calls it, as a handler
// that failed after starting would.
bool ScriptedPlatform::watched(bool started, std::function<void()> failed) {
    if (started && !openersFind_ && failed) openerFailures_.push_back(std::move(failed));
    return started;
}

void ScriptedPlatform::reportOpenerFailures() {
    // The list is emptied before any callback runs. A callback that starts another watched open
    // therefore queues it for the next report, without changing the list being walked.
    for (const std::function<void()>& failed : std::exchange(openerFailures_, {})) failed();
}

ScriptedPlatform::~ScriptedPlatform() {
    // The hook captures this, so it is removed before the platform goes away.
    if (faultInstalled_) setFileFault({});
    verify();
}

// One fault for every scripted file failure: the steps of the record reads and writes, and the
// copies (a source nobody may read, a target that cannot be written, a rename that fails).
void ScriptedPlatform::installFault() {
    // One hook serves every scripted failure, so later calls only add to the lists it reads.
    if (faultInstalled_) return;
    faultInstalled_ = true;
    setFileFault([this](FileStep at, const QString& on) {
        // Paths are compared after cleanPath, as each fail* method stores them, so "a//b/../c"
        // matches "a/c".
        const QString clean = QDir::cleanPath(on);
        if (at == FileStep::ReadSource) {
            // Called at every source read, before the failure check, with the path as given rather
            // than cleaned.
            if (beforeFileCopy_) beforeFileCopy_(on);
            if (failingReads_.contains(clean)) return EACCES;
        }
        // A read, a temp creation and a replace each fail with their own errno. Generic step
        // failures are tried next, and the first match wins; 0 means no fault.
        if (at == FileStep::CreateTemp && failingCopies_.contains(clean)) return ENOSPC;
        if (at == FileStep::Replace && failingReplaces_.contains(clean)) return EBUSY;
        for (const StepFailure& f : failingSteps_)
            if (f.step == at && f.path == clean) return f.error;
        return 0;
    });
}

void ScriptedPlatform::failFileStep(FileStep step, const QString& path, int error) {
    failingSteps_.push_back({step, QDir::cleanPath(path), error});
    installFault();
}

void ScriptedPlatform::failCopyTo(const QString& path) {
    failingCopies_ << QDir::cleanPath(path);
    installFault();
}

void ScriptedPlatform::failCopyFrom(const QString& path) {
    failingReads_ << QDir::cleanPath(path);
    installFault();
}

void ScriptedPlatform::beforeFileCopy(std::function<void(const QString& from)> f) {
    beforeFileCopy_ = std::move(f);
    installFault();
}

void ScriptedPlatform::failReplaceOf(const QString& path) {
    failingReplaces_ << QDir::cleanPath(path);
    installFault();
}

// The new expectation is returned so the test can add the checks it wants on the box.
MessageExpectation& ScriptedPlatform::expectMessage(MsgResult answer) {
    messageQueue_.push_back(MessageExpectation{answer, false, {}, {}, {}, {}, {}, {}, {}});
    return messageQueue_.back();
}

MessageExpectation& ScriptedPlatform::expectEscape() {
    // The OK here is a placeholder: an escape the box answers takes the box's own escape answer
    // instead.
    messageQueue_.push_back(MessageExpectation{MsgResult::OK, true, {}, {}, {}, {}, {}, {}, {}});
    return messageQueue_.back();
}

FileDialogExpectation& ScriptedPlatform::expectOpenFile(std::optional<QString> answer) {
    fileQueue_.push_back(FileDialogExpectation{FileDialogKind::Open, std::move(answer), {}, {}});
    return fileQueue_.back();
}

FileDialogExpectation& ScriptedPlatform::expectSaveFile(std::optional<QString> answer) {
    fileQueue_.push_back(FileDialogExpectation{FileDialogKind::Save, std::move(answer), {}, {}});
    return fileQueue_.back();
}

FileDialogExpectation& ScriptedPlatform::expectFolder(std::optional<QString> answer) {
    fileQueue_.push_back(FileDialogExpectation{FileDialogKind::Folder, std::move(answer), {}, {}});
    return fileQueue_.back();
}

PrintExpectation& ScriptedPlatform::expectPrintDialog() {
    printQueue_.push_back(PrintExpectation{});
    return printQueue_.back();
}

// Reports each expectation left unused, then clears the queues so the destructor's call does not
// report them again.
void ScriptedPlatform::verify() {
    for (const auto& e : messageQueue_)
        ADD_FAILURE() << "An expected message box was never shown" << (e.text ? ": " + s(*e.text) : std::string())
                      << " (scripted answer " << toString(e.answer).toStdString() << ")";
    for (const auto& e : fileQueue_) ADD_FAILURE() << "An expected " << kindName(e.kind) << " was never shown";
    for (size_t i = 0; i < printQueue_.size(); ++i) ADD_FAILURE() << "An expected print dialog was never shown";
    messageQueue_.clear();
    fileQueue_.clear();
    printQueue_.clear();
}

// The box is logged and, if asked for, shown as a real window. Its default and escape answers are
// worked out from the buttons before any expectation is consulted, so a failure message can still
// quote them.
MsgResult ScriptedPlatform::showMessage(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon,
                                        int defaultButton, NoAnswer no) {
    log_ << QStringLiteral("message: ") + text;
    const BoxWindow window(boxWindows_, dialogs(), title.isEmpty() ? text : title);
    ShownMessage shown{text,
                       title,
                       buttons,
                       icon,
                       defaultButton,
                       buttonAnswer(buttons, defaultButton),
                       MsgResult::OK,
                       true,
                       escapeAnswer(buttons, no),
                       0};
    // With nothing expected, the box is recorded as unexpected and answered as dismissing it would
    // answer.
    if (messageQueue_.empty()) {
        ADD_FAILURE() << "Unexpected message box: " << s(text) << ", title " << s(title) << ", buttons "
                      << toString(buttons).toStdString();
        shown.expected = false;
        shown.answer = dismissAnswer(buttons);
        messages_.push_back(shown);
        return shown.answer;
    }
    MessageExpectation e = std::move(messageQueue_.front());
    messageQueue_.pop_front();
    // Escape on a box it does not answer: the box stays, and the next expectation answers it.
    while (e.escape && !shown.escapeAnswer) {
        ++shown.escapesLeftOpen;
        log_ << QStringLiteral("escape: left open");
        if (messageQueue_.empty()) {
            // The box stays open with nothing left to answer it, so it falls back to its default
            // answer.
            ADD_FAILURE() << "Escape left the box " << s(text) << " open, and no answer follows";
            shown.answer = shown.defaultAnswer;
            messages_.push_back(shown);
            return shown.answer;
        }
        std::optional<QString> escapedText = std::move(e.text);
        e = std::move(messageQueue_.front());
        messageQueue_.pop_front();
        if (!e.text) e.text = std::move(escapedText);
    }
    if (e.escape) e.answer = *shown.escapeAnswer;
    if (e.text && *e.text != text) ADD_FAILURE() << "Message box text " << s(text) << ", expected " << s(*e.text);
    if (e.title && *e.title != title)
        ADD_FAILURE() << "Message box " << s(text) << " has title " << s(title) << ", expected " << s(*e.title);
    if (e.buttons && *e.buttons != buttons)
        ADD_FAILURE() << "Message box " << s(text) << " has buttons " << toString(buttons).toStdString()
                      << ", expected " << toString(*e.buttons).toStdString();
    if (e.icon && *e.icon != icon)
        ADD_FAILURE() << "Message box " << s(text) << " has icon " << toString(icon).toStdString() << ", expected "
                      << toString(*e.icon).toStdString();
    if (e.defaultButton && *e.defaultButton != defaultButton)
        ADD_FAILURE() << "Message box " << s(text) << " has default button " << defaultButton << ", expected "
                      << *e.defaultButton;
    if (e.defaultAnswer && *e.defaultAnswer != shown.defaultAnswer)
        ADD_FAILURE() << "Message box " << s(text) << " answers " << toString(shown.defaultAnswer).toStdString()
                      << " by default, expected " << toString(*e.defaultAnswer).toStdString();
    // The scripted answer must be one the buttons can give.
    if (!offers(buttons, e.answer))
        ADD_FAILURE() << "Message box " << s(text) << " with buttons " << toString(buttons).toStdString()
                      << " cannot answer " << toString(e.answer).toStdString();
    // Recorded before whileShown runs, so the callback already finds the box in messages_.
    shown.answer = e.answer;
    messages_.push_back(shown);
    if (e.whileShown) {
        // whileShown runs with the dialog counted as up, as if the box were still open.
        DialogState::Scope up(dialogs());
        e.whileShown();
    }
    return e.answer;
}

std::optional<QString> ScriptedPlatform::showFileDialog(FileDialogKind kind, const FileDialogRequest& request) {
    log_ << QString::fromLatin1(kindName(kind)) + QStringLiteral(": ") + request.title;
    const BoxWindow window(boxWindows_, dialogs(), request.title);
    FileDialogCall call{kind, request, std::nullopt, true};
    // On a kind mismatch, the mismatched expectation is dropped so the queue moves on and verify
    // does not report it again. The call then answers as cancelled.
    if (fileQueue_.empty() || fileQueue_.front().kind != kind) {
        ADD_FAILURE() << "Unexpected " << kindName(kind) << " " << s(request.title)
                      << (fileQueue_.empty() ? std::string()
                                             : std::string(", expected a ") + kindName(fileQueue_.front().kind));
        if (!fileQueue_.empty()) fileQueue_.pop_front();
        call.expected = false;
        fileDialogs_.push_back(call);
        return std::nullopt;
    }
    FileDialogExpectation e = std::move(fileQueue_.front());
    fileQueue_.pop_front();
    if (e.title && *e.title != request.title)
        ADD_FAILURE() << kindName(kind) << " has title " << s(request.title) << ", expected " << s(*e.title);
    call.answer = e.answer;
    fileDialogs_.push_back(call);
    if (e.whileShown) {
        DialogState::Scope up(dialogs());
        e.whileShown();
    }
    return e.answer;
}

// Every dialog is counted, including unexpected ones. No expectation or a refusal returns no
// surface, as a cancelled dialog does.
std::unique_ptr<PrintSurface> ScriptedPlatform::showPrintDialog(const PrintRequest& request) {
    ++printDialogs_;
    log_ << QStringLiteral("print dialog: ") + request.documentName;
    const BoxWindow window(boxWindows_, dialogs(), request.documentName);
    if (printQueue_.empty()) {
        ADD_FAILURE() << "Unexpected print dialog " << s(request.documentName);
        return nullptr;
    }
    PrintExpectation e = std::move(printQueue_.front());
    printQueue_.pop_front();
    if (e.whileShown) {
        DialogState::Scope up(dialogs());
        e.whileShown();
    }
    if (!e.accept) return nullptr;
    // A PDF path prints to a real PDF file instead of recording.
    if (!e.pdfPath.isEmpty()) return openPdfSurface(e.pdfPath);
    auto record = std::make_shared<PrintRecord>();
    record->documentName = request.documentName;
    record->copiesEntered = e.copiesEntered;
    // The record is shared and kept in printouts_, so the test can read it after the surface is
    // gone.
    printouts_.push_back(record);
    auto surface = std::make_unique<RecordingSurface>(record);
    // A negative count keeps the surface's default, which never fails.
    if (e.failAfter >= 0) surface->failAfter(e.failAfter);
    return surface;
}

bool ScriptedPlatform::copyOne(const QString& from, const QString& to) {
    LocalFileOps local;
    const bool ok = local.copyFile(from, to);
    // The error is stored only on failure, so fileOpsError_ keeps the last failure's text across
    // later successes.
    if (!ok) fileOpsError_ = local.lastError();
    log_ << QStringLiteral("copy file: ") + from + QStringLiteral(" -> ") + to +
                (ok ? QString() : QStringLiteral(" (failed)"));
    return ok;
}

bool ScriptedPlatform::remove(const QString& path, bool folder) {
    bool ok = false;
    // A path scripted as failing is never touched, and reports a busy error as a file held open
    // would.
    if (!failingRemoves_.contains(QDir::cleanPath(path))) {
        LocalFileOps local;
        ok = folder ? local.removeEmptyFolder(path) : local.removeFile(path);
        if (!ok) fileOpsError_ = local.lastError();
    } else {
        fileOpsError_ = QStringLiteral("Device or resource busy");  // held open elsewhere
    }
    log_ << (folder ? QStringLiteral("remove folder: ") : QStringLiteral("remove file: ")) + path +
                (ok ? QString() : QStringLiteral(" (failed)"));
    return ok;
}

// Scripted places are returned when set. Otherwise there is one "Home" place in a temporary folder
// made on first call and kept as long as the platform exists.
QList<Place> ScriptedPlatform::places() {
    if (places_) return *places_;
    if (!home_) home_ = std::make_unique<QTemporaryDir>();
    return {Place{QStringLiteral("Home"), QDir::cleanPath(home_->path())}};
}

}  // namespace kv::test
