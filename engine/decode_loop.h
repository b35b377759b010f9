// The decode loop: one MPEG audio stream in memory, decoded frame by frame with libmad while the
// player thread keeps the sound fed and answers stop and volume requests between frames.
#pragma once

#include <cstdint>

#include <mad.h>

#include "engine/audio_range.h"
#include "platform/sound_output.h"

namespace talvero {

// The callbacks' data: the file in memory and what is not yet handed to libmad.
struct DecodeInput {
    const unsigned char* data;  // the file's first byte; reported offsets count from here
    uint32_t size;              // bytes not yet handed over: the audio at first, 0 afterwards
    // The file's audio, without its tags. At least MAD_BUFFER_GUARD bytes follow it in memory
    // (a tag's, or the zeros after the file), so that libmad can decode the last frame; the lost
    // sync that these bytes cause is the end of the data.
    AudioRange audio;
};

// Runs the stream with the callbacks, data and options of the decoder record (its own run
// operation is not used). 0 finished (input used up, stop request, MAD_FLOW_STOP), -1 failed.
int32_t RunDecodeLoop(platform::WindowHandle window, struct mad_decoder* decoder);

// Hands the audio (and the guard bytes after it) to the stream on the first call; stops on the
// next.
enum mad_flow InputCallback(void* data, struct mad_stream* stream);
// Reports a skipped frame on standard error and goes on.
enum mad_flow ErrorCallback(void* data, struct mad_stream* stream, struct mad_frame* frame);

}  // namespace talvero
