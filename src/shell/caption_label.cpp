#include "shell/caption_label.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace kv {

CaptionLabel::CaptionLabel(const QString& name, QWidget* parent) : TriggerLabel(name, parent) {
    QLabel::setText(QString());
    setHidden(false);
    setFrameShape(QFrame::Box);
    setMinimumWidth(40);
    connect(this, &TriggerLabel::changed, this, [this] { seen_ = text(); });
}

bool CaptionLabel::catchUp() {
    if (text() == seen_) return false;
    seen_ = text();
    emit changed();
    return true;
}

namespace {

const char* const kCaptionProperty = "kvValueCaption";

// The name is worked out when asked, so it follows the value; a label's text change already
// tells a screen reader that the name changed.
class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const QString value = static_cast<QLabel*>(widget())->text().trimmed();
        if (t == QAccessible::Name) {
            QString caption = widget()->property(kCaptionProperty).toString().trimmed();
            if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
            return value.isEmpty() ? caption : caption + QStringLiteral(": ") + value;
        }
        if (t == QAccessible::Value) return value;
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* valueLabelInterface(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || !label->property(kCaptionProperty).isValid()) return nullptr;
    return new ValueLabelAccessible(label);
}

}  // namespace

void nameControl(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        area->verticalScrollBar()->setAccessibleName(name);
        area->horizontalScrollBar()->setAccessibleName(name);
    }
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit()) box->lineEdit()->setAccessibleName(name);
}

QLabel* captionFor(QWidget* control, const QString& text) {
    auto* label = new QLabel(text);
    label->setBuddy(control);
    // Lists and some other controls are not read by their buddy; the name holds for all.
    nameControl(control, QString(text).remove(QLatin1Char('&')).trimmed());
    return label;
}

void nameValueLabel(QLabel* value, const QString& caption) {
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelInterface);
        return true;
    }();
    (void)installed;
    value->setProperty(kCaptionProperty, caption);
    // A text set before this may have made the plain label's interface already; it goes, so
    // the next question gets the value label's.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(value);
    if (face && !dynamic_cast<ValueLabelAccessible*>(face))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

}  // namespace kv
