#include "engine/audio_tags.h"

#include <cstring>
#include <initializer_list>

namespace talvero {

namespace {

constexpr uint32_t kId3v2HeaderBytes = 10;
constexpr uint32_t kId3v1Bytes = 128;
constexpr uint32_t kApeFooterBytes = 32;
constexpr uint32_t kApeHasHeaderFlag = 0x80000000u;
constexpr uint32_t kLyrics3v2TrailerBytes = 15;  // six digits of size, then "LYRICS200"

bool BytesAre(const unsigned char* bytes, const char* text) {
    return std::memcmp(bytes, text, std::strlen(text)) == 0;
}

uint32_t LittleEndian32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

// An ID3v2 header or footer ("ID3" or "3DI"): a known version and a size of four 7-bit bytes.
// The stated size counts what follows the header, not the header or the footer.
bool ReadId3v2Header(const unsigned char* bytes, const char* marker, uint32_t* sizeInBytes,
                     bool* hasFooter) {
    if (!BytesAre(bytes, marker)) return false;
    const unsigned char version = bytes[3];
    if (version < 2 || version > 4 || bytes[4] == 0xFF) return false;
    uint32_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (bytes[i] & 0x80) return false;
        size = size << 7 | bytes[i];
    }
    *sizeInBytes = size;
    *hasFooter = version == 4 && (bytes[5] & 0x10) != 0;
    return true;
}

uint32_t Id3v1BytesEndingAt(const unsigned char* data, uint32_t end) {
    if (end < kId3v1Bytes || !BytesAre(data + end - kId3v1Bytes, "TAG")) return 0;
    return kId3v1Bytes;
}

// APEv2 (and v1) end with a footer that states the items' and the footer's length; a header of
// the same form precedes them when the footer's flags say so.
uint32_t ApeTagBytesEndingAt(const unsigned char* data, uint32_t end) {
    if (end < kApeFooterBytes) return 0;
    const unsigned char* footer = data + end - kApeFooterBytes;
    if (!BytesAre(footer, "APETAGEX")) return 0;
    const uint64_t itemsAndFooter = LittleEndian32(footer + 12);
    const bool hasHeader = (LittleEndian32(footer + 20) & kApeHasHeaderFlag) != 0;
    const uint64_t total = itemsAndFooter + (hasHeader ? kApeFooterBytes : 0);
    if (itemsAndFooter < kApeFooterBytes || total > end) return 0;
    if (hasHeader && !BytesAre(data + end - total, "APETAGEX")) return 0;
    return static_cast<uint32_t>(total);
}

// Lyrics3 version 2: "LYRICSBEGIN", fields, six decimal digits giving the length from
// "LYRICSBEGIN" to them, and "LYRICS200".
uint32_t Lyrics3v2BytesEndingAt(const unsigned char* data, uint32_t end) {
    if (end < kLyrics3v2TrailerBytes || !BytesAre(data + end - 9, "LYRICS200")) return 0;
    uint32_t fieldBytes = 0;
    for (const unsigned char* digit = data + end - kLyrics3v2TrailerBytes; digit < data + end - 9;
         ++digit) {
        if (*digit < '0' || *digit > '9') return 0;
        fieldBytes = fieldBytes * 10 + (*digit - '0');
    }
    const uint64_t total = uint64_t{fieldBytes} + kLyrics3v2TrailerBytes;
    if (total > end || !BytesAre(data + end - total, "LYRICSBEGIN")) return 0;
    return static_cast<uint32_t>(total);
}

// An ID3v2 tag appended after the audio: found by its footer when it has one, otherwise by a
// header whose stated size reaches exactly to the end.
uint32_t AppendedId3v2BytesEndingAt(const unsigned char* data, uint32_t end) {
    uint32_t size = 0;
    bool hasFooter = false;
    if (end >= 2 * kId3v2HeaderBytes &&
        ReadId3v2Header(data + end - kId3v2HeaderBytes, "3DI", &size, &hasFooter)) {
        const uint64_t total = uint64_t{size} + 2 * kId3v2HeaderBytes;
        if (total <= end && Id3v2TagBytesAt(data + end - total, static_cast<uint32_t>(total)) ==
                                total) {
            return static_cast<uint32_t>(total);
        }
    }
    // Not at the file's first byte: a tag there is the leading one, whatever size it states.
    for (uint32_t at = end >= kId3v2HeaderBytes ? end - kId3v2HeaderBytes : 0; at > 0; --at) {
        if (data[at] == 'I' && Id3v2TagBytesAt(data + at, end - at) == end - at) return end - at;
    }
    return 0;
}

}  // namespace

uint32_t Id3v2TagBytesAt(const unsigned char* bytes, uint32_t available) {
    uint32_t size = 0;
    bool hasFooter = false;
    if (available < kId3v2HeaderBytes || !ReadId3v2Header(bytes, "ID3", &size, &hasFooter)) {
        return 0;
    }
    const uint64_t total = uint64_t{size} + kId3v2HeaderBytes + (hasFooter ? kId3v2HeaderBytes : 0);
    return total <= available ? static_cast<uint32_t>(total) : 0;
}

uint32_t TrailingTagBytes(const unsigned char* data, uint32_t end) {
    // The usual order from the end is ID3v1, then Lyrics3 or APEv2, then an appended ID3v2; the
    // caller asks again after each tag it removes.
    for (auto bytesEndingAt : {Id3v1BytesEndingAt, Lyrics3v2BytesEndingAt, ApeTagBytesEndingAt,
                               AppendedId3v2BytesEndingAt}) {
        if (uint32_t bytes = bytesEndingAt(data, end)) return bytes;
    }
    return 0;
}

}  // namespace talvero
