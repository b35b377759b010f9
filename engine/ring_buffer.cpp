#include "engine/ring_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/pcm_conversion.h"
#include "engine/player_state.h"
#include "engine/ring_underruns.h"
#include "platform/debug_output.h"
#include "platform/system_clock.h"

namespace talvero {

using namespace platform;

const int32_t g_chunkCount = 8;
const double g_sampleScale = 32767.0;

// All of these start as zero (static storage); ResetRingBuffer puts them back to it.
int32_t g_chunkFrames;
int32_t g_writeChunk;
int32_t g_playChunk;
int32_t g_deviceOpen;
int32_t g_bufferPlaying;
int32_t g_pcmLeft[kMaxChunkFrames];
int32_t g_pcmRight[kMaxChunkFrames];

namespace {

// One chunk converted to interleaved 16-bit frames, as the output takes it.
int16_t chunkPcm16[2 * kMaxChunkFrames];

uint32_t lastReadPlayChunk;
// Where and since when the feeder last saw the cursor stand, for the stall rule.
uint32_t watchedCursorChunk;
uint32_t watchedSinceMs;
// Reads of the cursor that failed while it was watched, and whether its stall was told.
uint32_t watchedFailedReads;
bool watchedStallTold;

// The silent play of a file whose output did not open: from when, at which rate, and how many
// frames' time has been given to it so far.
bool silentPlay;
uint32_t silentStartMs;
uint32_t silentRate;
uint64_t silentFrames;

void StartWatchingCursor(uint32_t chunk) {
    watchedCursorChunk = chunk;
    watchedSinceMs = TickCountMs();
    watchedFailedReads = 0;
    watchedStallTold = false;
}

// One line on the diagnostic output for each stall, so a play cut short can be told from
// the sound path's own faults.
void TellStall() {
    if (watchedStallTold) return;
    watchedStallTold = true;
    char text[96];
    std::snprintf(text, sizeof text,
                  "TALVERO cursor stood still %u ms in chunk %u (%u failed reads)\n",
                  TickCountMs() - watchedSinceMs, watchedCursorChunk, watchedFailedReads);
    WriteDebugText(text);
}

// True once the cursor has stayed in one chunk for the stall limit.
bool CursorStalled(uint32_t chunk) {
    if (chunk != watchedCursorChunk) {
        StartWatchingCursor(chunk);
        return false;
    }
    if (TickCountMs() - watchedSinceMs < kCursorStallLimitMs) return false;
    TellStall();
    return true;
}

// How long a wait for the cursor to leave `chunk` may last: until the stall rule would give up.
uint32_t CursorWaitLimitMs(uint32_t chunk) {
    if (chunk != watchedCursorChunk) return kCursorStallLimitMs;
    const uint32_t watchedMs = TickCountMs() - watchedSinceMs;
    return watchedMs < kCursorStallLimitMs ? kCursorStallLimitMs - watchedMs : 1;
}

// Waits until chunk slot g_writeChunk is not the one playing. False when the cursor stalled or a
// stop request arrived: the decode loop then stops the buffer at once instead of a chunk later.
bool WaitForWritableChunk() {
    for (;;) {
        const uint32_t heard = GetPlayChunk();
        // A writer ahead of the cursor pauses a millisecond before it looks again (DirectSound's
        // writer always has); a writer in the cursor's own chunk waits for the cursor to leave it.
        if (g_writeChunk >= static_cast<int32_t>(heard)) {
            WaitForSoundProgress(
                g_writeChunk == static_cast<int32_t>(heard) ? CursorWaitLimitMs(heard) : 1);
        }
        g_playChunk = static_cast<int32_t>(GetPlayChunk());
        if (g_writeChunk != g_playChunk) return true;
        if (g_controlRequest.load() == StopRequest) return false;
        if (CursorStalled(static_cast<uint32_t>(g_playChunk))) return false;
    }
}

// Waits until the silent play's clock reaches frame `frame`. False on a stop request.
bool WaitForSilentFrame(uint64_t frame) {
    const uint64_t dueMs = frame * 1000 / silentRate;
    for (;;) {
        const uint32_t elapsedMs = TickCountMs() - silentStartMs;
        if (elapsedMs >= dueMs) return true;
        if (g_controlRequest.load() == StopRequest) return false;
        // With no output open the wait ends at its limit or on a request's wake.
        WaitForSoundProgress(static_cast<uint32_t>(dueMs - elapsedMs));
    }
}

int32_t PlayOutWithoutSound() {
    if (!silentPlay) return 0;
    const uint64_t endFrame = silentFrames + g_leftQueue.Size();
    if (!WaitForSilentFrame(endFrame)) return 0;
    silentFrames = endFrame;
    g_leftQueue.Clear();
    g_rightQueue.Clear();
    return 1;
}

void AdvanceWriteChunk() {
    g_writeChunk = (g_writeChunk + 1) & (g_chunkCount - 1);
}

// Writes the chunk arrays into the next slot and keeps the buffer playing.
void WriteNextChunk() {
    WriteChunk();  // a slot not written keeps its old contents; the writer moves on regardless
    AdvanceWriteChunk();
    StartBuffer();
}

// Lets the output play out what it holds past the cursor. The output gives the wait up when a
// request is posted: a stop ends the play-out, a volume change is applied (the decode loop no
// longer runs to do it) and the play-out goes on.
int32_t FinishOutput() {
    for (;;) {
        const int32_t finished = FinishSoundOutput();
        if (finished >= 0) return finished;
        const int32_t request = g_controlRequest.load();
        if (request == StopRequest) return 0;
        if (request != VolumeRequest) continue;  // a wake whose request was served already
        ApplyRequestedVolume();
    }
}

}  // namespace

void ApplyRequestedVolume() {
    // The request is cleared before the level is read. A volume request writes its level
    // before the request word, so a press that comes meanwhile is either read here or stays
    // posted for the next pass; clearing after the read would lose it. A stop posted since is
    // not cleared.
    int32_t expected = VolumeRequest;
    g_controlRequest.compare_exchange_strong(expected, NoRequest);
    SetBufferVolume(g_requestedVolume.load());
}

int32_t OpenSoundDevice(WindowHandle window) {
    if (g_deviceOpen) return 0;
    int32_t chunkFrames = g_sampleRate.load() / 60;
    if (chunkFrames <= 0 || chunkFrames > kMaxChunkFrames) return 0;
    g_chunkFrames = chunkFrames;
    std::fill_n(g_pcmLeft, g_chunkFrames, 0);
    std::fill_n(g_pcmRight, g_chunkFrames, 0);
    g_writeChunk = 0;
    g_playChunk = 0;
    if (!OpenSoundOutput(window, static_cast<uint32_t>(g_sampleRate.load()),
                         static_cast<uint32_t>(g_chunkFrames),
                         static_cast<uint32_t>(g_chunkCount))) {
        silentPlay = true;
        silentStartMs = TickCountMs();
        silentRate = static_cast<uint32_t>(g_sampleRate.load());
        silentFrames = 0;
        return 0;
    }
    g_deviceOpen = 1;
    lastReadPlayChunk = 0;
    StartWatchingCursor(0);
    return 1;
}

void CloseSoundDevice() {
    silentPlay = false;
    if (!g_deviceOpen) return;
    FillSilence();
    CloseSoundOutput();
    g_bufferPlaying = 0;
    g_deviceOpen = 0;
}

uint32_t GetPlayChunk() {
    uint32_t chunk = 0;
    if (GetHeardChunk(&chunk)) {
        CountUnderrun(lastReadPlayChunk, chunk, g_writeChunk);
        lastReadPlayChunk = chunk;
        // The stall rule times the cursor from the first read that found it in its chunk: a
        // writer whose wait ends when the cursor moves may not look again before it returns.
        if (chunk != watchedCursorChunk) StartWatchingCursor(chunk);
    } else {
        ++watchedFailedReads;
    }
    return lastReadPlayChunk;
}

int32_t WriteChunk() {
    ScaleChunk(g_chunkLeft, g_sampleScale, g_chunkFrames, g_pcmLeft);
    ScaleChunk(g_chunkRight, g_sampleScale, g_chunkFrames, g_pcmRight);
    ConvertChunkTo16Bit(g_pcmLeft, g_pcmRight, g_chunkFrames, chunkPcm16);
    return WriteSoundChunk(static_cast<uint32_t>(g_writeChunk), chunkPcm16);
}

int32_t FillSilence() {
    if (!g_deviceOpen) return 0;
    return SilenceSoundRing();
}

int32_t StartBuffer() {
    if (g_bufferPlaying) return 1;
    if (!StartSoundOutput()) return 0;
    g_bufferPlaying = 1;
    return 1;
}

int32_t StopBuffer() {
    if (!g_bufferPlaying) return 1;
    if (!StopSoundOutput()) return 0;
    g_bufferPlaying = 0;
    return 1;
}

int32_t SetBufferVolume(int32_t volumeInHundredthsDb) {
    SetSoundLevel(volumeInHundredthsDb);  // nothing to set while no output is open
    return 1;
}

void FeedRingBuffer() {
    const size_t chunkFrames = static_cast<size_t>(g_chunkFrames);
    while (g_leftQueue.HasStorage() && g_leftQueue.Size() > chunkFrames) {
        if (!WaitForWritableChunk()) return;
        // Only whole chunks of queued samples are written, so no sample is ever repeated; the
        // rest waits for the next decoded frame.
        do {
            TakeChunk();
            WriteNextChunk();
        } while (g_writeChunk != g_playChunk && g_leftQueue.Size() > chunkFrames);
    }
}

void PaceWithoutSound() {
    if (!silentPlay) return;
    const size_t chunkFrames = static_cast<size_t>(g_chunkFrames);
    while (g_leftQueue.HasStorage() && g_leftQueue.Size() > chunkFrames) {
        if (!WaitForSilentFrame(silentFrames)) return;
        TakeChunk();
        silentFrames += chunkFrames;
    }
}

int32_t PlayOutRingBuffer() {
    if (!g_deviceOpen) return PlayOutWithoutSound();
    const size_t chunkFrames = static_cast<size_t>(g_chunkFrames);
    FeedRingBuffer();
    if (g_leftQueue.Size() > chunkFrames) return 0;  // the cursor stalled, or a stop request

    size_t rest = g_leftQueue.Size();
    if (rest == 0 && !g_bufferPlaying) return 1;  // nothing was ever written
    if (rest > 0) {
        if (!WaitForWritableChunk()) return 0;
        std::copy_n(g_leftQueue.Front(), rest, g_chunkLeft);
        std::copy_n(g_rightQueue.Front(), rest, g_chunkRight);
        std::fill(g_chunkLeft + rest, g_chunkLeft + chunkFrames, 0.0f);
        std::fill(g_chunkRight + rest, g_chunkRight + chunkFrames, 0.0f);
        g_leftQueue.Clear();
        g_rightQueue.Clear();
        WriteNextChunk();
    }

    // Silence follows the sound, and the buffer stops once the cursor is in the last silent
    // slot. An output's cursor may run ahead of the listener by what the sound system still
    // holds (Wine's mixer, or DirectSound over the system's audio engine, by tens of
    // milliseconds on a busy machine): the silent slots before the last one keep that much
    // sound from being cut when the output stops.
    std::fill_n(g_chunkLeft, chunkFrames, 0.0f);
    std::fill_n(g_chunkRight, chunkFrames, 0.0f);
    int32_t endChunk = g_writeChunk;
    for (int32_t silent = 0; silent < kSilentChunksAfterSound; ++silent) {
        endChunk = g_writeChunk;
        if (!WaitForWritableChunk()) return 0;
        WriteNextChunk();
    }

    const uint32_t ringMs = static_cast<uint32_t>(1000 * g_chunkCount / 60 + 1);
    const uint32_t startMs = TickCountMs();
    StartWatchingCursor(GetPlayChunk());
    for (;;) {
        uint32_t playing = GetPlayChunk();
        if (static_cast<int32_t>(playing) == endChunk) return FinishOutput();
        if (g_controlRequest.load() == StopRequest) return 0;
        if (CursorStalled(playing)) return 0;
        if (TickCountMs() - startMs > ringMs + kCursorStallLimitMs) return 0;
        WaitForSoundProgress(CursorWaitLimitMs(playing));
    }
}

void ResetRingBuffer() {
    CloseSoundOutput();
    g_chunkFrames = 0;
    g_writeChunk = 0;
    g_playChunk = 0;
    g_deviceOpen = 0;
    g_bufferPlaying = 0;
    memset(g_pcmLeft, 0, sizeof g_pcmLeft);
    memset(g_pcmRight, 0, sizeof g_pcmRight);
    memset(chunkPcm16, 0, sizeof chunkPcm16);
    lastReadPlayChunk = 0;
    watchedCursorChunk = 0;
    watchedSinceMs = 0;
    watchedFailedReads = 0;
    watchedStallTold = false;
    silentPlay = false;
    silentStartMs = 0;
    silentRate = 0;
    silentFrames = 0;
    g_ringUnderruns = 0;
}

}  // namespace talvero
