// The Linux program's stored files: where they are, their bytes, and a whole run of the
// program from start-up to the end over them.
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_sound.h"
#include "tests/support/temp_files.h"
#include "tests/unit/qt/window_fixture.h"
#include "ui/qt/config_folder.h"
#include "ui/qt/program.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

// Sets an environment variable (nothing: unsets it) for the life of the object.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

struct FolderCase {
    std::optional<std::string> configHome;
    std::string folder;
};

TEST(ConfigFolder, FollowsXdgConfigHomeOrTheHomeFolder) {
    ScopedEnvironment home("HOME", "/home/ann");
    for (const FolderCase& c : {FolderCase{"/x/cfg", "/x/cfg/talvero"},
                                FolderCase{std::nullopt, "/home/ann/.config/talvero"},
                                FolderCase{"", "/home/ann/.config/talvero"},
                                // A relative value is to be ignored.
                                FolderCase{"cfg", "/home/ann/.config/talvero"}}) {
        ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(ConfigFolder(), c.folder) << c.configHome.value_or("(unset)");
    }
}

class StoredFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetWindowState(); }
    void TearDown() override { ResetWindowState(); }
    TempFolder scratch;
};

// The first save makes the folder, private to the user, and writes the Windows program's
// formats: four little-endian words, and each path followed by ';'.
TEST_F(StoredFilesTest, SaveMakesTheFolderAndWritesTheWindowsFormats) {
    std::string folder = scratch.Path() + "/config/talvero";
    g_volume = -3000;
    g_random = 1;
    g_loop = 0;
    g_autoPlay = 1;
    AppendEntry(EntryNamed("/music/a.mp3", "a.mp3"));
    AppendEntry(EntryNamed("/music/b b.mp3", "b b.mp3"));
    SaveStoredFiles(folder, 1);

    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(
        ReadBytes(folder + "/Config.dat"),
        (std::vector<unsigned char>{0x48, 0xF4, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(ReadBytes(folder + "/Default.list"), Bytes("/music/a.mp3;/music/b b.mp3;"));
}

// Files copied over from a Windows installation load as they are.
TEST_F(StoredFilesTest, FilesFromTheWindowsProgramLoad) {
    TempFolder& folder = scratch;
    folder.Write("Config.dat", {0x18, 0xFC, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    folder.Write("Default.list", Bytes("D:\\Music\\a.mp3;E:\\b.mp3;"));
    EXPECT_EQ(LoadStoredFiles(folder.Path()), 1);
    EXPECT_EQ(g_volume, -1000);
    EXPECT_EQ(g_requestedVolume.load(), -1000);
    EXPECT_EQ(g_random, 0);
    EXPECT_EQ(g_loop, 1);
    EXPECT_EQ(g_autoPlay, 0);
    ASSERT_EQ(EntryCount(), 2u);
    EXPECT_STREQ(EntryAt(0).path, "D:\\Music\\a.mp3");
    EXPECT_STREQ(EntryAt(1).path, "E:\\b.mp3");
    EXPECT_EQ(g_listMode, 1);
}

TEST_F(StoredFilesTest, FirstStartGivesDefaultsAndMakesNothing) {
    std::string folder = scratch.Path() + "/none/talvero";
    EXPECT_EQ(LoadStoredFiles(folder), 1);  // nothing there to lose
    EXPECT_EQ(g_volume, 0);
    EXPECT_EQ(g_random + g_loop + g_autoPlay, 0);
    EXPECT_EQ(EntryCount(), 0u);
    struct stat info;
    EXPECT_NE(stat((scratch.Path() + "/none").c_str(), &info), 0);
}

// An entry too long for the program (1100 bytes) between two others: the list saved at the end
// lacks it, so the file as it was stays beside it, and the user is told where.
TEST_F(StoredFilesTest, AListThatDidNotLoadWholeIsKeptAndNamedOnStandardError) {
    const std::string before = "/music/a.mp3;/music/" + std::string(1094, 'x') + ";/music/b.mp3;";
    scratch.Write("Default.list", Bytes(before));

    int loadedWhole = LoadStoredFiles(scratch.Path());
    ::testing::internal::CaptureStderr();
    SaveStoredFiles(scratch.Path(), loadedWhole);
    std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(ReadBytes(scratch.PathOf("Default.list")), Bytes("/music/a.mp3;/music/b.mp3;"));
    EXPECT_EQ(ReadBytes(scratch.PathOf("Default.list.bak")), Bytes(before));
    EXPECT_NE(said.find(scratch.PathOf("Default.list.bak")), std::string::npos) << said;
}

// A whole run: the stored options and list come up in the window, the user clicks Random and
// closes the window, and both files hold the new state, the player thread having ended.
TEST_F(StoredFilesTest, ProgramRunsFromStoredFilesToSavedFiles) {
    ScopedEnvironment configHome("XDG_CONFIG_HOME", scratch.Path());
    std::string folder = scratch.Path() + "/talvero";
    ASSERT_TRUE(MakeConfigFolder(folder));
    std::ofstream(folder + "/Config.dat", std::ios::binary)
        .write("\x30\xF8\xFF\xFF\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
    std::ofstream(folder + "/Default.list", std::ios::binary) << "/music/one.mp3;";
    sim::SetClockMode(sim::ClockMode::RealTime);  // the player thread sleeps for real

    bool sawWindow = false;
    int listedItems = -1;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* window = qobject_cast<MainWindow*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        auto* list = window->findChild<QListView*>(platform::qt::ControlObjectName(IDC_PLAYLIST));
        if (list->model()->rowCount() == 0) return;  // the first tick has not come yet
        user.stop();
        sawWindow = true;
        listedItems = list->model()->rowCount();
        auto* random = window->findChild<QCheckBox*>(platform::qt::ControlObjectName(IDC_RANDOM));
        QTest::mouseClick(random, Qt::LeftButton);
        window->close();
    });
    user.start();
    EXPECT_EQ(RunProgram(), 0);
    sim::SetClockMode(sim::ClockMode::Virtual);

    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(listedItems, 1);
    EXPECT_EQ(
        ReadBytes(folder + "/Config.dat"),
        (std::vector<unsigned char>{0x30, 0xF8, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ReadBytes(folder + "/Default.list"), Bytes("/music/one.mp3;"));
}

}  // namespace
}  // namespace talvero::testing
