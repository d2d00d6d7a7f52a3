#pragma once
// Text drawn whole in a width it may not fit: narrower letters first, then smaller ones, never
// below the smallest size that still reads well. What even that cannot hold, the caller makes
// room for (a wider box), rather than cutting it.
#include <QFont>
#include <QString>

class QLineEdit;
class QStyleOptionFrame;

namespace kv {

inline constexpr double kSmallestReadablePoints = 6;

// `design` narrowed (down to 70 % of its width) and then made smaller (down to
// kSmallestReadablePoints) until `text` fits `width` pixels; the narrowest, smallest font when
// nothing fits.
QFont fittedFont(const QFont& design, const QString& text, int width);

// What a line edit's width keeps from its text, with its style option (initStyleOption): the
// style's frame and margins, and two pixels each side and one for the cursor.
int lineEditTextMargin(const QLineEdit& edit, const QStyleOptionFrame& option);

}  // namespace kv
