#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "playlist/playlist_file.h"
#include "playlist/settings_file.h"
#include "tests/support/fresh_state.h"
#include "ui/window_state.h"

namespace talvero {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

namespace fs = std::filesystem;

// Every save goes through a new file beside the target; these cases make that file fail at each
// step and check that the stored file survives and nothing is left behind.
class SafeSave : public testing::FreshStateWithFolder {
  protected:
    void SetUp() override {
        FreshStateWithFolder::SetUp();
        // Enough to fill the write buffer many times over, so a playlist save fails part-way.
        for (int i = 0; i < 200; ++i) {
            std::string path = "D:\\" + std::string(1000, static_cast<char>('a' + i % 26));
            ASSERT_EQ(AppendEntry(MakePlaylistEntry(path.c_str())), 1);
        }
        g_volume = -2000;
    }

    struct Saver {
        const char* what;
        std::function<void(const char*)> save;
    };
    const Saver savers_[2] = {
        {"playlist", [](const char* path) { SavePlaylist(path); }},
        {"settings", [](const char* path) { SaveSettings(path); }},
    };
    const std::string oldBytes_ = "old;content;";
};

TEST_F(SafeSave, ANewFileThatCannotBeCreatedLeavesTheOldFile) {
    for (const Saver& saver : savers_) {
        SCOPED_TRACE(saver.what);
        const std::string target = PathOf(std::string("blocked.") + saver.what);
        WriteBytes(target, oldBytes_);
        // A folder in the new file's place: it cannot be opened for writing, and is not ours
        // to remove.
        fs::create_directory(target + ".new");

        saver.save(target.c_str());

        EXPECT_EQ(ReadBytes(target), oldBytes_);
        EXPECT_TRUE(fs::is_directory(target + ".new"));
    }
}

TEST_F(SafeSave, AWriteThatFailsLeavesTheOldFileAndRemovesTheNewOne) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full for a disk that is full";
    for (const Saver& saver : savers_) {
        SCOPED_TRACE(saver.what);
        const std::string target = PathOf(std::string("full.") + saver.what);
        WriteBytes(target, oldBytes_);
        // Writes through this link fail with "no space left on device".
        fs::create_symlink("/dev/full", target + ".new");

        saver.save(target.c_str());

        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(ReadBytes(target), oldBytes_);
        EXPECT_FALSE(fs::exists(fs::symlink_status(target + ".new")));
    }
}

TEST_F(SafeSave, ATargetThatCannotBeReplacedStaysAndTheNewFileIsRemoved) {
    for (const Saver& saver : savers_) {
        SCOPED_TRACE(saver.what);
        // A folder that holds a file cannot be replaced by a file.
        const std::string target = PathOf(std::string("folder.") + saver.what);
        fs::create_directory(target);
        WriteBytes(target + "/inside", oldBytes_);

        saver.save(target.c_str());

        EXPECT_EQ(ReadBytes(target + "/inside"), oldBytes_);
        EXPECT_FALSE(fs::exists(target + ".new"));
    }
}

TEST_F(SafeSave, ASaveIntoAMissingFolderCreatesNothing) {
    for (const Saver& saver : savers_) {
        SCOPED_TRACE(saver.what);
        const std::string target = PathOf("no/such/folder.dat");

        saver.save(target.c_str());

        EXPECT_FALSE(fs::exists(PathOf("no")));
    }
}

}  // namespace
}  // namespace talvero
