#include "engine/ring_underruns.h"

#include "engine/player_state.h"
#include "engine/ring_buffer.h"

namespace talvero {

uint32_t g_ringUnderruns = 0;

namespace {

bool haveRead = false;
uint32_t lastCursorBytes = 0;
uint32_t lastReadMs = 0;

}  // namespace

void ForgetCursorReads() {
    haveRead = false;
}

void CountUnderrun(uint32_t cursorBytes, uint32_t nowMs, int32_t writeChunk) {
    const uint32_t chunkBytes = static_cast<uint32_t>(g_chunkFrames * g_bytesPerFrame);
    const uint32_t ringBytes = chunkBytes * static_cast<uint32_t>(g_chunkCount);
    const bool first = !haveRead;
    const uint32_t previousBytes = lastCursorBytes;
    const uint32_t elapsedMs = nowMs - lastReadMs;
    haveRead = true;
    lastCursorBytes = cursorBytes;
    lastReadMs = nowMs;
    if (first || chunkBytes == 0 || cursorBytes == previousBytes) return;

    const uint32_t moved = (cursorBytes + ringBytes - previousBytes) % ringBytes;
    // How far the cursor may go before it enters the chunk the writer fills next: a writer
    // that has caught up waits in the cursor's own chunk, a whole lap ahead.
    const uint32_t previousChunk = previousBytes / chunkBytes;
    uint32_t freshChunks =
        (static_cast<uint32_t>(writeChunk) + static_cast<uint32_t>(g_chunkCount) - previousChunk) %
        static_cast<uint32_t>(g_chunkCount);
    if (freshChunks == 0) freshChunks = static_cast<uint32_t>(g_chunkCount);
    const uint32_t reach = freshChunks * chunkBytes - previousBytes % chunkBytes;
    // Whole laps since the last read, from the time at the ring's rate (rounded to the nearest
    // lap, so that a cursor a little slower or faster than the clock adds none).
    const uint64_t clockBytes = static_cast<uint64_t>(elapsedMs) *
                                static_cast<uint64_t>(g_sampleRate.load()) *
                                static_cast<uint64_t>(g_bytesPerFrame) / 1000;
    const uint64_t laps = clockBytes > moved ? (clockBytes - moved + ringBytes / 2) / ringBytes : 0;
    if (laps > 0 || moved >= reach) ++g_ringUnderruns;
}

}  // namespace talvero
