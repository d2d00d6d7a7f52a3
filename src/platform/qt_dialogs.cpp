#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt_services.h"

namespace kv {

namespace {

QMessageBox::StandardButton standardButton(MsgResult answer) {
    switch (answer) {
        case MsgResult::OK: return QMessageBox::Ok;
        case MsgResult::Cancel: return QMessageBox::Cancel;
        case MsgResult::Abort: return QMessageBox::Abort;
        case MsgResult::Retry: return QMessageBox::Retry;
        case MsgResult::Ignore: return QMessageBox::Ignore;
        case MsgResult::Yes: return QMessageBox::Yes;
        case MsgResult::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QString boxTitle(const QString& title) {
    if (!title.isEmpty()) return title;
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

// What a screen reader meets in a box besides its text and its buttons: the picture, read by
// what it means, and the row of buttons.
void nameParts(QMessageBox& box, MsgIcon icon) {
    if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        switch (icon) {
            case MsgIcon::Critical: picture->setAccessibleName(QStringLiteral("Error")); break;
            case MsgIcon::Question: picture->setAccessibleName(QStringLiteral("Question")); break;
            case MsgIcon::Exclamation: picture->setAccessibleName(QStringLiteral("Warning")); break;
            case MsgIcon::Information: picture->setAccessibleName(QStringLiteral("Information")); break;
            case MsgIcon::None: break;
        }
    }
    if (auto* row = box.findChild<QDialogButtonBox*>()) row->setAccessibleName(QStringLiteral("Answers"));
}

// A box that Escape, or closing it, answers only when an answer keeps the user's work: without
// one it stays open (Qt's own box would take No for Escape on Yes/No).
class QuestionBox final : public QMessageBox {
public:
    QuestionBox(Icon icon, const QString& title, const QString& text, QWidget* parent, bool escapeAnswers)
        : QMessageBox(icon, title, text, NoButton, parent), escapeAnswers_(escapeAnswers) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!escapeAnswers_ && e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!escapeAnswers_) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool escapeAnswers_;
};

// The save dialog takes the typed name as one name. Qt's own dialog would read a name with
// double quotes as a list of quoted names (`The "Ace" page.htm` gives "Ace") and add its default
// suffix only to a name without any point; both would save another file than the one typed.
class SaveDialog final : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const QString& title, const QString& folder, const FileDialogRequest& request)
        : QFileDialog(parent, title, folder), request_(request) {}

    const QString& chosen() const { return chosen_; }

    void accept() override {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (acceptMode() != AcceptSave || !edit) {
            QFileDialog::accept();
            return;
        }
        const QString typed = edit->text();
        if (typed.trimmed().isEmpty()) return;
        QString path = typed;
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) path = QDir::homePath() + path.mid(1);
        path = QDir::cleanPath(directory().absoluteFilePath(path));
        // A folder typed, with or without the extension, is entered.
        for (const QString& name : {path, withDefaultExtension(path, request_.defaultExt)}) {
            if (QFileInfo(name).isDir()) {
                setDirectory(name);
                edit->clear();
                return;
            }
        }
        path = withDefaultExtension(path, request_.defaultExt);
        if (QFileInfo::exists(path) && (request_.flags & FileDialogFlag::OverwritePrompt)) {
            const auto answer = QMessageBox::warning(this, windowTitle(), replaceQuestion(path),
                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes) return;
        }
        chosen_ = path;
        QDialog::accept();
    }

private:
    const FileDialogRequest& request_;
    QString chosen_;
};

}  // namespace

MsgResult QtMessageService::message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon,
                                    int defaultButton, NoAnswer no) {
    const std::optional<MsgResult> onEscape = escapeAnswer(buttons, no);
    QuestionBox box(qtIcon(icon), boxTitle(title), text, QApplication::activeWindow(), onEscape.has_value());
    // Buttons in their set's order, left to right: callers count the default button that way.
    std::vector<std::pair<QAbstractButton*, MsgResult>> added;
    for (int i = 1; i <= buttonCount(buttons); ++i) {
        const MsgResult answer = buttonAnswer(buttons, i);
        QAbstractButton* button = box.addButton(standardButton(answer));
        // Each answer has its letter, the first of its word: no two of a box share one.
        button->setText(u'&' + toString(answer));
        added.emplace_back(button, answer);
    }
    nameParts(box, icon);
    const auto& chosenDefault = added[static_cast<size_t>(
        defaultButton >= 1 && defaultButton <= static_cast<int>(added.size()) ? defaultButton - 1 : 0)];
    box.setDefaultButton(qobject_cast<QPushButton*>(chosenDefault.first));
    for (const auto& [button, answer] : added)
        if (answer == onEscape) box.setEscapeButton(button);

    DialogState::Scope scope(dialogs_);
    box.exec();
    for (const auto& [button, answer] : added)
        if (box.clickedButton() == button) return answer;
    // Ended without a button (the program closing it): as Escape, else as Return.
    return onEscape.value_or(chosenDefault.second);
}

void QtMessageService::beep() { QApplication::beep(); }

std::optional<QString> QtFileDialogService::run(const FileDialogRequest& request, bool save) {
    SaveDialog dialog(QApplication::activeWindow(), request.title, existingStartFolder(request.initialDir), request);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The callers' descriptions usually name their patterns already.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = toQtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The name, its extension and the overwrite question are the dialog's own (SaveDialog).
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.flags & FileDialogFlag::FileMustExist ? QFileDialog::ExistingFile
                                                                         : QFileDialog::AnyFile);
        if (request.flags & FileDialogFlag::AllowMultiSelect) dialog.setFileMode(QFileDialog::ExistingFiles);
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);

    DialogState::Scope scope(dialogs_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (save && !dialog.chosen().isEmpty()) return dialog.chosen();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

std::optional<QString> QtFileDialogService::openFile(const FileDialogRequest& request) { return run(request, false); }

std::optional<QString> QtFileDialogService::saveFile(const FileDialogRequest& request) { return run(request, true); }

std::optional<QString> QtFileDialogService::pickFolder(const QString& title, const QString& startFolder) {
    QFileDialog dialog(QApplication::activeWindow(), title, existingStartFolder(startFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    DialogState::Scope scope(dialogs_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

}  // namespace kv
