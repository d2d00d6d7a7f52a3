// Escape closes every window of its own: where a button closes it (its Cancel, Exit or OK),
// Escape does what that button does (its handler runs, so the window closes with its effect),
// and the window leaves what a screen reader lists.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <optional>

#include "app/own_windows.h"
#include "lineup/lineup_controller.h"
#include "support/accessibility_check.h"
#include "support/journey.h"

namespace kv::test {
namespace {

class EscapeKey : public ::testing::Test, public Journey {
protected:
    void SetUp() override { startOnTeam(*this); }

    void openAsAUserDoes(const QString& window) {
        for (const OwnWindow& own : ownWindows())
            if (own.name == window) return own.open(*this);
        FAIL() << "no way to open " << window.toStdString();
    }


    // Escape pressed where the focus is as the window stands open: it clicks the closing button
    // (when there is one) once, and the window is gone, from the screen reader's list too.
    void pressEscapeIn(const QString& window, const char* closingButton) {
        WindowDriver w = ui(window);
        ASSERT_TRUE(w.isOpen());
        const QString title = w.window().windowTitle();
        std::optional<QSignalSpy> clicked;
        if (closingButton)
            clicked.emplace(w.find<QAbstractButton>(QString::fromLatin1(closingButton)), &QAbstractButton::clicked);
        w.window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && w.window().isAncestorOf(focus) ? focus : &w.window(), Qt::Key_Escape);
        if (clicked) {
            EXPECT_EQ(clicked->count(), 1);
        }
        EXPECT_FALSE(app->windows.isLoaded(window));
        QCoreApplication::processEvents();
        EXPECT_FALSE(listedWindows().contains(title)) << listedWindows().join(", ").toStdString();
    }
};

// Every window of its own the program opens, each as a user opens it.
TEST_F(EscapeKey, ClosesEveryWindowOfItsOwnAsItsClosingButtonDoes) {
    // The button that closes the window; the Teams and e-mail dialogs close by unloading.
    const std::map<QString, const char*> closingButtons{
        {win::About, "Command1"},        {win::Backup, "Command3"},      {win::Restore, "Command3"},
        {win::Calendar, "Command3d1"},   {win::GameFilter, "Command2"},  {win::TeamGraph, "cmdCancel"},
        {win::PlayerGraph, "cmdCancel"}, {win::ImageViewer, "Command1"}, {win::Print, "cmdCancel"},
        {win::StatsPrint, "Command2"},   {win::SaveGraph, "cmdCancel"},
    };
    for (const OwnWindow& own : ownWindows()) {
        SCOPED_TRACE(own.name.toStdString());
        own.open(*this);
        const auto button = closingButtons.find(own.name);
        pressEscapeIn(own.name, button == closingButtons.end() ? nullptr : button->second);
        closeAllButMain(*this);
    }
}

// While the Game Filter is open the Stats Manager's game box names the game its grid shows, and
// Escape, as Cancel, leaves both on it.
TEST_F(EscapeKey, InTheGameFilterLeavesTheGameShown) {
    openAsAUserDoes(win::GameFilter);
    WindowDriver stats = ui(win::StatsManager);
    EXPECT_EQ(stats.text(QStringLiteral("cboGame")), QStringLiteral("Hawks at Tigers"));
    pressEscapeIn(win::GameFilter, "Command2");
    EXPECT_EQ(stats.text(QStringLiteral("cboGame")), QStringLiteral("Hawks at Tigers"));
    EXPECT_EQ(stats.text(QStringLiteral("Laway")), QStringLiteral("Hawks"));
}

// ---- Escape on the questions ----

// Escape never answers a question with the answer that throws work away. Each question that can
// lose work, reached through the windows: the save questions stay open on Escape (the edit is
// then saved by Yes); the questions before a delete take Escape as the answer that keeps.
class EscapeOnQuestions : public EscapeKey {
protected:
    QString team() const { return programFolder() + QStringLiteral("Tigers/"); }
    // The box shown last stayed open under one Escape.
    void expectLeftOpenOnce() {
        ASSERT_FALSE(platform.shownMessages().empty());
        const ShownMessage& box = platform.shownMessages().back();
        EXPECT_EQ(box.escapesLeftOpen, 1) << box.text.toStdString();
        EXPECT_EQ(box.escapeAnswer, std::nullopt) << box.text.toStdString();
    }
};

TEST_F(EscapeOnQuestions, TheSaveQuestionOfEachManagerStaysOpenAndYesStillSaves) {
    const struct {
        const char* menu;
        const QString& manager;
        std::function<void(WindowDriver&)> edit;
        const QString& file;
        const char* saved;  // what the file holds once the edit is saved
    } managers[] = {
        {"Window/Team Manager", win::TeamManager,
         [](WindowDriver& w) {
             w.pickRow(QStringLiteral("lstTeam"), QStringLiteral("Ann  Lee"));
             w.type(QStringLiteral("Textphone1"), QStringLiteral("555-0101"));
         },
         TeamFile::Roster, "555-0101"},
        {"Window/Schedule Manager", win::ScheduleManager,
         [](WindowDriver& w) {
             w.pickRow(QStringLiteral("lstSchedule"), 0);
             w.type(QStringLiteral("fieldname"), QStringLiteral("Oak Park"));
         },
         TeamFile::Schedule, "Oak Park"},
        {"Window/Stats Manager", win::StatsManager,
         [](WindowDriver& w) {
             w.pickRow(QStringLiteral("cboGame"), QStringLiteral("Hawks at Tigers"));
             w.type(QStringLiteral("T8_1"), QStringLiteral("2"));
         },
         TeamFile::Stats, nullptr},
    };
    for (const auto& m : managers) {
        SCOPED_TRACE(m.menu);
        WindowDriver w = openManager(*this, QString::fromLatin1(m.menu), m.manager);
        const QByteArray before = readFile(team() + m.file);
        m.edit(w);
        ASSERT_EQ(state().DataChanged, 1);
        expectEscape(kSaveQuestion);
        expect(kSaveQuestion, MsgResult::Yes);
        ui().menu(QStringLiteral("Window/Main Screen"));
        platform.verify();
        expectLeftOpenOnce();
        EXPECT_FALSE(w.isOpen());
        const QByteArray after = readFile(team() + m.file);
        EXPECT_NE(after, before) << "the edit was saved";
        if (m.saved) {
            EXPECT_TRUE(after.contains(m.saved));
        }
    }
}

// The Lineup Manager's own save question, on closing and on the inning switch, and the question
// Yes leads to (whether to fill the later innings, which would write over them): Escape leaves
// the first open and answers the second with the No that keeps the later innings.
TEST_F(EscapeOnQuestions, TheLineupSaveQuestionStaysOpenAndTheFillQuestionKeeps) {
    const struct {
        const char* how;
        std::function<void(WindowDriver&)> leave;
    } ways[] = {
        {"closed", [this](WindowDriver&) { ui().menu(QStringLiteral("Window/Main Screen")); }},
        {"the next inning",
         [](WindowDriver& lineup) { QTest::keyClick(lineup.find<QWidget>(QStringLiteral("Sinning")), Qt::Key_Up); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        QFile::remove(GameLineupFile(team(), 1));
        WindowDriver lineup = openManager(*this, QStringLiteral("Window/Lineup Manager"), win::LineupManager);
        lineup.pickRow(QStringLiteral("Combo1"), QStringLiteral("Hawks at Tigers"));
        QTest::keyClick(lineup.find<QWidget>(QStringLiteral("l1_1")), Qt::Key_Space);
        QTest::keyClick(lineup.find<QWidget>(QStringLiteral("lbl1_0")), Qt::Key_Space);  // Ann pitches
        ASSERT_EQ(state().DataChanged, 1);
        const QString question = LineupSaveQuestionText(true, false);
        platform.expectEscape().withText(question);
        platform.expectMessage(MsgResult::Yes).withText(question);
        platform.expectEscape().withText(FillLaterInningsQuestionText(false, 1, 9));
        const std::size_t before = platform.shownMessages().size();
        way.leave(lineup);
        platform.verify();
        const std::vector<ShownMessage>& boxes = platform.shownMessages();
        ASSERT_EQ(boxes.size(), before + 2);
        EXPECT_EQ(boxes[before].escapesLeftOpen, 1);
        EXPECT_EQ(boxes[before + 1].answer, MsgResult::No);
        EXPECT_TRUE(QFileInfo::exists(GameLineupFile(team(), 1))) << "the first inning was saved";
        closeAllButMain(*this);
    }
}

TEST_F(EscapeOnQuestions, AQuestionBeforeADeleteTakesEscapeAsKeep) {
    const struct {
        const char* menu;
        const QString& manager;
        const char* list;
        const Question& box;
        const QString& file;
    } deletes[] = {
        {"Window/Team Manager", win::TeamManager, "lstTeam", kDeletePlayer, TeamFile::Roster},
        {"Window/Schedule Manager", win::ScheduleManager, "lstSchedule", kDeleteGame, TeamFile::Schedule},
    };
    for (const auto& d : deletes) {
        SCOPED_TRACE(d.menu);
        WindowDriver w = openManager(*this, QString::fromLatin1(d.menu), d.manager);
        w.pickRow(QString::fromLatin1(d.list), 0);
        const QStringList rows = w.rows(QString::fromLatin1(d.list));
        const QByteArray stored = readFile(team() + d.file);
        expectEscape(d.box);
        w.click(QStringLiteral("Command4"));
        platform.verify();
        ASSERT_FALSE(platform.shownMessages().empty());
        EXPECT_EQ(platform.shownMessages().back().answer, MsgResult::Cancel);
        EXPECT_EQ(w.rows(QString::fromLatin1(d.list)), rows);
        EXPECT_EQ(readFile(team() + d.file), stored);
        closeAllButMain(*this);
    }
}

}  // namespace
}  // namespace kv::test
