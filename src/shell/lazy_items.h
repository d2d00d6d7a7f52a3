#pragma once
// Lists of a whole season's games (32767 items) that make nothing ahead: the model keeps a count
// and a way to make one item's text, and a text is made only when a list draws it, reads it or
// searches it. A list box over one sizes itself by its minimum contents length and its popup
// lays out every row at the height of one, so neither measures the items.
#include <QAbstractListModel>
#include <functional>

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

// Gives the box a LazyTextModel of its own (returned) and sizes it by the given minimum
// contents length, never by its items; its popup's rows are all of one height.
LazyTextModel* useLazyItems(QComboBox* box, int minimumContentsLength);

}  // namespace kv
