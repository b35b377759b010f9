// The ring writer's own account of underruns: how often the play cursor overtook it during one
// play, so that stale sound the program plays can be told from sound lost after it.
#pragma once

#include <cstdint>

namespace talvero {

// Underruns of the play that runs or last ran; PlayFile sets it to 0 before each file.
extern uint32_t g_ringUnderruns;

// Counts one underrun when the cursor, read at `cursorChunk` after it was last read at
// `previousChunk`, has reached or passed `writeChunk`, the chunk the writer fills next: that
// chunk still holds the previous lap's sound, so the listener hears (or has heard) it again.
// The cursor is read every few milliseconds while the buffer plays; a move of a whole lap or
// more between two reads is seen only as its remainder. The time between the reads cannot tell
// such a lap either: when the whole process is held up, the cursor stands still as long as the
// writer does. A lap the writer missed is stale sound in a recording, which its check fails.
void CountUnderrun(uint32_t previousChunk, uint32_t cursorChunk, int32_t writeChunk);

}  // namespace talvero
