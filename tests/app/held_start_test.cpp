// The program itself, with its real message boxes and its event loop, started on a program folder
// where a team folder stands beside a hidden leftover that may be its second name (a restore cut
// on FAT). The words and the question come at the start; whatever the answer, the main window
// shows and stays, and Teams > Select opens another team, with no save nobody asked for.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/run.h"
#include "shell/app.h"
#include "support/file_calls.h"
#include "support/power_cut.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"
#include "teamdata/records.h"

namespace kv::test {
namespace {

QWidget* shown(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name && top->isVisible()) return top;
        if (auto* inner = top->findChild<QWidget*>(name); inner && inner->isVisible()) return inner;
    }
    return nullptr;
}

// A team folder holding every data file the load reads, so the load makes none.
void layOutTeam(const QString& folder, const QString& name) {
    ASSERT_TRUE(QDir().mkpath(folder));
    TeamInfoRecord admin;
    admin.set(TeamInfoRecord::TeamName, name);
    ASSERT_TRUE(writeFile(folder + "/" + TeamFile::TeamInfo, bytesOf(admin)));
    for (const QString& file :
         {TeamFile::Roster, TeamFile::PlayerIdCounter, TeamFile::Schedule, TeamFile::Stats, TeamFile::FieldNames})
        ASSERT_TRUE(writeFile(folder + "/" + file, QByteArray()));
}

// What the run showed: every message box (answered), and how far the user got.
struct Seen {
    QStringList boxes;
    bool mainStayed = false;   // the main window showed and stayed after the question
    bool otherOpened = false;  // Teams > Select opened the Lions
    int status = -1;
};

// Answers every box (the question with `answer`, any other with its first button), and once the
// main window has stood for a while opens the Lions through Teams > Select, then ends the run.
Seen runTheProgram(const AppFolders& folders, QMessageBox::StandardButton answer) {
    Seen run;
    enum class Stage { Starting, Standing, Selecting, Done } stage = Stage::Starting;
    QElapsedTimer since, overall;
    overall.start();
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            run.boxes << box->text();
            QAbstractButton* press = box->button(answer);
            if (!press) press = box->buttons().value(0);
            if (press) press->click();
            since.invalidate();
            return;
        }
        if (overall.elapsed() > 60000) {  // stuck: the checks below say where
            QCoreApplication::quit();
            return;
        }
        QWidget* main = shown(win::Main);
        switch (stage) {
            case Stage::Starting:
                if (!main || shown(win::Splash)) return;
                stage = Stage::Standing;
                since.start();
                return;
            case Stage::Standing:
                if (!main) {
                    ADD_FAILURE() << "the main window went away";
                    QCoreApplication::quit();
                    return;
                }
                if (!since.isValid()) since.start();
                if (since.elapsed() < 1500) return;
                run.mainStayed = true;
                // Later, as a click is: a box the command puts up is answered by this timer,
                // which does not fire again while its own handler runs.
                if (auto* select = main->findChild<QAction*>("mnuts")) QTimer::singleShot(0, select, &QAction::trigger);
                stage = Stage::Selecting;
                return;
            case Stage::Selecting: {
                QWidget* teams = shown(win::Teams);
                if (!teams) return;
                auto* list = teams->findChild<QListWidget*>("filelist");
                auto* apply = teams->findChild<QPushButton*>("Command4");
                const QList<QListWidgetItem*> lions =
                    list ? list->findItems("Lions", Qt::MatchExactly) : QList<QListWidgetItem*>{};
                if (lions.isEmpty() || !apply) return;
                list->setCurrentItem(lions.first());
                QTimer::singleShot(0, apply, &QPushButton::click);
                stage = Stage::Done;
                return;
            }
            case Stage::Done:
                if (!main || !main->windowTitle().endsWith("\\Lions\\")) return;
                run.otherOpened = true;
                QCoreApplication::quit();
                return;
        }
    });
    user.start();
    run.status = runProgram(folders);
    return run;
}

TEST(HeldStart, TheMainWindowStaysAfterTheQuestionWithEitherAnswerAndAnotherTeamOpens) {
    for (const bool removed : {false, true}) {
        // No: a second name, as a cut leaves it, is kept. Yes: the state a false alarm leaves, a
        // copy just like it, which the user said the disk check found nothing wrong with.
        SCOPED_TRACE(removed ? "answered Yes, a false alarm" : "answered No, a second name");
        io::forgetDamaged();
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        const AppFolders folders{base.filePath("program/"), base.filePath("config/"), base.filePath("Documents")};
        ASSERT_TRUE(QDir().mkpath(folders.program));
        ASSERT_TRUE(QDir().mkpath(folders.config));
        layOutTeam(folders.program + "Tigers", "Tigers");
        layOutTeam(folders.program + "Lions", "Lions");
        const QString leftover = folders.program + ".Tigers.korvane-old-Aa11Bb";
        setDiskUnder(folders.program, Disk::Fat);
        const std::vector<QStringList> twin = layOutTwin(folders.program + "Tigers", leftover);
        if (!removed) setTwins(twin);
        WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"),
                      folders.program + "Teams.ini");
        const QByteArray tigersAdmin = readFile(folders.program + "Tigers/admin.dax");

        const Seen run = runTheProgram(folders, removed ? QMessageBox::Yes : QMessageBox::No);
        setTwins({});
        setDiskUnder({}, Disk::Ext4);

        EXPECT_EQ(run.status, 0);
        ASSERT_GE(run.boxes.size(), 2) << run.boxes.join("\n---\n").toStdString();
        EXPECT_TRUE(run.boxes[0].contains(".Tigers.korvane-old-Aa11Bb")) << run.boxes[0].toStdString();
        EXPECT_TRUE(run.boxes[1].contains("Remove .Tigers.korvane-old-Aa11Bb now?")) << run.boxes[1].toStdString();
        EXPECT_TRUE(run.mainStayed) << "the program ended after the question:\n"
                                    << run.boxes.join("\n---\n").toStdString();
        EXPECT_TRUE(run.otherOpened) << "Teams > Select did not open the Lions";
        // The held team is not written, and no save follows the question unasked.
        for (const QString& said : run.boxes.mid(2)) EXPECT_FALSE(said.contains("not saved")) << said.toStdString();
        EXPECT_EQ(readFile(folders.program + "Tigers/admin.dax"), tigersAdmin);
        EXPECT_EQ(QFileInfo::exists(leftover), !removed);
        if (!removed) {
            EXPECT_EQ(readFile(leftover + "/admin.dax"), tigersAdmin);
        }
        EXPECT_EQ(takeTwinFaults(), QStringList{});
    }
}

}  // namespace
}  // namespace kv::test
