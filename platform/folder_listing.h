// Folder-listing seam: FindFirstFileA / FindNextFileA / FindClose on a pattern in the current
// directory. Only the found name (cFileName) is used.
#pragma once

namespace talvero::platform {

using FindHandle = void*;
constexpr int kFoundNameBytes = 260;  // MAX_PATH, the size of cFileName

// Returns nullptr when nothing matches (INVALID_HANDLE_VALUE); otherwise the first name is in
// name. Matching follows Windows: case-insensitive, "*" matches any run of characters.
FindHandle FindFirstMatch(const char* pattern, char (&name)[kFoundNameBytes]);
// Nonzero and the next name, or 0 when there is no further file.
int FindNextMatch(FindHandle find, char (&name)[kFoundNameBytes]);
void FindCloseMatch(FindHandle find);

}  // namespace talvero::platform
