#include "shell/caption_label.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QLineEdit>
#include <QScrollArea>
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

const char* const kDecorationProperty = "kvDecoration";

// Reads as not shown, with nothing in it: AT-SPI then gives it neither "visible" nor "showing",
// and a screen reader passes over it.
class DecorationAccessible : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* decorationInterface(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->property(kDecorationProperty).toBool()) return nullptr;
    return new DecorationAccessible(w);
}

// The interface a widget may have been given before a factory of ours applied to it goes, so
// the next question gets ours.
void dropPlainInterface(QWidget* w) {
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

// Gives an opening drop-down list the name of its box.
class DropDownNames final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* popup = qobject_cast<QWidget*>(watched);
        if (!popup || !popup->isWindow()) return false;
        if (auto* box = qobject_cast<QComboBox*>(popup->parentWidget()); box && box->view())
            box->view()->setAccessibleName(box->accessibleName());
        return false;
    }
};

}  // namespace

void nameDropDownLists() {
    static QPointer<QObject> names;
    if (names || !qApp) return;
    names = new DropDownNames(qApp);
    qApp->installEventFilter(names);
}

void nameControl(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        // The inside and the holders of the scroll bars are items of their own to a screen reader.
        area->viewport()->setAccessibleName(name);
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            bar->setAccessibleName(name);
            if (QWidget* holder = bar->parentWidget(); holder && holder != area) holder->setAccessibleName(name);
        }
        if (auto* scrolled = qobject_cast<QScrollArea*>(area); scrolled && scrolled->widget())
            scrolled->widget()->setAccessibleName(name);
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

void hideFromScreenReaders(QWidget* decoration) {
    static const bool installed = [] {
        QAccessible::installFactory(decorationInterface);
        return true;
    }();
    (void)installed;
    decoration->setProperty(kDecorationProperty, true);
    dropPlainInterface(decoration);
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
