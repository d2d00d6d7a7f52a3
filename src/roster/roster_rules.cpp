/*
 * Team Manager rules that work on the records alone: the roster's exchange sort by upper-cased
 * last name, finding a row by player id, issuing ids, and the innings box's one-digit text.
 */
#include "roster/roster_rules.h"

#include <algorithm>

#include "teamdata/text.h"

namespace kv {

QString rosterSortKey(const PlayerRecord& p) {
    QString key = p.get(PlayerRecord::LastName);
    for (QChar& c : key) c = c.toUpper();
    return key;
}

std::vector<int> RosterSortOrder(std::span<const PlayerRecord> players) {
    const std::size_t n = players.size();
    std::vector<int> order(n);
    std::vector<QString> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = static_cast<int>(i);
        keys[i] = rosterSortKey(players[i]);
    }
    // Each key i is swapped with every earlier key greater than it. Keys C, A, B become A, C, B at
    // i = 1 and A, B, C at i = 2, giving the order 1, 2, 0.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (QString::compare(keys[i], keys[j], Qt::CaseSensitive) < 0) {
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

void SortRoster(TeamState& s) {
    const auto players = s.rosterRecords();
    const std::vector<int> order = RosterSortOrder(players);
    std::vector<PlayerRecord> sorted;
    sorted.reserve(order.size());
    // sorted holds copies, all taken before any Roster element is written back, so no write
    // changes a record that is still to be read.
    for (int k : order) sorted.push_back(players[static_cast<std::size_t>(k)]);
    for (std::size_t i = 0; i < sorted.size(); ++i) s.Roster(static_cast<int>(i) + 1) = sorted[i];
}

int rosterRowOfId(const TeamState& s, qint16 playerId) {
    const auto players = s.rosterRecords();
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].get(PlayerRecord::PlayerId) == playerId) return static_cast<int>(i) + 1;
    return 0;
}

bool IssuePlayerId(TeamState& s) {
    // 32767 is the largest qint16, so the test comes before the increment.
    if (s.LastPlayerId >= 32767) return false;
    s.LastPlayerId = static_cast<qint16>(s.LastPlayerId + 1);
    if (s.PlayerIdCounter.size() < 2) s.PlayerIdCounter.resize(2);
    s.PlayerIdCounter(1).set(PlayerIdCounterRecord::LastPlayerId, s.LastPlayerId);
    return true;
}

QString playerListRow(const PlayerRecord& p) { return playerDisplayName(p); }

QChar inningsKeyDigit(QChar typed) {
    const char16_t c = typed.unicode();
    // Characters are compared by UTF-16 code: a blank or '3' gives '5', and any letter gives '9'.
    if (c < u'5') return QChar(u'5');
    if (c > u'9') return QChar(u'9');
    return typed;
}

QString inningsStoredText(qint16 stored) {
    if (stored == 0) return QStringLiteral("0");
    // A stored 12 shows "9"; a stored 3 shows "5".
    return QString::number(std::clamp<int>(stored, 5, 9));
}

QString inningsOpeningText(qint16 stored) { return stored == 0 ? QStringLiteral("9") : inningsStoredText(stored); }

}  // namespace kv
