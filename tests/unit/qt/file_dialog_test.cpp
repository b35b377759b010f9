// The file commands with the real QFileDialog, answered by a scripted chooser.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_files.h"
#include "tests/unit/qt/scripted_chooser.h"
#include "tests/unit/qt/window_fixture.h"
#include "ui/file_commands.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

class FileDialogTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        startFolder = std::filesystem::current_path();
        OpenWindow();
    }
    void TearDown() override {
        std::filesystem::current_path(startFolder);
        WindowTest::TearDown();
    }

    static std::vector<std::string> SortedPlaylistPaths() {
        std::vector<std::string> paths;
        for (uint32_t i = 0; i < EntryCount(); i++)
            paths.push_back(EntryAt(i).path);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    std::filesystem::path startFolder;
    TempFolder music;
};

struct CommandCase {
    const char* label;
    int (*command)(void*);
    QStringList filters;
};

// Each command offers its own filters with the first one selected; a cancel changes nothing,
// the current folder included.
TEST_F(FileDialogTest, EachCommandOffersItsFiltersAndACancelChangesNothing) {
    const QString all = QStringLiteral("All File (*)");
    for (const CommandCase& c :
         {CommandCase{"OpenFile", OpenFileCommand, {QStringLiteral("Mp3 File (*.mp3)"), all}},
          CommandCase{"OpenList", OpenListCommand, {QStringLiteral("Playlist File (*.lst)"), all}},
          CommandCase{"AddFile", AddFileCommand, {QStringLiteral("Mp3 File (*.mp3)"), all}},
          CommandCase{"AddPath", AddPathCommand, {QStringLiteral("Mp3 File Path (*.mp3)"), all}}}) {
        SCOPED_TRACE(c.label);
        ScriptedChooser chooser(std::nullopt);
        EXPECT_EQ(c.command(Handle()), 0);
        ASSERT_TRUE(chooser.Offered().has_value());
        EXPECT_EQ(chooser.Offered()->nameFilters, c.filters);
        EXPECT_EQ(chooser.Offered()->selectedNameFilter, c.filters.first());
        EXPECT_EQ(std::filesystem::current_path(), startFolder);
        EXPECT_EQ(EntryCount(), 0u);
        EXPECT_EQ(g_playRequest.load(), 0);
    }
}

// The next chooser opens in the chosen file's folder; the process's current folder stays.
TEST_F(FileDialogTest, AddFileTakesTheChosenPathAndTheNextChooserOpensInItsFolder) {
    std::string chosen = music.Write("song.mp3", {1, 2, 3});
    {
        ScriptedChooser chooser(QString::fromStdString(chosen));
        EXPECT_EQ(AddFileCommand(Handle()), 1);
    }
    EXPECT_EQ(SortedPlaylistPaths(), std::vector<std::string>{chosen});
    EXPECT_EQ(std::filesystem::current_path(), startFolder);
    EXPECT_EQ(g_listChanged, 1);

    ScriptedChooser next(std::nullopt);
    EXPECT_EQ(AddFileCommand(Handle()), 0);
    ASSERT_TRUE(next.Offered().has_value());
    EXPECT_EQ(std::filesystem::path(next.Offered()->folder.toStdString()),
              std::filesystem::path(music.Path()));
}

// The chosen file only names the folder: every name matching *.mp3 in any case is added, a
// folder so named as well, the chosen .wav not.
TEST_F(FileDialogTest, AddPathAddsTheMp3FilesOfTheChosenFilesFolder) {
    music.Write("a.mp3", {1});
    music.Write("B.MP3", {1});
    std::string wave = music.Write("c.wav", {1});
    std::filesystem::create_directory(music.Path() + "/sub.mp3");
    ScriptedChooser chooser(QString::fromStdString(wave));
    EXPECT_EQ(AddPathCommand(Handle()), 1);
    EXPECT_EQ(SortedPlaylistPaths(),
              (std::vector<std::string>{music.Path() + "/B.MP3", music.Path() + "/a.mp3",
                                        music.Path() + "/sub.mp3"}));
    EXPECT_EQ(std::filesystem::current_path(), startFolder);
}

// A path that does not fit the command's 1023 characters fails the dialog, which counts as a
// cancel: nothing is copied, the folder stays.
TEST_F(FileDialogTest, ChosenPathLongerThanTheBufferCountsAsACancel) {
    std::string folder = music.Path();
    while (folder.size() < 1100)
        folder += "/" + std::string(200, 'd');
    std::filesystem::create_directories(folder);
    std::string chosen = folder + "/long.mp3";
    FILE* file = fopen(chosen.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
    ScriptedChooser chooser(QString::fromStdString(chosen));
    EXPECT_EQ(AddFileCommand(Handle()), 0);
    EXPECT_EQ(EntryCount(), 0u);
    EXPECT_EQ(std::filesystem::current_path(), startFolder);
}

}  // namespace
}  // namespace talvero::testing
