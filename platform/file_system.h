// Working directory and safe file replacement.
#pragma once

#include <cstdint>
#include <cstdio>

namespace talvero::platform {

// GetCurrentDirectoryA / SetCurrentDirectoryA, for the Windows program, which keeps its files in
// the folder it was started in (the Linux program keeps them in a folder of its own).
uint32_t GetCurrentFolder(uint32_t bufferBytes, char* buffer);
int SetCurrentFolder(const char* path);

// Puts the file at newPath in target's place in one step, replacing target if it exists
// (rename on POSIX, MoveFileExA with MOVEFILE_REPLACE_EXISTING on Windows). Nonzero on success.
int ReplaceFileWith(const char* newPath, const char* target);
// Flushes a written file's data to the disk before it replaces another. Nonzero on success.
int FlushFileToDisk(std::FILE* file);

}  // namespace talvero::platform
