#include "playlist/settings_file.h"

#include <cstdint>
#include <cstdio>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "playlist/replacement_file.h"
#include "ui/window_state.h"

namespace talvero {

namespace {

constexpr size_t kFieldBytes = 4;
constexpr size_t kFieldCount = 4;

// The fields in the order they stand in the file.
int32_t* const kFields[kFieldCount] = {&g_volume, &g_random, &g_loop, &g_autoPlay};

// The file is little-endian whatever the host is.
int32_t DecodeLittleEndian(const unsigned char* bytes) {
    uint32_t value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                     uint32_t{bytes[3]} << 24;
    return static_cast<int32_t>(value);
}

void EncodeLittleEndian(int32_t value, unsigned char* bytes) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < kFieldBytes; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

}  // namespace

void LoadSettings(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file != nullptr) {
        unsigned char bytes[kFieldCount * kFieldBytes];
        // A short file (or a read error) sets only the fields it holds whole; the others keep
        // their earlier values. Values are taken unchanged, in range or not.
        size_t bytesRead = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        for (size_t i = 0; i < kFieldCount && (i + 1) * kFieldBytes <= bytesRead; ++i)
            *kFields[i] = DecodeLittleEndian(bytes + i * kFieldBytes);
    } else {
        // No settings yet: full volume, every option off.
        for (int32_t* field : kFields)
            *field = 0;
    }
    g_player.RequestVolume(g_volume);
}

void SaveSettings(const char* path) {
    unsigned char bytes[kFieldCount * kFieldBytes];
    for (size_t i = 0; i < kFieldCount; ++i)
        EncodeLittleEndian(*kFields[i], bytes + i * kFieldBytes);
    ReplacementFile file(path);
    if (!file.IsOpen()) return;
    file.Write(bytes, sizeof bytes);
    file.Commit();
}

}  // namespace talvero
