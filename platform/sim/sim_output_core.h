// What both simulated sound outputs are made of beneath their own state: the lock, the looping
// ring and the volume hook. Each output's state starts with this core and the output gives it
// out by TheOutputCore(), so that the functions of sim_sound.h, the same for every output, are
// written once (sim_output_core.cpp).
#pragma once

#include <mutex>

#include "platform/sim/sim_lock.h"
#include "platform/sim/sim_ring.h"
#include "platform/sim/sim_sound.h"

namespace talvero::sim {

struct SimOutputCore {
    SpinLock lock;  // protects everything of the output, its own state included
    SimRing ring;
    SimHook volumeHook = nullptr;
    void* volumeHookContext = nullptr;
};

// The core of the output the program links; defined by that output.
SimOutputCore& TheOutputCore();

// Forgets the ring, its capture included, and the volume hook. With the lock held.
void ResetOutputCore(SimOutputCore& core);

// Right after a volume is set: runs the hook of CallAfterNextSetVolume, once, after releasing
// the lock (the hook may block, and a test thread looks at the output meanwhile).
void RunVolumeHook(SimOutputCore& core, std::unique_lock<SpinLock>& hold);

}  // namespace talvero::sim
