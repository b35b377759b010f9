// Folder-listing seam: FindFirstFileA / FindNextFileA / FindClose on a pattern in a folder. Only
// the found name (cFileName) is used.
#pragma once

namespace talvero::platform {

using FindHandle = void*;
constexpr int kFoundNameBytes = 260;  // MAX_PATH, the size of cFileName

// Lists folder, the folder part of a chosen file's path (ending with its separator). The
// Windows program lists the process's current folder instead, as it always has: its open-file
// dialog has just made that the chosen file's folder. Returns nullptr when nothing matches
// (INVALID_HANDLE_VALUE); otherwise the first name is in name. Matching follows Windows:
// case-insensitive, "*" matches any run of characters.
FindHandle FindFirstMatch(const char* folder, const char* pattern, char (&name)[kFoundNameBytes]);
// Nonzero and the next name, or 0 when there is no further file.
int FindNextMatch(FindHandle find, char (&name)[kFoundNameBytes]);
void FindCloseMatch(FindHandle find);

}  // namespace talvero::platform
