// The sound seam's contract, the same cases against every output that runs here: the ring opens
// silent at its rate and plays looping from slot 0 once started, the heard slot moves forward
// through every slot and across the wrap, at the sound's pace less what the output keeps ahead
// of the listener, while a writer refreshes the slots behind it as the engine does, Stop holds
// the heard slot where it is, and the output closes and opens again at another rate. Outputs on real sound run in real time: each case plays a few laps of the ring.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "platform/linux/sound_output_functions.h"
#include "platform/pulse/pulse_sound.h"
#include "platform/pulse/pulse_sound_tuning.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sim/sim_sound.h"
#include "tests/support/temp_files.h"
#include "tests/unit/sound_output/pulse_server.h"

namespace talvero {
namespace {

using platform::SoundOutputFunctions;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kChunkCount = 8;

struct Output {
    SoundOutputFunctions functions;
    bool realTime;  // its heard slot moves with the host's clock
    // How far its slot being heard may run ahead of the listener (sound it keeps of its own),
    // and so the largest step that slot may take at once, in slots.
    uint32_t aheadInMs;
    uint32_t largestStep;
    int lapsToPlay;  // enough that the pace shows beyond what it keeps ahead
};

// The simulated output is the seam's own functions in this program (it plays on the virtual
// clock, which its wait moves on); it has nothing to end.
void ResetSimulatedOutput() {
    sim::ResetSoundDevice();
}
const SoundOutputFunctions kSimulated = {
    "sim", platform::NameSoundOutput, platform::OpenSoundOutput, platform::CloseSoundOutput,
    platform::WriteSoundChunk, platform::SilenceSoundRing, platform::StartSoundOutput,
    platform::FinishSoundOutput, platform::StopSoundOutput, platform::GetHeardChunk,
    platform::WaitForSoundProgress, platform::WakeSoundWaiter, platform::SetSoundLevel,
    ResetSimulatedOutput};

// The outputs, with what each needs around it: libpulse a server of the suite's own, SDL its disk
// driver (which writes what it plays to a file, in real time).
std::vector<Output> Outputs() {
    // The server's buffer lies ahead of libpulse's slot being heard, which takes up to all the
    // written slots at once.
    return {
        {kSimulated, false, 0, 4, 3},
        {TALVERO_SOUND_OUTPUT_FUNCTIONS(pulse, "pulse"), true, pulse::kDefaultServerBufferMs,
         kChunkCount - 1, 12},
        {TALVERO_SOUND_OUTPUT_FUNCTIONS(sdl, "sdl"), true, 0, 4, 3},
    };
}

struct Case {
    Output output;
    uint32_t sampleRate;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Output& output : Outputs()) {
        for (uint32_t rate : {22050u, 44100u, 48000u})
            cases.push_back({output, rate});
    }
    return cases;
}

// A chunk whose every frame names its slot and lap, never silent.
std::vector<int16_t> ChunkFor(uint32_t slot, int lap, uint32_t chunkFrames) {
    return std::vector<int16_t>(size_t{chunkFrames} * 2,
                                static_cast<int16_t>(1000 + 100 * lap + static_cast<int>(slot)));
}

class SoundOutputContract : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() {
        server_ = new testing::PulseServer;
        serverUp_ = server_->Start(44100);
        scratch_ = new testing::TempFolder;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", scratch_->PathOf("sdl.raw").c_str(), 1);
    }
    static void TearDownTestSuite() {
        for (const Output& output : Outputs())
            output.functions.shutDown();
        delete server_;
        server_ = nullptr;
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        ResetSimulatedOutput();
        ASSERT_TRUE(serverUp_) << "the test's sound server did not start";
    }
    void TearDown() override {
        GetParam().output.functions.close();
        ResetSimulatedOutput();
    }

    static uint32_t Heard(const SoundOutputFunctions& output) {
        uint32_t slot = 99;
        EXPECT_EQ(output.getHeardChunk(&slot), 1);
        return slot;
    }

    static testing::PulseServer* server_;
    static bool serverUp_;
    static testing::TempFolder* scratch_;
};

testing::PulseServer* SoundOutputContract::server_ = nullptr;
bool SoundOutputContract::serverUp_ = false;
testing::TempFolder* SoundOutputContract::scratch_ = nullptr;

TEST_P(SoundOutputContract, PlaysTheRingLoopingAcrossTheWrapAndStopsWhereItIs) {
    const SoundOutputFunctions& output = GetParam().output.functions;
    const uint32_t rate = GetParam().sampleRate;
    const int lapsToPlay = GetParam().output.lapsToPlay;
    const uint32_t chunkFrames = rate / 60;

    uint32_t slot = 0;
    EXPECT_EQ(output.getHeardChunk(&slot), 0) << "closed";
    ASSERT_EQ(output.open(nullptr, rate, chunkFrames, kChunkCount), 1);
    EXPECT_EQ(output.open(nullptr, rate, chunkFrames, kChunkCount), 0) << "already open";
    EXPECT_EQ(Heard(output), 0u) << "not started";
    EXPECT_EQ(output.writeChunk(kChunkCount, ChunkFor(0, 0, chunkFrames).data()), 0);
    EXPECT_EQ(output.setLevel(0), 1);

    // As the engine starts: every slot but the heard one written, then playing.
    for (uint32_t s = 1; s < kChunkCount; ++s)
        ASSERT_EQ(output.writeChunk(s, ChunkFor(s, 0, chunkFrames).data()), 1);
    const auto started = Clock::now();
    ASSERT_EQ(output.start(), 1);
    EXPECT_EQ(output.start(), 1) << "already playing";

    // The writer's loop: refresh every slot the listener has left, until a few laps are heard.
    uint32_t last = 0;
    int laps = 0;
    int steps = 0;
    std::vector<uint32_t> seen;
    while (laps < lapsToPlay && Clock::now() - started < std::chrono::seconds(5)) {
        output.waitForProgress(100);
        uint32_t heard = Heard(output);
        if (heard == last) continue;
        uint32_t step = (heard + kChunkCount - last) % kChunkCount;
        EXPECT_LE(step, GetParam().output.largestStep) << "from slot " << last << " to " << heard;
        for (uint32_t s = last; s != heard; s = (s + 1) % kChunkCount) {
            if (s == kChunkCount - 1) ++laps;
            output.writeChunk(s, ChunkFor(s, laps + 1, chunkFrames).data());
        }
        seen.push_back(heard);
        ++steps;
        last = heard;
    }
    const auto elapsed = Clock::now() - started;
    EXPECT_EQ(laps, lapsToPlay) << "the heard slot stopped moving at " << last;
    EXPECT_GE(steps, 8) << "the heard slot moved in too few steps";
    if (GetParam().output.realTime) {
        // Not faster than the sound itself, less what the output keeps ahead of the listener: a
        // lap lasts 8/60 s. SDL's cursor is where its callback copied to, up to two callbacks
        // (21 ms) ahead of the sound from the start.
        EXPECT_GE(elapsed, std::chrono::milliseconds(lapsToPlay * 1000 * 8 / 60 - 2 * 1000 / 60 -
                                                     GetParam().output.aheadInMs));
    }

    ASSERT_EQ(output.stop(), 1);
    uint32_t stoppedAt = Heard(output);
    output.waitForProgress(50);
    EXPECT_EQ(Heard(output), stoppedAt) << "moved after Stop";
    EXPECT_EQ(output.stop(), 1) << "already stopped";

    output.close();
    output.close();
    EXPECT_EQ(output.getHeardChunk(&slot), 0) << "closed";
    EXPECT_EQ(output.writeChunk(0, ChunkFor(0, 0, chunkFrames).data()), 0) << "closed";

    const uint32_t otherRate = rate == 48000 ? 22050 : 48000;
    ASSERT_EQ(output.open(nullptr, otherRate, otherRate / 60, kChunkCount), 1);
    EXPECT_EQ(Heard(output), 0u) << "reopened";
}

// A waiter wakes when asked to, whether the request came before the wait or during it, long
// before its limit.
TEST_P(SoundOutputContract, WakesTheWaiterOnRequest) {
    const SoundOutputFunctions& output = GetParam().output.functions;
    ASSERT_EQ(output.open(nullptr, GetParam().sampleRate, GetParam().sampleRate / 60, 8), 1);
    output.wakeWaiter();
    auto before = Clock::now();
    output.waitForProgress(5000);
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(2)) << "a wake before the wait";

    std::thread waker([&output] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        output.wakeWaiter();
    });
    before = Clock::now();
    output.waitForProgress(5000);
    waker.join();
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(2)) << "a wake during the wait";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.output.functions.name) + "_" +
           std::to_string(info.param.sampleRate);
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, SoundOutputContract, ::testing::ValuesIn(Cases()),
                         CaseName);

}  // namespace
}  // namespace talvero
