#include "playlist/path_names.h"

#include <cstring>

namespace talvero {

const char* FindFileNameStart(const char* path, char separator) {
    const char* lastSeparator = strrchr(path, separator);
    if (lastSeparator == nullptr) return path + strlen(path);
    // On Windows a path whose only backslash leads names no file, as the program has always
    // shown it. On POSIX a leading '/' is the root folder, and a file in it has a name.
    if (lastSeparator == path && separator == kWindowsPathSeparator) return path + strlen(path);
    return lastSeparator + 1;
}

std::string ExtractFileName(const char* path, char separator) {
    return std::string(FindFileNameStart(path, separator));
}

size_t FolderPartLength(const char* path, char separator) {
    return static_cast<size_t>(FindFileNameStart(path, separator) - path);
}

bool JoinFolderPartAndName(const char* folderPart, const char* name, char (&path)[kPathBytes]) {
    size_t folderLength = strlen(folderPart);
    size_t nameLength = strlen(name);
    if (folderLength + nameLength > kPathBytes - 1) return false;
    memcpy(path, folderPart, folderLength);
    memcpy(path + folderLength, name, nameLength);
    path[folderLength + nameLength] = '\0';
    return true;
}

}  // namespace talvero
