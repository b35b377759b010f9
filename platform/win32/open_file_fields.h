// What the Windows side of the file-chooser seam puts into OPENFILENAMEA, worked out without
// windows.h so that it is checked on Linux as well.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_dialog.h"

namespace talvero::platform::win32 {

constexpr uint32_t kOfnFileMustExist = 0x00001000;  // OFN_FILEMUSTEXIST

struct OpenFileFields {
    // lpstrFilter: each kind's name and pattern, each ended by a zero byte, and the list ended
    // by an empty text; every byte is here, the closing zeros included.
    std::string filter;
    uint32_t filterIndex;  // nFilterIndex, 1-based
    uint32_t maxFile;      // nMaxFile, in characters, the terminator included
    uint32_t flags;        // Flags
};

OpenFileFields MakeOpenFileFields(const FileChoiceRequest& request);

}  // namespace talvero::platform::win32
