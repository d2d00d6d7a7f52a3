#include "schedule/schedule_list_view.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>

namespace kv {

class ScheduleListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // True when the rows stayed (no reset).
    bool setListing(const ScheduleListing& listing) {
        if (listing.size() != listing_.size() || listing_.size() == 0) {
            beginResetModel();
            listing_ = listing;
            endResetModel();
            return false;
        }
        // As many rows (an entry edited): new texts in the same rows, which the view draws again
        // (ScheduleListView::setListing). Neither a reset nor a dataChanged: either makes the view
        // lay out all 32767 rows anew, though their one size has not changed.
        listing_ = listing;
        return true;
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(listing_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
        return listing_.row(index.row());
    }

private:
    ScheduleListing listing_;
};

ScheduleListView::ScheduleListView(QWidget* parent) : QListView(parent), model_(new ScheduleListModel(this)) {
    setModel(model_);
    // Every row has the one height of the font: the list need not measure them.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

void ScheduleListView::setListing(const ScheduleListing& listing, ListRows changed) {
    if (model_->setListing(listing)) {
        // The changed rows that are shown, drawn from the new listing: every row drawn costs a
        // text layout, and an edit of one entry changes one row.
        const int first = std::max(changed.first, 0), last = std::min(changed.last, count() - 1);
        if (first <= last) {
            const QRect top = visualRect(model_->index(first, 0)), bottom = visualRect(model_->index(last, 0));
            if (top.isValid() && bottom.isValid())
                viewport()->update(QRect(0, top.top(), viewport()->width(), bottom.bottom() - top.top() + 1));
            else
                viewport()->update();  // not laid out yet
        }
    }
    selectionModel()->clear();  // as after a reset, which the same number of rows does not make
}

int ScheduleListView::count() const { return model_->rowCount(); }

int ScheduleListView::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ScheduleListView::setCurrentRow(int row) {
    selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

DeferredItems::DeferredItems(QComboBox* box) : QObject(box), box_(box) {
    // A plain list of texts: tens of thousands of items go in at once.
    box->setModel(new QStringListModel(box));
    box->installEventFilter(this);
    if (QLineEdit* edit = box->lineEdit()) edit->installEventFilter(this);
}

void DeferredItems::offer(std::function<QStringList()> items) {
    pending_ = std::move(items);
    auto* list = static_cast<QStringListModel*>(box_->model());
    if (list->rowCount() > 0) {
        const QSignalBlocker block(box_);
        const QString text = box_->currentText();
        list->setStringList({});
        box_->setCurrentIndex(-1);
        box_->setEditText(text);
    }
}

void DeferredItems::fill() {
    if (!pending_) return;
    const QStringList items = std::exchange(pending_, nullptr)();
    const QSignalBlocker block(box_);
    QLineEdit* edit = box_->lineEdit();
    const QString text = box_->currentText();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selStart = edit ? edit->selectionStart() : -1;
    const int selLength = edit ? static_cast<int>(edit->selectedText().size()) : 0;
    static_cast<QStringListModel*>(box_->model())->setStringList(items);
    box_->setCurrentIndex(-1);
    box_->setEditText(text);
    if (edit) {
        if (selStart >= 0)
            edit->setSelection(selStart, selLength);
        else
            edit->setCursorPosition(cursor);
    }
}

bool DeferredItems::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel: fill(); break;
        default: break;
    }
    return false;
}

}  // namespace kv
