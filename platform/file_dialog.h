// File-chooser seam: GetOpenFileNameA with the fields the file commands set. On success the
// process's current directory is the chosen file's folder (no OFN_NOCHANGEDIR).
#pragma once

#include <cstdint>

namespace talvero::platform {

constexpr uint32_t kOfnFileMustExist = 0x00001000;  // OFN_FILEMUSTEXIST

// The fields of OPENFILENAMEA that the commands fill; everything else stays zero.
struct OpenFileRequest {
    void* owner;           // hwndOwner
    const char* filter;    // lpstrFilter: description/pattern pairs, ended by an empty text
    uint32_t filterIndex;  // nFilterIndex, 1-based
    char* file;            // lpstrFile
    uint32_t maxFile;      // nMaxFile, in characters
    uint32_t flags;        // Flags
};

// Nonzero when the user chose a file (its path is in request.file); 0 on cancel or failure.
int GetOpenFileNameFor(OpenFileRequest& request);

}  // namespace talvero::platform
