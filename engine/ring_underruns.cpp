#include "engine/ring_underruns.h"

#include "engine/ring_buffer.h"

namespace talvero {

uint32_t g_ringUnderruns = 0;

void CountUnderrun(uint32_t previousChunk, uint32_t cursorChunk, int32_t writeChunk) {
    const uint32_t mask = static_cast<uint32_t>(g_chunkCount - 1);
    const uint32_t moved = (cursorChunk - previousChunk) & mask;
    if (moved == 0) return;
    // The chunks after the cursor's, up to the writer's, hold fresh sound. A writer that has
    // caught up waits in the cursor's own chunk, a whole lap ahead.
    uint32_t freshAhead = (static_cast<uint32_t>(writeChunk) - previousChunk) & mask;
    if (freshAhead == 0) freshAhead = static_cast<uint32_t>(g_chunkCount);
    if (moved >= freshAhead) ++g_ringUnderruns;
}

}  // namespace talvero
