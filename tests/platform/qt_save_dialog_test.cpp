// The real save dialog, typed into as a user would: the name typed is the file named.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/qt_services.h"

namespace kv {
namespace {

// Runs `step` on the next modal dialog once it is up (the dialog's own event loop runs it). A
// dialog the step left up is cancelled, so a failing step never hangs the test.
void whenModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no dialog came up";
        step(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) dialog->reject();
    });
}

struct SaveDialogTest : testing::Test {
    QTemporaryDir dir;
    DialogState dialogs;
    QtFileDialogService service{dialogs};
    QString replaceQuestion;  // the text of the replace question, when one came

    FileDialogRequest request() const {
        FileDialogRequest r;
        r.title = QStringLiteral("Save Schedule As");
        r.filter = QStringLiteral(" Files (*.htm)|*.htm");
        r.initialDir = dir.path();
        r.flags = FileDialogFlag::OverwritePrompt;
        r.defaultExt = QStringLiteral("htm");
        return r;
    }

    // Types the name into the dialog's name box and presses Save. A replace question, when one
    // comes, gets `replace`; a dialog still up afterwards is cancelled.
    std::optional<QString> save(const QString& typed, QMessageBox::StandardButton replace = QMessageBox::No) {
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            edit->setText(typed);
            QPushButton* button = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isEnabled());
            // The question, if one comes, is up inside the click.
            QTimer answer;
            answer.setInterval(0);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    answer.stop();
                    replaceQuestion = box->text();
                    box->button(replace)->click();
                }
            });
            answer.start();
            button->click();
        });
        return service.saveFile(request());
    }
};

TEST_F(SaveDialogTest, TheNameTypedIsTheFileNamed) {
    struct Case {
        const char* typed;
        const char* named;
    };
    const Case cases[] = {
        {R"(The "Ace" page.htm)", R"(The "Ace" page.htm)"},  // quotes are part of the name
        {R"("Ace")", R"("Ace".htm)"},
        {"Jr. Tigers page", "Jr. Tigers page.htm"},  // its point starts no extension
        {"season.html", "season.html"},
        {"notes.txt", "notes.txt"},
        {"page", "page.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(save(QString::fromUtf8(c.typed)), dir.filePath(QString::fromUtf8(c.named)));
        EXPECT_TRUE(replaceQuestion.isEmpty());
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "the dialog itself writes nothing";
    EXPECT_FALSE(dialogs.showing());
}

TEST_F(SaveDialogTest, AsksAboutTheFileItNamesBeforeReplacingIt) {
    QFile old(dir.filePath("Jr. Tigers page.htm"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    EXPECT_EQ(save("Jr. Tigers page", QMessageBox::No), std::nullopt);
    EXPECT_TRUE(replaceQuestion.contains("Jr. Tigers page.htm already exists.")) << replaceQuestion.toStdString();

    replaceQuestion.clear();
    EXPECT_EQ(save("Jr. Tigers page", QMessageBox::Yes), dir.filePath("Jr. Tigers page.htm"));
    EXPECT_FALSE(replaceQuestion.isEmpty());

    // Another name is not asked about.
    replaceQuestion.clear();
    EXPECT_EQ(save("Jr. Tigers page.html"), dir.filePath("Jr. Tigers page.html"));
    EXPECT_TRUE(replaceQuestion.isEmpty());
}

TEST_F(SaveDialogTest, AFolderTypedIsEnteredNotSaved) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Reports"));
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Typed as a user types: into the name box that has the focus.
        QApplication::setActiveWindow(dialog);
        edit->setFocus();
        edit->setText("Reports");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->directory().absolutePath(), dir.filePath("Reports"));
        edit->setText("week 1");
        QPushButton* save = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
        ASSERT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }));
        save->click();
    });
    EXPECT_EQ(service.saveFile(request()), dir.filePath("Reports/week 1.htm"));
}

}  // namespace
}  // namespace kv
