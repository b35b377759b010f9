// "Config.dat": volume, Random, Loop, Auto Play as four little-endian 32-bit integers.
#pragma once

#include <cstdint>

namespace talvero {

// The four values in the order they stand in the file.
struct StoredSettings {
    int32_t volume;  // hundredths of a decibel
    int32_t random;
    int32_t loop;
    int32_t autoPlay;
};

// Reads the fields the file holds whole into settings, taken unchanged, in range or not; a
// short file leaves the fields it does not hold as settings had them. 1 when the file opened,
// 0 when it did not (settings untouched).
int ReadSettingsFile(const char* path, StoredSettings& settings);
// Writes the four values. The old file is replaced only once the new content is safely written.
void WriteSettingsFile(const char* path, const StoredSettings& settings);

}  // namespace talvero
