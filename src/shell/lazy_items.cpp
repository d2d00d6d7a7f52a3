#include "shell/lazy_items.h"

#include <QComboBox>
#include <QListView>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <algorithm>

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

namespace {

// A style whose menu-like popup is wide enough for every item measures every item's text, and
// lays out every row for its height; this one drops a plain list below the box instead, as
// wide as the longest text the items can hold.
class LazyBoxStyle : public QProxyStyle {
public:
    LazyBoxStyle(QStyle* base, int longestText) : QProxyStyle(base), longestText_(longestText) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect r = QProxyStyle::subControlRect(control, option, part, widget);
        if (control == CC_ComboBox && part == SC_ComboBoxListBoxPopup && widget && longestText_ > 0) {
            // The text, the item's margins, the scroll bar and the popup's frame.
            const int text = widget->fontMetrics().averageCharWidth() * longestText_;
            const int margins = 2 * (pixelMetric(PM_FocusFrameHMargin, option, widget) + 1) +
                                pixelMetric(PM_ScrollBarExtent, option, widget) +
                                2 * pixelMetric(PM_DefaultFrameWidth, option, widget);
            const int screen = widget->screen()->availableGeometry().width();
            r.setWidth(std::max(r.width(), std::min(text + margins, screen)));
        }
        return r;
    }

private:
    int longestText_;
};

// The popup's list: items of one height, each as wide as the list (without a scroll bar across,
// a long text is cut off at the edge), so a screen reader's or a test's click at the middle of
// an item it reports lands on it.
class LazyListView : public QListView {
public:
    explicit LazyListView(QComboBox* box) : box_(box) {
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void initViewItemOption(QStyleOptionViewItem* option) const override {
        QListView::initViewItemOption(option);
        option->showDecorationSelected = true;  // the whole row shows the pick, as in any list box
        option->font = box_->font();
    }

private:
    QComboBox* box_;
};

}  // namespace

LazyTextModel* useLazyItems(QComboBox* box, int minimumContentsLength, int longestText) {
    // The style before the popup is made: the popup takes its kind from it.
    auto* style = new LazyBoxStyle(QStyleFactory::create(box->style()->name()), longestText);
    style->setParent(box);
    box->setStyle(style);
    auto* model = new LazyTextModel(box);
    box->setModel(model);
    box->setView(new LazyListView(box));
    box->setMinimumContentsLength(minimumContentsLength);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return model;
}

}  // namespace kv
