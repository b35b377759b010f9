// Folder listing over a given folder, matching names as FindFirstFileA does:
// case-insensitive, '*' for any run of characters, '?' for exactly one.
#include <dirent.h>

#include <cstring>
#include <string>

#include "platform/folder_listing.h"

namespace talvero::platform {
namespace {

struct FolderListing {
    DIR* folder;
    std::string pattern;
};

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Greedy wildcard match with one backtrack point: the last '*' seen takes one more character
// each time the rest fails, which is enough because a later '*' subsumes an earlier one.
bool MatchesPattern(const char* name, const char* pattern) {
    const char* starInPattern = nullptr;
    const char* nameAtStar = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            starInPattern = pattern++;
            nameAtStar = name;
        } else if (*pattern == '?' || (*pattern != '\0' && FoldCase(*pattern) == FoldCase(*name))) {
            pattern++;
            name++;
        } else if (starInPattern != nullptr) {
            pattern = starInPattern + 1;
            name = ++nameAtStar;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        pattern++;
    return *pattern == '\0';
}

// The next matching entry whose name fits cFileName; names that do not fit are passed over.
bool ReadNextMatch(FolderListing& listing, char (&name)[kFoundNameBytes]) {
    while (dirent* entry = readdir(listing.folder)) {
        size_t length = strlen(entry->d_name);
        if (length >= kFoundNameBytes) continue;
        if (!MatchesPattern(entry->d_name, listing.pattern.c_str())) continue;
        memcpy(name, entry->d_name, length + 1);
        return true;
    }
    return false;
}

}  // namespace

// The folder is named, never taken from the process's current folder: the program has several
// threads, and nothing else of it depends on that folder.
FindHandle FindFirstMatch(const char* folderPart, const char* pattern,
                          char (&name)[kFoundNameBytes]) {
    DIR* folder = opendir(folderPart[0] != '\0' ? folderPart : ".");
    if (folder == nullptr) return nullptr;
    auto* listing = new FolderListing{folder, pattern};
    if (!ReadNextMatch(*listing, name)) {
        FindCloseMatch(listing);
        return nullptr;
    }
    return listing;
}

int FindNextMatch(FindHandle find, char (&name)[kFoundNameBytes]) {
    return ReadNextMatch(*static_cast<FolderListing*>(find), name) ? 1 : 0;
}

void FindCloseMatch(FindHandle find) {
    auto* listing = static_cast<FolderListing*>(find);
    closedir(listing->folder);
    delete listing;
}

}  // namespace talvero::platform
