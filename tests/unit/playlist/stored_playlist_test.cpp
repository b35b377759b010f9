// The program's own list across one run: read at start-up, changed, written back at exit. What
// the start-up read did not take must still be on the disk afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "playlist/playlist.h"
#include "playlist/stored_playlist.h"
#include "tests/support/fresh_state.h"
#include "ui/window_files.h"

namespace talvero {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;
using namespace std::string_literals;

namespace fs = std::filesystem;

class StoredPlaylist : public testing::FreshStateWithFolder {
  protected:
    std::set<std::string> NamesInFolder() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(PathOf("")))
            names.insert(entry.path().filename().string());
        return names;
    }

    // One run: start-up, the user adds a file, exit.
    void RunOnce() {
        loadedWhole_ = LoadStoredPlaylist(list_.c_str());
        ASSERT_EQ(AppendEntry(MakePlaylistEntry("/m/added.mp3")), 1);
        saved_ = SaveStoredPlaylist(list_.c_str(), loadedWhole_, keptAs_);
    }

    const std::string list_ = PathOf("Default.list");
    int loadedWhole_ = -1;
    int saved_ = -1;
    std::string keptAs_;
};

TEST_F(StoredPlaylist, AFileTheLoadDidNotTakeWholeIsKeptBesideTheNewList) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string savedBytes;
        bool whole;
    };
    const std::string path1023 = "/m/" + std::string(1020, 'p');
    const Case cases[] = {
        {"every entry ends with ';'", "/m/a.mp3;/m/b.mp3;", "/m/a.mp3;/m/b.mp3;/m/added.mp3;",
         true},
        {"empty file", "", "/m/added.mp3;", true},
        {"empty entry", "a;;b;", "a;;b;/m/added.mp3;", true},
        {"1023-byte path", path1023 + ";", path1023 + ";/m/added.mp3;", true},
        {"1100-byte entry between two", "/m/a.mp3;/m/" + std::string(1097, 'q') + ";/m/b.mp3;",
         "/m/a.mp3;/m/b.mp3;/m/added.mp3;", false},
        {"1024-byte entry", std::string(1024, 'q') + ";", "/m/added.mp3;", false},
        {"no final ';'", "/m/a.mp3;/m/b.mp3", "/m/a.mp3;/m/added.mp3;", false},
        {"line end after the last ';'", "/m/a.mp3;\r\n", "/m/a.mp3;/m/added.mp3;", false},
        {"zero byte inside an entry", "/m/a.mp3\0junk;"s, "/m/a.mp3;/m/added.mp3;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearPlaylist();
        for (const std::string& name : NamesInFolder())
            fs::remove(PathOf(name));
        WriteBytes(list_, c.bytes);

        RunOnce();

        EXPECT_EQ(loadedWhole_, c.whole ? 1 : 0);
        EXPECT_EQ(saved_, 1);
        EXPECT_EQ(ReadBytes(list_), c.savedBytes);
        if (c.whole) {
            EXPECT_EQ(keptAs_, "");
            EXPECT_EQ(NamesInFolder(), std::set<std::string>{"Default.list"});
        } else {
            EXPECT_EQ(keptAs_, list_ + ".bak");
            EXPECT_EQ(ReadBytes(list_ + ".bak"), c.bytes);
            EXPECT_EQ(NamesInFolder(), (std::set<std::string>{"Default.list", "Default.list.bak"}));
        }
    }
}

TEST_F(StoredPlaylist, AnEarlierBackupIsNeverWrittenOver) {
    WriteBytes(list_ + ".bak", "earlier;");
    WriteBytes(list_ + ".bak2", "earlier still;");
    const std::string bytes = "/m/a.mp3;" + std::string(2000, 'q') + ";";
    WriteBytes(list_, bytes);

    RunOnce();

    EXPECT_EQ(keptAs_, list_ + ".bak3");
    EXPECT_EQ(ReadBytes(list_ + ".bak3"), bytes);
    EXPECT_EQ(ReadBytes(list_ + ".bak"), "earlier;");
    EXPECT_EQ(ReadBytes(list_ + ".bak2"), "earlier still;");
    EXPECT_EQ(ReadBytes(list_), "/m/a.mp3;/m/added.mp3;");
}

TEST_F(StoredPlaylist, AFirstStartIsWholeAndKeepsNothing) {
    RunOnce();

    EXPECT_EQ(loadedWhole_, 1);
    EXPECT_EQ(keptAs_, "");
    EXPECT_EQ(ReadBytes(list_), "/m/added.mp3;");
    EXPECT_EQ(NamesInFolder(), std::set<std::string>{"Default.list"});
}

// A list that could not be opened at start-up (here a link that leads round in a circle) is
// still there at exit: the empty list of this run goes beside it, not over it.
TEST_F(StoredPlaylist, AFileThatDidNotOpenIsKept) {
    fs::create_symlink("Default.list", list_);

    RunOnce();

    EXPECT_EQ(loadedWhole_, 0);
    EXPECT_EQ(saved_, 1);
    EXPECT_EQ(keptAs_, list_ + ".bak");
    EXPECT_TRUE(fs::is_symlink(list_ + ".bak"));
    EXPECT_EQ(fs::read_symlink(list_ + ".bak"), "Default.list");
    EXPECT_EQ(ReadBytes(list_), "/m/added.mp3;");
}

// A list whose reading failed part-way (here a folder, which opens but cannot be read) and that
// cannot be kept either is left as it is, and the run's list is not saved over it.
TEST_F(StoredPlaylist, AFileThatCannotBeKeptIsNotReplaced) {
    fs::create_directory(list_);
    WriteBytes(list_ + "/inside", "user data");

    RunOnce();

    EXPECT_EQ(loadedWhole_, 0);
    EXPECT_EQ(saved_, 0);
    EXPECT_EQ(keptAs_, "");
    EXPECT_EQ(ReadBytes(list_ + "/inside"), "user data");
    EXPECT_EQ(NamesInFolder(), std::set<std::string>{"Default.list"});
}

}  // namespace
}  // namespace talvero
