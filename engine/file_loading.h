// One file read whole into memory, then decoded and played out: the work of PlayFile.
#pragma once

#include <cstdint>

#include "platform/sound_output.h"

namespace talvero {

// Spare bytes allocated after the file's bytes.
constexpr uint32_t kFileBlockSpareBytes = 65536;

// What PlayerControl::PlayFile does: 1 once the file opened, 0 when it did not (nothing else is
// touched then).
int32_t LoadAndPlayFile(platform::WindowHandle window, const char* path);

// Decodes the audio of the size bytes at data (a whole file) through the decode loop.
// MAD_BUFFER_GUARD zero bytes must follow them in memory. The decode loop's result.
int32_t DecodeBuffer(const unsigned char* data, uint32_t size, platform::WindowHandle window);

}  // namespace talvero
