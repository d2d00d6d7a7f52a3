/*
 * Checks the naming rules for saving graphs: the file name proposed for team and player graphs,
 * the export title built from a window caption and a statistic, and the file type read from a
 * path, with which types count as pictures.
 */
#include <gtest/gtest.h>

#include "graphs/graph_save_rules.h"

namespace kv {
namespace {

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

TEST(GraphSaveRules, TeamGraphProposedName) {
    // Team and filter are trimmed and joined to the statistic with dashes; " Game Filter " is left
    // out of the proposal altogether.
    EXPECT_EQ(teamGraphProposedName(" Hawks ", "HITS", " Game Filter "), "Hawks-HITS");
    EXPECT_EQ(teamGraphProposedName("Hawks", "HITS", " Owls at Hawks "), "Hawks-HITS-Owls at Hawks");
    // Dots, slashes and accents go: the proposal has no extension and no folder.
    EXPECT_EQ(teamGraphProposedName("St. Paul/Été", " HIT BY PITCH", "A.B at C"), "St Pault- HIT BY PITCH-AB at C");
    const QString longName = teamGraphProposedName(QString(60, u'x'), "STOLEN BASES", QString(30, u'y'));
    // 60 + 1 + 12 + 1 + 30 = 104 characters are cut to 80.
    EXPECT_EQ(longName.size(), 80);
    EXPECT_TRUE(longName.startsWith(QString(60, u'x') + "-STOLEN BASES-yyy"));
}

TEST(GraphSaveRules, TeamGraphExportTitle) {
    struct Case {
        const char* caption;
        const char* title;
    };
    const Case cases[] = {
        {"Batting Stats - All Games", "All Games-HITS"},  // after the dash and the blank
        {"  Batting Stats for  Owls at Hawks  May. 02, 2026  ", "Batting Stats for  Owls at Hawks  May 02 2026-HITS"},
        {"Stats -", "Stats --HITS"},  // the dash is the last character: whole
        {"Stats -x", "-HITS"},        // one character after the dash: nothing kept
        {"Stats-x/y", "y-HITS"},
    };
    // Every title is the kept part of the caption, a dash and the statistic.
    for (const Case& c : cases) EXPECT_EQ(teamGraphExportTitle(c.caption, "HITS"), c.title) << c.caption;
    // A long caption tail gives a title cut to 80 characters.
    EXPECT_EQ(teamGraphExportTitle("a - " + QString(100, u'z'), "HITS").size(), 80);
}

TEST(GraphSaveRules, PlayerProposalKeepsTheTitleButNoFolder) {
    // The player proposal keeps blanks, the dash and the apostrophe; only slashes and backslashes
    // are removed.
    EXPECT_EQ(playerGraphProposedName("HITS - Ann  O'Neil"), "HITS - Ann  O'Neil");
    EXPECT_EQ(playerGraphProposedName("HITS - A/B C\\D"), "HITS - AB CD");
}

TEST(GraphSaveRules, FileTypeIsTheLastExtensionInUpperCase) {
    struct Case {
        const char* path;
        const char* type;
        bool picture;
    };
    // The type is whatever follows the last dot in the whole path, in upper case, even when that
    // dot is in a folder name, as "/t.d/a" gives "D/A". Only JPG, GIF, BMP and WMF count as
    // pictures; JPEG does not.
    const Case cases[] = {
        {"/t/a.jpg", "JPG", true}, {"/t/a.Jpg", "JPG", true},  {"/t/a.gif", "GIF", true},    {"/t/a.BMP", "BMP", true},
        {"/t/a.wmf", "WMF", true}, {"/t/a.png", "PNG", false}, {"/t/a.jpg.x", "X", false},   {"/t.d/a", "D/A", false},
        {"/t/a", "", false},       {"/t/a.", "", false},       {"/t/a.jpeg", "JPEG", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graphFileType(c.path), c.type) << c.path;
        EXPECT_EQ(isGraphFileType(graphFileType(c.path)), c.picture) << c.path;
    }
}

}  // namespace
}  // namespace kv
