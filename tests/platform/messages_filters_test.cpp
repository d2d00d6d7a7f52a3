/*
 * Checks the helpers that turn an old-style message style number into a button set, an icon and a
 * default button. It also checks how each button position and a dismissal map to fixed answer
 * codes. The rest covers how a pipe-separated filter string becomes Qt name filters, and how a
 * start folder that no longer exists falls back to its nearest existing parent.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/file_dialogs.h"
#include "platform/messages.h"

namespace kv {
namespace {

// One style number and the three parts it is expected to split into; defaultButton counts buttons
// from 1.
struct StyleCase {
    int style;
    MsgButtons buttons;
    MsgIcon icon;
    int defaultButton;
};

// GoogleTest calls this to name a failing parameter, so a failure reads as "style 292" rather than
// as raw bytes.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << "style " << c.style; }

class PlatformMsgStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(PlatformMsgStyle, SplitsTheOldStyleValue) {
    const auto& c = GetParam();
    const MsgStyle s = msgStyleFromVb(c.style);
    EXPECT_EQ(s.buttons, c.buttons) << c.style;
    EXPECT_EQ(s.icon, c.icon) << c.style;
    EXPECT_EQ(s.defaultButton, c.defaultButton) << c.style;
}

// By these cases, the low bits pick the buttons, 16/32/48/64 the icon and 256/512 the default:
// 4+16+256 gives YesNo, Critical, second button. A set the low bits do not name (7), an icon code
// outside those four (80), 256+512 together, or -1 each fall back to OK, no icon, or default 1.
INSTANTIATE_TEST_SUITE_P(
    Values, PlatformMsgStyle,
    ::testing::Values(
        StyleCase{0, MsgButtons::OK, MsgIcon::None, 1}, StyleCase{4 + 32, MsgButtons::YesNo, MsgIcon::Question, 1},
        StyleCase{4 + 16 + 256, MsgButtons::YesNo, MsgIcon::Critical, 2},  // the restore question
        StyleCase{1 + 48, MsgButtons::OKCancel, MsgIcon::Exclamation, 1},
        StyleCase{3 + 64 + 512, MsgButtons::YesNoCancel, MsgIcon::Information, 3},
        StyleCase{2, MsgButtons::AbortRetryIgnore, MsgIcon::None, 1},
        StyleCase{5 + 4096, MsgButtons::RetryCancel, MsgIcon::None, 1},  // modality bit ignored
        // A default past the set's last button, unknown bits, a negative value.
        StyleCase{4 + 512, MsgButtons::YesNo, MsgIcon::None, 1}, StyleCase{768, MsgButtons::OK, MsgIcon::None, 1},
        StyleCase{7 + 80, MsgButtons::OK, MsgIcon::None, 1}, StyleCase{-1, MsgButtons::OK, MsgIcon::None, 1}));

// Button positions are 1-based: position 2 of YesNoCancel answers No. Closing the box gives Cancel
// where it is offered, otherwise the set's No, Abort or OK.
TEST(PlatformMsgButtons, AnswersAndDismissalFollowTheButtonSet) {
    struct Case {
        MsgButtons buttons;
        std::vector<MsgResult> answers;
        MsgResult dismissed;
    };
    const std::vector<Case> cases{
        {MsgButtons::OK, {MsgResult::OK}, MsgResult::OK},
        {MsgButtons::OKCancel, {MsgResult::OK, MsgResult::Cancel}, MsgResult::Cancel},
        {MsgButtons::AbortRetryIgnore, {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore}, MsgResult::Abort},
        {MsgButtons::YesNoCancel, {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}, MsgResult::Cancel},
        {MsgButtons::YesNo, {MsgResult::Yes, MsgResult::No}, MsgResult::No},
        {MsgButtons::RetryCancel, {MsgResult::Retry, MsgResult::Cancel}, MsgResult::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.buttons).toStdString());
        ASSERT_EQ(buttonCount(c.buttons), static_cast<int>(c.answers.size()));
        for (size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(buttonAnswer(c.buttons, static_cast<int>(i) + 1), c.answers[i]);
            EXPECT_TRUE(offers(c.buttons, c.answers[i]));
        }
        EXPECT_EQ(dismissAnswer(c.buttons), c.dismissed);
    }
    EXPECT_FALSE(offers(MsgButtons::YesNo, MsgResult::OK));
    EXPECT_FALSE(offers(MsgButtons::OK, MsgResult::Cancel));
    // The answer codes are fixed numbers, which callers compare against.
    EXPECT_EQ(static_cast<int>(MsgResult::Yes), 6);
    EXPECT_EQ(static_cast<int>(MsgResult::No), 7);
    EXPECT_EQ(static_cast<int>(MsgResult::Cancel), 2);
}

// Pieces pair up as description|pattern, and the patterns are added to the description in
// parentheses. Semicolons become spaces, "*.*" becomes "*", and blanks and empty pieces are
// dropped. A description alone gets "(*)", and a pattern alone becomes its own description.
TEST(PlatformFileFilter, OldFilterTextBecomesQtNameFilters) {
    struct Case {
        QString filter;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"Text (*.txt)|*.txt|All|*.*", {"Text (*.txt) (*.txt)", "All (*)"}},
        // The report viewer's filter: several patterns, a trailing "|".
        {"Graphs and Reports (*.jpg,*.htm)|*.jpg;*.htm|Report Files (*.htm)|*.htm|Graph Files (*.jpg)|*.jpg|",
         {"Graphs and Reports (*.jpg,*.htm) (*.jpg *.htm)", "Report Files (*.htm) (*.htm)",
          "Graph Files (*.jpg) (*.jpg)"}},
        // A description that starts with a blank.
        {" Files (*.htm)|*.htm", {"Files (*.htm) (*.htm)"}},
        // A description without a pattern, a pattern without a description, empty pieces.
        {"Everything", {"Everything (*)"}},
        {"|*.dax", {"*.dax (*.dax)"}},
        {"Data| *.dax ; ;*.DAX |", {"Data (*.dax *.DAX)"}},
        {"", {}},
        {"||", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(toQtNameFilters(c.filter), c.expected) << c.filter.toStdString();
}

// A trailing slash is dropped, and a path is walked up to the first folder that exists:
// "Program/Reports/" ends at the base. A file name ends at its folder, and an empty path stays
// empty.
TEST(PlatformFileDialogStart, AFolderThatIsGoneStartsInItsNearestParent) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Reports"));
    const QString base = QDir::cleanPath(dir.path());
    EXPECT_EQ(existingStartFolder(base + "/Reports/"), base + "/Reports");
    EXPECT_EQ(existingStartFolder(base + "/Program/Reports/"), base);
    EXPECT_EQ(existingStartFolder(base + "/Reports/page.htm"), base + "/Reports");  // a file name: its folder
    EXPECT_EQ(existingStartFolder(""), "");
}

}  // namespace
}  // namespace kv
