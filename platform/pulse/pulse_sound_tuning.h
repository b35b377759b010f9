// A setting of the libpulse output for benchmarks that weigh it; the programs never change it.
#pragma once

#include <cstdint>

namespace talvero::pulse {

// The server's buffer unless a benchmark sets another: how far what is handed over runs ahead
// of the listener. Long enough that the server renders in long periods and that the writer may
// be held off for a good part of a second without a gap; Stop flushes it and the level is the
// server's, so neither waits for it (bench/RESULTS.md weighs the lengths).
constexpr uint32_t kDefaultServerBufferMs = 500;

// The server's buffer for streams opened from now on, in milliseconds (0 goes back to the
// default).
void SetServerBufferMs(uint32_t bufferMs);

}  // namespace talvero::pulse
