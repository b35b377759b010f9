/*
 * Checks the stored playlist format in both directions: a load takes the bytes before each ';' as
 * one entry, and a save writes each path with a ';' behind it. The cases run on real files in the
 * fixture's folder and look at the results in the shared playlist and, for loads, in the window's
 * g_ variables. Loading appends, so a case that needs an empty playlist calls ClearPlaylist first.
 * Names are not stored: the load works them out again from the paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "playlist/playlist_file.h"
#include "tests/support/fresh_state.h"
#include "ui/window_files.h"
#include "ui/window_state.h"

namespace talvero {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

using namespace std::string_literals;

// An entry as the playlist holds it, written out in the tests.
struct Entry {
    std::string path;
    std::string name;
    bool operator==(const Entry&) const = default;
    // GoogleTest finds this by argument lookup and prints both lists readably when a comparison
    // fails.
    friend void PrintTo(const Entry& e, std::ostream* os) {
        *os << e.path << " (" << e.name << ")";
    }
};
using Entries = std::vector<Entry>;

class PlaylistFile : public testing::FreshStateWithFolder {
  protected:
    std::vector<std::string> LoadedPaths() {
        std::vector<std::string> paths;
        for (uint32_t i = 0; i < EntryCount(); ++i)
            paths.push_back(EntryAt(i).path);
        return paths;
    }
    Entries LoadedEntries() {
        Entries entries;
        for (uint32_t i = 0; i < EntryCount(); ++i)
            entries.push_back({EntryAt(i).path, EntryAt(i).name});
        return entries;
    }
    // A failed ASSERT_EQ returns from this helper alone; the calling test goes on with a shorter
    // playlist and a recorded failure.
    void AppendPaths(const std::vector<std::string>& paths) {
        for (const std::string& path : paths)
            ASSERT_EQ(AppendEntry(MakePlaylistEntry(path.c_str())), 1);
    }
};

TEST_F(PlaylistFile, SplitsTheBytesAtEachSemicolon) {
    // The longest path an entry holds, and its name cut to the 255 bytes of its field.
    const std::string path1023 = "/d/" + std::string(1020, 'p');
    const std::string name255(255, 'p');
    struct Case {
        const char* what;
        std::string bytes;
        Entries entries;
    };
    // Bytes behind the last ';' are dropped, so "/d/x.mp3;\r\n" gives one entry, while a line end
    // in front of a later path becomes part of that path. A zero byte ends the path, yet the entry
    // still runs to its ';', so "junk" is lost and "/d/y.mp3" is found. 1023 bytes fit; from 1024
    // on the entry is left out whole and reading resumes behind its ';'. A path without '/' has an
    // empty name.
    const Case cases[] = {
        {"empty file", "", {}},
        {"two entries",
         "/music/a.mp3;/e/b.mp3;",
         {{"/music/a.mp3", "a.mp3"}, {"/e/b.mp3", "b.mp3"}}},
        {"empty entry between", "a;;b;", {{"a", ""}, {"", ""}, {"b", ""}}},
        {"no final semicolon", "/d/x.mp3;/d/y.mp3", {{"/d/x.mp3", "x.mp3"}}},
        {"line end after", "/d/x.mp3;\r\n", {{"/d/x.mp3", "x.mp3"}}},
        {"line end before",
         "/d/x.mp3;\r\n/d/y.mp3;",
         {{"/d/x.mp3", "x.mp3"}, {"\r\n/d/y.mp3", "y.mp3"}}},
        {"zero byte inside",
         "/d/x.mp3\0junk;/d/y.mp3;"s,
         {{"/d/x.mp3", "x.mp3"}, {"/d/y.mp3", "y.mp3"}}},
        {"1023 bytes", path1023 + ";", {{path1023, name255}}},
        {"1024 bytes", "a;" + std::string(1024, 'q') + ";b;", {{"a", ""}, {"b", ""}}},
        {"5000 bytes", "a;" + std::string(5000, 'q') + ";b;", {{"a", ""}, {"b", ""}}},
        {"overlong, unfinished", "a;" + std::string(5000, 'q'), {{"a", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPlaylist();
        WriteBytes(PathOf("in.lst"), c.bytes);
        // The result is 1 for the overlong and unfinished cases too: it says that the file opened,
        // not that every entry was taken.
        EXPECT_EQ(LoadPlaylist(PathOf("in.lst").c_str()), 1);
        EXPECT_EQ(LoadedEntries(), c.entries);
    }
}

TEST_F(PlaylistFile, AnOpenedFileSetsTheListFlagsEvenWhenEmpty) {
    // A non-zero start makes the reset to 0 visible.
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
    // A marker value: with one entry in the playlist, 7 is no valid index, and a failed load must
    // leave even that alone.
    g_currentIndex = 7;

    for (const std::string& path : {PathOf("missing.lst"), PathOf("no/such/folder.lst")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadPlaylist(path.c_str()), 0);
        EXPECT_EQ(LoadedPaths(), std::vector<std::string>{"D:\\kept.mp3"});
        EXPECT_EQ(g_currentIndex, 7u);
        // Appending by hand leaves both flags at 0, so a 1 here would come from the failed load.
        EXPECT_EQ(g_listMode, 0);
        EXPECT_EQ(g_listChanged, 0);
    }
}

TEST_F(PlaylistFile, LoadingAppendsToWhatIsThere) {
    AppendPaths({"D:\\first.mp3"});
    WriteBytes(PathOf("in.lst"), "D:\\a.mp3;D:\\b.mp3;");

    LoadPlaylist(PathOf("in.lst").c_str());
    // The second load of the same file adds its two entries again: 1 + 2 + 2 gives five, and
    // duplicates are not merged.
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
    // An empty path still writes its ';', which keeps its place in the list: "a", "", "b" becomes
    // "a;;b;". An empty playlist gives a file of zero bytes, and the save still reports 1.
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
        // Nothing is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf("")),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST_F(PlaylistFile, SavedPathsLoadBackInOrderWithTheirNames) {
    // The expected names follow from the paths: the text behind the last '/', cut to 255 bytes, or
    // nothing when there is no '/'. Only the paths are handed to AppendPaths below, so the names
    // are worked out once on appending and again on loading.
    const Entries entries = {{"/music/a.mp3", "a.mp3"},
                             {"/music/a.mp3", "a.mp3"},  // the same file twice stays twice
                             {"", ""},
                             {"/e/with space/b c.mp3", "b c.mp3"},
                             {"/f/" + std::string(1020, 'p'), std::string(255, 'p')},
                             {"//server/share/z.mp3", "z.mp3"},
                             {"no folder.mp3", ""}};
    for (const Entry& entry : entries)
        AppendPaths({entry.path});
    ASSERT_EQ(SavePlaylist(PathOf("round.lst").c_str()), 1);
    // Without this the load would append to the entries still in memory and the list would come
    // out twice as long.
    ClearPlaylist();

    ASSERT_EQ(LoadPlaylist(PathOf("round.lst").c_str()), 1);
    EXPECT_EQ(LoadedEntries(), entries);
}

// The format has no escape for ';'. The save writes "D:\odd;name.mp3;", and the load cannot tell
// the inner ';' from an ending one.
TEST_F(PlaylistFile, APathHoldingASemicolonComesBackAsTwoEntries) {
    AppendPaths({"D:\\odd;name.mp3"});
    SavePlaylist(PathOf("odd.lst").c_str());
    ClearPlaylist();

    LoadPlaylist(PathOf("odd.lst").c_str());
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"D:\\odd", "name.mp3"}));
}

}  // namespace
}  // namespace talvero
