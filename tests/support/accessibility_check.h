#pragma once
// What a screen reader and a keyboard user meet in a window, checked the way they meet it:
// through the window's accessibility interfaces and its tab chain.
//
//   EXPECT_EQ(accessibilityProblems(window), QStringList{});
//
// Run it in each state a user reaches (empty, filled, add mode): a control hidden now is
// checked when it shows, and an empty value label only shows its lack of a name while empty.
#include <QStringList>

class QWidget;

namespace kv::test {

// One line per problem ("lstSchedule (QListWidget): no accessible name"), in the order the
// controls are found. Checked, for the window and every control shown in it:
// - the window, and every control, has a name a screen reader reads: its own text, the text of
//   the caption label that is its buddy, or an accessible name. A text box inside a frame does
//   not count as named by the frame's title; an empty label (a value label that shows nothing
//   yet) has no name unless it was given one; the scroll bars a control shows and a list box's
//   edit line need names too;
// - every control a user types into, ticks, picks from or presses takes the focus by Tab;
// - every item of a menu bar's accessibility tree is a menu shown with a caption;
// - through the window's accessibility tree, as AT-SPI hands it to a screen reader: every item not
//   marked invisible has a name, an item of a list says it lies on its list, and the window (a
//   manager: its frame in the work area) is neither invisible nor offscreen while shown;
// - each drop-down list shown, opened by its key (F4) and closed again: the list and its items are
//   named, and each item says it lies where the open list draws it.
// Windows of their own inside it (the managers in the main window's area, menus, popups) are
// not part of it: check them on their own.
QStringList accessibilityProblems(QWidget* window);

// The windows a screen reader lists for the program, by name.
QStringList listedWindows();

}  // namespace kv::test
