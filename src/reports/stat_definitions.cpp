/*
 * Builds the stat definitions sheet as a list of lines, each with a point size, a bold flag and
 * text. Sheet gathers them in order: a heading is a bold 12-point line and a blank, an entry is
 * its bold names, then its plain definitions, then a blank. take drops the final blank and hands
 * the list over. The owner decides the title size and one line's spacing.
 */
#include "reports/stat_definitions.h"

#include <initializer_list>

namespace kv {

namespace {

// Names print bold and definitions plain; either list may be empty, as in entries that only list
// abbreviations.
struct Entry {
    std::initializer_list<const char*> names;
    std::initializer_list<const char*> definitions;
};

class Sheet {
public:
    void heading(const char* text) {
        // Headings are 12 points and everything else 9, including each blank line.
        lines_.push_back({12, true, QLatin1String(text)});
        lines_.push_back({9, false, QString()});
    }
    void entry(const Entry& e) {
        for (const char* n : e.names) lines_.push_back({9, true, QLatin1String(n)});
        for (const char* d : e.definitions) lines_.push_back({9, false, QLatin1String(d)});
        lines_.push_back({9, false, QString()});
    }
    // Needs at least one line added, since pop_back on an empty vector is undefined; the Sheet is
    // not meant for use after this.
    std::vector<DefinitionLine> take() {
        lines_.pop_back();  // the last entry has no blank line after it
        return std::move(lines_);
    }

private:
    std::vector<DefinitionLine> lines_;
};

}  // namespace

// The File menu's sheet gets a 14-point title; any other owner gets 12.
double StatDefinitionsTitleSize(DefinitionsOwner owner) { return owner == DefinitionsOwner::MainWindow ? 14 : 12; }

// Three sections, each a heading followed by its entries, in batting, fielding, pitching order.
std::vector<DefinitionLine> StatDefinitionLines(DefinitionsOwner owner) {
    Sheet s;
    s.heading("Batting Statistics");
    s.entry({{"Batting Average(Bavg)"},
             {"Number of Hits / Number of At Bats", "Batting Averages are automatically calculated by Korvane 2000."}});
    s.entry({{"At bat(ab)"},
             {"An At bat is counted when a player gets a hit, strikes out, bats out, gets to first base by an error "
              "or fielder's choice.",
              "It does not include sacrifices, walks or Hit By Pitch.",
              "At Bats are automatically calculated by Korvane 2000."}});
    s.entry({{"Hits (hit)"},
             {"When the batter reaches a base safely after hitting the ball.",
              "Hits are automatically calculated by Korvane 2000."}});
    s.entry({{"Strike Outs (so)"}, {"Player does not make contact with the ball on his third strike."}});
    s.entry({{"Other Outs (oo)"},
             {"Player does not get to first base because he popped out or grounded out and did not advance a base "
              "runner."}});
    s.entry({{"Sacrifice (sac)"}, {"Player bunts or pops out but advances a base runner."}});
    // An entry may have several name lines over one definition: here two bold lines, then one
    // plain line.
    s.entry({{"Walk(bb)     Hit-by-Pitch(hp)", "Base Other(bo)"},
             {"Player gets to first base on error or fielder's choice."}});
    // An entry with no definitions prints just its name line followed by a blank.
    s.entry({{"Single(1b)     Double(2b)    Triple(3b)   Home Run(hr)    Stolen base(sb)"}, {}});
    s.entry({{"Runs (Runs)"}, {"Player crosses home plate safely and scores a run"}});
    s.entry({{"Runs Batted in (rbi)"}, {"Player hits the ball and scores a base runner"}});
    s.entry({{"Slugging Average / Percent (slg)"},
             {"Number of (Singles + [2 x Doubles] +[ 3 x Triples] + [4 x Home Runs]) / At Bats",
              "Slugging Averages are automatically calculated by Korvane 2000."}});
    s.entry({{"On Base Average/Percentage (oba)"},
             {"(Hits + Walks + Hit-By-Pitch )/(At Bats + Walks + Hit-By-Pitch + Sac)",
              "On Base Averages are automatically calculated by Korvane 2000."}});

    s.heading("Fielding Statistics");
    s.entry({{"PutOut(po)     Assist(asi)     Error(Err)"}, {}});
    s.entry(
        {{"Chances (chs)"}, {"putouts + assists + errors", "Chances are automatically calculated by Korvane 2000."}});
    s.entry({{"Fielding Average / Percent (flda)"},
             {"(putouts + assists) / chances", "Fielding Averages are automatically calculated by Korvane 2000."}});

    s.heading("Pitching Statistics");
    // The trailing spaces are part of the printed text and are kept as they are.
    s.entry({{"Innings Pitched(ip)    Hits(hits)    Walk(bb)    Strike Out(so)  "}, {}});
    s.entry({{"Earned Run (er)"}, {"The number of runners that score without an error."}});
    s.entry({{"Earned Run Average (era)"},
             {"(earned runs x innings in a game ) / innings pitched = earned run average",
              "Earned Run Averages are automatically calculated by Korvane 2000."}});
    // The one line the two sheets do not share: five blanks before "Save(S)" on the Print Stats
    // sheet, four on the File menu's. Each sheet is fixed text, so neither is evened out to the other.
    s.entry(
        {{owner == DefinitionsOwner::PrintStats ? "Win(W)    Loss(L)     Save(S)  " : "Win(W)    Loss(L)    Save(S)  "},
         {}});
    // The last entry's trailing blank is removed here, so the sheet ends on its final text line.
    return s.take();
}

}  // namespace kv
