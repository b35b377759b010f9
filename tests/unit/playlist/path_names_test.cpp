// Display names, folder parts and joined paths under each system's separator.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>

#include "playlist/path_names.h"

namespace talvero {
namespace {

struct PathCase {
    const char* path;
    const char* name;    // the display name
    size_t folderBytes;  // the folder part's length
};

void ExpectSplits(std::span<const PathCase> cases, char separator) {
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path, separator), c.name);
        EXPECT_EQ(FolderPartLength(c.path, separator), c.folderBytes);
    }
}

// The Windows program's rule: the backslash alone separates.
const PathCase kWindowsCases[] = {
    {"D:\\Music\\Song.mp3", "Song.mp3", 9},
    {"D:\\a.b\\c", "c", 7},
    {"\\\\server\\share\\x.mp3", "x.mp3", 15},
    {"D:\\Music\\", "", 9},
    {"Song.mp3", "", 8},
    {"\\Song.mp3", "", 9},  // the only backslash is the first character
    {"D:/Music/Song.mp3", "", 17},
    {"D:Song.mp3", "", 10},
    {"D:\\x/y.mp3", "x/y.mp3", 3},
    {"", "", 0},
};

// The Linux program's: the last '/' separates, the leading one being the root folder.
const PathCase kPosixCases[] = {
    {"/home/a/b.mp3", "b.mp3", 8},
    {"/home/a/dir.d/c", "c", 14},
    {"//host/x.mp3", "x.mp3", 7},
    {"/home/a/", "", 8},
    {"b.mp3", "", 5},
    {"/b.mp3", "b.mp3", 1},  // a file in the root folder
    {"/", "", 1},
    {"C:\\Music\\b.mp3", "", 14},
    {"./b.mp3", "b.mp3", 2},
    {"/home/a\\b.mp3", "a\\b.mp3", 6},
    {"", "", 0},
};

TEST(PathNames, WindowsRuleTakesWhatFollowsTheLastBackslash) {
    ExpectSplits(kWindowsCases, kWindowsPathSeparator);
}

TEST(PathNames, PosixRuleTakesWhatFollowsTheLastSlash) {
    ExpectSplits(kPosixCases, kPosixPathSeparator);
}

#ifndef _WIN32
// What the playlist and the file commands call, without naming a separator.
TEST(PathNames, ThisBuildFollowsThePosixRule) {
    for (const PathCase& c : kPosixCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(FolderPartLength(c.path), c.folderBytes);
    }
}
#endif

TEST(PathNames, JoinsAFolderPartAndANameThatFitAPathField) {
    char path[kPathBytes];
    ASSERT_TRUE(JoinFolderPartAndName("/home/a/", "b.mp3", path));
    EXPECT_STREQ(path, "/home/a/b.mp3");
    ASSERT_TRUE(JoinFolderPartAndName("D:\\Music\\", "Song.mp3", path));
    EXPECT_STREQ(path, "D:\\Music\\Song.mp3");
    // The root folder's part, as cut from a file chosen in it: one separator, not two.
    ASSERT_TRUE(JoinFolderPartAndName(std::string("/a.mp3", FolderPartLength("/a.mp3")).c_str(),
                                      "b.mp3", path));
    EXPECT_STREQ(path, "/b.mp3");

    // 1023 bytes fit, with the terminator in the last byte; 1024 do not, and leave path alone.
    const std::string folder = "/" + std::string(1016, 'f') + "/";
    ASSERT_TRUE(JoinFolderPartAndName(folder.c_str(), "x.mp3", path));
    EXPECT_EQ(strlen(path), 1023u);
    EXPECT_FALSE(JoinFolderPartAndName(folder.c_str(), "xy.mp3", path));
    EXPECT_EQ(std::string(path), folder + "x.mp3");
}

}  // namespace
}  // namespace talvero
