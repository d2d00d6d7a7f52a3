// The text of a change record, read back exactly as written, and nothing else read as one.
#include "teamdata/change_record.h"

#include <gtest/gtest.h>

#include "teamdata/atomic_write.h"

using namespace kv;

namespace {

const ChangeLine kWrite{"stats.dax",
                        "stats.dax.korvane~a1B2c3.tmp",
                        "stats.dax.korvane~d4E5f6.tmp",
                        false,
                        true,
                        3940,
                        0x9c1e02aau,
                        false,
                        3547,
                        0x77aa0011u};
const ChangeLine kRemoval{"12.dax", {}, "12.dax.korvane~gh1J78.tmp", true, true, 0, 0, true, 14, 0xbadf00du};
const ChangeLine kNewFile{"My team notes.DAX", "My team notes.DAX.korvane~zzzzzz.tmp", {}, false, false, 0, 0};

const QByteArray kText =
    "korvane change 4 3 2fbbb9da\n"
    "WE stats.dax stats.dax.korvane~a1B2c3.tmp stats.dax.korvane~d4E5f6.tmp 3940 9c1e02aa 3547 77aa0011\n"
    "RL 12.dax - 12.dax.korvane~gh1J78.tmp - - 14 badf00d\n"
    "WN My%20team%20notes.DAX My%20team%20notes.DAX.korvane~zzzzzz.tmp - 0 0 - -\n";

}  // namespace

TEST(ChangeRecordText, WhatIsWrittenIsReadBack) {
    const std::vector<ChangeLine> lines{kWrite, kRemoval, kNewFile};
    EXPECT_EQ(recordText(lines), kText);
    EXPECT_EQ(parseRecord(kText), lines);
}

// The header vouches for the lines: a record cut short anywhere, at a line's end too, or with
// any byte changed, is no record (it would read as a smaller or another change).
TEST(ChangeRecordText, ARecordCutShortOrChangedIsNone) {
    for (qsizetype end = 0; end < kText.size(); ++end) {
        SCOPED_TRACE(end);
        EXPECT_FALSE(parseRecord(kText.left(end)));
    }
    const qsizetype body = kText.indexOf('\n') + 1;
    for (qsizetype at = body; at < kText.size(); ++at) {
        QByteArray changed = kText;
        changed[at] = changed[at] == '1' ? '2' : '1';
        EXPECT_FALSE(parseRecord(changed)) << changed.toStdString();
    }
    // The same lines under a header that counts one fewer, or holds another checksum.
    EXPECT_FALSE(parseRecord(QByteArray(kText).replace("change 4 3 ", "change 4 2 ")));
    EXPECT_FALSE(parseRecord(QByteArray(kText).replace("2fbbb9da", "2fbbb9db")));
    EXPECT_FALSE(parseRecord(QByteArray(kText).replace("2fbbb9da", "02fbbb9da")));
}

// A record in format 3, without a header count or the old files' sizes, is still read: a team
// folder stopped in the middle of a change may hold one. It holds no print of the old files.
TEST(ChangeRecordText, AFormat3RecordIsRead) {
    const auto read = parseRecord(
        "korvane change 3\n"
        "WE stats.dax stats.dax.korvane~a1B2c3.tmp stats.dax.korvane~d4E5f6.tmp 3940 9c1e02aa\n"
        "RE 12.dax - 12.dax.korvane~gh1J78.tmp - -\n");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(read->front().checksum, 0x9c1e02aau);
    EXPECT_EQ(read->front().oldSize, -1);
    EXPECT_EQ(read->back().kept, "12.dax.korvane~gh1J78.tmp");
    EXPECT_FALSE(read->back().oldIsLink);
}

// The largest change the program makes, of the longest names, is read back; one more line is no
// record the program wrote.
TEST(ChangeRecordText, TheLargestChangeIsReadBackAndNoLargerOne) {
    std::vector<ChangeLine> lines;
    for (int i = 0; i <= kMaxChangeFiles; ++i) {
        const QString name = QString(232, QLatin1Char(char('a' + i))) + ".dax";
        lines.push_back({name, name + ".korvane~a1B2c3.tmp", name + ".korvane~d4E5f6.tmp", false, true, 1 << 20,
                         0xffffffffu, true, 4095, 0xffffffffu});
    }
    QByteArray text = recordText(lines);
    EXPECT_FALSE(parseRecord(text));
    lines.pop_back();
    text = recordText(lines);
    EXPECT_LE(text.size(), maxChangeRecordBytes());
    EXPECT_EQ(parseRecord(text), lines);
}

// A format 2 record that a restore over a team wrote, naming a lineup file for every game id, is
// read back.
TEST(ChangeRecordText, AFormat2RecordOfEveryLineupFileIsReadBack) {
    QByteArray text = "korvane change 2\n";
    for (int id = -32768; id <= 32767; ++id) {
        const QByteArray name = QByteArray::number(id) + ".dax";
        text += "WE " + name + ' ' + name + ".Ab12Cd.tmp " + name + ".zz99YY.tmp 1048576 ffffffff\n";
    }
    EXPECT_GT(text.size(), 1 << 20);
    EXPECT_LE(text.size(), maxChangeRecordBytes());
    const auto read = parseRecord(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 65536u);
    EXPECT_EQ(read->back().name, "32767.dax");
}

// A format 2 record, whose temporary names carry no mark, is read: a team folder may hold one.
TEST(ChangeRecordText, AFormat2RecordWithUnmarkedNamesIsRead) {
    const auto read = parseRecord(
        "korvane change 2\nWE a.dax a.dax.Ab12Cd.tmp a.dax.zz99YY.tmp 5 1f\n"
        "RN 7.dax - - - -\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 2u);
    EXPECT_EQ(read->front().temp, "a.dax.Ab12Cd.tmp");
    EXPECT_EQ(read->front().checksum, 0x1fu);
}

namespace {
// A format 4 record of these lines, its header vouching for them.
QByteArray format4(const QByteArray& lines) {
    return "korvane change 4 " + QByteArray::number(lines.count('\n')) + ' ' +
           QByteArray::number(io::checksumOf(lines), 16) + '\n' + lines;
}
}  // namespace

TEST(ChangeRecordText, ATextTheProgramDoesNotWriteIsNoRecord) {
    const QByteArray head = "korvane change 3\n";
    const char* cases[][2] = {
        {"empty", ""},
        {"no line", "korvane change 3\n"},
        {"another version", "korvane change 4\nRE 1.dax - 1.dax.korvane~abcdef.tmp - -\n"},
        {"no last line end", "korvane change 3\nRE 1.dax - 1.dax.korvane~abcdef.tmp - -"},
        {"a user's file", "korvane change 3\nRE notes.txt - notes.txt.korvane~abcdef.tmp - -\n"},
        {"a hidden file", "korvane change 3\nRE .a.dax - .a.dax.korvane~abcdef.tmp - -\n"},
        {"a record", "korvane change 3\nRE .korvane.change - - - -\n"},
        {"a path", "korvane change 3\nRE sub%2Fa.dax - sub%2Fa.dax.korvane~abcdef.tmp - -\n"},
        {"the folder above", "korvane change 3\nRE .. - ...korvane~abcdef.tmp - -\n"},
        {"a name twice", "korvane change 3\nRN 1.dax - - - -\nRN 1.dax - - - -\n"},
        {"a kept name of another file", "korvane change 3\nRE 1.dax - 2.dax.korvane~abcdef.tmp - -\n"},
        {"a kept name without the mark", "korvane change 3\nRE 1.dax - 1.dax.abcdef.tmp - -\n"},
        {"a marked name in format 2", "korvane change 2\nRE 1.dax - 1.dax.korvane~abcdef.tmp - -\n"},
        {"a kept name that is the new one",
         "korvane change 3\nWE 1.dax 1.dax.korvane~abcdef.tmp 1.dax.korvane~abcdef.tmp 1 0\n"},
        {"a removal with a new file",
         "korvane change 3\nRE 1.dax 1.dax.korvane~abcdef.tmp 1.dax.korvane~ghijkl.tmp - -\n"},
        {"an old file without its kept name", "korvane change 3\nRE 1.dax - - - -\n"},
        {"a write without its size", "korvane change 3\nWN 1.dax 1.dax.korvane~abcdef.tmp - - -\n"},
        {"a negative size", "korvane change 3\nWN 1.dax 1.dax.korvane~abcdef.tmp - -1 0\n"},
        {"a field too many", "korvane change 3\nRN 1.dax - - - - -\n"},
        {"an unknown kind", "korvane change 3\nXN 1.dax - - - -\n"},
        {"a link in format 3", "korvane change 3\nRL 1.dax - 1.dax.korvane~abcdef.tmp - -\n"},
        {"another version's header", "korvane change 5 1 0\nRN 1.dax - - - - - -\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(parseRecord(QByteArray(text)));
    }
    // Format 4 lines the program does not write, under a header that vouches for them.
    const char* lines[][2] = {
        {"format 3 lines", "RE 1.dax - 1.dax.korvane~abcdef.tmp - -\n"},
        {"an old file without its size", "RE 1.dax - 1.dax.korvane~abcdef.tmp - - - -\n"},
        {"a missing file with a size", "WN 1.dax 1.dax.korvane~abcdef.tmp - 1 0 5 0\n"},
        {"a negative old size", "RL 1.dax - 1.dax.korvane~abcdef.tmp - - -1 0\n"},
        {"no line", ""},
    };
    for (const auto& [what, text] : lines) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(parseRecord(format4(text)));
    }
    EXPECT_TRUE(parseRecord(format4("RL 1.dax - 1.dax.korvane~abcdef.tmp - - 1 0\n")));
    // Past the bound: no record the program writes is that long.
    EXPECT_FALSE(parseRecord(head + QByteArray(maxChangeRecordBytes(), 'x') + '\n'));
}
