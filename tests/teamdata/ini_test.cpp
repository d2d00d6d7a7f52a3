/*
 * Tests the INI helpers against exact file bytes. ReadIniValue gives "600" for any key it cannot
 * find or that has no value, and readIniKey gives an empty string instead. WriteIniValue and
 * writeIniKey change a single key while leaving the rest of the file as it was. Each test gets a
 * fresh temporary folder from the IniFiles fixture. It plants raw content with put and compares
 * the result with bytes, so line endings, spelling, layout and encoding are all pinned down. Fault
 * cases use setFileFault to make one file step fail, and it must be cleared afterwards.
 */
#include "teamdata/ini.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "teamdata/recordfile.h"

namespace kv {
namespace {

class IniFiles : public ::testing::Test {
protected:
    // A fatal assertion here stops the test before any path under a folder that does not exist is
    // used.
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }

    QString path(const QString& name) const { return tmp_.filePath(name); }

    // A fatal assertion inside this helper only leaves the helper, so the calling test carries on.
    // Opening with WriteOnly truncates, so the file holds exactly these bytes.
    static void put(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // "<missing>" never equals any expected content, including an empty array, so a file that is
    // absent fails the comparison.
    static QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir tmp_;
};

TEST_F(IniFiles, MissingOrEmptyReadsAsTheMarker) {
    const QString teams = path(QStringLiteral("Teams.ini"));
    // The file does not exist yet, so this is the plain missing case.
    EXPECT_EQ(ReadIniValue(teams, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("600"));

    // TEAMNAME is empty and OTHER holds only spaces. LASE exists only under LOCO.
    put(teams, "[TEAMS]\r\nTEAMNAME=\r\nOTHER=  \r\n[LOCO]\r\nLASE=/media/usb\r\n");
    EXPECT_EQ(ReadIniValue(teams, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("600"));
    EXPECT_EQ(ReadIniValue(teams, QStringLiteral("TEAMS"), QStringLiteral("OTHER")), QStringLiteral("600"));
    // A key that lives in another section is not found through this one.
    EXPECT_EQ(ReadIniValue(teams, QStringLiteral("TEAMS"), QStringLiteral("LASE")), QStringLiteral("600"));
    EXPECT_EQ(ReadIniValue(teams, QStringLiteral("NOPE"), QStringLiteral("LASE")), QStringLiteral("600"));
    EXPECT_EQ(ReadIniValue(teams, QStringLiteral("LOCO"), QStringLiteral("LASE")), QStringLiteral("/media/usb"));
    // readIniKey keeps the empty value as an empty string rather than turning it into the marker.
    EXPECT_EQ(readIniKey(teams, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QString());
}

TEST_F(IniFiles, NewFileIsWrittenInTheOldLayout) {
    const QString teams = path(QStringLiteral("Teams.ini"));
    EXPECT_EQ(WriteIniValue(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Tigers\\"), teams),
              0);
    EXPECT_EQ(WriteIniValue(QStringLiteral("LOCO"), QStringLiteral("LASE"), QStringLiteral("/media/usb"), teams), 0);
    // A file the helper creates uses CRLF endings. Backslashes are stored as they are, with no
    // escaping.
    EXPECT_EQ(bytes(teams), QByteArray("[TEAMS]\r\nTEAMNAME=\\Tigers\\\r\n[LOCO]\r\nLASE=/media/usb\r\n"));
    EXPECT_EQ(ReadIniValue(teams, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("\\Tigers\\"));

    // An empty value is stored, and reads as missing.
    EXPECT_TRUE(writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QString(), teams));
    EXPECT_EQ(bytes(teams), QByteArray("[TEAMS]\r\nTEAMNAME=\r\n[LOCO]\r\nLASE=/media/usb\r\n"));
    // The stored empty value still reads back as the marker through ReadIniValue.
    EXPECT_EQ(ReadIniValue(teams, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("600"));
}

TEST_F(IniFiles, NamesMatchInAnyCaseAndKeepTheirFirstSpelling) {
    const QString file = path(QStringLiteral("pelmora.ini"));
    // The spaces around the name and the value are trimmed on read.
    put(file, "[vudar]\r\n  DDIR =  /home/coach/Reports/  \r\n");
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("vUDAR"), QStringLiteral("ddir")),
              QStringLiteral("/home/coach/Reports/"));
    EXPECT_TRUE(writeIniKey(QStringLiteral("vUDAR"), QStringLiteral("ddir"), QStringLiteral("/tmp/x/"), file));
    // The existing "[vudar]" and "DDIR" spellings survive. The rewritten line loses its spaces.
    EXPECT_EQ(bytes(file), QByteArray("[vudar]\r\nDDIR=/tmp/x/\r\n"));
}

TEST_F(IniFiles, WritingAKeyLeavesEveryOtherLineAlone) {
    // LF endings, a comment, text before the first section, an odd line and blank lines.
    const QString file = path(QStringLiteral("Teams.ini"));
    // The last line "x=1" has no line ending. The later steps depend on this.
    const QByteArray before =
        "; kept by hand\n"
        "stray=before any section\n"
        "[TEAMS]\n"
        "TEAMNAME=\\Old\\\n"
        "not a key line\n"
        "\n"
        "[LOCO]\n"
        "LASE=/media/usb\n"
        "\n"
        "[Other]\n"
        "x=1";
    put(file, before);

    ASSERT_TRUE(writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\New\\"), file));
    QByteArray expected = before;
    // Only the value text differs. Every other byte, including the LF endings, is unchanged.
    expected.replace("TEAMNAME=\\Old\\", "TEAMNAME=\\New\\");
    EXPECT_EQ(bytes(file), expected);

    // A new key joins the end of its section, before the blank line that separates the next.
    ASSERT_TRUE(writeIniKey(QStringLiteral("LOCO"), QStringLiteral("EXTRA"), QStringLiteral("2"), file));
    expected.replace("LASE=/media/usb\n", "LASE=/media/usb\nEXTRA=2\n");
    EXPECT_EQ(bytes(file), expected);

    // A new key in the last section, whose last line has no line ending.
    ASSERT_TRUE(writeIniKey(QStringLiteral("OTHER"), QStringLiteral("y"), QStringLiteral("3"), file));
    // The missing line ending is added to "x=1" first. The new key then follows it. "OTHER"
    // matched "[Other]" without regard to case.
    expected += "\ny=3\n";
    EXPECT_EQ(bytes(file), expected);

    // A new section goes at the end, in the file's own line ending.
    ASSERT_TRUE(writeIniKey(QStringLiteral("vUDAR"), QStringLiteral("ddir"), QStringLiteral("/r/"), file));
    // A new section is written in the spelling the caller gave, using the LF found in the file.
    expected += "[vUDAR]\nddir=/r/\n";
    EXPECT_EQ(bytes(file), expected);

    // A line before any section belongs to no section.
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("TEAMS"), QStringLiteral("stray")), QStringLiteral("600"));
    // A line without '=' is not a key.
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("TEAMS"), QStringLiteral("not a key line")), QStringLiteral("600"));
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("Other"), QStringLiteral("X")), QStringLiteral("1"));
    // No temporary or backup file is left beside the settings file.
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files), QStringList{QStringLiteral("Teams.ini")});
}

TEST_F(IniFiles, ValuesAreCutAt127Characters) {
    const QString file = path(QStringLiteral("Teams.ini"));
    // Example: v128 is 127 'b' followed by 'c', and ReadIniValue returns only the 127 'b'.
    const QString v127(127, u'a');
    const QString v128 = QString(127, u'b') + u'c';
    writeIniKey(QStringLiteral("S"), QStringLiteral("k127"), v127, file);
    writeIniKey(QStringLiteral("S"), QStringLiteral("k128"), v128, file);
    writeIniKey(QStringLiteral("S"), QStringLiteral("k300"), QString(300, u'd'), file);
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("S"), QStringLiteral("k127")), v127);
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("S"), QStringLiteral("k128")), v128.left(127));
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("S"), QStringLiteral("k300")), QString(127, u'd'));
    // The write stores all 300 characters. Only ReadIniValue cuts the value down.
    EXPECT_EQ(readIniKey(file, QStringLiteral("S"), QStringLiteral("k300")), QString(300, u'd'));
}

TEST_F(IniFiles, TheFileIsCreatedButNotItsFolder) {
    const QString settings = path(QStringLiteral("pelmora.ini"));
    EXPECT_EQ(ReadIniValue(settings, QStringLiteral("vUDAR"), QStringLiteral("ddir")), QStringLiteral("600"));
    ASSERT_TRUE(writeIniKey(QStringLiteral("vUDAR"), QStringLiteral("ddir"), QStringLiteral("/r/"), settings));
    // Creating the file inside an existing folder is allowed and uses CRLF.
    EXPECT_EQ(bytes(settings), QByteArray("[vUDAR]\r\nddir=/r/\r\n"));
    EXPECT_EQ(ReadIniValue(settings, QStringLiteral("vUDAR"), QStringLiteral("ddir")), QStringLiteral("/r/"));

    // A missing folder is not created: the program makes its folders at start.
    const QString elsewhere = path(QStringLiteral("nofolder/Teams.ini"));
    // The write fails and leaves nothing behind.
    EXPECT_FALSE(writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("x"), elsewhere));
    EXPECT_FALSE(QFile::exists(elsewhere));
}

TEST_F(IniFiles, TextIsWindows1252) {
    const QString file = path(QStringLiteral("Teams.ini"));
    // The bytes 0xFC and 0x80 must read as ü and €, as the expectation below shows.
    put(file, "[TEAMS]\r\nTEAMNAME=\\M\xFCller \x80\\\r\n");
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")),
              QString::fromUtf8("\\Müller €\\"));
    ASSERT_TRUE(
        writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QString::fromUtf8("\\Jürgen's\\"), file));
    // Writing encodes back to the same single bytes, not UTF-8.
    EXPECT_EQ(bytes(file), QByteArray("[TEAMS]\r\nTEAMNAME=\\J\xFCrgen's\\\r\n"));
}

TEST_F(IniFiles, ReadsTheWayTheOldFunctionsDid) {
    const QString file = path(QStringLiteral("odd.ini"));
    // The file holds a BOM, a quoted value, an unmatched quote, a commented key, a duplicate key,
    // an embedded NUL, a second '=', a repeated section header and a header with no closing
    // bracket.
    static const char kOdd[] =
        "\xEF\xBB\xBF[A]\r\n"
        "q=\"quoted value\"\r\n"
        "half=\"open\r\n"
        ";k=commented\r\n"
        "k=first\r\n"
        "k=second\r\n"
        "nul=ab\0cd\r\n"
        "eq=a=b\r\n"
        "[A]\r\n"
        "late=in the second copy\r\n"
        "[B\r\n"
        "k=no closing bracket\r\n";
    // The explicit length keeps the embedded NUL and drops only the array's terminating NUL.
    // Building from a plain char pointer would stop at the first NUL.
    put(file, QByteArray(kOdd, sizeof kOdd - 1));

    auto read = [&](const char* section, const char* key) {
        return ReadIniValue(file, QString::fromLatin1(section), QString::fromLatin1(key));
    };
    EXPECT_EQ(read("A", "q"), QStringLiteral("quoted value"));
    EXPECT_EQ(read("A", "half"), QStringLiteral("\"open"));
    // Of two identical keys, the first one wins.
    EXPECT_EQ(read("A", "k"), QStringLiteral("first"));
    // The value ends at the NUL.
    EXPECT_EQ(read("A", "nul"), QStringLiteral("ab"));
    // Only the first '=' separates the key from the value.
    EXPECT_EQ(read("A", "eq"), QStringLiteral("a=b"));
    EXPECT_EQ(read("A", "late"), QStringLiteral("600"));  // only the first section of a name counts
    // "[B" still opens section B.
    EXPECT_EQ(read("B", "k"), QStringLiteral("no closing bracket"));
}

TEST_F(IniFiles, RefusedWritesLeaveTheFileAsItWas) {
    const QString file = path(QStringLiteral("Teams.ini"));
    const QByteArray before = "[TEAMS]\r\nTEAMNAME=\\Tigers\\\r\n";
    put(file, before);
    struct Case {
        QString section, key, value;
    };
    // These cases cover line breaks, NUL, a character outside Windows-1252, '=' in a key, ']' in a
    // section, a key starting with ';', a blank section and an empty key.
    const Case cases[] = {
        {QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("a\r\n[TEAMS]\r\nTEAMNAME=b")},
        {QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("a\nb")},
        {QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("a") + QChar(0)},
        {QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QString::fromUtf8("\\球队\\")},
        {QStringLiteral("TEAMS"), QStringLiteral("A=B"), QStringLiteral("x")},
        {QStringLiteral("TE]AMS"), QStringLiteral("TEAMNAME"), QStringLiteral("x")},
        {QStringLiteral("TEAMS"), QStringLiteral(";x"), QStringLiteral("x")},
        {QStringLiteral(" "), QStringLiteral("TEAMNAME"), QStringLiteral("x")},
        {QStringLiteral("TEAMS"), QString(), QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(writeIniKey(c.section, c.key, c.value, file)) << c.value.toStdString();
        // A refused write through WriteIniValue returns 0, just as the successful writes earlier
        // in this file do.
        EXPECT_EQ(WriteIniValue(c.section, c.key, c.value, file), 0);
        // Both refusals leave every byte of the file untouched.
        EXPECT_EQ(bytes(file), before);
    }
}

TEST_F(IniFiles, AFolderInPlaceOfTheFileIsNeitherReadNorReplaced) {
    const QString folder = path(QStringLiteral("Teams.ini"));
    // mkpath creates a directory at the path the settings file would use.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(ReadIniValue(folder, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("600"));
    EXPECT_FALSE(writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("x"), folder));
    // The directory is neither removed nor replaced by a file.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(IniFiles, AFileThatCannotBeReadKeepsItsBytes) {
    const QString locked = path(QStringLiteral("locked.ini"));
    const QByteArray content("[TEAMS]\r\nTEAMNAME=\\Tigers\\\r\n");
    put(locked, content);
    // Made to fail through the file fault seam, which holds for every user (root reads any file).
    setFileFault([&](FileStep step, const QString& on) { return step == FileStep::Open && on == locked ? EACCES : 0; });
    EXPECT_EQ(ReadIniValue(locked, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("600"));
    const WriteResult w = writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("x"), locked);
    // Cleared straight after the write, so that the reads below see the real file.
    setFileFault({});
    // The message is built from the path followed by strerror of the injected error.
    EXPECT_EQ(w.error, "Cannot write " + locked + ": " + QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(bytes(locked), content);
    EXPECT_EQ(ReadIniValue(locked, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("\\Tigers\\"));
}

// No settings file of ours is larger than 8 MB: a larger one is something else under that name,
// read as missing and never rewritten (nor read whole into memory).
TEST_F(IniFiles, AFileOverTheSizeCapReadsAsMissingAndIsNotRewritten) {
    const QString file = path(QStringLiteral("Teams.ini"));
    const QByteArray head("[TEAMS]\r\nTEAMNAME=\\Tigers\\\r\n");
    // 8 MiB plus one byte, which is 8388609 bytes, one over the cap.
    const qint64 size = (qint64(8) << 20) + 1;
    put(file, head);
    // Growing the file pads it past the header, so the start still looks like a valid settings
    // file.
    ASSERT_TRUE(QFile::resize(file, size));
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("600"));
    const WriteResult w =
        writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\Lions\\"), file);
    EXPECT_EQ(w.error, "Cannot write " + file + ": it is larger than 8 MB, which no settings file is");
    // The size is unchanged, so nothing was appended or truncated.
    EXPECT_EQ(QFileInfo(file).size(), size);
    EXPECT_TRUE(bytes(file).startsWith(head));
}

TEST_F(IniFiles, BinaryGarbageReadsAsMissingAndTakesANewKey) {
    const QString file = path(QStringLiteral("Teams.ini"));
    QByteArray junk;
    // A fixed formula, so every run and every failure sees the same 4096 bytes.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
    put(file, junk);
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("600"));
    ASSERT_TRUE(writeIniKey(QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME"), QStringLiteral("\\T\\"), file));
    // The garbage is kept at the front, and the new section is written after it.
    EXPECT_TRUE(bytes(file).startsWith(junk));
    EXPECT_EQ(ReadIniValue(file, QStringLiteral("TEAMS"), QStringLiteral("TEAMNAME")), QStringLiteral("\\T\\"));
}

}  // namespace
}  // namespace kv
