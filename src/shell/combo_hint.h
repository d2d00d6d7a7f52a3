#pragma once
// A hint box over a drop-down list's text field ("Click Arrow to select game ---->") until the
// user picks an item: disabled and bold, it covers the text field and leaves the arrow free, keeps
// to the list as the list moves or changes size, and shows its whole text from its start. A text
// the field cannot hold even in the smallest readable font widens the list.
#include <QLineEdit>

class QComboBox;

namespace kv {

class ComboHint : public QLineEdit {
    Q_OBJECT
public:
    // `parent` is the list's parent, the widget both are placed in.
    ComboHint(const QString& text, QComboBox* combo, QWidget* parent);

    // The part of the list the hint covers, in the parent's coordinates.
    QRect textField() const;
    // The list's arrow, in the parent's coordinates.
    QRect arrow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QComboBox* combo_;
    QFont design_;
    bool following_ = false;
};

}  // namespace kv
