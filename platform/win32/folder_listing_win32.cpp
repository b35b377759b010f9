// FindFirstFileA / FindNextFileA behind the folder-listing seam.
#include <windows.h>

#include <cstring>

#include "platform/folder_listing.h"

namespace talvero::platform {

static_assert(kFoundNameBytes == sizeof(WIN32_FIND_DATAA{}.cFileName));

// The pattern alone, in the current folder, which GetOpenFileNameA has made the chosen file's
// folder: the calls the program has always made.
FindHandle FindFirstMatch(const char*, const char* pattern, char (&name)[kFoundNameBytes]) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return nullptr;
    std::memcpy(name, found.cFileName, kFoundNameBytes);
    return find;
}

int FindNextMatch(FindHandle find, char (&name)[kFoundNameBytes]) {
    WIN32_FIND_DATAA found;
    if (!FindNextFileA(static_cast<HANDLE>(find), &found)) return 0;
    std::memcpy(name, found.cFileName, kFoundNameBytes);
    return 1;
}

void FindCloseMatch(FindHandle find) {
    FindClose(static_cast<HANDLE>(find));
}

}  // namespace talvero::platform
