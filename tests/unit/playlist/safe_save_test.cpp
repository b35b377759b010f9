#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "playlist/playlist_file.h"
#include "playlist/replacement_file.h"
#include "playlist/settings_file.h"
#include "tests/support/fresh_state.h"
#include "ui/window_files.h"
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

    // The names in the test's folder (and in its subfolder, when given).
    std::set<std::string> NamesIn(const std::string& subfolder = "") const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(subfolder)))
            names.insert(entry.path().filename().string());
        return names;
    }

    struct Saver {
        const char* what;
        std::function<void(const char*)> save;
        size_t savedBytes;  // 200 paths of 1003 bytes, each with its ';'; four 4-byte words
    };
    const Saver savers_[2] = {
        {"playlist", [](const char* path) { SavePlaylist(path); }, 200 * 1004},
        {"settings", [](const char* path) { SaveSettings(path); }, 16},
    };
    const std::string oldBytes_ = "old;content;";
};

TEST_F(SafeSave, ANewFileThatCannotBeCreatedLeavesTheOldFile) {
    for (const Saver& saver : savers_) {
        SCOPED_TRACE(saver.what);
        const std::string name = std::string("blocked.") + saver.what;
        WriteBytes(PathOf(name), oldBytes_);
        // Folders under every name this process may give its new file: none can be opened for
        // writing, and none is ours to remove.
        const std::string newName = name + ".new-" + std::to_string(getpid()) + "-";
        for (int i = 0; i < 100; ++i)
            fs::create_directory(PathOf(newName + std::to_string(i)));

        saver.save(PathOf(name).c_str());

        EXPECT_EQ(ReadBytes(PathOf(name)), oldBytes_);
        EXPECT_TRUE(fs::is_directory(PathOf(newName + "0")));
        EXPECT_TRUE(fs::is_directory(PathOf(newName + "99")));
    }
}

TEST_F(SafeSave, AWriteThatFailsLeavesTheOldFileAndRemovesTheNewOne) {
    for (const Saver& saver : savers_) {
        SCOPED_TRACE(saver.what);
        const std::string name = std::string("full.") + saver.what;
        WriteBytes(PathOf(name), oldBytes_);

        // No file of this process may grow past 8 bytes: writes beyond fail ("file too large")
        // as on a full disk, with the signal that would end the process ignored.
        rlimit oldLimit;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        rlimit limit = oldLimit;
        limit.rlim_cur = 8;
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        saver.save(PathOf(name).c_str());
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(ReadBytes(PathOf(name)), oldBytes_);
        EXPECT_EQ(NamesIn(), std::set<std::string>{name});
        fs::remove(PathOf(name));
    }
}

TEST_F(SafeSave, ATargetThatCannotBeReplacedStaysAndTheNewFileIsRemoved) {
    for (const Saver& saver : savers_) {
        SCOPED_TRACE(saver.what);
        // A folder that holds a file cannot be replaced by a file.
        const std::string name = std::string("folder.") + saver.what;
        fs::create_directory(PathOf(name));
        WriteBytes(PathOf(name + "/inside"), oldBytes_);

        saver.save(PathOf(name).c_str());

        EXPECT_EQ(ReadBytes(PathOf(name + "/inside")), oldBytes_);
        EXPECT_EQ(NamesIn(), std::set<std::string>{name});
        fs::remove_all(PathOf(name));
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

// Two copies of the program saving the same file at once, their steps interleaved: each writes
// a file of its own, and the file ends up holding one save whole.
TEST_F(SafeSave, TwoSavesAtOnceEachReplaceTheFileWithTheirWholeContent) {
    const std::string target = PathOf("Default.list");
    WriteBytes(target, oldBytes_);
    const std::string first(6000, '1');
    const std::string second(3000, '2');

    ReplacementFile firstSave(target.c_str());
    ReplacementFile secondSave(target.c_str());
    ASSERT_TRUE(firstSave.IsOpen());
    ASSERT_TRUE(secondSave.IsOpen());
    firstSave.Write(first.data(), first.size());
    secondSave.Write(second.data(), second.size());

    EXPECT_EQ(firstSave.Commit(), 1);
    EXPECT_EQ(ReadBytes(target), first);
    EXPECT_EQ(secondSave.Commit(), 1);
    EXPECT_EQ(ReadBytes(target), second);
    EXPECT_EQ(NamesIn(), std::set<std::string>{"Default.list"});
}

// A stored file kept elsewhere and reached through a symbolic link (a synchronised folder, a
// dotfiles repository): the save replaces the file the link leads to and leaves the link.
TEST_F(SafeSave, ASaveThroughASymbolicLinkReplacesTheFileItLeadsTo) {
    struct LinkCase {
        const char* what;
        std::function<void(const std::string& link, const std::string& real)> makeLink;
        bool realExistsBefore;
        std::set<std::string> namesInReal;  // afterwards
    };
    const LinkCase cases[] = {
        {"relative link",
         [](const std::string& link, const std::string&) {
             fs::create_symlink("real/stored", link);
         },
         true,
         {"stored"}},
        {"absolute link",
         [](const std::string& link, const std::string& real) { fs::create_symlink(real, link); },
         true,
         {"stored"}},
        {"link to a link",
         [this](const std::string& link, const std::string&) {
             fs::create_symlink("real/middle", link);
             fs::create_symlink("stored", PathOf("real/middle"));
         },
         true,
         {"middle", "stored"}},
        {"link to a file not made yet",
         [](const std::string& link, const std::string& real) { fs::create_symlink(real, link); },
         false,
         {"stored"}},
    };
    for (const Saver& saver : savers_) {
        for (const LinkCase& c : cases) {
            SCOPED_TRACE(std::string(saver.what) + ", " + c.what);
            fs::create_directory(PathOf("real"));
            const std::string link = PathOf("stored");
            const std::string real = PathOf("real/stored");
            if (c.realExistsBefore) WriteBytes(real, oldBytes_);
            c.makeLink(link, real);

            saver.save(link.c_str());

            EXPECT_TRUE(fs::is_symlink(link));
            ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
            EXPECT_EQ(ReadBytes(real).size(), saver.savedBytes);
            EXPECT_EQ(NamesIn("real"), c.namesInReal);
            fs::remove_all(PathOf("real"));
            fs::remove(link);
        }
    }
}

}  // namespace
}  // namespace talvero
