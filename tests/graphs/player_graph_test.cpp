/*
 * Drives the player graph window through a test application and checks its chart model, control
 * texts and the shared team state. The fixture builds a three-player roster, three schedule
 * entries (the second a practice) and stats records for games 1 and 3, and installs a Stats
 * Manager screen whose game list and selections the tests read. Each test opens the window, clicks
 * controls by name through WindowDriver and calls settle() so that posted closes and unloads
 * finish before it checks. Saving and printing go through the platform object, whose recorded file
 * dialogs and printouts are inspected afterwards.
 */
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QRadioButton>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "graphs/chart_render.h"
#include "graphs/chart_widget.h"
#include "graphs/player_graph.h"
#include "shell/trigger_label.h"
#include "support/alt_keys.h"
#include "support/fake_stats_screen.h"
#include "support/journey.h"
#include "support/recording_surface.h"
#include "text_probe.h"

namespace kv {
namespace {

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using R = GameStatsRecord;

// Combines a gtest fixture with AppFixture, which supplies the app, state(), platform and
// outsideFolder() used below.
struct PlayerGraphTest : testing::Test, test::AppFixture {
    // Set by the constructor. Tests read its switches and selected list and move its index to
    // mimic other windows.
    test::FakeStatsScreen* stats = nullptr;

    // Slot k of each record holds player 10+k and hits of slot*i. Ann (slot 1) therefore has 1 hit
    // in game 1 and 2 in game 3, giving "Total = 3". Bob has 2 + 4 = 6. Walks are 100 per slot, so
    // each player's figures stay distinct.
    PlayerGraphTest() {
        roster({"Ann/Able", "Bob Baker", "Cy Cole"});
        TeamState& s = state();
        s.ManagerState = ManagerView::Batting;
        s.ScheduleEntries.resize(3);
        // ScheduleEntries and GameStats are indexed from 1 through operator(), after resize gives
        // them room for that many entries.
        for (int i = 1; i <= 3; ++i) {
            ScheduleEntry& e = s.ScheduleEntries(i);
            e.set(ScheduleEntry::GameId, static_cast<qint16>(i));
            e.set(ScheduleEntry::GameType, i == 2 ? GameType::Practice : GameType::Game);
            e.set(ScheduleEntry::GameDate, QDate(2026, 5, i));
        }
        // The counts are set separately from the container sizes, and every test keeps the two
        // equal.
        s.ScheduleCount = 3;
        s.GameStats.resize(2);
        for (int i = 1; i <= 2; ++i) {
            R& r = s.GameStats(i);
            // Records exist only for games 1 and 3. The practice game 2 has no figures, so the
            // chart shows two points.
            r.set(R::GameId, static_cast<qint16>(2 * i - 1));  // games 1 and 3
            for (int slot = 1; slot <= 3; ++slot) {
                r.set(R::PlayerIds, slot, static_cast<qint16>(10 + slot));
                r.set(R::Hits, slot, static_cast<qint16>(slot * i));
                r.set(R::PutOuts, slot, static_cast<qint16>(slot));
                r.set(R::Walks, slot, static_cast<qint16>(100 * slot));
            }
        }
        s.GameStatsCount = 2;
        // Game list entry 1 is the game in use. SavedGameListIndex 1 is the entry closing the
        // graph hands back to the Stats Manager.
        stats = &test::FakeStatsScreen::install(*app);
        stats->games = {"Game Filter", "Hawks at Owls"};
        stats->index = 1;
        s.SavedGameListIndex = 1;
    }
    // Each name is split on spaces into a first and last name, and a missing part reads as empty.
    // "Ann/Able" has no space, so the title shows it whole. "Bob Baker" appears in titles as "Bob
    // Baker". Each record is reset first so that fields from an earlier roster do not remain.
    void roster(const QStringList& names) {
        TeamState& s = state();
        s.Roster.resize(static_cast<int>(names.size()));
        for (int i = 1; i <= names.size(); ++i) {
            const QStringList parts = names[i - 1].split(u' ');
            PlayerRecord& p = s.Roster(i);
            p = PlayerRecord{};
            p.set(PlayerRecord::FirstName, parts.value(0));
            p.set(PlayerRecord::LastName, parts.value(1));
            p.set(PlayerRecord::PlayerId, static_cast<qint16>(10 + i));
        }
        s.PlayerCount = static_cast<qint16>(names.size());
    }
    // Yields nullptr whenever the window is not loaded, which the team-graph and closing tests
    // rely on.
    PlayerGraphs* graph() { return dynamic_cast<PlayerGraphs*>(app->windows.loaded(win::PlayerGraph)); }
    test::WindowDriver ui() { return test::WindowDriver(*app, win::PlayerGraph); }
    // Only valid while graph() is non-null.
    const ChartModel& chart() { return graph()->chart().chart(); }
    void open() { app->windows.show(win::PlayerGraph); }
    // Delivers posted events and then flushes the driver, so that deferred closes and unloads have
    // taken effect.
    void settle() {
        QCoreApplication::sendPostedEvents();
        test::WindowDriver::flush();
    }
};

// The stale count of 9 is overwritten by opening. Stat index 2 is hits, and Ann's 1 + 2 gives the
// footer.
TEST_F(PlayerGraphTest, OpensOnTheFirstPlayerAndTheStatLastShown) {
    state().GraphStatIndex = 2;
    state().StatsGameCount = 9;
    open();
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(graph()->windowTitle(), "Batting Stats for All Games");
    EXPECT_EQ(state().StatsGameCount, 2);
    EXPECT_EQ(state().FilterMatchCount, 2);
    EXPECT_EQ(graph()->selectedPlayer(), 1);
    EXPECT_EQ(graph()->selectedPlayerNumber(), 11);
    EXPECT_EQ(chart().ChartTitle, "HITS - Ann/Able");
    EXPECT_EQ(chart().pointCount(), 2);
    EXPECT_EQ(chart().FooterText, "Total = 3");
    // The player picked, then the stat drawn once.
    EXPECT_EQ(graph()->drawings(), 1);
    EXPECT_EQ(graph()->chart().repaints(), 1);
    // Command3 offers the other view, and button c1_19 keeps its Alt letter in its text.
    EXPECT_EQ(ui().text("Command3"), "Fielding Stats");
    EXPECT_EQ(ui().find<QPushButton>("c1_19")->text(), "&pa");
    // Stays 0 until cmdPrint is pressed.
    EXPECT_EQ(state().GraphPrintFromPlayer, 0);
}

// A player's name with an "&" shows the letter and never underlines by it: the option's Alt key,
// where one is left, is a letter of the name no other control of the window has. The chart names
// the player as the roster does.
TEST_F(PlayerGraphTest, AnAmpersandInANameIsALetterOfTheName) {
    // Both ampersands are meant as letters of the names, not mnemonic markers.
    roster({"Bo&Jo Smith", "Hal &Ames"});
    open();
    ASSERT_NE(graph(), nullptr);
    // The shown text, with its single mnemonic ampersand removed and each doubled one kept as one
    // ampersand, must equal the accessible name, which still holds the name's own ampersand.
    for (const char* option : {"o1_1", "o1_2"}) {
        const auto* button = ui().find<QRadioButton>(option);
        QString shown = button->text();
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
        EXPECT_EQ(shown, button->accessibleName());
        EXPECT_TRUE(button->accessibleName().contains(u'&'));
    }
    // sharedAltLetters lists Alt letters used by more than one control. An empty join means no
    // clash.
    EXPECT_EQ(kv::test::sharedAltLetters(&ui().window()).join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_TRUE(chart().ChartTitle.endsWith(ui().find<QRadioButton>("o1_1")->accessibleName()))
        << chart().ChartTitle.toStdString();
    EXPECT_TRUE(chart().ChartTitle.contains("Bo&Jo")) << chart().ChartTitle.toStdString();
}

namespace {

// The texts a drawing of the chart puts on a canvas of fixed metrics.
struct TextCanvas : ChartCanvas {
    // Collects every text drawn, in drawing order. Lines, fills and polylines are ignored.
    QStringList texts;
    void line(QPointF, QPointF, ChartColour) override {}
    void fillRect(const QRectF&, ChartColour, ChartColour) override {}
    void polyline(const std::vector<QPointF>&, ChartColour) override {}
    void text(QPointF, const QString& t, const ChartFont&, bool) override { texts << t; }
    // Gives fixed metrics so the layout does not depend on installed fonts: at 10 px, an
    // 8-character label is 48 wide and a line is 12 high.
    double textWidth(const QString& t, const ChartFont& f) const override { return t.size() * f.pixelSize * 0.6; }
    double lineHeight(const ChartFont& f) const override { return f.pixelSize * 1.2; }
};

}  // namespace

// In the 90-game case the days run from Jan 1 2020. Labels fall on games 1, 4, …, 88, which is 30
// labels. Game 88 (Mar 28) is replaced by game 90 (Mar 30) because the two are too close.
TEST_F(PlayerGraphTest, TheDateLabelsDrawnAreEachShownGamesDate) {
    struct Case {
        int games;  // 0: the fixture's two games with statistics
        QStringList labels;
    };
    const Case cases[] = {
        {0, {"May01/26", "May03/26"}},
        // Upright and thinned to those that have room: every third, and the last in place of the
        // regular one too close to it.
        {90, {"Jan01/20", "Jan04/20", "Jan07/20", "Jan10/20", "Jan13/20", "Jan16/20", "Jan19/20", "Jan22/20",
              "Jan25/20", "Jan28/20", "Jan31/20", "Feb03/20", "Feb06/20", "Feb09/20", "Feb12/20", "Feb15/20",
              "Feb18/20", "Feb21/20", "Feb24/20", "Feb27/20", "Mar01/20", "Mar04/20", "Mar07/20", "Mar10/20",
              "Mar13/20", "Mar16/20", "Mar19/20", "Mar22/20", "Mar25/20", "Mar30/20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        TeamState& s = state();
        if (c.games > 0) {
            // Every record is rebuilt from R{}, so the fixture's three filled slots do not carry
            // into the long season.
            s.ScheduleEntries.resize(c.games);
            s.GameStats.resize(c.games);
            for (int i = 1; i <= c.games; ++i) {
                ScheduleEntry& e = s.ScheduleEntries(i);
                e.set(ScheduleEntry::GameId, static_cast<qint16>(i));
                e.set(ScheduleEntry::GameType, GameType::Game);
                e.set(ScheduleEntry::GameDate, QDate(2020, 1, 1).addDays(i - 1));
                R& r = s.GameStats(i);
                r = R{};
                r.set(R::GameId, static_cast<qint16>(i));
                r.set(R::PlayerIds, 1, 11);
                r.set(R::Hits, 1, static_cast<qint16>(i % 4));
            }
            s.ScheduleCount = static_cast<qint16>(c.games);
            s.GameStatsCount = static_cast<qint16>(c.games);
        }
        state().GraphStatIndex = 2;
        open();
        TextCanvas canvas;
        // The chart is rendered at 640 x 480 onto the metric-fixed canvas, so the same labels are
        // thinned on every machine.
        renderChart(chart(), canvas, 640, 480);
        // Keeps only texts shaped like a date label (Mmmdd/yy), which skips the title, axis
        // numbers and footer.
        const QRegularExpression date(QStringLiteral("^[A-Z][a-z]{2}\\d\\d/\\d\\d$"));
        QStringList dates;
        for (const QString& t : canvas.texts)
            if (date.match(t).hasMatch()) dates << t;
        EXPECT_EQ(dates, c.labels) << canvas.texts.join(" | ").toStdString();
        // Closes the window so the next case opens it again with the new schedule.
        ui().click("cmdCancel");
        settle();
    }
}

// The saved stat index of 1 is not used in this view: the window starts on 2 (put outs), and
// button c1_0 is hidden.
TEST_F(PlayerGraphTest, FieldingViewStartsOnPutOuts) {
    state().ManagerState = ManagerView::Fielding;
    state().GraphStatIndex = 1;
    open();
    EXPECT_EQ(graph()->windowTitle(), "Fielding Stats for All Games");
    EXPECT_EQ(graph()->currentStat(), 2);
    EXPECT_EQ(chart().ChartTitle, "PUT OUTS - Ann/Able");
    EXPECT_EQ(graph()->drawings(), 1);
    EXPECT_FALSE(ui().find<QPushButton>("c1_0")->isVisible());
}

// The options' tops follow k*295/15 with integer division: k = 1 gives 19, k = 2 gives 39, and k =
// 25 gives 491. Each is strictly below the previous one.
TEST_F(PlayerGraphTest, TwentyFivePlayersStackFortyTwipsApartAndScroll) {
    QStringList names;
    for (int i = 1; i <= 25; ++i) names << QStringLiteral("P%1 L%1").arg(i);
    roster(names);
    open();
    graph()->show();
    int previous = -1;
    for (int k = 1; k <= 25; ++k) {
        auto* o = ui().find<QRadioButton>(QStringLiteral("o1_%1").arg(k));
        // The name joins first and last with two spaces, and the label beside each option shows
        // the player id 10+k.
        EXPECT_EQ(QString(o->text()).remove(u'&'), QStringLiteral("P%1  L%1").arg(k));  // its letter aside
        EXPECT_EQ(ui().find<QLabel>(QStringLiteral("l1_%1").arg(k))->text(), QString::number(10 + k));
        EXPECT_EQ(o->y(), (k * 295) / 15);
        EXPECT_GT(o->y(), previous);
        previous = o->y();
    }
    EXPECT_FALSE(ui().find<QRadioButton>("o1_0")->isVisible());
    ui().click("o1_25");
    EXPECT_EQ(graph()->selectedPlayerNumber(), 35);
}

// With no saved stat index, picking Bob draws batting average. c1_2 then gives his hits, 2 + 4 =
// 6. The chart kind starts Unset, and Command5 switches it to Line without a redraw. The kind is
// kept across reopening, and Command4 stores Bar in state().PlayerGraphType.
TEST_F(PlayerGraphTest, PickBarsLineAndTheTypeKeptAcrossOpenings) {
    open();
    ui().click("o1_2");
    EXPECT_EQ(graph()->selectedPlayerNumber(), 12);
    EXPECT_EQ(chart().ChartTitle, "BATTING AVERAGE - Bob  Baker");
    ui().click("c1_2");
    EXPECT_EQ(chart().FooterText, "Total = 6");
    EXPECT_EQ(chart().ChartKind, ChartKindCode::Unset);
    ui().click("Command5");
    EXPECT_EQ(chart().ChartKind, ChartKindCode::Line);
    EXPECT_EQ(chart().ChartTitle, "HITS - Bob  Baker");  // not drawn again
    ui().click("cmdCancel");
    settle();
    open();
    EXPECT_EQ(chart().ChartKind, ChartKindCode::Line);
    ui().click("Command4");
    EXPECT_EQ(state().PlayerGraphType, ChartKindCode::Bar);
}

// The view switch selects game list entry 0 on the Stats Manager, retitles the window and draws
// the new view's first stat. Switching back draws batting average again.
TEST_F(PlayerGraphTest, ViewSwitchGoesToTheGameFilterAndDrawsTheViewsFirstStat) {
    open();
    ui().click("Command3");
    EXPECT_EQ(stats->switches, 1);
    EXPECT_EQ(stats->selected, std::vector<int>{0});
    EXPECT_EQ(graph()->windowTitle(), "Fielding Stats for All Games");
    EXPECT_EQ(chart().ChartTitle, "PUT OUTS - Ann/Able");
    EXPECT_EQ(ui().text("Command3"), "Batting Stats");
    ui().click("Command3");
    EXPECT_EQ(chart().ChartTitle, "BATTING AVERAGE - Ann/Able");
    EXPECT_EQ(ui().find<QPushButton>("c1_19")->text(), "&pa");
}

// Command1 unloads this window and hands player 3 to the Team Graph through GraphPlayerIndex. The
// Team Graph's Command2 reopens this window, which draws the handed-over player and base on balls
// (stat 6) once and clears GraphSwitchPending.
TEST_F(PlayerGraphTest, ToTheTeamGraphAndBackKeepsPlayerAndStat) {
    open();
    ui().click("o1_3");
    ui().click("c1_6");
    ui().click("Command1");
    settle();
    EXPECT_EQ(graph(), nullptr);
    ASSERT_TRUE(app->windows.isLoaded(win::TeamGraph));
    EXPECT_EQ(state().GraphPlayerIndex, 3);
    test::WindowDriver(*app, win::TeamGraph).click("Command2");
    settle();
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(graph()->selectedPlayer(), 3);
    EXPECT_EQ(graph()->currentStat(), 6);
    EXPECT_EQ(chart().ChartTitle, "BASE ON BALLS - Cy  Cole");
    EXPECT_EQ(graph()->drawings(), 1);  // the handed-over player and stat, drawn once
    EXPECT_EQ(state().GraphSwitchPending, 0);
}

// A stat click draws Ann and leaves the pending hand-over untouched. The player pick then applies
// it, so the selection becomes the handed-over 2 rather than the clicked 3.
TEST_F(PlayerGraphTest, OnlyThePickTakesAPendingHandOver) {
    open();
    // The Game Filter's Apply leaves a hand-over pending while the graph is open.
    state().GraphSwitchPending = 1;
    state().GraphPlayerIndex = 2;
    ui().click("c1_2");
    EXPECT_EQ(chart().ChartTitle, "HITS - Ann/Able");
    EXPECT_EQ(chart().FooterText, "Total = 3");
    EXPECT_EQ(state().GraphSwitchPending, 1);
    ui().click("o1_3");  // the pick takes it
    EXPECT_EQ(graph()->selectedPlayer(), 2);
    EXPECT_EQ(state().GraphSwitchPending, 0);
}

// The first close selects the saved entry 1 again after the index had moved to 0. The second finds
// entry 1 already shown and selects nothing. Unloading the Stats Manager closes the graph, and
// opening without it loads neither window.
TEST_F(PlayerGraphTest, ClosingGivesTheGameBackAndFollowsTheStatsManager) {
    open();
    stats->index = 0;  // the view switch moved it
    ui().click("cmdCancel");
    settle();
    EXPECT_EQ(stats->selected, std::vector<int>{1});

    open();
    ui().click("cmdCancel");
    settle();
    EXPECT_EQ(stats->selected, std::vector<int>{1});  // shown already: not loaded again

    open();
    app->windows.unload(win::StatsManager);
    settle();
    EXPECT_FALSE(app->windows.isLoaded(win::PlayerGraph));
    open();  // without the Stats Manager it goes, and loads nothing
    settle();
    EXPECT_FALSE(app->windows.isLoaded(win::PlayerGraph));
    EXPECT_FALSE(app->windows.isLoaded(win::StatsManager));
}

// The proposed file name drops the slash from the title, while the title itself is left as it is.
// cmdPrint sets GraphPrintFromPlayer and opens the SaveGraph dialog. In that dialog, Option1_1
// with a cancelled save leaves "1" in Label1 and unloads the dialog.
TEST_F(PlayerGraphTest, SaveProposesTheChartTitleAndPrintGraphSavesThroughLabel1) {
    open();
    ui().click("c1_2");
    const QString path = outsideFolder() + "player.gif";
    platform.expectSaveFile(path);
    ui().click("Command2");
    EXPECT_EQ(platform.fileDialogCalls().back().request.fileName, "HITS - AnnAble");
    EXPECT_EQ(chart().ChartTitle, "HITS - Ann/Able");
    EXPECT_TRUE(QFile::exists(path));

    ui().click("cmdPrint");
    EXPECT_EQ(state().GraphPrintFromPlayer, 1);
    test::WindowDriver dialog(*app, win::SaveGraph);
    dialog.click("Option1_1");
    platform.expectSaveFile(std::nullopt);
    dialog.click("cmdPrint");
    settle();
    EXPECT_EQ(graph()->findChild<TriggerLabel*>("Label1")->text(), "1");
    EXPECT_FALSE(app->windows.isLoaded(win::SaveGraph));
}

// One printout is expected, holding the window caption as text and exactly one painting of the
// chart.
TEST_F(PlayerGraphTest, PrintGraphPrintsThePlayerGraphUnderItsCaption) {
    open();
    ui().click("cmdPrint");
    platform.expectPrintDialog();
    test::WindowDriver(*app, win::SaveGraph).click("cmdPrint");
    settle();
    ASSERT_EQ(platform.printouts().size(), 1u);
    EXPECT_NE(platform.printouts()[0]->find("Batting Stats for All Games"), nullptr);
    EXPECT_EQ(platform.printouts()[0]->paintings.size(), 1u);
}

// The printed chart is the screen's picture scaled alike across and down: every text (the title,
// the axis numbers, the player labels, the footer) as wide against its height as on the screen,
// all at one scale, filling the print box's width.
TEST_F(PlayerGraphTest, PrintedTextsKeepTheScreensProportions) {
    // scale is the printed width over the widget width. Every probed text, in width and in height
    // each multiplied by its direction factor, must match that scale to one part in a million. The
    // printed rectangle must fit the box to within 0.01, fill either its width or its height, and
    // keep the widget's aspect ratio.
    open();
    ui().click("c1_2");
    auto& chart = *graph()->findChild<ChartWidget*>("grfDif");
    ASSERT_TRUE(chart.isVisible());
    ui().click("cmdPrint");
    platform.expectPrintDialog();
    test::WindowDriver(*app, win::SaveGraph).click("cmdPrint");
    settle();
    ASSERT_EQ(platform.printouts().size(), 1u);
    ASSERT_EQ(platform.printouts()[0]->paintings.size(), 1u);
    const test::PrintedPainting& painting = platform.printouts()[0]->paintings[0];

    const std::vector<test::ProbedText> screen = test::TextProbe::of(chart);
    const std::vector<test::ProbedText> printed = test::TextProbe::of(painting.picture);
    ASSERT_GE(screen.size(), 5u);
    ASSERT_EQ(printed.size(), screen.size());
    const double scale = painting.rect.width() / chart.width();
    for (std::size_t i = 0; i < printed.size(); ++i) {
        SCOPED_TRACE(printed[i].text.toStdString());
        EXPECT_EQ(printed[i].text, screen[i].text);
        const double across = printed[i].width * printed[i].across() / (screen[i].width * screen[i].across());
        const double down = printed[i].height * printed[i].down() / (screen[i].height * screen[i].down());
        EXPECT_NEAR(across, scale, scale * 1e-6);
        EXPECT_NEAR(down, scale, scale * 1e-6);
    }
    EXPECT_NE(std::find_if(printed.begin(), printed.end(),
                           [&](const test::ProbedText& t) { return t.text == chart.chart().ChartTitle; }),
              printed.end());
    // Kept in the box: as wide as it (or as high), at its top.
    const QRectF box(187 * 4.8, painting.rect.top(), test::RecordingSurface::PortraitWidth - 187 * 4.8, 2200 * 4.8);
    EXPECT_TRUE(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(painting.rect));
    EXPECT_TRUE(std::abs(painting.rect.width() - box.width()) < 0.01 ||
                std::abs(painting.rect.height() - box.height()) < 0.01);
    EXPECT_NEAR(painting.rect.width() / painting.rect.height(), double(chart.width()) / chart.height(), 1e-6);
}

// keptInside scales the picture by the smaller of the two ratios and places it at the box's top.
// For 800x400 in 2000x2000 the ratios are 2.5 and 5, so the result is 2000x1000 at (100,200). For
// 400x800 the result is 1000x2000, centred at x = 100 + (2000 − 1000)/2 = 600. A zero-width
// picture gives the box itself.
TEST(ChartKeptInside, TheLargestRectangleOfThePicturesProportionsAtTheBoxsTop) {
    struct Case {
        QSizeF picture;
        QRectF box, expected;
    };
    for (const Case& c : {
             Case{{800, 400}, {100, 200, 2000, 2000}, {100, 200, 2000, 1000}},  // wide: full width
             Case{{400, 800}, {100, 200, 2000, 2000}, {600, 200, 1000, 2000}},  // tall: centred across
             Case{{500, 500}, {0, 0, 300, 300}, {0, 0, 300, 300}},              // same shape: the box
             Case{{0, 480}, {0, 0, 300, 300}, {0, 0, 300, 300}},                // nothing to keep
         }) {
        SCOPED_TRACE(c.picture.width());
        EXPECT_EQ(keptInside(c.picture, c.box), c.expected);
    }
}

}  // namespace
}  // namespace kv
