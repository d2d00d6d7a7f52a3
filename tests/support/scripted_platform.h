#pragma once
// The platform for tests. Dialogs are answered from queues the test fills beforehand, every call
// is recorded, and nothing real is shown, opened, started or sent:
//
//   ScriptedPlatform p;
//   p.expectMessage(MsgResult::Yes).withText("Save changes?").withButtons(MsgButtons::YesNo);
//   p.expectPrintDialog();
//   window.doSomething(p);
//   EXPECT_EQ(p.lastPrintout()->pageLines(1)[0], "Printed by ...");
//
// A dialog nobody expected fails the test (with its text) and is answered with Cancel, No or
// its only button; an expectation that is still queued when the platform is destroyed (or at
// verify()) fails the test as well. Answers are checked against the buttons the box offers.
// Folder copies, file copies and removals are real (tests use temporary folders) unless a
// failure is scheduled.
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/print_service.h"
#include "support/recording_surface.h"
#include "teamdata/recordfile.h"

namespace kv::test {

struct ShownMessage {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;
    MsgResult defaultAnswer = MsgResult::OK;  // what the default button answers: Return's answer
    MsgResult answer = MsgResult::OK;
    bool expected = true;
    // What Escape or closing the box gives; nothing where it leaves the box open.
    std::optional<MsgResult> escapeAnswer;
    // Escape pressed on the box while it stayed open.
    int escapesLeftOpen = 0;
};

struct MessageExpectation {
    MsgResult answer;
    // Escape pressed instead of a button (expectEscape): the box takes Escape's answer, or, left
    // open, the next expectation answers it.
    bool escape = false;
    std::optional<QString> text, title;
    std::optional<MsgButtons> buttons;
    std::optional<MsgIcon> icon;
    std::optional<int> defaultButton;
    std::optional<MsgResult> defaultAnswer;
    std::function<void()> whileShown;  // runs while the box is "up" (dialogs().showing() is true)

    MessageExpectation& withText(const QString& t) {
        text = t;
        return *this;
    }
    MessageExpectation& withTitle(const QString& t) {
        title = t;
        return *this;
    }
    MessageExpectation& withButtons(MsgButtons b) {
        buttons = b;
        return *this;
    }
    MessageExpectation& withIcon(MsgIcon i) {
        icon = i;
        return *this;
    }
    MessageExpectation& withDefaultButton(int d) {
        defaultButton = d;
        return *this;
    }
    // The answer Return gives: the default button's.
    MessageExpectation& withDefaultAnswer(MsgResult a) {
        defaultAnswer = a;
        return *this;
    }
    MessageExpectation& onShow(std::function<void()> f) {
        whileShown = std::move(f);
        return *this;
    }
};

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogCall {
    FileDialogKind kind = FileDialogKind::Open;
    FileDialogRequest request;  // for a folder pick: title and initialDir only
    std::optional<QString> answer;
    bool expected = true;
};

struct FileDialogExpectation {
    FileDialogKind kind;
    std::optional<QString> answer;  // nullopt: the user cancels
    std::optional<QString> title;
    std::function<void()> whileShown;

    FileDialogExpectation& withTitle(const QString& t) {
        title = t;
        return *this;
    }
    FileDialogExpectation& onShow(std::function<void()> f) {
        whileShown = std::move(f);
        return *this;
    }
};

struct PrintExpectation {
    bool accept = true;
    int copiesEntered = 1;
    int failAfter = -1;  // the printer fails after this many drawing calls (<0: never)
    QString pdfPath;     // set: the pages go to this PDF file on the real print surface
    std::function<void()> whileShown;

    PrintExpectation& cancel() {
        accept = false;
        return *this;
    }
    PrintExpectation& withCopies(int n) {
        copiesEntered = n;
        return *this;
    }
    PrintExpectation& failingAfter(int drawingCalls) {
        failAfter = drawingCalls;
        return *this;
    }
    PrintExpectation& onShow(std::function<void()> f) {
        whileShown = std::move(f);
        return *this;
    }
    // The user picks a PDF file as the printer (Letter, quarter-inch margins). No record is kept:
    // the test reads the file.
    PrintExpectation& toPdf(const QString& path) {
        pdfPath = path;
        return *this;
    }
};

struct StartedProgram {
    QString program;
    QStringList arguments;
};

struct SentMail {
    QStringList recipients;
    QString subject, body, attachment;
};

struct ScriptedParts;

class ScriptedPlatform final : public Platform {
public:
    ScriptedPlatform();
    ~ScriptedPlatform() override;  // fails the test for every answer nobody asked for

    // Queued answers, taken in order: messages in one queue, print dialogs in another, and the
    // open, save and folder dialogs in a third, so a save dialog shown where an open dialog was
    // expected fails.
    MessageExpectation& expectMessage(MsgResult answer);
    // The next box gets Escape, as the real box takes it: its escapeAnswer, or where Escape leaves
    // it open, the answer of the expectation queued after this one.
    MessageExpectation& expectEscape();
    FileDialogExpectation& expectOpenFile(std::optional<QString> answer);
    FileDialogExpectation& expectSaveFile(std::optional<QString> answer);
    FileDialogExpectation& expectFolder(std::optional<QString> answer);
    PrintExpectation& expectPrintDialog();
    // Fails the test for every queued answer not taken, and forgets them.
    void verify();
    // From now on each box and dialog is also a real window while it is up (modal over the active
    // window, taking the keyboard, gone when answered), so a test sees where the keyboard lands
    // after it.
    void showBoxWindows() { boxWindows_ = true; }

    // What happened, in order. (messages(), fileDialogs() and the rest are the services.)
    const std::vector<ShownMessage>& shownMessages() const { return messages_; }
    int beeps() const { return beeps_; }
    const std::vector<FileDialogCall>& fileDialogCalls() const { return fileDialogs_; }
    int printDialogs() const { return printDialogs_; }
    // One record per accepted print dialog; a cancelled dialog makes none.
    const std::vector<std::shared_ptr<PrintRecord>>& printouts() const { return printouts_; }
    const PrintRecord* lastPrintout() const { return printouts_.empty() ? nullptr : printouts_.back().get(); }
    const std::vector<QUrl>& openedUrls() const { return openedUrls_; }
    const QStringList& openedFiles() const { return openedFiles_; }
    const std::vector<StartedProgram>& startedPrograms() const { return startedPrograms_; }
    const QStringList& mailtoLinks() const { return mailtoLinks_; }
    const std::vector<SentMail>& sentMails() const { return sentMails_; }
    const std::vector<int>& helpContexts() const { return helpContexts_; }
    // Every call above as one line ("message: text", "print dialog", "help: 405", ...), in order.
    const QStringList& log() const { return log_; }

    // Mail goes through the desktop's mail service over this platform's shell from now on, so the
    // program it would start and the arguments show in startedPrograms() instead of sentMails().
    void useDesktopMail();

    // Results of the calls that are not dialogs.
    void setShellResult(bool ok) { shellResult_ = ok; }
    void setMailResult(bool ok) { mailResult_ = ok; }
    // Whether the desktop's opener finds a program for what is opened: without one the watched
    // opens of files, pages and mail (and the programs started so) start, but each one's report
    // of failure waits until reportOpenerFailures() gives it, as the opener's exit would.
    void setOpenersFindAProgram(bool found) { openersFind_ = found; }
    void reportOpenerFailures();
    // Removing this file or folder fails and leaves it, every time (a file held open elsewhere).
    void failRemoveOf(const QString& path) { failingRemoves_ << QDir::cleanPath(path); }
    // Copying a file onto this path fails and leaves the target as it was, every time (a full
    // disk): any copy of the program, through FileOps or the record layer's copies.
    void failCopyTo(const QString& path);
    // Copying a file from this path fails, every time (a file nobody may read).
    void failCopyFrom(const QString& path);
    // Runs before each file copy reads its source, say to pull a stick out halfway.
    void beforeFileCopy(std::function<void(const QString& from)> f);
    // Putting a new file in place at this path (the rename over it) fails, every time.
    void failReplaceOf(const QString& path);

    // The places a folder can be chosen from. Until set: one, "Home", an empty temporary folder of
    // the platform's own, so no test lists the real home folder.
    void setPlaces(QList<Place> places) { places_ = std::move(places); }
    QList<Place> places();

    // This step of the data file reads and writes (teamdata/recordfile.h) fails on this path
    // with this system error, every time, while the platform lives.
    void failFileStep(FileStep step, const QString& path, int error);

    // The clock starts at 15 May 2001 14:30:00 and stays there until set.
    void setNow(const QDateTime& now) { now_ = now; }
    QDateTime now() const { return now_; }

private:
    friend struct ScriptedParts;
    void installServices(MailService& mail);
    MsgResult showMessage(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon,
                          int defaultButton, NoAnswer no);
    std::optional<QString> showFileDialog(FileDialogKind kind, const FileDialogRequest& request);
    std::unique_ptr<PrintSurface> showPrintDialog(const PrintRequest& request);
    bool copyOne(const QString& from, const QString& to);
    bool watched(bool started, std::function<void()> failed);
    void installFault();
    bool remove(const QString& path, bool folder);

    std::unique_ptr<ScriptedParts> parts_;
    std::deque<MessageExpectation> messageQueue_;
    std::deque<FileDialogExpectation> fileQueue_;
    std::deque<PrintExpectation> printQueue_;

    std::vector<ShownMessage> messages_;
    int beeps_ = 0;
    std::vector<FileDialogCall> fileDialogs_;
    int printDialogs_ = 0;
    std::vector<std::shared_ptr<PrintRecord>> printouts_;
    std::vector<QUrl> openedUrls_;
    QStringList openedFiles_;
    std::vector<StartedProgram> startedPrograms_;
    QStringList mailtoLinks_;
    std::vector<SentMail> sentMails_;
    std::vector<int> helpContexts_;
    QStringList log_;

    bool boxWindows_ = false;
    bool shellResult_ = true;
    bool mailResult_ = true;
    bool openersFind_ = true;
    std::vector<std::function<void()>> openerFailures_;
    QStringList failingRemoves_, failingCopies_;
    QStringList failingReads_, failingReplaces_;
    std::function<void(const QString&)> beforeFileCopy_;
    bool faultInstalled_ = false;
    std::optional<QList<Place>> places_;
    std::unique_ptr<QTemporaryDir> home_;

    QString fileOpsError_;
    struct StepFailure {
        FileStep step;
        QString path;
        int error;
    };
    std::vector<StepFailure> failingSteps_;
    QDateTime now_;
};

}  // namespace kv::test
