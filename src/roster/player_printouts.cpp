/*
 * Draws the two team printouts on a PrintSurface, taking every text, column x and page rule from
 * player_sheet. The contact list prints the three coach lines, then the bold column heads with
 * their rule, then one player per line with an empty line after every third. The information
 * sheets print a block per player whose first line is bold.
 */
#include "roster/player_printouts.h"

#include "platform/print_surface.h"
#include "shell/print_frame.h"

namespace kv {

void DrawContactList(PrintSurface& s, const TeamSheetHeads& heads, std::span<const PlayerRecord> roster) {
    s.setFontSize(12);
    s.print();
    s.setBold(false);
    for (const QString& line : CoachLines(heads)) {
        s.setCurrentX(printing::LeftX);
        printWrapped(s, line);
    }
    // Three empty lines separate the coach lines from the column heads.
    for (int i = 0; i < 3; ++i) s.print();

    s.setBold(true);
    for (std::size_t c = 0; c < kContactHeads.size(); ++c) {
        s.setCurrentX(kContactColumnX[c]);
        // printStay leaves the line open, so the next head starts on it at its own x; only the
        // last head ends the line.
        if (c + 1 < kContactHeads.size())
            s.printStay(kContactHeads[c]);
        else
            s.print(kContactHeads[c]);
    }
    s.setCurrentX(printing::LeftX);
    s.print(kContactRule);
    s.setBold(false);
    s.print();

    // A long text runs on under the next column, which prints over it at its own x.
    int n = 0;
    for (const PlayerRecord& p : roster) {
        const auto columns = ContactColumns(p);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            s.setCurrentX(kContactColumnX[c]);
            if (c + 1 < columns.size())
                s.printStay(columns[c]);
            else
                printWrapped(s, columns[c]);
        }
        if (GapAfterContactLine(++n)) s.print();
    }
}

void DrawPlayerSheets(PrintSurface& s, std::span<const PlayerRecord> roster) {
    s.setFontSize(10);
    auto line = [&s](const QString& text) {
        s.setCurrentX(kSheetX);
        printWrapped(s, text);
    };
    int n = 0;
    for (const PlayerRecord& p : roster) {
        // n counts players from 1, so the first page holds players 1 to 7 and player 8 opens the
        // next page, below two empty lines.
        if (StartsSheetPage(++n)) {
            s.newPage();
            s.print();
            s.print();
        }
        s.setBold(true);
        s.print();
        s.print();
        line(PlayerHeadLine(p));
        s.setBold(false);
        line(PlayerContactLine(p));
        line(PlayerBirthLine(p));
        line(EquipmentLine(p));
        line(kNotesHead);
        for (const QString& notes : NotesLines(p.shown(PlayerRecord::Notes))) line(notes);
    }
}

}  // namespace kv
