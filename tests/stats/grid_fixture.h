#pragma once
// A stats grid over a small roster, with every cell write recorded in order ("T8_1=1").
#include <QStringList>
#include <memory>
#include <ostream>

#include "shell/names.h"
#include "stats/stats_grid.h"
#include "teamdata/state.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace kv::test {

inline TeamState rosterOf(int players, qint16 view) {
    TeamState s;
    for (int i = 1; i <= players; ++i) {
        PlayerRecord p;
        p.set(PlayerRecord::FirstName, QStringLiteral("Player"));
        p.set(PlayerRecord::LastName, QString::number(i));
        p.set(PlayerRecord::PlayerId, static_cast<qint16>(100 + i));
        s.Roster.push_back(p);
    }
    s.PlayerCount = static_cast<qint16>(players);
    s.ManagerState = view;
    s.InningsPerGame = 9;
    return s;
}

struct GridFixture {
    TeamState s;
    StatsGrid grid;
    QStringList writes;

    explicit GridFixture(int players, qint16 view = ManagerView::Batting) : s(rosterOf(players, view)), grid(s) {
        grid.cellsEnabled = true;
        grid.cellWritten = [this](int control, int row) {
            writes << arrayName(gridControlName(control), row) + u'=' + grid.text(control, row);
        };
    }
    int total() const { return grid.totalsRow(); }
    const QString& at(int control, int row) const { return grid.text(control, row); }
    // A write as typing makes it; returns the writes it set off, its own first.
    QStringList type(int control, int row, const QString& text) {
        writes.clear();
        grid.setText(control, row, text);
        return writes;
    }
};

}  // namespace kv::test
