#pragma once
// Checks of text shown in line edits and of hints over drop-down lists, as a user sees them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace kv::test {

// The width a line edit gives its text: its contents less two pixels each side and one for the
// cursor. A wider text is scrolled, its first or last characters cut.
inline int lineEditRoom(const QLineEdit* e) {
    QStyleOptionFrame option;
    option.initFrom(e);
    option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
    return e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e).width() - 5;
}

inline bool showsWholeText(const QLineEdit* e) {
    return QFontMetrics(e->font()).horizontalAdvance(e->text()) <= lineEditRoom(e);
}

// A part of a drop-down list (its arrow, its text field), in its parent's coordinates.
inline QRect comboPart(const QComboBox* c, QStyle::SubControl part) {
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.frame = c->hasFrame();
    return c->style()->subControlRect(QStyle::CC_ComboBox, &option, part, c).translated(c->pos());
}

// A hint box over a list's text field: whole, readable, over the field and clear of the arrow.
inline void expectHintOver(const QLineEdit* hint, const QComboBox* combo) {
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->parentWidget(), combo->parentWidget());
    EXPECT_TRUE(showsWholeText(hint)) << QFontMetrics(hint->font()).horizontalAdvance(hint->text()) << " > "
                                      << lineEditRoom(hint);
    EXPECT_GE(hint->font().pointSizeF(), 6);
    EXPECT_TRUE(hint->font().bold());
    EXPECT_TRUE(comboPart(combo, QStyle::SC_ComboBoxEditField).contains(hint->geometry()));
    EXPECT_FALSE(hint->geometry().intersects(comboPart(combo, QStyle::SC_ComboBoxArrow)));
    EXPECT_EQ(combo->parentWidget()->childAt(hint->geometry().center()), hint);  // above the list
}

}  // namespace kv::test
