// The random pick's generator: the C runtime's rand, carried here so that every platform makes
// the same sequence of picks. Never seeded; the state starts at 1 in every run.
#include <cstdint>

#include "ui/main_dialog.h"

namespace talvero {
namespace {
uint32_t randomState = 1;  // user-interface thread only
}  // namespace

int NextRandom() {
    randomState = randomState * 214013u + 2531011u;  // wraps modulo 2^32
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

void ResetRandom() {
    randomState = 1;
}

}  // namespace talvero
