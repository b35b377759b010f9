#include "engine/file_loading.h"

#include <mad.h>

#include <cstring>
#include <new>

#include "engine/audio_range.h"
#include "engine/decode_loop.h"
#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "engine/ring_underruns.h"
#include "engine/sample_queues.h"
#include "platform/file_reader.h"

namespace talvero {

// The whole file being decoded, or null. Player thread only; tests look at it through
// tests/support/file_block.h.
unsigned char* g_fileBuffer = nullptr;

namespace {

// The block for a file: its size plus the spare bytes, or 0 when the size cannot be read.
// False when the file is too large for one 32-bit block.
bool FileBlockBytes(platform::FileHandle file, uint32_t* blockBytes) {
    uint64_t fileBytes = 0;
    if (!platform::GetFileSizeInBytes(file, &fileBytes)) {
        *blockBytes = 0;
        return true;
    }
    uint64_t bytes = fileBytes + kFileBlockSpareBytes;
    if (bytes > UINT32_MAX) return false;
    *blockBytes = static_cast<uint32_t>(bytes);
    return true;
}

}  // namespace

int32_t LoadAndPlayFile(platform::WindowHandle window, const char* path) {
    platform::FileHandle file = platform::OpenFileForReading(path);
    if (file == platform::kInvalidFile) return 0;

    // A file that cannot be held in one block is treated like one that does not open.
    uint32_t blockBytes = 0;
    if (!FileBlockBytes(file, &blockBytes)) {
        platform::CloseFile(file);
        return 0;
    }
    g_fileBuffer = new (std::nothrow) unsigned char[blockBytes];
    if (g_fileBuffer == nullptr) {
        platform::CloseFile(file);
        return 0;
    }
    uint32_t bytesRead = 0;
    platform::ReadFileBytes(file, g_fileBuffer, blockBytes, &bytesRead);
    platform::CloseFile(file);
    // The guard bytes libmad needs after the data come from the spare space; a file that grew
    // since its size was read gives up its tail for them.
    if (blockBytes < MAD_BUFFER_GUARD) {
        bytesRead = 0;
    } else {
        if (bytesRead > blockBytes - MAD_BUFFER_GUARD) bytesRead = blockBytes - MAD_BUFFER_GUARD;
        memset(g_fileBuffer + bytesRead, 0, MAD_BUFFER_GUARD);
    }

    // Requests posted before this point were meant for the previous file.
    g_controlRequest.store(NoRequest);
    CloseSoundDevice();
    platform::NameSoundOutput(path);
    // Nothing of the previous file is heard in this one.
    g_leftQueue.Clear();
    g_rightQueue.Clear();
    g_ringUnderruns = 0;

    DecodeBuffer(g_fileBuffer, bytesRead, window);

    delete[] g_fileBuffer;
    g_fileBuffer = nullptr;
    // A file that was not stopped is heard to its last sample before the buffer stops.
    if (g_controlRequest.load() != StopRequest) PlayOutRingBuffer();
    StopBuffer();
    return 1;
}

int32_t DecodeBuffer(const unsigned char* data, uint32_t size, platform::WindowHandle window) {
    // Tags and junk around the audio are never handed to libmad: it would take some of their
    // bytes for frames, play them and open the output at their rate.
    const AudioRange audio = FindAudioRange(data, size);
    DecodeInput input{data, audio.end - audio.start, audio};
    struct mad_decoder decoder;
    mad_decoder_init(&decoder, &input, InputCallback, nullptr, nullptr, OutputCallback,
                     ErrorCallback, nullptr);
    int32_t result = RunDecodeLoop(window, &decoder);
    decoder.sync = nullptr;
    mad_decoder_finish(&decoder);
    return result;
}

}  // namespace talvero
