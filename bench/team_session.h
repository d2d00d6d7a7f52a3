#pragma once
// The program as a user runs it, for benchmarks of what the user waits for: the whole program
// (every window registered, the main window shown) on a team folder written here, a manager
// opened from the Window menu and taken as open once its window has been shown and painted.
//
// The largest team: 32767 games (every entry a game, in date order, three a day, regular,
// playoff and tournament games in turn), each with a stats record of its own and a one-record
// lineup file, and 20 players: about 256 MB of team files; each game against an opponent of its
// own, or against one of a few. The one-game team has the same players and one regular game with
// its stats record and lineup file.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/catalog.h"
#include "platform/qt_platform.h"
#include "shell/app.h"
#include "shell/names.h"
#include "shell/window.h"
#include "shown_window.h"
#include "stats/game_filter_window.h"
#include "stats/stats_manager.h"
#include "teamdata/recordfile.h"
#include "teamdata/teamfiles.h"

namespace kv::bench {

inline constexpr int kLargestSchedule = 32767;
inline constexpr int kTeamPlayers = 20;

// Writes a team of the given number of games into the folder (made when missing, ending in "/"),
// game i against "Opponent <i>", or against "Opponent <i mod opponents>" when opponents is given;
// game i is a regular game, a playoff or a tournament game as i mod 3 is 0, 1 or 2, so each type
// the Game Filter tells apart has a third of the season.
inline void writeTeam(const QString& folder, int games, int opponents = 0) {
    QDir().mkpath(folder);
    TeamInfoRecord team;
    team.set(TeamInfoRecord::TeamName, QStringLiteral("Tigers"));
    writeRecordsExact(folder + TeamFile::TeamInfo, std::span<const TeamInfoRecord>(&team, 1));

    std::vector<PlayerRecord> players(kTeamPlayers);
    for (int i = 0; i < kTeamPlayers; ++i) {
        PlayerRecord& p = players[static_cast<std::size_t>(i)];
        p.set(PlayerRecord::FirstName, QStringLiteral("Player%1").arg(i + 1));
        p.set(PlayerRecord::LastName, QStringLiteral("Surname%1").arg(i + 1));
        p.set(PlayerRecord::PlayerId, static_cast<qint16>(i + 1));
        p.set(PlayerRecord::JerseyNumber, QString::number(i + 1));
    }
    writeRecordsExact(folder + TeamFile::Roster, std::span<const PlayerRecord>(players));

    // Written a part at a time: the writer's own memory stays out of the session measured after.
    QFile schedule(folder + TeamFile::Schedule), stats(folder + TeamFile::Stats);
    if (!schedule.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !stats.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray lineup(static_cast<qsizetype>(LineupInningRecord::Length), '\0');
    for (int i = 0; i < games; ++i) {
        const auto id = static_cast<qint16>(i + 1);
        ScheduleEntry e;
        e.set(ScheduleEntry::GameId, id);
        e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
        e.set(ScheduleEntry::Opponent, QStringLiteral("Opponent %1").arg(opponents > 0 ? i % opponents : i));
        e.set(ScheduleEntry::GameDate, static_cast<double>(40000 + i / 3));
        e.set(ScheduleEntry::GameTime, QStringLiteral("%1:%2 PM").arg(i % 12 + 1).arg(i % 60, 2, 10, QLatin1Char('0')));
        e.set(ScheduleEntry::Location, QStringLiteral("Field %1").arg(i));
        e.set(ScheduleEntry::HomeGame, static_cast<qint16>(i % 2));
        constexpr qint16 kTypes[] = {GameType::Game, GameType::Playoff, GameType::Tournament};
        e.set(ScheduleEntry::GameType, kTypes[i % 3]);
        e.set(ScheduleEntry::TeamScore, static_cast<qint16>(i % 9));
        e.set(ScheduleEntry::OpponentScore, static_cast<qint16>((i * 7) % 8));
        schedule.write(reinterpret_cast<const char*>(e.bytes.data()), ScheduleEntry::Length);
        GameStatsRecord r;
        r.set(GameStatsRecord::GameId, id);
        for (int slot = 1; slot <= std::min(kTeamPlayers, GameStatsRecord::Slots); ++slot) {
            r.set(GameStatsRecord::PlayerIds, slot, static_cast<qint16>(slot));
            const int atBats = 3 + (i + slot) % 3, hits = (i + slot) % 3;
            r.set(GameStatsRecord::AtBats, slot, static_cast<qint16>(atBats));
            r.set(GameStatsRecord::Hits, slot, static_cast<qint16>(hits));
            r.set(GameStatsRecord::Singles, slot, static_cast<qint16>(hits));
            r.set(GameStatsRecord::Slugging, slot, static_cast<float>(hits) / static_cast<float>(atBats));
        }
        stats.write(reinterpret_cast<const char*>(r.bytes.data()), GameStatsRecord::Length);
        QFile f(GameLineupFile(folder, id));
        if (f.open(QIODevice::WriteOnly)) f.write(lineup);
    }
}

// The bytes of the team's data files (the schedule, the stats, the roster and the team record).
inline qint64 teamDataBytes(const QString& folder) {
    qint64 total = 0;
    for (const QString& name : {TeamFile::Schedule, TeamFile::Stats, TeamFile::Roster, TeamFile::TeamInfo})
        total += QFileInfo(folder + name).size();
    return total;
}

// Runs the event loop until a widget of the given object name (a window's name) has been painted
// once after this was made: the window made by a click is not there to watch before the click.
class FirstPaintOf : public QObject {
public:
    explicit FirstPaintOf(const QString& name) : name_(name) { qApp->installEventFilter(this); }
    ~FirstPaintOf() override { qApp->removeEventFilter(this); }
    // False when no paint came within the seconds given.
    bool wait(double seconds = 60) {
        QElapsedTimer clock;
        clock.start();
        while (!painted_ && clock.elapsed() < static_cast<qint64>(seconds * 1000))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return painted_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window or any part of it: a window whose inside scrolls paints only its parts.
        if (event->type() == QEvent::Paint)
            for (auto* w = qobject_cast<QWidget*>(watched); w && !painted_; w = w->parentWidget())
                painted_ = w->objectName() == name_;
        return false;
    }

private:
    QString name_;
    bool painted_ = false;
};

// The program with its main window shown, a team loaded as the Teams dialog loads one.
class Session {
public:
    Session() {
        const QString top = dir_.path() + QLatin1Char('/');
        app_ = std::make_unique<App>(*platform_, AppFolders{top, top, top});
        registerWindows(*app_);
        main_ = &app_->windows.reach(win::Main);
        main_->resize(1280, 1000);
        app_->windows.show(win::Main);
        settle();
    }
    ~Session() {
        closeManagers();
        app_.reset();
        settle();
    }

    App& app() { return *app_; }
    QString folder(const QString& team) const { return dir_.path() + QLatin1Char('/') + team + QLatin1Char('/'); }

    void load(const QString& teamFolder) {
        closeManagers();
        app_->state.TeamFolder = teamFolder;
        LoadTeamData(app_->state, QDateTime::currentDateTime());
        app_->state.TeamSelectRequired = 0;
    }

    // The Window menu item with the given object name clicked, and the time until the window it
    // opens is shown and painted (negative when it did not open).
    double open(const QString& menuItem, const QString& window) {
        auto* item = main_->findChild<QAction*>(menuItem);
        if (!item) return -1;
        FirstPaintOf watch(window);
        const auto start = std::chrono::steady_clock::now();
        item->trigger();
        if (!watch.wait()) return -1;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Every manager unloaded, nothing pending, as between a user's steps.
    void closeManagers() {
        if (!app_) return;
        app_->state.DataChanged = 0;
        for (const QString& name : {win::ScheduleManager, win::StatsManager, win::LineupManager})
            if (app_->windows.loaded(name)) app_->windows.unload(name);
        settle();
    }

    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<Platform> platform_ = makeQtPlatform();
    std::unique_ptr<App> app_;
    QWidget* main_ = nullptr;
};

// A team written by writeTeam and loaded as the Teams dialog loads one, in a program that has
// only the windows the benchmark registers (those of the subsystems it links), no main window.
class LoadedTeam {
public:
    explicit LoadedTeam(int games, int opponents = 0) {
        const QString top = dir_.path() + QLatin1Char('/');
        writeTeam(top + QStringLiteral("Tigers/"), games, opponents);
        app_ = std::make_unique<App>(*platform_, AppFolders{top, top, top});
        app_->state.TeamFolder = top + QStringLiteral("Tigers/");
        LoadTeamData(app_->state, QDateTime::currentDateTime());
        app_->state.TeamSelectRequired = 0;
    }
    ~LoadedTeam() {
        app_.reset();
        Session::settle();
    }
    App& app() { return *app_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<Platform> platform_ = makeQtPlatform();
    std::unique_ptr<App> app_;
};

// Seconds from the step until a widget of the window with the given object name has painted
// (negative when none painted within 60 s): for a window the step makes, not there to watch before.
template <class Step>
double secondsUntilPainted(const QString& window, Step&& step) {
    FirstPaintOf watch(window);
    const auto start = std::chrono::steady_clock::now();
    step();
    if (!watch.wait()) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The Stats Manager open on a LoadedTeam, its game list shown as the Window menu shows it, on
// the first game, with the Game Filter registered.
struct StatsWindows {
    LoadedTeam team;
    StatsManager* stats = nullptr;

    // `more` registers the other windows the benchmark opens.
    StatsWindows(int games, int opponents, const std::function<void(WindowRegistry&)>& more = {})
        : team(games, opponents) {
        App& app = team.app();
        if (more) more(app.windows);
        app.windows.add(win::StatsManager, WindowKind::Child, [](App& a) { return new StatsManager(a); });
        app.windows.add(win::GameFilter, WindowKind::TopLevel, [](App& a) { return new GameFilterWindow(a); });
        stats = &app.windows.reach<StatsManager>(win::StatsManager);
        gamePicker()->setVisible(true);  // as the Window menu shows it
        stats->selectGame(1);
        Session::settle();
    }
    QComboBox* gamePicker() const { return stats->findChild<QComboBox*>(ctl::GamePicker); }
    GameFilterWindow* filter() { return dynamic_cast<GameFilterWindow*>(team.app().windows.loaded(win::GameFilter)); }
    // The Filter button, until the Game Filter has painted.
    double openFilter() {
        return secondsUntilPainted(win::GameFilter, [&] { stats->Command6_Click(); });
    }
    // The Game Filter's Cancel: the Stats Manager stays on the game it shows.
    void cancelFilter() {
        if (GameFilterWindow* f = filter()) f->Command2_Click();
        Session::settle();
    }
};

// Each round the step on the large windows, then on the one-game windows, in seconds (negative
// when nothing painted); the large one is the iteration's time, and the frames it takes over the
// other are reported.
template <class State, class Windows, class Step>
void onBothTeams(State& state, Windows& large, Windows& one, Step&& step) {
    FramesOver frames;
    for (auto _ : state) {
        const double l = step(large), o = step(one);
        if (l < 0 || o < 0) state.SkipWithError("the window did not paint");
        state.SetIterationTime(std::max(l, 0.0));
        frames.add(l, o);
    }
    frames.report(state);
}

// A list box's arrow, until its list has painted; the list closed again after.
inline double popupSeconds(PaintWatch& watch, QComboBox* box) {
    if (!box) return -1.0;
    const double took = watch.secondsToPaint([&] {
        box->showPopup();
        return box->view();
    });
    box->hidePopup();
    Session::settle();
    return took;
}

// The largest team and the one-game team, written into folders of the session.
struct TwoTeams {
    QString largest, oneGame;
};
inline TwoTeams writeLargestAndOneGame(const Session& session) {
    TwoTeams teams{session.folder(QStringLiteral("Largest")), session.folder(QStringLiteral("OneGame"))};
    writeTeam(teams.largest, kLargestSchedule);
    writeTeam(teams.oneGame, 1);
    return teams;
}

}  // namespace kv::bench
