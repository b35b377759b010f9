// The File-menu commands that ask for a file: OpenFile, OpenList, Add File and Add Path.
#include "ui/file_commands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/play_requests.h"
#include "engine/player_control.h"
#include "engine/player_state.h"
#include "platform/file_dialog.h"
#include "platform/folder_listing.h"
#include "playlist/playlist.h"
#include "ui/window_files.h"
#include "ui/window_state.h"

namespace talvero {
namespace {

// One byte less than the path buffer, so its last byte always stays zero.
constexpr int32_t kChooserCapacity = kPathBytes - 1;

// The kinds of file each command offers; "*.*" is every file.
constexpr platform::FileKind kMp3Kinds[] = {{"Mp3 File", "*.mp3"}, {"All File", "*.*"}};
constexpr platform::FileKind kPlaylistKinds[] = {{"Playlist File", "*.lst"}, {"All File", "*.*"}};
constexpr platform::FileKind kMp3FolderKinds[] = {{"Mp3 File Path", "*.mp3"},
                                                  {"All File", "*.*"}};

template <size_t N>
ChooserRequest MakeChooserRequest(const platform::FileKind (&kinds)[N]) {
    return ChooserRequest{kinds, N, 0, kChooserCapacity};
}

void AppendFoundFile(const char* folderPart, const char* foundName) {
    char path[kPathBytes] = {};
    if (!JoinFolderPartAndName(folderPart, foundName, path)) return;
    AppendEntry(MakePlaylistEntry(path));
}

// Lists the chosen file's folder.
void AppendMp3FilesOfFolder(const char* folderPart) {
    char foundName[platform::kFoundNameBytes] = {};
    platform::FindHandle find = platform::FindFirstMatch(folderPart, "*.mp3", foundName);
    if (find == nullptr) return;
    do {
        AppendFoundFile(folderPart, foundName);
    } while (platform::FindNextMatch(find, foundName) != 0);
    platform::FindCloseMatch(find);
}

// The commands that change the playlist: nothing when the user cancels; otherwise the change, and
// the list box flagged to show it.
template <size_t N, typename Change>
int ChangeListWithChosenFile(void* ownerWindow, const platform::FileKind (&kinds)[N],
                             Change change) {
    FileChooser chooser;
    const char* chosen = chooser.ChooseFile(ownerWindow, MakeChooserRequest(kinds));
    if (chosen == nullptr) return 0;
    change(chooser, chosen);
    g_listChanged = 1;
    return 1;
}

}  // namespace

const char* FileChooser::ChooseFile(void* ownerWindow, const ChooserRequest& request) {
    memset(path, 0, sizeof path);
    platform::FileChoiceRequest choice{};
    choice.owner = ownerWindow;
    choice.kinds = request.kinds;
    choice.kindCount = request.kindCount;
    choice.firstKind = request.firstKind;
    choice.mustExist = 1;
    choice.path = path;
    choice.pathCapacity = static_cast<uint32_t>(request.capacity);
    if (platform::ChooseFileToOpen(choice) == 0) return nullptr;
    return path;
}

const char* FileChooser::SplitName() {
    memset(namePart, 0, sizeof namePart);
    strcpy(namePart, FindFileNameStart(path));
    return namePart;
}

const char* FileChooser::GetDirectoryPart() {
    SplitName();
    memset(directoryPart, 0, sizeof directoryPart);
    memcpy(directoryPart, path, FolderPartLength(path));
    return directoryPart;
}

int OpenFileCommand(void* ownerWindow) {
    FileChooser chooser;
    const char* chosen = chooser.ChooseFile(ownerWindow, MakeChooserRequest(kMp3Kinds));
    if (chosen == nullptr) return 0;
    // Played outside the playlist: nothing follows it when it ends.
    g_listMode = 0;
    std::string name = ExtractFileName(chosen);
    memset(g_nowPlayingName, 0, sizeof g_nowPlayingName);
    memcpy(g_nowPlayingName, name.data(), std::min(name.size(), sizeof g_nowPlayingName - 1));
    RequestPlay(chosen);
    return 1;
}

int OpenListCommand(void* ownerWindow) {
    return ChangeListWithChosenFile(ownerWindow, kPlaylistKinds,
                                    [](FileChooser&, const char* chosen) {
                                        if (EntryCount() != 0) ClearPlaylist();
                                        g_player.RequestStop();
                                        // LoadPlaylist marks the change only when the file opened;
                                        // the playlist has been emptied either way, and the list
                                        // box must show that too, as it does after every change.
                                        LoadPlaylist(chosen);
                                    });
}

int AddFileCommand(void* ownerWindow) {
    return ChangeListWithChosenFile(ownerWindow, kMp3Kinds, [](FileChooser&, const char* chosen) {
        AppendEntry(MakePlaylistEntry(chosen));
    });
}

int AddPathCommand(void* ownerWindow) {
    // The chosen file only names the folder.
    return ChangeListWithChosenFile(ownerWindow, kMp3FolderKinds,
                                    [](FileChooser& chooser, const char*) {
                                        AppendMp3FilesOfFolder(chooser.GetDirectoryPart());
                                    });
}

}  // namespace talvero
