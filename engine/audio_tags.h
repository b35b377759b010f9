// The tags that files carry before and after their audio (ID3v2 at the start; ID3v1, APEv2,
// Lyrics3 and appended ID3v2 at the end), measured by what their headers and footers state.
// Their bytes are metadata: libmad would take some of them for frames and play them.
#pragma once

#include <cstdint>

namespace talvero {

// The length of the ID3v2 tag that starts at bytes (header, extended header, frames, padding
// and footer), or 0 when no valid tag header is there or the tag would run past available.
uint32_t Id3v2TagBytesAt(const unsigned char* bytes, uint32_t available);

// The length of one tag that ends exactly at data + end, or 0 when none does.
uint32_t TrailingTagBytes(const unsigned char* data, uint32_t end);

}  // namespace talvero
