#pragma once
// A schedule entry of the team "Tigers" as the Schedule Manager's tests write it: no scores unless
// given.
#include <QDate>
#include <QString>

#include "teamdata/records.h"

namespace kv::test {

inline ScheduleEntry scheduleEntry(int id, const QDate& date, const QString& opponent, int type = GameType::Game,
                                   int ours = ScheduleEntry::NoScore, int theirs = ScheduleEntry::NoScore) {
    ScheduleEntry e;
    e.set(ScheduleEntry::GameId, static_cast<qint16>(id));
    e.set(ScheduleEntry::TeamName, QStringLiteral("Tigers"));
    e.set(ScheduleEntry::Opponent, opponent);
    e.set(ScheduleEntry::TeamScore, static_cast<qint16>(ours));
    e.set(ScheduleEntry::OpponentScore, static_cast<qint16>(theirs));
    e.set(ScheduleEntry::GameDate, date);
    e.set(ScheduleEntry::GameType, static_cast<qint16>(type));
    return e;
}

}  // namespace kv::test
