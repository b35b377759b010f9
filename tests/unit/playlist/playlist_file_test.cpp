#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "playlist/playlist_file.h"
#include "scratch_folder.h"

namespace talvero {
namespace {

using namespace std::string_literals;

// Names longer than their field are cut to 255 bytes.
std::string StoredName(const std::string& path) {
    return ExtractFileName(path.c_str()).substr(0, 255);
}

class PlaylistFile : public testing::ScratchFolder {
  protected:
    std::vector<std::string> LoadedPaths() {
        std::vector<std::string> paths;
        for (uint32_t i = 0; i < EntryCount(); ++i)
            paths.push_back(EntryAt(i).path);
        return paths;
    }
    void AppendPaths(const std::vector<std::string>& paths) {
        for (const std::string& path : paths)
            ASSERT_EQ(AppendEntry(MakePlaylistEntry(path.c_str())), 1);
    }
};

TEST_F(PlaylistFile, SplitsTheBytesAtEachSemicolon) {
    const std::string path1023 = "D:\\" + std::string(1020, 'p');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"two entries", "D:\\Music\\a.mp3;E:\\b.mp3;", {"D:\\Music\\a.mp3", "E:\\b.mp3"}},
        {"empty entry between", "a;;b;", {"a", "", "b"}},
        {"no final semicolon", "D:\\x.mp3;D:\\y.mp3", {"D:\\x.mp3"}},
        {"line end after", "D:\\x.mp3;\r\n", {"D:\\x.mp3"}},
        {"line end before", "D:\\x.mp3;\r\nD:\\y.mp3;", {"D:\\x.mp3", "\r\nD:\\y.mp3"}},
        {"zero byte inside", "D:\\x.mp3\0junk;D:\\y.mp3;"s, {"D:\\x.mp3", "D:\\y.mp3"}},
        {"1023 bytes", path1023 + ";", {path1023}},
        {"1024 bytes", "a;" + std::string(1024, 'q') + ";b;", {"a", "b"}},
        {"5000 bytes", "a;" + std::string(5000, 'q') + ";b;", {"a", "b"}},
        {"overlong, unfinished", "a;" + std::string(5000, 'q'), {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPlaylist();
        WriteBytes(PathOf("in.lst"), c.bytes);
        EXPECT_EQ(LoadPlaylist(PathOf("in.lst").c_str()), 1);
        EXPECT_EQ(LoadedPaths(), c.paths);
        for (uint32_t i = 0; i < EntryCount() && i < c.paths.size(); ++i)
            EXPECT_EQ(EntryAt(i).name, StoredName(c.paths[i]));
    }
}

TEST_F(PlaylistFile, ALineEndBeforeAPathStaysInItButNotInItsName) {
    WriteBytes(PathOf("in.lst"), "/d/x.mp3;\r\n/d/y.mp3;");
    LoadPlaylist(PathOf("in.lst").c_str());
    ASSERT_EQ(EntryCount(), 2u);
    EXPECT_STREQ(EntryAt(1).name, "y.mp3");
}

TEST_F(PlaylistFile, AnOpenedFileSetsTheListFlagsEvenWhenEmpty) {
    g_currentIndex = 7;
    WriteBytes(PathOf("empty.lst"), "");

    EXPECT_EQ(LoadPlaylist(PathOf("empty.lst").c_str()), 1);
    EXPECT_EQ(EntryCount(), 0u);
    EXPECT_EQ(g_currentIndex, 0u);
    EXPECT_EQ(g_listMode, 1);
    EXPECT_EQ(g_listChanged, 1);
}

TEST_F(PlaylistFile, AFileThatDoesNotOpenChangesNothing) {
    AppendPaths({"D:\\kept.mp3"});
    g_currentIndex = 7;

    for (const std::string& path : {PathOf("missing.lst"), PathOf("no/such/folder.lst")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadPlaylist(path.c_str()), 0);
        EXPECT_EQ(LoadedPaths(), std::vector<std::string>{"D:\\kept.mp3"});
        EXPECT_EQ(g_currentIndex, 7u);
        EXPECT_EQ(g_listMode, 0);
        EXPECT_EQ(g_listChanged, 0);
    }
}

TEST_F(PlaylistFile, LoadingAppendsToWhatIsThere) {
    AppendPaths({"D:\\first.mp3"});
    WriteBytes(PathOf("in.lst"), "D:\\a.mp3;D:\\b.mp3;");

    LoadPlaylist(PathOf("in.lst").c_str());
    LoadPlaylist(PathOf("in.lst").c_str());

    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"D:\\first.mp3", "D:\\a.mp3", "D:\\b.mp3",
                                                       "D:\\a.mp3", "D:\\b.mp3"}));
}

TEST_F(PlaylistFile, SavesEachPathFollowedByASemicolonAndNothingElse) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::string bytes;
    };
    const Case cases[] = {
        {"two paths", {"D:\\Music\\a.mp3", "E:\\b.mp3"}, "D:\\Music\\a.mp3;E:\\b.mp3;"},
        {"empty path", {"a", "", "b"}, "a;;b;"},
        {"empty playlist", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPlaylist();
        AppendPaths(c.paths);
        // Over an older, longer file: nothing of it may remain.
        WriteBytes(PathOf("out.lst"), std::string(100, 'o'));

        EXPECT_EQ(SavePlaylist(PathOf("out.lst").c_str()), 1);
        EXPECT_EQ(ReadBytes(PathOf("out.lst")), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(PathOf("out.lst.new")));
    }
}

TEST_F(PlaylistFile, SavedPathsLoadBackInOrderWithTheirNames) {
    const std::vector<std::string> paths = {"D:\\Music\\a.mp3",
                                            "D:\\Music\\a.mp3",
                                            "",
                                            "E:\\with space\\b c.mp3",
                                            "F:\\" + std::string(1020, 'p'),
                                            "\\\\server\\share\\z.mp3",
                                            "no folder.mp3"};
    AppendPaths(paths);
    ASSERT_EQ(SavePlaylist(PathOf("round.lst").c_str()), 1);
    ClearPlaylist();

    ASSERT_EQ(LoadPlaylist(PathOf("round.lst").c_str()), 1);
    EXPECT_EQ(LoadedPaths(), paths);
    for (uint32_t i = 0; i < EntryCount() && i < paths.size(); ++i)
        EXPECT_EQ(EntryAt(i).name, StoredName(paths[i]));
}

TEST_F(PlaylistFile, APathHoldingASemicolonComesBackAsTwoEntries) {
    AppendPaths({"D:\\odd;name.mp3"});
    SavePlaylist(PathOf("odd.lst").c_str());
    ClearPlaylist();

    LoadPlaylist(PathOf("odd.lst").c_str());
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"D:\\odd", "name.mp3"}));
}

}  // namespace
}  // namespace talvero
