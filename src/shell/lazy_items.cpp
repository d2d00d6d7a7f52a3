#include "shell/lazy_items.h"

#include <QComboBox>
#include <QListView>

namespace kv {

void LazyTextModel::setRows(int count, Text text) {
    beginResetModel();
    count_ = text ? std::max(count, 0) : 0;
    text_ = std::move(text);
    endResetModel();
}

int LazyTextModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant LazyTextModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole) return {};
    return text_(index.row());
}

LazyTextModel* useLazyItems(QComboBox* box, int minimumContentsLength) {
    auto* model = new LazyTextModel(box);
    box->setModel(model);
    box->setMinimumContentsLength(minimumContentsLength);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(box->view())) list->setUniformItemSizes(true);
    return model;
}

}  // namespace kv
