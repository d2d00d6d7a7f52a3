#pragma once
// A visible label whose caption change runs a handler, so its window reacts to another's write.
// Other windows write it with setCaption (inherited), which runs the handler at once and only
// on a real change. A caption written with plain setText is noticed by catchUp().
//
// Also the rule for every label that shows a value rather than a caption of its own.
#include "shell/trigger_label.h"

namespace kv {

class CaptionLabel : public TriggerLabel {
    Q_OBJECT
public:
    CaptionLabel(const QString& name, QWidget* parent);

    // Runs the change handler for a caption written past setCaption; true when it did.
    bool catchUp();

private:
    QString seen_;
};

// Names a control for a screen reader, and the parts of it a screen reader reaches on their own
// with the same name: the scroll bars of a list or text area and what holds them, the area's
// inside, the edit line of a list box.
void nameControl(QWidget* control, const QString& name);

// Every drop-down list, as it opens, is read by the name of its list box: a screen reader meets
// the open list as an item of its own. Call once; it holds for the whole program.
void nameDropDownLists();

// A widget that only decorates (a line, a coloured band) is left out of what a screen reader
// reads, with whatever lies in it: there is nothing in it to name.
void hideFromScreenReaders(QWidget* decoration);

// The caption label of a control (a text box, a list, a check box without a caption of its
// own): a screen reader reads the control by the caption's text, and the caption's & mark, when
// it has one, moves the focus to the control.
QLabel* captionFor(QWidget* control, const QString& text);

// A label that shows a value (a count, a date, a team's name) is read by a screen reader as the
// caption beside it followed by the value ("Wins: 3", "Birthdate: March 10, 1990"), and by the
// caption alone while it shows nothing. Call once, when the label is made.
void nameValueLabel(QLabel* value, const QString& caption);

}  // namespace kv
