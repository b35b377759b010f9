// The Windows program's stored files go back to the folder it started in, or nowhere: never to
// the folder a file chooser left the program in.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sim/sim_debug_output.h"
#include "playlist/playlist.h"
#include "tests/support/fresh_state.h"
#include "tests/support/temp_files.h"
#include "ui/start_folder_files.h"

namespace talvero::testing {
namespace {

namespace fs = std::filesystem;

class StartFolderFiles : public FreshState {
  protected:
    static bool HoldsStoredFiles(const std::string& folder) {
        return fs::exists(folder + "/Default.list") || fs::exists(folder + "/Config.dat");
    }

    TempFolder scratch;
};

TEST_F(StartFolderFiles, ExitSavesInTheStartFolderOrNowhere) {
    struct Case {
        const char* what;
        std::string startFolder;  // under the scratch folder
        std::function<void(const std::string& startFolder)> beforeExit;
        bool savedInStartFolder;
    };
    const Case cases[] = {
        {"a short name", "start", [](const std::string&) {}, true},
        // Its full name (some 280 bytes) does not fit the 256 bytes the start folder is kept in.
        {"a name longer than the buffer", std::string(250, 's'), [](const std::string&) {}, false},
        {"a folder removed while the program ran", "gone",
         [](const std::string& startFolder) { fs::remove_all(startFolder); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEverything();
        const std::string startFolder = scratch.PathOf(c.startFolder);
        const std::string chosenFolder = scratch.PathOf("chosen");
        fs::create_directory(startFolder);
        fs::create_directory(chosenFolder);
        WriteBytes(startFolder + "/Default.list", "/m/a.mp3;");
        {
            EnteredFolder started(startFolder);
            int loadedWhole = LoadStartFolderFiles();
            ASSERT_EQ(EntryCount(), 1u);
            AppendEntry(MakePlaylistEntry("/m/b.mp3"));
            // A file chooser leaves the program in the chosen file's folder.
            fs::current_path(chosenFolder);
            c.beforeExit(startFolder);

            EXPECT_EQ(SaveStartFolderFiles(loadedWhole), c.savedInStartFolder ? 1 : 0);
        }

        EXPECT_FALSE(HoldsStoredFiles(chosenFolder));
        if (c.savedInStartFolder) {
            EXPECT_EQ(ReadBytes(startFolder + "/Default.list"), "/m/a.mp3;/m/b.mp3;");
            EXPECT_EQ(ReadBytes(startFolder + "/Config.dat").size(), 16u);
            EXPECT_TRUE(sim::TakeDebugTexts().empty());
        } else {
            EXPECT_FALSE(fs::exists(startFolder + "/Config.dat"));
            EXPECT_EQ(sim::TakeDebugTexts().size(), 1u);
        }
        fs::remove_all(startFolder);
        fs::remove_all(chosenFolder);
    }
}

}  // namespace
}  // namespace talvero::testing
