// Where a file's audio lies: after the tags and any junk at its start, before the tags at its
// end. Only these bytes reach the decoder, so a tag is never heard and the first frame, which
// sets the output's rate, is a frame of the audio.
#pragma once

#include <cstdint>

namespace talvero {

struct AudioRange {
    uint32_t start;  // the first byte handed to the decoder
    uint32_t end;    // one past the last
};

// A frame counts as the first of the audio only when the frames after it agree with it (the
// same MPEG version, layer and rate) or the audio ends with it. Without such a frame the range
// starts after the leading tags and the decoder looks for frames itself.
AudioRange FindAudioRange(const unsigned char* data, uint32_t size);

}  // namespace talvero
