#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "support/team_folder.h"
#include "teamdata/file_io.h"

using namespace kv;

// What a finding holds, asked of the gate at every depth: a file under two names holds the folder
// that holds both and all under it; a folder under two names holds both names and all under
// either, however a path reaches them (a link to the folder too), but not the folder that holds
// them nor its other names.
TEST(WriteGate, AFindingHoldsTheFolderOrTheTwoNamesItReachesAndNothingBeside) {
    struct Case {
        const char* what;
        const char* in;  // the folder holding both names, below the root
        const char* standing;
        const char* leftover;
        bool isFolder;
        std::vector<std::pair<const char*, const char*>> held, free;  // a folder and an entry of it
    };
    const Case cases[] = {
        {"a folder under two names",
         "program",
         "Tigers",
         ".Tigers.korvane-old-Aa11Bb",
         true,
         {{"program", "Tigers"},
          {"program", ".Tigers.korvane-old-Aa11Bb"},
          {"program/Tigers", "stats.dax"},
          {"program/Tigers/sub", "7.dax"},
          {"program/.Tigers.korvane-old-Aa11Bb/sub", ""},
          {"program/Link", ""}},
         {{"program", ""},
          {"program", "Teams.ini"},
          {"program", "Lions"},
          {"program", "Link"},  // the link itself: what it leads to stays
          {"program/Lions", "stats.dax"},
          {"", "program"}}},
        {"a team file under two names",
         "program/Tigers",
         "stats.dax",
         "stats.dax.korvane~Ab12Cd.tmp",
         false,
         {{"program/Tigers", ""},
          {"program/Tigers", "admin.dax"},
          {"program/Tigers/sub", "7.dax"},
          {"program", "Tigers"},
          {"program/Link", "admin.dax"}},
         {{"program", ""}, {"program", "Teams.ini"}, {"program/Lions", "stats.dax"}, {"", "program"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Folders f;
        for (const char* file :
             {"program/Teams.ini", "program/Tigers/stats.dax", "program/Tigers/sub/7.dax", "program/Lions/stats.dax"})
            f.write(file, "x");
        f.write(QString("%1/%2").arg(c.in, c.leftover) + (c.isFolder ? "/sub/7.dax" : ""), "x");
        ASSERT_TRUE(QFile::link(f.path("program/Tigers"), f.path("program/Link")));
        const io::SecondName second{f.path(c.in), c.leftover, c.standing, c.isFolder};
        io::holdSecondName(io::Folder(f.path(c.in)), second);
        for (const auto& [folder, entry] : c.held) {
            SCOPED_TRACE(std::string(folder) + " " + entry);
            EXPECT_EQ(io::damagedFor(f.path(folder), entry), second);
            EXPECT_EQ(io::Folder(f.path(folder)).gate(entry).error, second.words());
        }
        for (const auto& [folder, entry] : c.free) {
            SCOPED_TRACE(std::string(folder) + " " + entry);
            EXPECT_FALSE(io::damagedFor(f.path(folder), entry));
            EXPECT_TRUE(io::Folder(f.path(folder)).gate(entry));
        }
        // The user says the disk was checked: nothing is held.
        io::forgetDamaged(second);
        for (const auto& [folder, entry] : c.held) EXPECT_TRUE(io::Folder(f.path(folder)).gate(entry));
    }
}

// A folder made with those above it: what stands in the way, or a status that cannot be read,
// fails it with the system's reason, never as a folder made.
TEST(WriteGate, AFolderPathIsMadeOrItsFailureSaysWhy) {
    test::Folders f;
    EXPECT_TRUE(io::makePath(f.path("stick/Backups/2026")));
    EXPECT_TRUE(QFileInfo(f.path("stick/Backups/2026")).isDir());
    EXPECT_TRUE(io::makePath(f.path("stick/Backups/2026")));  // already there
    f.write("stick/file", "x");
    const WriteResult blocked = io::makePath(f.path("stick/file/Backups"));
    EXPECT_FALSE(blocked);
    EXPECT_EQ(blocked.code, ENOTDIR);
    EXPECT_TRUE(blocked.error.contains("Not a directory")) << blocked.error.toStdString();
}
