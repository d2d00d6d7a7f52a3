#pragma once
// The recipients the e-mail dialog offers and the link it builds. No widgets here.
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

struct TeamState;

struct EmailRow {
    QString name;     // the check box caption
    QString address;  // empty: the row cannot be ticked
};

// The three coaches of TeamInfo(1), then the players of the roster, in that order. A row
// without a name is captioned by whose it is ("Head Coach (no name)"); one with neither a name
// nor an address is left out.
std::vector<EmailRow> emailRows(const TeamState& state);

// "mailto:" and the addresses, each percent-encoded, joined by ","; empty for no address.
QString mailtoLink(const QStringList& addresses);

// Height in pixels of the dialog's client area for a number of rows: the design height up to
// seven rows, then room for every row.
int emailDialogHeight(int rows);

inline constexpr int kEmailRowHeight = 19;  // one row of check boxes
inline constexpr int kEmailDesignWidth = 312;
inline constexpr int kEmailDesignHeight = 148;

}  // namespace kv
