/*
 * Builds the exact bytes a schedule page test expects. It joins a fixed header, a title and team
 * line, the win-loss summary, one table row per game and a closing tail. The result is encoded as
 * Windows-1252 with CR LF after every line.
 */
#pragma once
// The schedule page as a coach's browser receives it, written out line by line for the tests
// that check the page's bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "teamdata/text.h"

namespace kv::test {

// One table row: its five cells in the order they print.
struct PageRow {
    QString date, time, teams, location, result;
};

// The whole page in Windows-1252 with CR LF line ends.
inline QByteArray expectedSchedulePage(const QString& title, const QString& team, const QStringList& record,
                                       const std::vector<PageRow>& rows) {
    // Byte-exact lines, so the double spaces in "WIDTH" attributes and "Win%  " are part of what
    // is compared. The record fills the four summary cells by index (wins, losses, ties, win%); a
    // shorter list leaves the missing cells empty, since QStringList::value gives an empty string
    // past the end.
    QStringList lines{
        R"(<!doctype html public "-//w3c//dtd html 4.0 transitional//en">)",
        "<html>",
        "<head>",
        "<title>\"" + title + "\"</title>",
        "</head>",
        R"(<body text="#000000" bgcolor="#CCCCCC" link="#0000EE" vlink="#551A8B" alink="#FF0000">)",
        R"(<center><table BORDER=0 COLS=1 WIDTH="100%">)",
        "<tr>",
        "<td ALIGN=CENTER><b><font size=+1>Schedule for " + team + "</font></b></td>",
        "</tr>",
        "</table></center>",
        "<br>",
        R"(<center><table BORDER=0  WIDTH="60%" >)",
        "<tr>",
        "<td ALIGN=CENTER><font size=+1>Wins " + record.value(0) + "</font></td>",
        "<td ALIGN=CENTER><font size=+1>Losses " + record.value(1) + "</font></td>",
        "<td ALIGN=CENTER><font size=+1>Ties " + record.value(2) + "</font></td>",
        "<td ALIGN=CENTER><font size=+1>Win%  " + record.value(3) + "</font></td>",
        "</tr>",
        "</table></center>",
        "<br>",
        R"(<center><table BORDER=1 CELLSPACING=0 CELLPADDING=0  WIDTH="100%" >)",
        "<tr>",
        "<td><b>DATE</b></td>",
        "<td><b>TIME</b></td>",
        "<td><b>TEAMS</b></td>",
        "<td><b>LOCATION</b></td>",
        "<td><b>RESULT</b></td>",
        "</tr>",
    };
    for (const PageRow& r : rows) {
        lines << "<tr>";
        // Cells are inserted as given, with no escaping.
        for (const QString& cell : {r.date, r.time, r.teams, r.location, r.result}) lines << "<td>" + cell + "</td>";
        lines << "</tr>";
    }
    lines << "</table></center>"
          << "</body>"
          << "</html>";
    // The join leaves the last line without an ending, so one CR LF is appended to make every line
    // end in CR LF.
    return toCp1252(lines.join("\r\n") + "\r\n");
}

}  // namespace kv::test
