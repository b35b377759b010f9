/*
 * Decodes a whole file in one pass with libmad and collects the samples, frame offsets and first
 * header values that tests compare the player with. The bytes are copied with a zero guard behind
 * them, and the loop runs until libmad reports an error it cannot recover from. Fixture files are
 * read whole into memory for it.
 */
#include "tests/support/reference_decoder.h"

#include <mad.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace talvero::testing {

namespace {

// The sine keeps the value within -1 to 1, so the scaled one stays within -32767 to 32767. The
// cast to int32_t drops the fraction toward zero.
int16_t ReferenceSample(mad_fixed_t fixedPoint) {
    float shaped =
        static_cast<float>(std::sin(static_cast<double>(fixedPoint) * 2.8795393746894325e-9));
    auto scaled = static_cast<int32_t>(static_cast<double>(shaped) * 32767.0);
    return static_cast<int16_t>(std::clamp(scaled, -32768, 32767));
}

}  // namespace

ReferenceSound DecodeReference(const std::vector<unsigned char>& fileBytes) {
    ReferenceSound sound;
    if (fileBytes.empty()) return sound;
    std::vector<unsigned char> bytes(fileBytes);
    bytes.resize(fileBytes.size() + MAD_BUFFER_GUARD, 0);

    // The stream reads from bytes in place, so that vector must stay unchanged until the stream is
    // finished.
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    mad_synth_init(&synth);
    mad_stream_buffer(&stream, bytes.data(), bytes.size());
    for (;;) {
        if (mad_frame_decode(&frame, &stream) == -1) {
            // Running out of input is among the unrecoverable errors, so this is also the normal
            // way out of the loop.
            if (!MAD_RECOVERABLE(stream.error)) break;
            auto offset = static_cast<size_t>(stream.this_frame - bytes.data());
            // An error at or behind the file's end comes from the guard bytes and is not counted.
            if (offset < fileBytes.size()) sound.skippedFrames++;
            continue;
        }
        sound.frameOffsets.push_back(static_cast<size_t>(stream.this_frame - bytes.data()));
        // Zero stands for not yet set, so later frames leave the first rate and bit rate alone.
        if (sound.firstSampleRate == 0) {
            sound.firstSampleRate = frame.header.samplerate;
            sound.firstBitRate = static_cast<uint32_t>(frame.header.bitrate);
        }
        mad_synth_frame(&synth, &frame);
        const mad_pcm& pcm = synth.pcm;
        for (unsigned i = 0; i < pcm.length; ++i) {
            sound.samples.push_back(ReferenceSample(pcm.samples[0][i]));
            sound.samples.push_back(ReferenceSample(pcm.samples[pcm.channels == 2 ? 1 : 0][i]));
        }
    }
    mad_synth_finish(&synth);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
    return sound;
}

std::string FixturePath(const std::string& name) {
    return std::string(TALVERO_FIXTURE_DIR) + "/" + name;
}

std::vector<unsigned char> ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    // A file that cannot be opened gives an empty vector, for which DecodeReference returns an
    // empty sound.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace talvero::testing
