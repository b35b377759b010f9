// Comparing what the listener heard with what libmad decodes from the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace talvero::testing {

// True when heard is silence, then every decoded sample once and in order, then silence. The
// first sample that is not silent lines the two up; a decoded stream of pure silence needs only
// enough silence.
bool HeardWholeAndInOrder(const std::vector<int16_t>& heard, const std::vector<int16_t>& decoded);

}  // namespace talvero::testing
