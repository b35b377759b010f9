/*
 * Converts the four settings to and from a 16-byte block, four bytes a field. Reading and writing
 * both find their fields through FieldAt, so its order alone fixes the layout; a save that fails
 * is not reported.
 */
#include "playlist/settings_file.h"

#include <cstdio>

#include "playlist/replacement_file.h"

namespace talvero {

namespace {

constexpr size_t kFieldBytes = 4;
constexpr size_t kFieldCount = 4;

// The fields in the order they stand in the file.
int32_t* FieldAt(StoredSettings& settings, size_t index) {
    int32_t* const fields[kFieldCount] = {&settings.volume, &settings.random, &settings.loop,
                                          &settings.autoPlay};
    return fields[index];
}

// The file is little-endian whatever the host is.
int32_t DecodeLittleEndian(const unsigned char* bytes) {
    // Widened to unsigned before the shifts, as a high byte of 0x80 or more would overflow a
    // signed int. Bytes 18 FC FF FF give 0xFFFFFC18, which is -1000.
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

int ReadSettingsFile(const char* path, StoredSettings& settings) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    unsigned char bytes[kFieldCount * kFieldBytes];
    // A short file (or a read error) sets only the fields it holds whole.
    size_t bytesRead = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    // After 10 bytes, fields 0 and 1 end at 4 and 8 and are set; field 2 would end at 12, so loop
    // and autoPlay stay.
    for (size_t i = 0; i < kFieldCount && (i + 1) * kFieldBytes <= bytesRead; ++i)
        *FieldAt(settings, i) = DecodeLittleEndian(bytes + i * kFieldBytes);
    return 1;
}

void WriteSettingsFile(const char* path, const StoredSettings& settings) {
    // A copy, because FieldAt takes a non-const reference.
    StoredSettings values = settings;
    unsigned char bytes[kFieldCount * kFieldBytes];
    for (size_t i = 0; i < kFieldCount; ++i)
        EncodeLittleEndian(*FieldAt(values, i), bytes + i * kFieldBytes);
    ReplacementFile file(path);
    if (!file.IsOpen()) return;
    file.Write(bytes, sizeof bytes);
    file.Commit();
}

}  // namespace talvero
