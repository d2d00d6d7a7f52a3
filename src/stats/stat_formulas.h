#pragma once
// The stat formulas: each gives the text of the one cell it fills from a row's figures. Figures
// read from cells are the numbers valOf reads; hits and at bats add the 32-bit values the grid
// keeps for its entry cells. An empty text stands wherever a divisor is not above 0.
#include <QString>
#include <QtGlobal>

namespace kv {

// Batting average: the thousandths of hits / at bats, with a single "0" in front of 1 to 99
// ("063", "05"); empty when hits exceed at bats.
QString BattingAvgText(double hits, double atBats);
// On-base average: (hits + walks + hit by pitch) / (walks + at bats + hit by pitch + sacrifices)
// in thousandths, at least three digits ("005", "1000").
QString OnBaseAvgText(double hits, double walks, double hitByPitch, double atBats, double sacrifices);
// Fielding average: (put outs + assists) / chances in thousandths, at least three digits.
QString FieldingAvgText(double putOuts, double assists, double chances);
// Slugging: total bases per at bat x 1000, pattern "#000"; empty for 0.
QString SluggingText(double singles, double doubles, double triples, double homeRuns, double atBats);
// Earned run average: earned runs x innings per game / innings pitched (6.2 is six and two
// tenths), pattern "##.00"; empty for ".00".
QString EraText(double inningsPitched, double earnedRuns, int inningsPerGame);
// Chances: put outs + assists + errors.
QString ChancesText(double putOuts, double assists, double errors);
// Hits: the 32-bit sum of doubles, singles, triples and home runs, in that order.
QString HitsText(float singles, float doubles, float triples, float homeRuns);
// At bats: the 32-bit sum of other outs, strike outs, base other, singles, doubles, triples and
// home runs, in that order. Sacrifices, walks and hit by pitch are not at bats.
QString AtBatsText(float strikeOuts, float otherOuts, float baseOther, float singles, float doubles, float triples,
                   float homeRuns);

}  // namespace kv
