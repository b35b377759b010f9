// Working directory and safe file replacement.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace talvero::platform {

// GetCurrentDirectoryA / SetCurrentDirectoryA. GetCurrentFolder fails (0) for a folder whose
// name the ANSI code page cannot spell.
uint32_t GetCurrentFolder(uint32_t bufferBytes, char* buffer);
int SetCurrentFolder(const char* path);

// Puts the file at newPath in target's place in one step, replacing target if it exists
// (rename on POSIX, MoveFileExA with MOVEFILE_REPLACE_EXISTING on Windows). Nonzero on success.
int ReplaceFileWith(const char* newPath, const char* target);
// Flushes a written file's data to the disk before it replaces another. Nonzero on success.
int FlushFileToDisk(std::FILE* file);

// Creates a file for writing under a name nothing has yet (an existing file, folder or link
// makes it fail), with the permissions a new file gets. Null on failure; *nameTaken is then 1
// when the name was the reason.
std::FILE* CreateNewFile(const char* path, int* nameTaken);
// A number no other running process has, to tell one copy's files from another's.
uint32_t CurrentProcessId();
// The file a save of path replaces: path itself, or the file a symbolic link at path leads to,
// followed link by link (it need not exist yet). Windows: path.
std::string FinalTargetOf(const char* path);

enum class KeepResult { kKept, kNameTaken, kNoSuchFile, kFailed };
// Keeps the file at path under the name keptPath, never replacing anything that has that name:
// POSIX gives the file that second name (a hard link) and leaves path in place; Windows moves it.
KeepResult KeepFileUnderName(const char* path, const char* keptPath);

}  // namespace talvero::platform
