// "Config.dat": volume, Random, Loop, Auto Play as four little-endian 32-bit integers.
#pragma once

namespace talvero {

// Sets g_volume, g_random, g_loop, g_autoPlay (all 0 when the file does not open) and posts
// g_volume with RequestVolume.
void LoadSettings(const char* path);
// Writes the four values. The old file is replaced only once the new content is safely written.
void SaveSettings(const char* path);

}  // namespace talvero
