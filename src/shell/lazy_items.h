#pragma once
// Lists of a whole season's games (32767 items) that make nothing ahead: the model keeps a count
// and a way to make one item's text, and a text is made only when a list draws it, reads it or
// searches it. A list box over one sizes itself by its minimum contents length, and its popup
// drops down below it with a width from the longest text its items can hold, so neither the box
// nor the popup measures an item.
#include <QAbstractListModel>
#include <functional>

#include "teamdata/records.h"

class QComboBox;

namespace kv {

class LazyTextModel : public QAbstractListModel {
public:
    // The text of row 0 to count - 1; asked for again each time it is wanted, so it may read
    // data that outlives the rows (they are set anew when it changes).
    using Text = std::function<QString(int row)>;

    using QAbstractListModel::QAbstractListModel;

    // The rows in place of the ones shown (a reset: views and boxes drop their current row).
    void setRows(int count, Text text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The text for the display, edit and accessible-text roles; nothing else.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int count_ = 0;
    Text text_;
};

// The longest text a game's entry makes in a game list, "visitor at home team": both names whole.
inline constexpr int kLongestGameText =
    static_cast<int>(ScheduleEntry::TeamName.width + ScheduleEntry::Opponent.width) + 4;

// Gives the box a LazyTextModel of its own (returned) and sizes it by the given minimum
// contents length, never by its items. Its popup lists the items below the box, as wide as the
// box or as `longestText` average characters of the box's font, whichever is wider, but never
// wider than the screen's work area (`longestText` is the longest text the items can hold: a
// longer one is cut off at the popup's edge), and as high as the box's most visible items. Each item of the popup is as
// wide as the list that draws it, also to a screen reader.
LazyTextModel* useLazyItems(QComboBox* box, int minimumContentsLength, int longestText = 0);

}  // namespace kv
