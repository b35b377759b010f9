// Path names as the playlist and the file commands see them: the display name of a path, the
// folder part before it, and a folder part joined with a name. The separator is that of the
// system the program is built for; the functions also take it as an argument, so that each
// system's rule can be checked on any build.
#pragma once

#include <cstddef>
#include <string>

#include "platform/text_sizes.h"

namespace talvero {

constexpr char kWindowsPathSeparator = '\\';
constexpr char kPosixPathSeparator = '/';
#ifdef _WIN32
constexpr char kPathSeparator = kWindowsPathSeparator;
#else
constexpr char kPathSeparator = kPosixPathSeparator;
#endif

// Where the display name begins inside path: after the last separator, or at the terminator when
// there is none. Under the Windows separator a lone leading backslash counts as none (\a.mp3 has
// no name); under '/' a leading separator is the root folder (/a.mp3 is named a.mp3).
// Every other character, the other system's separator and ':' among them, is part of a name.
const char* FindFileNameStart(const char* path, char separator = kPathSeparator);
// The display name of a path (the text from FindFileNameStart on).
std::string ExtractFileName(const char* path, char separator = kPathSeparator);
// How many leading bytes of path are its folder part: everything up to and including its last
// separator, or the whole path when it has no display name.
size_t FolderPartLength(const char* path, char separator = kPathSeparator);
// Writes a folder part (cut as FolderPartLength cuts it, so ending with its separator) followed by
// a name into path. False, with path untouched, when the two do not fit a path field: a cut path
// would name another file or none.
bool JoinFolderPartAndName(const char* folderPart, const char* name, char (&path)[kPathBytes]);

}  // namespace talvero
