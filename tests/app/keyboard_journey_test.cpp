// A keyboard user's session: Tab and Shift+Tab go round every window, from its first control back
// to it, through every control it shows, and a walk round changes nothing: no control holds the
// keyboard, and no visit counts as an edit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cctype>
#include <functional>

#include "app/every_window.h"
#include "graphs/chart_widget.h"
#include "graphs/team_graph.h"
#include "lineup/lineup_fixture.h"
#include "shell/app.h"
#include "shell/trigger_label.h"
#include "support/alt_keys.h"
#include "support/journey.h"
#include "support/team_folder.h"
#include "teamdata/ini.h"

namespace kv::test {

namespace {

QString describe(const QWidget* w) {
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()))
             : QStringLiteral("nothing");
}

// A control whose inner widgets (an edit line, a view's viewport) are its own.
bool ownsItsInsides(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

// The controls of the window a keyboard user can reach now: shown, enabled, taking the focus by
// Tab. Windows of their own inside it are not part of it.
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> stops;
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isWindow() || !c->isVisible()) continue;
            if (c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy()) stops << c;
            if (!ownsItsInsides(c)) walk(c);
        }
    };
    walk(window);
    return stops;
}

// The stop a focused widget belongs to (itself, or the control it is part of).
QWidget* stopOf(QWidget* focused, const QList<QWidget*>& stops) {
    for (QWidget* w = focused; w; w = w->parentWidget())
        if (stops.contains(w)) return w;
    return nullptr;
}

// The controls that get the focus while it lives, also those that give it on at once (a
// figure the program works out hands it to the next box).
struct FocusLog : QObject {
    explicit FocusLog(const QList<QWidget*>& stops) : stops_(stops) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (QWidget* stop = stopOf(qobject_cast<QWidget*>(watched), stops_)) focused << stop;
        return false;
    }
    QList<QWidget*> stops_;
    QSet<QWidget*> focused;
};

// Tab or Shift+Tab as the keyboard gives it: the key goes down in the control that has the focus
// and comes up in the one that has it then.
void pressTab(bool forward) {
    const Qt::Key key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
    const Qt::KeyboardModifiers shift = forward ? Qt::NoModifier : Qt::ShiftModifier;
    QTest::keyPress(QApplication::focusWidget(), key, shift);
    QTest::keyRelease(QApplication::focusWidget(), key, shift);
}

// The options of one group are one stop: Tab goes to the chosen one, the arrows move among them.
QObject* groupOf(QWidget* stop) {
    auto* option = qobject_cast<QRadioButton*>(stop);
    if (!option) return stop;
    if (option->group()) return option->group();
    return option->autoExclusive() ? option->parent() : stop;
}

// Tabs (or Shift+Tabs) from the window's first control until the focus is back on it. Returns
// the problems: a control the focus stays in, leaves the window from, or never reaches. Adds the
// stops the round reached to `reachedStops` when given.
QStringList tabRound(QWidget* window, bool forward, QSet<QWidget*>* reachedStops = nullptr) {
    const QList<QWidget*> stops = tabStops(window);
    if (stops.isEmpty()) return {QStringLiteral("no control takes the focus")};
    // The first control in the window's tab order.
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != window && !first; w = w->nextInFocusChain())
        if (stops.contains(w)) first = w;
    if (!first) return {QStringLiteral("no control is in the window's tab order")};
    window->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(window->window())) return {QStringLiteral("the window never became active")};
    first->setFocus(Qt::TabFocusReason);
    if (stopOf(QApplication::focusWidget(), stops) != first)
        return {QStringLiteral("%1 does not take the focus").arg(describe(first))};

    QStringList problems;
    FocusLog passedOver(stops);
    QList<QWidget*> reached{first};
    QWidget* at = first;
    for (qsizetype step = 0; step <= 2 * stops.size(); ++step) {
        pressTab(forward);
        QWidget* now = stopOf(QApplication::focusWidget(), stops);
        if (now == at) {
            problems << QStringLiteral("the focus stays in %1").arg(describe(at));
            break;
        }
        if (!now) {
            problems << QStringLiteral("the focus leaves the window from %1 for %2")
                            .arg(describe(at), describe(QApplication::focusWidget()));
            break;
        }
        if (now == first) break;
        if (reached.contains(now)) {
            problems << QStringLiteral("the focus goes round without coming back to %1").arg(describe(first));
            break;
        }
        reached << now;
        at = now;
    }
    if (reachedStops) {
        for (QWidget* w : reached) *reachedStops << w;
        for (QWidget* w : passedOver.focused) *reachedStops << w;
    }
    QSet<QObject*> groupsReached;
    for (QWidget* w : reached) groupsReached << groupOf(w);
    for (QWidget* w : passedOver.focused) groupsReached << groupOf(w);
    for (QWidget* stop : stops)
        if (!groupsReached.contains(groupOf(stop)))
            problems << QStringLiteral("%1 is never reached").arg(describe(stop));
    return problems;
}

// Every widget that gets the focus while it lives.
struct FocusTrail : QObject {
    FocusTrail() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* w = qobject_cast<QWidget*>(watched)) focused << w;
        return false;
    }
    QSet<QWidget*> focused;
};

// A box of its own, not the edit line of a list box or a spin box.
bool isPlainBox(const QWidget* w) {
    const auto* line = qobject_cast<const QLineEdit*>(w);
    if (!line) return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (ownsItsInsides(p)) return false;
    return true;
}

// What the arrow keys reach from the boxes the Tab round reached, and from what they reach in
// turn: the cells of a grid. Arrows in any other box only move its text cursor.
QSet<QWidget*> arrowReach(const QSet<QWidget*>& reachedStops) {
    FocusTrail trail;
    QList<QWidget*> todo;
    for (QWidget* w : reachedStops)
        if (isPlainBox(w)) todo << w;
    QSet<QWidget*> tried(todo.begin(), todo.end());
    while (!todo.isEmpty()) {
        QWidget* from = todo.takeFirst();
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
            from->setFocus(Qt::OtherFocusReason);
            if (QApplication::focusWidget() != from) break;  // it gives the focus on: no keys of its own
            QTest::keyClick(from, key);
            QWidget* to = QApplication::focusWidget();
            if (to && isPlainBox(to) && !tried.contains(to)) {
                tried << to;
                todo << to;
            }
        }
    }
    return trail.focused;
}

// A scroll bar of a window's scrolled inside (not of a list or a text page): the area brings each
// control the focus reaches into view, so the keyboard moves it by Tab.
bool barOfScrolledWindow(const QWidget* bar) {
    for (const QWidget* w = bar->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w))
            return qobject_cast<const QScrollArea*>(area) != nullptr;
    return false;
}

// The controls a mouse can change now: shown and enabled list boxes, spin boxes, check boxes,
// options, lists, scroll bars and text pages not locked, and the boxes that keep the focus a
// click gives them (a worked-out figure hands it on) and take typing.
QList<QWidget*> mouseEditable(QWidget* window) {
    QList<QWidget*> editable;
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isWindow() || !c->isVisible() || !c->isEnabled()) continue;
            bool takes = false;
            if (auto* line = qobject_cast<QLineEdit*>(c)) {
                if (!line->isReadOnly()) {
                    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
                    takes = QApplication::focusWidget() == line;
                }
            } else if (auto* page = qobject_cast<QPlainTextEdit*>(c)) {
                takes = !page->isReadOnly();
            } else if (auto* text = qobject_cast<QTextEdit*>(c)) {
                takes = !text->isReadOnly();
            } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(c)) {
                takes = !spin->isReadOnly();
            } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
                takes = button->isCheckable();
            } else {
                takes = qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractItemView*>(c) ||
                        (qobject_cast<QAbstractSlider*>(c) && !barOfScrolledWindow(c));
            }
            if (takes) editable << c;
            if (!ownsItsInsides(c)) walk(c);
        }
    };
    walk(window);
    return editable;
}

// The controls a mouse can change that the keyboard never reaches: not by Tab or Shift+Tab, nor
// by the arrow keys from a box Tab reaches. An option counts as reached with its group.
QStringList outOfKeyboardReach(QWidget* window, const QSet<QWidget*>& reachedStops) {
    const QSet<QWidget*> byArrows = arrowReach(reachedStops);
    QSet<QObject*> reached;
    for (QWidget* w : reachedStops) reached << w << groupOf(w);
    for (QWidget* w : byArrows) reached << w << groupOf(w);
    QStringList unreached;
    for (QWidget* w : mouseEditable(window))
        if (!reached.contains(w) && !reached.contains(groupOf(w))) unreached << describe(w);
    return unreached;
}

// Clicks into each box a user types in, one after the other, as a user puts the cursor there
// without typing. Returns the boxes after whose click the window counts an edit.
QStringList boxesChangedByAClick(QWidget* window, TeamState& state) {
    QStringList changed;
    state.DataChanged = 0;
    for (QWidget* stop : tabStops(window)) {
        QWidget* text = nullptr;
        if (auto* combo = qobject_cast<QComboBox*>(stop))
            text = combo->lineEdit();
        else if (auto* line = qobject_cast<QLineEdit*>(stop); line && !line->isReadOnly())
            text = line;
        else if (auto* page = qobject_cast<QPlainTextEdit*>(stop); page && !page->isReadOnly())
            text = page->viewport();
        if (!text) continue;
        QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
        if (state.DataChanged != 0) changed << describe(stop);
        state.DataChanged = 0;
    }
    return changed;
}

// Every file under the folder with its bytes, but the lock the running program holds.
QMap<QString, QByteArray> filesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".lock"))) files.insert(path, readFile(path));
    }
    return files;
}

// The files that are new, gone or changed since the earlier listing.
std::string changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& now) {
    QStringList changed;
    for (auto it = now.begin(); it != now.end(); ++it)
        if (before.value(it.key(), QByteArray("\xff none")) != it.value()) changed << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!now.contains(it.key())) changed << it.key();
    return changed.join(QStringLiteral("; ")).toStdString();
}

class KeyboardJourney : public ::testing::Test, public Journey {
protected:
    void SetUp() override { startOnTwoGames(*this); }
};

}  // namespace

TEST_F(KeyboardJourney, TabAndShiftTabGoRoundEveryWindowAndChangeNothing) {
    for (const Round& round : everyWindow()) {
        SCOPED_TRACE(std::string(round.window) + " " + round.what);
        round.open(*this);
        // As the window stands open: opening the Team Manager writes the team's details anew.
        const QMap<QString, QByteArray> before = filesUnder(outsideFolder());
        WindowDriver w = ui(QString::fromLatin1(round.window));
        ASSERT_TRUE(w.isOpen());
        // Adding a player empties the boxes, which counts as a change already.
        const qint16 changed = state().DataChanged;
        QSet<QWidget*> reached;
        for (const bool forward : {true, false}) {
            const QStringList problems = tabRound(&w.window(), forward, &reached);
            EXPECT_TRUE(problems.isEmpty())
                << (forward ? "Tab: " : "Shift+Tab: ") << problems.join(QStringLiteral("; ")).toStdString();
        }
        EXPECT_EQ(outOfKeyboardReach(&w.window(), reached).join(QStringLiteral("; ")).toStdString(), "");
        EXPECT_EQ(state().DataChanged, changed);
        EXPECT_EQ(boxesChangedByAClick(&w.window(), state()).join(QStringLiteral("; ")).toStdString(), "");
        EXPECT_EQ(changedFiles(before, filesUnder(outsideFolder())), "");
        backToTheMainScreen(*this);
    }
}

}  // namespace kv::test

namespace kv::test {

// The cursor put into a box of the Schedule Manager, by a click or by Tab from the box before,
// and taken out again: nothing was typed, so picking another entry asks nothing and the schedule
// file stays as it was.
TEST_F(KeyboardJourney, PuttingTheCursorInAScheduleBoxIsNoChange) {
    struct Visit {
        const char* box;
        const char* tabbedFrom;  // the control before it in the tab order
    };
    const Visit visits[] = {
        {"ctim", "Command5"},     {"txtAScore", "ctim"},      {"comteam", "txtAScore"},
        {"txtHScore", "comteam"}, {"fieldname", "txtHScore"},
    };
    const QString file = programFolder() + QStringLiteral("Tigers/") + TeamFile::Schedule;
    const QByteArray stored = readFile(file);
    ui().menu(QStringLiteral("Window/Schedule Manager"));
    WindowDriver schedule = ui(QStringLiteral("frmSchedule"));
    schedule.fireTimer(QStringLiteral("Timer1"));
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    for (const Visit& visit : visits) {
        for (const bool byTab : {false, true}) {
            SCOPED_TRACE(std::string(visit.box) + (byTab ? " by Tab" : " by a click"));
            QWidget* box = schedule.find(QString::fromLatin1(visit.box));
            if (byTab) {
                schedule.find(QString::fromLatin1(visit.tabbedFrom))->setFocus(Qt::TabFocusReason);
                pressTab(true);
            } else {
                auto* combo = qobject_cast<QComboBox*>(box);
                QWidget* text = combo ? combo->lineEdit() : box;
                QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
            }
            ASSERT_TRUE(box->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == box)
                << describe(QApplication::focusWidget()).toStdString();
            EXPECT_EQ(state().DataChanged, 0);
            // Leaving for the other entry: a question here would fail the test as unexpected.
            schedule.pickRow(QStringLiteral("lstSchedule"), byTab ? 0 : 1);
            EXPECT_EQ(readFile(file), stored);
        }
    }
}

}  // namespace kv::test

namespace kv::test {

namespace {

// A key as the keyboard gives it: down in the control that has the focus, up in the one that
// has it then.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyPress(QApplication::focusWidget(), key, modifiers);
    QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
}

// What the focused box holds replaced by typing, key by key.
void typeOver(const QString& text) {
    press(Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) press(static_cast<Qt::Key>(c.unicode()));
}

std::string focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string();
}

// The name of a cell of the stats grid: T3_1, t13_2.
bool isGridCell(const std::string& name) {
    return name.size() > 2 && (name[0] == 'T' || name[0] == 't') && std::isdigit(static_cast<unsigned char>(name[1])) &&
           name.find('_') != std::string::npos;
}

// Tab until the focus is on a control whose name passes the test; false when a whole round
// passes without one.
bool tabUntil(const std::function<bool(const std::string&)>& wanted) {
    for (int step = 0; step < 200; ++step) {
        if (wanted(focusName())) return true;
        press(Qt::Key_Tab);
    }
    return false;
}
bool tabTo(const char* name) {
    return tabUntil([name](const std::string& n) { return n == name; });
}

// A key pressed as often as asked.
void press(Qt::Key key, int times) {
    for (int i = 0; i < times; ++i) press(key);
}

}  // namespace

// A manager opens with its first control focused, so the keyboard starts in the window.
TEST_F(KeyboardJourney, EachManagerOpensWithItsFirstControlFocused) {
    struct Open {
        const char* menu;
        const char* window;
        const char* focused;
    };
    const Open opens[] = {
        {"Window/Stats Manager", "frmBatStats", "cboGame"},
        {"Window/Lineup Manager", "frmLineup", "Combo1"},
        {"Window/Schedule Manager", "frmSchedule", nullptr},  // its first control in the Tab round
    };
    auto check = [this](const Open& open) {
        SCOPED_TRACE(open.window);
        QWidget* main = &ui().window();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        ui().menu(QString::fromLatin1(open.menu));
        WindowDriver w = ui(QString::fromLatin1(open.window));
        w.fireTimer(QStringLiteral("Timer1"));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && w.window().isAncestorOf(focused)) << focusName();
        if (open.focused) {
            EXPECT_EQ(focusName(), open.focused);
            return;
        }
        // Else the first control in the Tab round.
        QWidget* first = w.window().nextInFocusChain();
        while (first != &w.window() &&
               !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        EXPECT_TRUE(first == focused || first->isAncestorOf(focused)) << describe(first).toStdString();
    };
    auto close = [this] {
        ui().menu(QStringLiteral("Window/Main Screen"));
        WindowDriver::flush();
    };
    check(opens[0]);
    close();
    check(opens[1]);
    close();
    // The Schedule Manager of a team with no games yet: its list is disabled.
    stop();
    ASSERT_TRUE(writeFile(programFolder() + QStringLiteral("Tigers/") + TeamFile::Schedule, QByteArray()));
    start();
    ASSERT_EQ(state().ScheduleCount, 0);
    check(opens[2]);
}

// A keyboard user enters a game's batting figures, its line score and then its fielding and
// pitching figures, and saves each view. The grid's keys are a spreadsheet's: Tab from figure to
// figure, Return on to the next row's first figure, the arrows to any cell; Tab enters the grid at
// its first figure and leaves it after the last.
TEST_F(KeyboardJourney, AGamesFiguresAreTypedAndSavedWithTheKeyboardAlone) {
    using R = GameStatsRecord;
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Stats Manager"));
    WindowDriver stats = ui(QStringLiteral("frmBatStats"));
    stats.fireTimer(QStringLiteral("Timer1"));
    ASSERT_EQ(focusName(), "cboGame");
    press(Qt::Key_End);  // the last game: Owls
    ASSERT_EQ(stats.text(QStringLiteral("Laway")), "Owls");

    ASSERT_TRUE(tabTo("Thome_1"));
    typeOver(QStringLiteral("2"));
    ASSERT_TRUE(tabTo("taway_1"));
    typeOver(QStringLiteral("1"));
    EXPECT_EQ(stats.text(QStringLiteral("Thome_11")), "2");
    EXPECT_EQ(stats.text(QStringLiteral("taway_11")), "1");

    ASSERT_TRUE(tabUntil(isGridCell));  // after the line score, at the grid's first entry cell
    ASSERT_EQ(focusName(), "T3_1");     // Ann's strike-outs
    typeOver(QStringLiteral("1"));
    press(Qt::Key_Right, 6);
    ASSERT_EQ(focusName(), "T8_1");  // her singles
    typeOver(QStringLiteral("1"));
    press(Qt::Key_Down);
    ASSERT_EQ(focusName(), "T8_2");  // Bob's
    typeOver(QStringLiteral("2"));
    EXPECT_EQ(stats.text(QStringLiteral("T1_3")), "4");  // at bats in the totals row
    ASSERT_TRUE(tabTo("Command1"));
    press(Qt::Key_Space);
    EXPECT_EQ(state().DataChanged, 0);
    ASSERT_EQ(state().GameStatsCount, 1);

    ASSERT_TRUE(tabTo("Command3"));
    press(Qt::Key_Space);
    ASSERT_EQ(stats.window().windowTitle(), "Game Stats - Defensive");
    // Tab comes into the grid at its first figure, Ann's put-outs in this view; a figure typed
    // where Tab lands replaces what the cell held.
    ASSERT_TRUE(tabUntil(isGridCell));
    ASSERT_EQ(focusName(), "T2_1");
    typeOver(QStringLiteral("3"));
    press(Qt::Key_Tab, 3);
    ASSERT_EQ(focusName(), "T7_1");  // her innings pitched, past the worked-out cells
    press(Qt::Key_6);
    press(Qt::Key_Tab, 5);
    ASSERT_EQ(focusName(), "T14_1");  // her win
    press(Qt::Key_1);
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), "T2_2");  // Bob's first figure
    press(Qt::Key_Tab, 3);
    ASSERT_EQ(focusName(), "T7_2");
    press(Qt::Key_3);
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "T8_2");  // his hits allowed
    press(Qt::Key_4);
    press(Qt::Key_Home);
    ASSERT_EQ(focusName(), "T8_2");  // the text cursor goes to the figure's start first
    press(Qt::Key_Home);
    ASSERT_EQ(focusName(), "T2_2");
    press(Qt::Key_End);
    ASSERT_EQ(focusName(), "T16_2");  // his save, the row's last figure
    press(Qt::Key_Tab);
    ASSERT_FALSE(isGridCell(focusName())) << focusName();  // out of the grid after its last figure
    press(Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier));
    ASSERT_EQ(focusName(), "T16_2");
    ASSERT_TRUE(tabTo("Command4"));
    press(Qt::Key_Space);
    EXPECT_EQ(state().DataChanged, 0);

    const QByteArray file = readFile(programFolder() + QStringLiteral("Tigers/") + TeamFile::Stats);
    ASSERT_EQ(file.size(), R::Length);
    R r;
    std::copy(file.begin(), file.end(), r.bytes.begin());
    EXPECT_EQ(r.get(R::GameId), 2);
    EXPECT_EQ(r.get(R::PlayerIds, 1), 1);
    EXPECT_EQ(r.get(R::PlayerIds, 2), 2);
    EXPECT_EQ(r.get(R::TeamLine, 1), 2);
    EXPECT_EQ(r.get(R::OpponentLine, 1), 1);
    EXPECT_EQ(r.get(R::StrikeOuts, 1), 1);
    EXPECT_EQ(r.get(R::Singles, 1), 1);
    EXPECT_EQ(r.get(R::Singles, 2), 2);
    EXPECT_EQ(r.get(R::AtBats, 1), 2);
    EXPECT_EQ(r.get(R::Hits, 2), 2);
    EXPECT_EQ(r.get(R::PutOuts, 1), 3);
    EXPECT_EQ(r.get(R::InningsPitched, 1), 6.0f);
    EXPECT_EQ(r.get(R::InningsPitched, 2), 3.0f);
    EXPECT_EQ(r.get(R::HitsAllowed, 2), 4);
    EXPECT_EQ(r.get(R::Wins, 1), 1);
    EXPECT_EQ(r.get(R::Wins, 2), 0);
}

}  // namespace kv::test

namespace kv::test {

// A keyboard user in the Schedule Manager: it opens in the game list, and after a new game's Save
// and Yes to another, the keys go on in the new entry's first box, so Space or Enter there never
// deletes the game just saved.
TEST_F(KeyboardJourney, AfterAddingAnotherGameTheKeysGoOnInTheNewEntry) {
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Schedule Manager"));
    WindowDriver schedule = ui(QStringLiteral("frmSchedule"));
    schedule.fireTimer(QStringLiteral("Timer1"));
    ASSERT_EQ(focusName(), "lstSchedule");

    // Add New, from the keyboard: the date button has the focus.
    ASSERT_TRUE(tabTo("Cmdadd"));
    press(Qt::Key_Space);
    EXPECT_EQ(focusName(), "Command5");
    schedule.find<TriggerLabel>(QStringLiteral("txtdate"))->setCaption(QStringLiteral("May. 16, 2026"));
    schedule.type(QStringLiteral("comteam"), QStringLiteral("Bears"));
    ASSERT_TRUE(tabTo("Command1"));
    expect(kAddAnotherGame, MsgResult::Yes);
    press(Qt::Key_Space);
    ASSERT_EQ(state().ScheduleCount, 3);
    EXPECT_EQ(focusName(), "Command5");
    EXPECT_TRUE(schedule.find(QStringLiteral("lclick"))->isVisible());
}

}  // namespace kv::test

namespace kv::test {

// A keyboard user makes a lineup: Tab goes from the game into the inning and the bench, and the
// positions follow the bench, so a player picked up is one Tab from the pitcher's place.
TEST_F(KeyboardJourney, ALineupIsMadeWithTheKeyboardAlongTheBoard) {
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Lineup Manager"));
    WindowDriver lineup = ui(QStringLiteral("frmLineup"));
    lineup.fireTimer(QStringLiteral("Timer1"));
    ASSERT_EQ(focusName(), "Combo1");
    press(Qt::Key_Down);  // the first game
    ASSERT_EQ(lineup.text(QStringLiteral("txtdate")), "May. 02, 2026");

    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "Sinning");
    press(Qt::Key_Tab, 2);
    ASSERT_EQ(focusName(), "l1_2");  // Bob, the bench's last name
    press(Qt::Key_Space);
    EXPECT_EQ(lineup.find(QStringLiteral("l1_2"))->accessibleName(), "Bob  Roy, held");
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "lbl1_0");
    press(Qt::Key_Return);
    EXPECT_EQ(lineup.text(QStringLiteral("lbl1_0")), "Bob  Roy");
    EXPECT_EQ(lineup.find(QStringLiteral("lbl1_0"))->accessibleName(), "Pitcher: Bob  Roy");
    EXPECT_EQ(lineup.find(QStringLiteral("l1_2"))->accessibleName(), "Bob  Roy");
    // Put down, he is held no more: Space on the catcher's place leaves it empty.
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "lbl1_5");
    press(Qt::Key_Space);
    EXPECT_EQ(lineup.find(QStringLiteral("lbl1_5"))->accessibleName(), "Catcher: empty");
    EXPECT_EQ(lineup.text(QStringLiteral("lbl1_0")), "Bob  Roy");
    press(Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier));
    press(Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier));
    press(Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier));
    ASSERT_EQ(focusName(), "l1_1");  // Ann
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo("T1_1"));
    press(Qt::Key_Return);
    EXPECT_EQ(lineup.find(QStringLiteral("T1_1"))->accessibleName(), "Batting slot 1: Ann  Lee");
    ASSERT_TRUE(tabTo("Command2"));  // the commands come after the board
    EXPECT_EQ(state().DataChanged, 1);
}

}  // namespace kv::test

namespace kv::test {

namespace {

// A letter pressed with Alt or Ctrl, down and up in the control that has the focus, as a real
// keyboard on X11 gives it: the event carries the letter's text, a control character with Ctrl.
void pressHeld(Qt::KeyboardModifiers modifiers, char letter) {
    const auto key = static_cast<Qt::Key>(QChar::fromLatin1(letter).toUpper().unicode());
    const char typed = modifiers.testFlag(Qt::ControlModifier) ? static_cast<char>(letter & 0x1f) : letter;
    const QString text(QChar::fromLatin1(typed));
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key, text, modifiers);
}

// What a letter no control has, pressed with Alt, and Ctrl+S (no shortcut here) do to the control
// with the focus: nothing, and the focus stays.
void expectHeldLettersChangeNothing(const WindowDriver& w, const QString& name, const QString& shown) {
    for (const char letter : {'q', 'z', 'k'}) {
        pressHeld(Qt::AltModifier, letter);
        EXPECT_EQ(w.text(name), shown) << letter;
        EXPECT_EQ(focusName(), name.toStdString());
    }
    pressHeld(Qt::ControlModifier, 's');
    EXPECT_EQ(w.text(name), shown);
}

// What a control holds that a typed key could change: a box's text, a list's picked row.
QString heldValue(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
    if (const auto* page = qobject_cast<const QPlainTextEdit*>(w)) return page->toPlainText();
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return text->toPlainText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return spin->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return QStringLiteral("%1 %2").arg(combo->currentIndex()).arg(combo->currentText());
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        return QString::number(view->currentIndex().row());
    return {};
}

// The buttons, check boxes and options without a letter of their own, but those whose caption's
// every letter the rest of their window (or a menu, for a window inside the main one) holds: the
// window's captions have fewer letters than it has buttons ("Jan" beside "Jun" and "Jul").
QStringList commandsWithoutALetter(const QWidget* window, const QMap<QChar, QStringList>& menus) {
    const QMap<QChar, QList<QWidget*>> taken = altControls(window);
    QStringList missing = buttonsWithoutALetter(window);
    missing.removeIf([&](const QString& button) {
        const QString caption = button.section(u'"', 1, 1);
        return std::all_of(caption.begin(), caption.end(), [&](QChar c) {
            const QChar k = c.toLower();
            return !k.isLetterOrNumber() || taken.contains(k) || menus.contains(k);
        });
    });
    return missing;
}

}  // namespace

// In every window each button has an Alt letter, no two controls share one, and a window inside
// the main one shares none with its menus. From every control that takes the focus, each letter
// goes to its control alone; Alt with any other letter, and Ctrl with a letter that edits
// nothing, types nothing, moves neither the focus nor a list, and changes no file.
TEST_F(KeyboardJourney, EveryWindowsAltKeysAreItsOwnAndTypeNothing) {
    const QMap<QChar, QStringList> menus = menuBarLetters(ui().window().findChild<QMenuBar*>());
    ASSERT_FALSE(menus.isEmpty());
    for (const Round& round : everyWindow()) {
        SCOPED_TRACE(std::string(round.window) + " " + round.what);
        round.open(*this);
        const QMap<QString, QByteArray> before = filesUnder(outsideFolder());
        WindowDriver w = ui(QString::fromLatin1(round.window));
        ASSERT_TRUE(w.isOpen());
        QWidget* window = &w.window();
        const bool insideMain = !window->isWindow();
        EXPECT_EQ(commandsWithoutALetter(window, insideMain ? menus : QMap<QChar, QStringList>{})
                      .join(QStringLiteral("; "))
                      .toStdString(),
                  "");
        EXPECT_EQ(sharedAltLetters(window, insideMain ? menus : QMap<QChar, QStringList>{})
                      .join(QStringLiteral("; "))
                      .toStdString(),
                  "");
        const QMap<QChar, QList<QWidget*>> keys = altControls(window);
        const qint16 changed = state().DataChanged;
        window->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
        ShortcutCatcher catcher;
        int visited = 0;
        for (QWidget* stop : tabStops(window)) {
            stop->setFocus(Qt::TabFocusReason);
            QWidget* at = QApplication::focusWidget();
            if (!at || !window->isAncestorOf(at)) continue;  // it hands the focus on at once
            ++visited;
            SCOPED_TRACE(describe(at).toStdString());
            const QString held = heldValue(at);
            for (char letter = 'a'; letter <= 'z'; ++letter) {
                catcher.caught.clear();
                pressHeld(Qt::AltModifier, letter);
                const QList<QWidget*> owners = keys.value(QChar::fromLatin1(letter));
                const auto owner =
                    std::find_if(owners.begin(), owners.end(), [](QWidget* c) { return c->isEnabled(); });
                if (owner != owners.end()) {
                    EXPECT_EQ(catcher.caught.size(), 1u) << "Alt+" << letter;
                    if (!catcher.caught.empty()) {
                        EXPECT_EQ(catcher.caught.front().to, *owner) << "Alt+" << letter;
                    }
                }
                EXPECT_EQ(heldValue(at), held) << "Alt+" << letter;
                ASSERT_EQ(QApplication::focusWidget(), at) << "Alt+" << letter;
            }
            for (const char letter : {'s', 'q', 'g', 'j'}) {
                pressHeld(Qt::ControlModifier, letter);
                EXPECT_EQ(heldValue(at), held) << "Ctrl+" << letter;
                ASSERT_EQ(QApplication::focusWidget(), at) << "Ctrl+" << letter;
            }
        }
        EXPECT_GT(visited, 1);
        EXPECT_EQ(state().DataChanged, changed);
        EXPECT_EQ(changedFiles(before, filesUnder(outsideFolder())), "");
        state().DataChanged = 0;  // adding a player counts as a change from the start
        backToTheMainScreen(*this);
    }
}

// A month and a stat are picked by their letters from whatever control has the focus: Alt+M shows
// May in the Game Filter's dates, Alt+U draws the runs scored in the team graph.
TEST_F(KeyboardJourney, AMonthAndAStatArePickedByTheirLetters) {
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Stats Manager"));
    WindowDriver stats = ui(QStringLiteral("frmBatStats"));
    stats.fireTimer(QStringLiteral("Timer1"));
    stats.pickRow(QStringLiteral("cboGame"), QStringLiteral("Hawks at Tigers"));
    stats.type(QStringLiteral("T3_1"), QStringLiteral("1"));  // a game with figures gives May its button
    stats.click(QStringLiteral("Command1"));
    ASSERT_EQ(state().GameStatsCount, 1);

    stats.click(QStringLiteral("Command6"));
    WindowDriver filter = ui(QStringLiteral("frmFilter"));
    ASSERT_TRUE(filter.isOpen());
    filter.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&filter.window()));
    filter.find(QStringLiteral("Command2"))->setFocus();
    ASSERT_TRUE(filter.find(QStringLiteral("Command1_4"))->isEnabled());
    pressHeld(Qt::AltModifier, 'm');  // the button clicks a moment later, as a click shows itself
    EXPECT_TRUE(QTest::qWaitFor([&] { return filter.text(QStringLiteral("pnlfrom")) == "May. 01, 2026"; }));
    EXPECT_EQ(focusName(), "cmdApply");  // a month picked, Apply is next
    filter.click(QStringLiteral("Command2"));

    stats.click(QStringLiteral("Command5"));
    auto* graph = dynamic_cast<TeamStatGraph*>(app->windows.loaded(win::TeamGraph));
    ASSERT_NE(graph, nullptr);
    graph->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(graph));
    ui(QStringLiteral("frmGDif")).find(QStringLiteral("cmdCancel"))->setFocus();
    ASSERT_NE(graph->chart().chart().ChartTitle, "RUNS SCORED");
    pressHeld(Qt::AltModifier, 'u');
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph->chart().chart().ChartTitle == "RUNS SCORED"; }));
    EXPECT_EQ(focusName(), "cmdCancel");
}

// The Schedule Manager from the keyboard: Alt and a letter that is no button's types nothing into
// the Time box; Alt+S saves the time typed, Alt+A adds, Alt+E opens the calendar for the date,
// Alt+A again cancels the adding.
TEST_F(KeyboardJourney, TheScheduleManagersAltKeysRunItsButtonsAndTypeNothing) {
    const QString file = programFolder() + QStringLiteral("Tigers/") + TeamFile::Schedule;
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Schedule Manager"));
    WindowDriver schedule = ui(QStringLiteral("frmSchedule"));
    schedule.fireTimer(QStringLiteral("Timer1"));
    ASSERT_EQ(focusName(), "lstSchedule");
    ASSERT_TRUE(tabTo("ctim"));
    press(Qt::Key_A, Qt::KeyboardModifiers(Qt::ControlModifier));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6:00 PM"));
    expectHeldLettersChangeNothing(schedule, QStringLiteral("ctim"), QStringLiteral("6:00 PM"));

    pressHeld(Qt::AltModifier, 's');
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().DataChanged == 0; }));
    EXPECT_EQ(focusName(), "ctim");
    const QByteArray stored = readFile(file);
    ASSERT_EQ(stored.size(), 2 * ScheduleEntry::Length);
    ScheduleEntry hawks;
    std::copy(stored.begin(), stored.begin() + ScheduleEntry::Length, hawks.bytes.begin());
    EXPECT_EQ(hawks.get(ScheduleEntry::Opponent).trimmed(), "Hawks");
    EXPECT_EQ(hawks.get(ScheduleEntry::GameTime).trimmed(), "6:00 PM");

    pressHeld(Qt::AltModifier, 'a');
    ASSERT_TRUE(QTest::qWaitFor([&] { return schedule.find(QStringLiteral("ccancel"))->isVisible(); }));
    EXPECT_EQ(focusName(), "Command5");
    pressHeld(Qt::AltModifier, 'e');
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->windows.isLoaded(win::Calendar); }));
    app->windows.unload(win::Calendar);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    schedule.find(QStringLiteral("Command5"))->setFocus();
    pressHeld(Qt::AltModifier, 'a');
    ASSERT_TRUE(QTest::qWaitFor([&] { return schedule.find(QStringLiteral("Cmdadd"))->isVisible(); }));
    EXPECT_EQ(state().ScheduleCount, 2);
    EXPECT_EQ(readFile(file), stored);
}

// A grid cell of the Stats Manager keeps the figure typed when Alt and a letter follow it, and
// Alt+S saves the figure.
TEST_F(KeyboardJourney, AStatsCellTakesNoLetterTypedWithAltAndAltSSavesIt) {
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Stats Manager"));
    WindowDriver stats = ui(QStringLiteral("frmBatStats"));
    stats.fireTimer(QStringLiteral("Timer1"));
    ASSERT_EQ(focusName(), "cboGame");
    press(Qt::Key_End);  // the last game: Owls
    ASSERT_TRUE(tabUntil(isGridCell));
    ASSERT_EQ(focusName(), "T3_1");  // Ann's strike-outs
    typeOver(QStringLiteral("2"));
    expectHeldLettersChangeNothing(stats, QStringLiteral("T3_1"), QStringLiteral("2"));

    pressHeld(Qt::AltModifier, 's');
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().GameStatsCount == 1; }));
    EXPECT_EQ(focusName(), "T3_1");
    EXPECT_EQ(stats.text(QStringLiteral("T3_1")), "2");
    EXPECT_EQ(state().DataChanged, 0);
    const QByteArray file = readFile(programFolder() + QStringLiteral("Tigers/") + TeamFile::Stats);
    ASSERT_EQ(file.size(), GameStatsRecord::Length);
    GameStatsRecord r;
    std::copy(file.begin(), file.end(), r.bytes.begin());
    EXPECT_EQ(r.get(GameStatsRecord::GameId), 2);
    EXPECT_EQ(r.get(GameStatsRecord::StrikeOuts, 1), 2);
}

// The Lineup Manager from the keyboard: a pitcher put in place, Alt and a letter that is no
// button's changes nothing, Alt+S saves the field positions.
TEST_F(KeyboardJourney, TheLineupManagersAltSSavesTheFieldPositions) {
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Lineup Manager"));
    WindowDriver lineup = ui(QStringLiteral("frmLineup"));
    lineup.fireTimer(QStringLiteral("Timer1"));
    ASSERT_EQ(focusName(), "Combo1");
    press(Qt::Key_Down);         // the first game
    ASSERT_TRUE(tabTo("l1_2"));  // Bob
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "lbl1_0");
    press(Qt::Key_Return);
    ASSERT_EQ(lineup.text(QStringLiteral("lbl1_0")), "Bob  Roy");
    for (const char letter : {'q', 'z', 'k'}) {
        pressHeld(Qt::AltModifier, letter);
        EXPECT_EQ(lineup.text(QStringLiteral("lbl1_0")), "Bob  Roy") << letter;
        EXPECT_EQ(focusName(), "lbl1_0");
    }
    const QString file = GameLineupFile(programFolder() + QStringLiteral("Tigers/"), 1);
    ASSERT_FALSE(QFileInfo::exists(file));
    expect(Question{QStringLiteral(
                        "Would you like Fielding Positions for innings 2 through 6 to be the same as inning 1 ?"),
                    QStringLiteral("Korvane...Save Game"), MsgButtons::YesNo, MsgIcon::Question,
                    MsgResult::No},  // its Yes writes over the later innings
           MsgResult::No);
    pressHeld(Qt::AltModifier, 's');
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(file); }));
    EXPECT_EQ(focusName(), "lbl1_0");
    EXPECT_EQ(state().DataChanged, 0);
    const QByteArray bytes = readFile(file);
    ASSERT_GE(bytes.size(), LineupInningRecord::Length);
    LineupInningRecord first;
    std::copy(bytes.begin(), bytes.begin() + LineupInningRecord::Length, first.bytes.begin());
    EXPECT_EQ(first.get(LineupInningRecord::GameId), 1);
    EXPECT_TRUE(bytes.left(LineupInningRecord::BenchNames.off).contains("Bob  Roy"));  // among the positions
}

}  // namespace kv::test

namespace kv::test {

// Return in Innings/Game saves as in every other box of the Team Manager and keeps the figure
// typed; Escape and Tab type nothing there either. Only a key that types a character becomes a
// digit from 5 to 9.
TEST_F(KeyboardJourney, ReturnInInningsPerGameSavesTheFigureTyped) {
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Team Manager"));
    WindowDriver team = ui(QStringLiteral("frmTeam"));
    team.fireTimer(QStringLiteral("Timer1"));
    const QString admin = programFolder() + QStringLiteral("Tigers/") + TeamFile::TeamInfo;
    const auto storedInnings = [&] {
        TeamInfoRecord r;
        const QByteArray bytes = readFile(admin);
        std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), TeamInfoRecord::Length),
                  r.bytes.begin());
        return r.get(TeamInfoRecord::InningsPerGame);
    };

    ASSERT_TRUE(tabTo("txtinnings"));
    press(Qt::Key_7);
    EXPECT_EQ(team.text(QStringLiteral("txtinnings")), "7");
    press(Qt::Key_Return);
    EXPECT_EQ(team.text(QStringLiteral("txtinnings")), "7");
    EXPECT_EQ(storedInnings(), 7);
    EXPECT_EQ(state().InningsPerGame, 7);
    EXPECT_EQ(state().DataChanged, 0);
    EXPECT_EQ(focusName(), "txtinnings");

    press(Qt::Key_3);  // below 5: 5
    EXPECT_EQ(team.text(QStringLiteral("txtinnings")), "5");
    press(Qt::Key_8);
    press(Qt::Key_Escape);
    EXPECT_EQ(team.text(QStringLiteral("txtinnings")), "8");
    press(Qt::Key_Tab);
    EXPECT_NE(focusName(), "txtinnings");
    EXPECT_EQ(team.text(QStringLiteral("txtinnings")), "8");
    ASSERT_TRUE(tabTo("Textleague"));
    press(Qt::Key_Return);  // Return in another team box stores the innings shown
    EXPECT_EQ(storedInnings(), 8);
    EXPECT_EQ(team.text(QStringLiteral("txtinnings")), "8");
}

// The keys that step a list box (Down, Up, Page Down, Page Up, Home, End) step the Stats
// Manager's games; the Game Filter, the list's first item, opens only when chosen: by its
// letter, or by Return on it in the open list.
TEST_F(KeyboardJourney, TheStepKeysStepTheGamesAndTheFilterOpensOnlyWhenChosen) {
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Stats Manager"));
    WindowDriver stats = ui(QStringLiteral("frmBatStats"));
    stats.fireTimer(QStringLiteral("Timer1"));
    ASSERT_EQ(focusName(), "cboGame");
    const struct {
        Qt::Key key;
        const char* game;
        const char* away;
    } steps[] = {
        {Qt::Key_Down, "Hawks at Tigers", "Hawks"},   {Qt::Key_Down, "Tigers at Owls", "Owls"},
        {Qt::Key_Down, "Tigers at Owls", "Owls"},     {Qt::Key_Up, "Hawks at Tigers", "Hawks"},
        {Qt::Key_Up, "Hawks at Tigers", "Hawks"},     {Qt::Key_PageDown, "Tigers at Owls", "Owls"},
        {Qt::Key_PageUp, "Hawks at Tigers", "Hawks"}, {Qt::Key_End, "Tigers at Owls", "Owls"},
        {Qt::Key_Home, "Hawks at Tigers", "Hawks"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        press(step.key);
        EXPECT_EQ(stats.text(QStringLiteral("cboGame")), step.game);
        EXPECT_EQ(stats.text(QStringLiteral("Laway")), step.away);
        EXPECT_FALSE(app->windows.isLoaded(win::GameFilter));
        EXPECT_EQ(focusName(), "cboGame");
    }

    // Chosen by its letter: the filter opens, and the box goes on naming the game shown.
    press(Qt::Key_G);
    ASSERT_TRUE(app->windows.isLoaded(win::GameFilter));
    EXPECT_EQ(stats.text(QStringLiteral("cboGame")), "Hawks at Tigers");
    app->windows.unload(win::GameFilter);
    WindowDriver::flush();

    // Chosen in the open list with Return.
    auto* games = stats.find<QComboBox>(QStringLiteral("cboGame"));
    games->setFocus();
    games->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return games->view()->isVisible(); }));
    QTest::keyClick(games->view(), Qt::Key_Home);
    QTest::keyClick(games->view(), Qt::Key_Return);
    WindowDriver::flush();
    EXPECT_TRUE(app->windows.isLoaded(win::GameFilter));
    EXPECT_EQ(stats.text(QStringLiteral("cboGame")), "Hawks at Tigers");
}

// The Stats Manager's game box names the game its date, line score and grid show, and an edit
// and Save go into that game, after every way into the Game Filter (its button, the list's item,
// the player graph's view button, the team graph's Filter) and every way out (Apply, Cancel,
// Escape); after Apply it reads "Game Filter" over the locked totals. Each way out after the
// first comes with a filter applied earlier.
TEST_F(KeyboardJourney, TheGameBoxAndTheGridNameOneGameThroughEveryWayIntoTheFilterAndOut) {
    QWidget* main = &ui().window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui().menu(QStringLiteral("Window/Stats Manager"));
    WindowDriver stats = ui(QStringLiteral("frmBatStats"));
    WindowDriver filter = ui(win::GameFilter);
    stats.fireTimer(QStringLiteral("Timer1"));
    struct Game {
        QString item, away, date;
        qint16 id;
    };
    std::vector<Game> games{{QStringLiteral("Hawks at Tigers"), QStringLiteral("Hawks"), {}, 1},
                            {QStringLiteral("Tigers at Owls"), QStringLiteral("Owls"), {}, 2}};
    for (Game& g : games) {
        stats.pickRow(QStringLiteral("cboGame"), g.item);
        g.date = stats.text(QStringLiteral("Ldate"));
    }
    // A figure typed into the game named, saved: it lands in that game's record.
    int figure = 0;
    const auto expectOneGame = [&] {
        const QString named = stats.text(QStringLiteral("cboGame"));
        auto* cell = stats.find<QLineEdit>(QStringLiteral("T3_1"));
        if (named == QLatin1String("Game Filter")) {
            EXPECT_EQ(stats.text(QStringLiteral("Laway")), "");
            EXPECT_TRUE(cell->isReadOnly());
            EXPECT_TRUE(stats.find(QStringLiteral("Command1"))->isHidden());
            EXPECT_TRUE(stats.find(QStringLiteral("Command4"))->isHidden());
            EXPECT_FALSE(stats.text(QStringLiteral("Label7")).isEmpty());
            return;
        }
        const auto g = std::find_if(games.begin(), games.end(), [&](const Game& x) { return x.item == named; });
        ASSERT_NE(g, games.end()) << named.toStdString();
        EXPECT_EQ(stats.text(QStringLiteral("Laway")), g->away);
        EXPECT_EQ(stats.text(QStringLiteral("Ldate")), g->date);
        ASSERT_FALSE(cell->isReadOnly());
        ASSERT_EQ(state().ManagerState, ManagerView::Batting);
        stats.type(QStringLiteral("T3_1"), QString::number(++figure));
        EXPECT_EQ(state().DataChanged, 1);
        stats.click(stats.find(QStringLiteral("Command1"))->isHidden() ? QStringLiteral("Command4")
                                                                       : QStringLiteral("Command1"));
        EXPECT_EQ(state().DataChanged, 0);
        const GameStatsRecord* saved = nullptr;
        for (const GameStatsRecord& r : state().gameStatsRecords())
            if (r.get(GameStatsRecord::GameId) == g->id) saved = &r;
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->get(GameStatsRecord::StrikeOuts, 1), figure);
    };

    const struct {
        const char* name;
        std::function<void()> in;
    } waysIn[] = {
        {"the Filter button", [&] { stats.click(QStringLiteral("Command6")); }},
        {"the list's Game Filter",
         [&] {
             auto* box = stats.find<QComboBox>(QStringLiteral("cboGame"));
             box->setFocus();
             box->showPopup();
             QTest::keyClick(box->view(), Qt::Key_Home);
             QTest::keyClick(box->view(), Qt::Key_Return);
             WindowDriver::flush();
         }},
        {"the player graph's Batting Stats",
         [&] {
             stats.click(QStringLiteral("Command3"));  // fielding
             stats.click(QStringLiteral("cpgraph"));
             ui(win::PlayerGraph).click(QStringLiteral("Command3"));
         }},
        {"the team graph's Filter",
         [&] {
             stats.click(QStringLiteral("Command5"));
             ui(win::TeamGraph).click(QStringLiteral("Command4"));
         }},
    };
    const struct {
        const char* name;
        std::function<void()> out;
    } waysOut[] = {
        {"Apply",
         [&] {
             filter.click(QStringLiteral("cmdAllrounds"));
             filter.click(QStringLiteral("cmdApply"));
         }},
        {"Cancel", [&] { filter.click(QStringLiteral("Command2")); }},
        {"Escape",
         [&] {
             filter.window().activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&filter.window()));
             QWidget* focus = QApplication::focusWidget();
             QTest::keyClick(focus && filter.window().isAncestorOf(focus) ? focus : &filter.window(), Qt::Key_Escape);
         }},
    };
    for (const auto& out : waysOut) {
        for (const auto& in : waysIn) {
            SCOPED_TRACE(std::string(in.name) + ", then " + out.name);
            for (const QString& graph : {win::PlayerGraph, win::TeamGraph})
                if (app->windows.isLoaded(graph)) app->windows.unload(graph);
            WindowDriver::flush();
            stats.pickRow(QStringLiteral("cboGame"), QStringLiteral("Tigers at Owls"));
            ASSERT_EQ(stats.text(QStringLiteral("Laway")), "Owls");
            in.in();
            ASSERT_TRUE(filter.isOpen());
            expectOneGame();                // while the filter is open
            if (!filter.isOpen()) in.in();  // a Save closes the filter: opened again the same way
            ASSERT_TRUE(filter.isOpen());
            out.out();
            WindowDriver::flush();
            const Window* left = app->windows.loaded(win::GameFilter);
            EXPECT_FALSE(left && left->isVisible());
            expectOneGame();
        }
    }
}

}  // namespace kv::test
