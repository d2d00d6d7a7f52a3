/*
 * Checks that the stat definition lines for the main window and for the print-stats dialog are 68
 * lines alike in text, size and boldness, except the last, which spaces "Save(S)" differently;
 * their title sizes also differ. It then sorts the main window's lines into bold size-12 headings,
 * blank size-9 lines, and size-9 lines that are either bold names or plain definitions.
 */
#include "reports/stat_definitions.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(StatDefinitions, SixtyEightLinesThatDifferBetweenOwnersOnlyInTheLastLine) {
    const auto main = StatDefinitionLines(DefinitionsOwner::MainWindow);
    const auto dialog = StatDefinitionLines(DefinitionsOwner::PrintStats);
    ASSERT_EQ(main.size(), 68u);
    ASSERT_EQ(dialog.size(), 68u);
    // Stops one short so the differing last line is left to the checks below.
    for (std::size_t i = 0; i + 1 < main.size(); ++i) {
        EXPECT_EQ(main[i].text, dialog[i].text) << i;
        EXPECT_EQ(main[i].size, dialog[i].size) << i;
        EXPECT_EQ(main[i].bold, dialog[i].bold) << i;
    }
    EXPECT_EQ(main.back().text, "Win(W)    Loss(L)    Save(S)  ");
    EXPECT_EQ(dialog.back().text, "Win(W)    Loss(L)     Save(S)  ");
    EXPECT_EQ(StatDefinitionsTitleSize(DefinitionsOwner::MainWindow), 14);
    EXPECT_EQ(StatDefinitionsTitleSize(DefinitionsOwner::PrintStats), 12);

    int headings = 0, names = 0, definitions = 0, blanks = 0;
    for (const DefinitionLine& l : main) {
        if (l.size == 12) {
            EXPECT_TRUE(l.bold);
            ++headings;
        } else if (l.text.isEmpty()) {
            EXPECT_EQ(l.size, 9);
            ++blanks;
        } else {
            EXPECT_EQ(l.size, 9);
            ++(l.bold ? names : definitions);
        }
    }
    EXPECT_EQ(headings, 3);
    EXPECT_EQ(names, 20);
    EXPECT_EQ(definitions, 24);
    // 3 headings + 20 names + 24 definitions + 21 blanks = 68, so every line falls in exactly one
    // group.
    EXPECT_EQ(blanks, 3 + 18);
}

}  // namespace
}  // namespace kv
