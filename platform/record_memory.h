// Record-memory seam: blocks for long arrays of fixed-size records, each written whole soon
// after it is handed out. A block is large and aligned to its size, so that a system offering
// large pages can back it with one: a long playlist then costs a page fault per block instead of
// one per small page, which on a virtual machine is most of the time it takes to load.
#pragma once

#include <cstddef>

namespace talvero::platform {

constexpr size_t kRecordBlockBytes = size_t{2} << 20;

// A block of kRecordBlockBytes, its content undefined; nullptr when the memory cannot be had.
void* AllocateRecordBlock();
// Gives back a block from AllocateRecordBlock (nullptr does nothing).
void ReleaseRecordBlock(void* block);

}  // namespace talvero::platform
