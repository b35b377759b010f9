// What both simulated sound outputs are made of beneath their own state: the lock, the looping
// ring, the volume hook and the injected failures. Each output's state starts with this core and
// the output gives it out by TheOutputCore(), so that the functions of sim_sound.h, the same for
// every output, are written once (sim_output_core.cpp).
#pragma once

#include <mutex>

#include "platform/sim/sim_lock.h"
#include "platform/sim/sim_ring.h"
#include "platform/sim/sim_sound.h"

namespace talvero::sim {

struct InjectedFailure {
    bool active = false;
    bool forGood = false;
    int32_t code = 0;
};

struct SimOutputCore {
    SpinLock lock;  // protects everything of the output, its own state included
    SimRing ring;
    SimHook volumeHook = nullptr;
    void* volumeHookContext = nullptr;
    // By the operation's number (sim_sound.h).
    InjectedFailure failures[kMaxOutputOperations];
    int calls[kMaxOutputOperations] = {};
};

// Defined by each output: its core, and the reset of its own state beyond the core (with the lock
// held), both for ResetSoundDevice.
SimOutputCore& TheOutputCore();
void ResetOwnState();

// Counts a call of the operation; the code of the failure armed for it (used up unless it is for
// good), or 0 when none is. With the lock held.
int32_t TakeInjectedFailure(SimOutputCore& core, int operation);

// Right after a volume is set: runs the hook of CallAfterNextSetVolume, once, after releasing
// the lock (the hook may block, and a test thread looks at the output meanwhile).
void RunVolumeHook(SimOutputCore& core, std::unique_lock<SpinLock>& hold);

}  // namespace talvero::sim
