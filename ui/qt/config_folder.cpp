/*
 * Finds the program's folder, creates it when saving, and moves the settings and the playlist
 * between it and memory. Loading creates nothing; saving starts with MakeConfigFolder and stops
 * there if that fails. The answer from LoadStoredFiles has to reach SaveStoredFiles at the end,
 * which passes it on when it saves the playlist.
 */
#include "ui/qt/config_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "playlist/stored_playlist.h"
#include "ui/window_files.h"

namespace talvero {
namespace {

constexpr char kProgramFolderName[] = "talvero";

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    // A session without HOME still has an entry in the user database.
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string InFolder(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

}  // namespace

std::string ConfigFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return InFolder(configHome, kProgramFolderName);
    }
    return InFolder(HomeFolder() + "/.config", kProgramFolderName);
}

bool MakeConfigFolder(const std::string& folder) {
    // Keeps mkdir's error, because the stat below may overwrite errno.
    int failure = 0;
    // Each missing folder along the path in turn, from the top.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        // For "/home/u/.config" the parts are "/home", "/home/u" and, once find gives npos, the
        // whole path. The search starts at 1 so that the leading slash does not yield an empty
        // part.
        std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            failure = errno;
            break;
        }
        if (slash == std::string::npos) break;
    }
    struct stat info;
    // EEXIST also comes for a plain file of that name, so only this check proves a folder. It also
    // accepts a folder that exists although an mkdir on the way failed.
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    errno = failure != 0 ? failure : ENOTDIR;  // for the caller's message
    return false;
}

int LoadStoredFiles(const std::string& folder) {
    LoadSettings(InFolder(folder, kSettingsFileName).c_str());
    return LoadStoredPlaylist(InFolder(folder, kPlaylistFileName).c_str());
}

void SaveStoredFiles(const std::string& folder, int playlistLoadedWhole) {
    if (!MakeConfigFolder(folder)) {
        // The one trace a lost save leaves; the program itself shows no error.
        std::fprintf(stderr, "talvero: cannot make the folder %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return;
    }
    std::string listFile = InFolder(folder, kPlaylistFileName);
    std::string keptAs;
    int saved = SaveStoredPlaylist(listFile.c_str(), playlistLoadedWhole, keptAs);
    if (!keptAs.empty()) {
        std::fprintf(stderr,
                     "talvero: %s was not read whole at start; the file as it was is kept as %s\n",
                     listFile.c_str(), keptAs.c_str());
    } else if (playlistLoadedWhole == 0 && saved == 0) {
        std::fprintf(stderr,
                     "talvero: %s was not read whole at start and cannot be kept; it is left as it "
                     "was and this session's list is not saved\n",
                     listFile.c_str());
    }
    // Reached whatever became of the playlist, so the settings are written even when the list is
    // not.
    SaveSettings(InFolder(folder, kSettingsFileName).c_str());
}

}  // namespace talvero
