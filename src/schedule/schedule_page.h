#pragma once
// The schedule as a web page: a heading with the team, the season record and one table row per
// entry. Windows-1252 text with CR LF line ends; the schedule's texts go in as they stand (no
// HTML escaping), since pages already written and read elsewhere hold them so.
#include <QByteArray>
#include <QString>
#include <span>

#include "schedule/schedule_list.h"
#include "teamdata/records.h"

namespace kv {

// What the page shows besides the entries: the team name and the manager's captions.
struct SchedulePageTexts {
    QString teamName;   // the title is SchedulePageTitle of it
    QString shownTeam;  // the heading's team (the manager's team caption)
    QString wins, losses, ties, winPercent;
};

// The name the save dialog suggests for a page whose default path is this: its last path part
// without its extension, keeping only blanks, hyphens, digits and ASCII letters (a team
// "St. Mary's Jr." gives "St Marys Jr-Schedule").
QString SuggestedPageName(const QString& defaultPath);

// The whole page. Entry i takes its date and time from entries[i] and its teams, location and
// result from the listing's texts (a missing text reads as empty); an empty cell but the date
// shows "-".
QByteArray SchedulePage(const SchedulePageTexts& texts, std::span<const ScheduleEntry> entries,
                        const ScheduleListing& listing);

}  // namespace kv
