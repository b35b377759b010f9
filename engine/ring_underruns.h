// The ring writer's own account of underruns: how often the play cursor overtook it during one
// play, so that stale sound the program plays can be told from sound lost after it.
#pragma once

#include <cstdint>

namespace talvero {

// Underruns of the play that runs or last ran; PlayFile sets it to 0 before each file.
extern uint32_t g_ringUnderruns;

// Forgets the last cursor read: the next read starts the account (a newly opened device).
void ForgetCursorReads();

// Looks at a read of the play cursor (`cursorBytes` into the ring, at `nowMs` on the tick
// clock) against the previous one and counts one underrun when the cursor has meanwhile
// reached or passed `writeChunk`, the chunk the writer fills next: that chunk still holds the
// previous lap's sound, so the listener hears (or has heard) it again. A cursor that went a
// whole lap or more between two reads (the writer stalled longer than the ring lasts) comes
// back to a place it was before; the laps are told from the time between the reads, at the
// ring's rate, once the cursor is seen to move at all.
void CountUnderrun(uint32_t cursorBytes, uint32_t nowMs, int32_t writeChunk);

}  // namespace talvero
