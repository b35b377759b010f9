// The four File-menu commands against the scripted file chooser.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/file_dialog.h"
#include "platform/sim/sim_file_dialog.h"
#include "playlist/playlist.h"
#include "tests/support/fresh_state.h"
#include "tests/support/temp_files.h"
#include "ui/file_commands.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

using namespace std::string_literals;

int ownerWindow;  // only its address is used, as the dialog's handle
void* const kOwner = &ownerWindow;

// The path is copied out through a local buffer and returned as a string of its own, so a later
// command cannot change a value already taken.
std::string NowPlayingPath() {
    char path[kPathBytes];
    CopyNowPlayingPath(path);
    return path;
}

// Holds copies of the paths in playlist order, so one comparison checks the count, the order and
// the content together.
std::vector<std::string> PlaylistPaths() {
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < EntryCount(); i++)
        paths.push_back(EntryAt(i).path);
    return paths;
}

std::vector<std::string> PlaylistNames() {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < EntryCount(); i++)
        names.push_back(EntryAt(i).name);
    return names;
}

// Fills the playlist directly, without the chooser, so no scripted answer is used up and no file
// has to exist.
void AddEntries(std::initializer_list<const char*> paths) {
    for (const char* path : paths)
        AppendEntry(MakePlaylistEntry(path));
}

// Everything a command may touch, to compare before and after.
struct Observed {
    std::vector<std::string> playlist;
    std::string nowPlayingPath;
    std::string nowPlayingName;
    int32_t playRequest, controlRequest, listMode, listChanged;
    uint32_t currentIndex;
    // The defaulted comparison takes in each member, so a field added here is compared without
    // further code.
    bool operator==(const Observed&) const = default;
};

// The values are matched to the members by position, so their order must follow the declaration of
// Observed. The two requests are atomics and are read with load().
Observed Observe() {
    return {PlaylistPaths(),         NowPlayingPath(), g_nowPlayingName, g_playRequest.load(),
            g_controlRequest.load(), g_listMode,       g_listChanged,    g_currentIndex};
}

using Kinds = std::vector<std::pair<std::string, std::string>>;

// The label also becomes the last part of the test's name, so it must be unique within the suite
// and hold only letters, digits or underscores.
struct CommandCase {
    const char* label;
    int (*command)(void*);
    Kinds kinds;
    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }
};

class EachFileCommand : public FreshState, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(EachFileCommand, AsksForItsKindsOfFileAndChangesNothingWhenCancelled) {
    // Two entries, list mode on, the second one current and a path playing: a command that cleared
    // or reset any of this before asking would differ from the snapshot.
    AddEntries({"/Music/a.mp3", "/Music/b.mp3"});
    g_listMode = 1;
    g_currentIndex = 1;
    SetNowPlayingPath("/Music/b.mp3");
    Observed before = Observe();

    // The answer has to be queued before the command runs, because the scripted chooser replies
    // during the call.
    sim::QueueCancel();
    EXPECT_EQ(GetParam().command(kOwner), 0);

    EXPECT_EQ(Observe(), before);
    // The size is asserted before the first element is read, so a command that never asked fails
    // cleanly instead of indexing an empty vector.
    std::vector<sim::RecordedFileRequest> requests = sim::FileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].owner, kOwner);
    EXPECT_EQ(requests[0].kinds, GetParam().kinds);
    EXPECT_EQ(requests[0].firstKind, 0u);
    EXPECT_EQ(requests[0].mustExist, 1);
    // The capacity counts the terminator too, so the longest path that can come back has 1022
    // characters.
    EXPECT_EQ(requests[0].pathCapacity, 1023u);
    EXPECT_TRUE(requests[0].pathWasZeroed);
}

// One run per command. AddPath asks for a file as the others do, and its folder is taken from the
// answer.
INSTANTIATE_TEST_SUITE_P(
    Commands, EachFileCommand,
    ::testing::Values(
        CommandCase{"OpenFile", OpenFileCommand, {{"Mp3 File", "*.mp3"}, {"All File", "*.*"}}},
        CommandCase{"OpenList", OpenListCommand,
                    {{"Playlist File", "*.lst"}, {"All File", "*.*"}}},
        CommandCase{"AddFile", AddFileCommand, {{"Mp3 File", "*.mp3"}, {"All File", "*.*"}}},
        CommandCase{"AddPath", AddPathCommand,
                    {{"Mp3 File Path", "*.mp3"}, {"All File", "*.*"}}}),
    [](const auto& info) { return std::string(info.param.label); });

using FileCommands = FreshState;

TEST_F(FileCommands, OpenFilePlaysTheFileOutsideThePlaylist) {
    AddEntries({"/Music/a.mp3", "/Music/b.mp3"});
    // Starting in list mode at index 1 makes both outcomes visible: the mode must drop to 0 while
    // the index stays where it was.
    g_listMode = 1;
    g_currentIndex = 1;

    sim::QueueChosenFile("/Other/Song.mp3");
    EXPECT_EQ(OpenFileCommand(kOwner), 1);

    EXPECT_EQ(NowPlayingPath(), "/Other/Song.mp3");
    EXPECT_STREQ(g_nowPlayingName, "Song.mp3");
    // The stop ends what is playing and the play request starts the new file. Both are still
    // pending here because no player thread runs to take them.
    EXPECT_EQ(g_controlRequest.load(), StopRequest);
    EXPECT_EQ(g_playRequest.load(), 1);
    EXPECT_EQ(g_listMode, 0);
    EXPECT_EQ(g_currentIndex, 1u);
    EXPECT_EQ(PlaylistPaths(), (std::vector<std::string>{"/Music/a.mp3", "/Music/b.mp3"}));
}

TEST_F(FileCommands, APathTooLongForTheChooserCountsAsCancel) {
    // 1023 characters and the terminator do not fit the 1023 characters the chooser is given.
    std::string tooLong = "/d/" + std::string(1016, 'x') + ".mp3";
    // The parts add up to 3 + 1016 + 4 = 1023 characters, one more than fits beside the
    // terminator.
    ASSERT_EQ(tooLong.size(), 1023u);
    sim::QueueChosenFile(tooLong);
    EXPECT_EQ(OpenFileCommand(kOwner), 0);
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(NowPlayingPath(), "");

    // Dropping the leading slash gives 1022 characters, which with the terminator fill the 1023
    // exactly. The two calls thus test both sides of the limit.
    std::string longest = tooLong.substr(1);
    sim::QueueChosenFile(longest);
    EXPECT_EQ(OpenFileCommand(kOwner), 1);
    EXPECT_EQ(NowPlayingPath(), longest);
}

// OpenList on a playlist of three entries, the current one the last: the old entries always go
// and any playback is stopped; list mode and the index follow from whether the file opened.
struct OpenListCase {
    const char* label;
    std::optional<std::string> fileBytes;  // nothing: the chosen file does not exist
    std::vector<std::string> paths;        // the playlist afterwards
    int32_t listMode;
    uint32_t currentIndex;
    friend void PrintTo(const OpenListCase& c, std::ostream* os) { *os << c.label; }
};

class OpenList : public FreshState, public ::testing::WithParamInterface<OpenListCase> {};

TEST_P(OpenList, ReplacesThePlaylistWithTheFilesEntries) {
    const OpenListCase& c = GetParam();
    TempFolder scratch;
    // An empty string still writes a file, one without entries, while an absent value writes none.
    // The two cases expect different list modes.
    if (c.fileBytes) scratch.WriteText("chosen.lst", *c.fileBytes);
    AddEntries({"/old/x.mp3", "/old/y.mp3", "/old/z.mp3"});
    // The last of three entries is current, so an index reset to 0 can be told from one left alone
    // at 2.
    g_currentIndex = 2;

    sim::QueueChosenFile(scratch.PathOf("chosen.lst"));
    // The result is 1 even when the file cannot be read: it tells that a file was chosen, not that
    // a list was loaded.
    EXPECT_EQ(OpenListCommand(kOwner), 1);

    EXPECT_EQ(PlaylistPaths(), c.paths);
    EXPECT_EQ(g_listMode, c.listMode);
    EXPECT_EQ(g_currentIndex, c.currentIndex);
    EXPECT_EQ(g_listChanged, 1);  // the list box must drop the old names in every case
    EXPECT_EQ(g_controlRequest.load(), StopRequest);
    EXPECT_EQ(g_playRequest.load(), 0);
}

// A semicolon ends each path in the list file. An empty file counts as opened and so gives list
// mode 1 and index 0, though the playlist is empty.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenList,
    ::testing::Values(
        OpenListCase{"TwoEntries", "/a/one.mp3;/eb/two.mp3;", {"/a/one.mp3", "/eb/two.mp3"}, 1, 0},
        OpenListCase{"NoEntries", "", {}, 1, 0},
        // Nothing was loaded to go on through.
        OpenListCase{"CannotBeRead", std::nullopt, {}, 0, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileCommands, AddFileAppendsEvenAFileAlreadyThereAndLeavesPlaybackAlone) {
    g_listMode = 1;
    g_currentIndex = 0;
    for (int i = 0; i < 2; i++) {
        // Each run of the command takes one scripted answer, so the same path is queued anew for
        // the second round.
        sim::QueueChosenFile("/Music/Song.mp3");
        EXPECT_EQ(AddFileCommand(kOwner), 1);
    }

    EXPECT_EQ(PlaylistPaths(), (std::vector<std::string>{"/Music/Song.mp3", "/Music/Song.mp3"}));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"Song.mp3", "Song.mp3"}));
    EXPECT_EQ(g_listChanged, 1);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_listMode, 1);
}

// The exit status of a child process that could not make the scratch folder its root.
constexpr int kCannotEnterRoot = 77;

// Gives each test a folder with two mp3 files, a wav file that must be left out, and a folder
// whose name ends in .mp3.
class AddPath : public FreshState {
  protected:
    void SetUp() override {
        // The base class resets the shared player and playlist state first; an override that left
        // out this call would start from what an earlier test left behind.
        FreshState::SetUp();
        for (const char* file : {"a.mp3", "b.mp3", "c.wav"})
            scratch.WriteText(file);
        // Entries are matched by name alone, so this folder is expected in the playlist as well.
        scratch.AddFolder("x.mp3");
    }

    // Path and name of each entry, sorted: the folder's listing has an order of its own.
    std::vector<std::pair<std::string, std::string>> SortedEntries() {
        std::vector<std::pair<std::string, std::string>> entries;
        for (uint32_t i = 0; i < EntryCount(); i++)
            entries.emplace_back(EntryAt(i).path, EntryAt(i).name);
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    TempFolder scratch;
};

TEST_F(AddPath, AppendsEveryMp3NameOfTheChosenFilesFolderWithItsFullPath) {
    // The folder part ends with a separator, so a bare file name can be appended to it to form the
    // expected path.
    const std::string folder = scratch.FolderPart();
    AddEntries({"/old/first.mp3"});
    g_listMode = 1;

    // Picked under "All File": the chosen file only names the folder.
    sim::QueueChosenFile(folder + "c.wav");
    EXPECT_EQ(AddPathCommand(kOwner), 1);

    // Sorting hides the order, so the old entry's place at the front is checked on its own: new
    // entries go behind it.
    EXPECT_EQ(EntryAt(0).path, std::string("/old/first.mp3"));
    EXPECT_EQ(SortedEntries(),
              (std::vector<std::pair<std::string, std::string>>{{"/old/first.mp3", "first.mp3"},
                                                                {folder + "a.mp3", "a.mp3"},
                                                                {folder + "b.mp3", "b.mp3"},
                                                                {folder + "x.mp3", "x.mp3"}}));
    EXPECT_EQ(g_listChanged, 1);
    EXPECT_EQ(g_listMode, 1);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
}

TEST_F(AddPath, RunTwiceAppendsTheFilesTwice) {
    for (int i = 0; i < 2; i++) {
        sim::QueueChosenFile(scratch.FolderPart() + "a.mp3");
        EXPECT_EQ(AddPathCommand(kOwner), 1);
    }
    // Each run adds a.mp3, b.mp3 and the folder x.mp3, so two runs give 2 x 3 = 6 entries.
    EXPECT_EQ(EntryCount(), 6u);
}

TEST_F(AddPath, MarksTheListChangedAlsoWhenTheFolderHoldsNoMp3) {
    TempFolder empty;
    empty.WriteText("notes.txt");
    sim::QueueChosenFile(empty.FolderPart() + "notes.txt");
    EXPECT_EQ(AddPathCommand(kOwner), 1);
    // The only file is notes.txt, so the chosen file itself is not added when its name does not
    // match.
    EXPECT_EQ(EntryCount(), 0u);
    EXPECT_EQ(g_listChanged, 1);
}

// A file chosen in the root folder names the root folder. The root is the scratch folder here,
// in a child process of its own (chroot), so that no test touches the machine's real root.
TEST_F(AddPath, AFileChosenInTheRootFolderAddsTheRootFoldersFiles) {
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // chroot does not move the working directory, hence the chdir. The child leaves through
        // _exit on each path, which runs no destructors or exit handlers; otherwise it could
        // remove the scratch folder or go on with the test run as a second process.
        if (chroot(scratch.Path().c_str()) != 0 || chdir("/") != 0) _exit(kCannotEnterRoot);
        sim::QueueChosenFile("/a.mp3");
        AddPathCommand(kOwner);
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"/a.mp3", "a.mp3"}, {"/b.mp3", "b.mp3"}, {"/x.mp3", "x.mp3"}};
        std::vector<std::pair<std::string, std::string>> added = SortedEntries();
        // The parent sees only an exit status, so the child prints what it found before leaving.
        for (const auto& [path, name] : added)
            std::fprintf(stderr, "added %s (%s)\n", path.c_str(), name.c_str());
        _exit(added == expected ? 0 : 1);
    }
    int status = 0;
    // Waiting for this very child also reaps it. The exit status means something only after a
    // normal exit, so a child killed by a signal fails at the next check.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Changing the root needs a privilege that many accounts lack, so this status skips the test,
    // while 1 means the entries were wrong.
    if (WEXITSTATUS(status) == kCannotEnterRoot) GTEST_SKIP() << "chroot is not permitted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the entries are on the standard error stream";
}

TEST_F(AddPath, LeavesOutAFileWhosePathWouldNotFitAnEntry) {
    // A folder some 830 characters deep: a short name still fits the 1023 characters of an
    // entry's path, a 244-character one does not.
    std::filesystem::path deep = scratch.Path();
    // Four levels of 200 letters and a separator add 804 characters. A single name that long would
    // exceed the 255 bytes that common file systems allow.
    for (char letter : {'p', 'q', 'r', 's'})
        deep /= std::string(200, letter);
    std::filesystem::create_directories(deep);
    std::string longName = std::string(240, 'l') + ".mp3";
    // The s suffix makes both elements strings; with a plain literal beside a string the list's
    // type could not be deduced.
    for (const std::string& name : {"short.mp3"s, longName}) {
        std::ofstream(deep / name).put('x');
    }
    std::string folder = deep.string() + "/";
    // The length of the temporary folder's path depends on the machine, so these two checks
    // confirm that the short name fits and the long one does not before the result is relied on.
    ASSERT_LE(folder.size() + std::strlen("short.mp3"), 1023u);
    ASSERT_GT(folder.size() + longName.size(), 1023u);

    // The chosen path has to fit the chooser itself, so the short file is picked. The long one can
    // only be met while the folder is listed.
    sim::QueueChosenFile(folder + "short.mp3");
    EXPECT_EQ(AddPathCommand(kOwner), 1);
    EXPECT_EQ(PlaylistPaths(), (std::vector<std::string>{folder + "short.mp3"}));
}

// A path without '/' stays whole in the directory part and leaves the name empty.
// "/Music/Song.mp3" splits into "/Music/" and "Song.mp3", the separator staying with the
// directory.
struct PathPartsCase {
    const char* label;
    const char* path;
    const char* namePart;
    const char* directoryPart;
    friend void PrintTo(const PathPartsCase& c, std::ostream* os) { *os << c.label; }
};

class ChooserPathParts : public ::testing::TestWithParam<PathPartsCase> {};

TEST_P(ChooserPathParts, SplitAtTheLastSeparatorAfterTheFirstCharacter) {
    FileChooser chooser;
    // The chooser is filled by hand, without showing a dialog, and the bytes behind the path are
    // zero as they are when a command asks.
    memset(chooser.path, 0, sizeof chooser.path);
    strcpy(chooser.path, GetParam().path);
    EXPECT_STREQ(chooser.GetDirectoryPart(), GetParam().directoryPart);
    // The name is read before SplitName is called, so GetDirectoryPart must already have set it.
    // SplitName then has to give the same name after the path was split once.
    EXPECT_STREQ(chooser.namePart, GetParam().namePart);
    EXPECT_STREQ(chooser.SplitName(), GetParam().namePart);
}

// This build's separator is '/'; the Windows rule has its own table in the path-name tests.
INSTANTIATE_TEST_SUITE_P(
    Paths, ChooserPathParts,
    ::testing::Values(PathPartsCase{"FileInFolder", "/Music/Song.mp3", "Song.mp3", "/Music/"},
                      PathPartsCase{"DottedFolder", "/a.b/c", "c", "/a.b/"},
                      PathPartsCase{"EndsWithSeparator", "/Music/", "", "/Music/"},
                      PathPartsCase{"NoSeparator", "Song.mp3", "", "Song.mp3"},
                      PathPartsCase{"InTheRootFolder", "/Song.mp3", "Song.mp3", "/"},
                      PathPartsCase{"Backslashes", "D:\\Music\\Song.mp3", "",
                                    "D:\\Music\\Song.mp3"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace talvero::testing
