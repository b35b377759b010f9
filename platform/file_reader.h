// File-reading seam: CreateFileA (GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING),
// GetFileInformationByHandle, ReadFile and CloseHandle.
#pragma once

#include <cstdint>

namespace talvero::platform {

using FileHandle = void*;
inline const FileHandle kInvalidFile = reinterpret_cast<FileHandle>(~uintptr_t{0});

FileHandle OpenFileForReading(const char* path);
// Returns 0 when the size cannot be read.
int GetFileSizeInBytes(FileHandle file, uint64_t* sizeInBytes);
// Reads up to sizeInBytes; *bytesRead tells how many arrived. Returns 0 on a failed read.
int ReadFileBytes(FileHandle file, void* buffer, uint32_t sizeInBytes, uint32_t* bytesRead);
void CloseFile(FileHandle file);

}  // namespace talvero::platform
