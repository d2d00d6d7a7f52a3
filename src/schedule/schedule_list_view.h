#pragma once
// The Schedule Manager's list and list boxes over a schedule listing. The list asks for the
// rows it draws only, and each list box gets its texts when a user first reaches it, so that
// a schedule of 32767 entries opens and saves within a frame.
#include <QListView>
#include <QPointer>
#include <functional>
#include <limits>

#include "schedule/schedule_list.h"

class QComboBox;

namespace kv {

class ScheduleListModel;

// List rows first to last, 0-based; all of them by default.
struct ListRows {
    int first = 0;
    int last = std::numeric_limits<int>::max();
};

// A list of the listing's rows with the row interface of a list widget; currentRowChanged
// comes from the current row, whoever set it, and a signal blocker on the view holds it back.
class ScheduleListView : public QListView {
    Q_OBJECT
public:
    explicit ScheduleListView(QWidget* parent = nullptr);

    // The listing's rows in place of the ones shown; no row is current afterwards. With as many
    // rows as before, only the `changed` ones are drawn anew: the others show what they did.
    void setListing(const ScheduleListing& listing, ListRows changed = {});
    int count() const;
    int currentRow() const;
    // Out of range: no row is current.
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    ScheduleListModel* model_ = nullptr;
};

// Gives a list box its items the first time a user reaches it (focus, a key, the wheel, a
// click) after they were offered: the text in the box stays as it is, selection and all, and
// nothing counts as an edit.
class DeferredItems : public QObject {
public:
    explicit DeferredItems(QComboBox* box);
    // The items to come; the ones shown go.
    void offer(std::function<QStringList()> items);
    // Fills the box now when items wait.
    void fill();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* box_;
    std::function<QStringList()> pending_;
};

}  // namespace kv
