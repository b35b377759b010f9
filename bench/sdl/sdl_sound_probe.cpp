// Measures the SDL sound output (platform/sdl) alone, for choosing its callback size and for the
// Linux playback benchmarks. FRAMES is the callback size in frames (0: the built-in choice).
//
//   talvero_sdl_sound_probe edges FRAMES     a ring holding a tone at 44.1 kHz is opened, played
//                                            for a second and stopped; prints "open at US",
//                                            "play at US" and "stop at US" (host clock,
//                                            microseconds since 1970) just before each call
//   talvero_sdl_sound_probe cursor FRAMES    plays silence for two seconds, reading the heard
//                                            chunk every millisecond; prints how often it moved
//                                            and its longest standstill
//   talvero_sdl_sound_probe play FRAMES FILE plays the file through the engine, as the player
//                                            thread does, and closes the output
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/player_control.h"
#include "engine/ring_buffer.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_sound_tuning.h"

using namespace std::chrono_literals;

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kChunkFrames = kRate / 60;
constexpr uint32_t kChunkCount = 8;

long long HostMicroseconds() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

void Stamp(const char* what) {
    std::printf("%s at %lld\n", what, HostMicroseconds());
    std::fflush(stdout);
}

// The output as the engine opens it, the ring holding a 441 Hz square wave or silence.
class ProbeRing {
  public:
    bool Open(bool tone) {
        namespace sdl = talvero::sdl;
        if (!sdl::OpenSoundOutput(nullptr, kRate, kChunkFrames, kChunkCount)) return false;
        open_ = true;
        std::vector<int16_t> chunk(2 * kChunkFrames);
        for (uint32_t slot = 0; slot < kChunkCount; ++slot) {
            for (uint32_t i = 0; i < chunk.size(); ++i) {
                uint32_t frame = slot * kChunkFrames + i / 2;
                chunk[i] = !tone ? 0 : frame % 100 < 50 ? 8000 : -8000;
            }
            if (!sdl::WriteSoundChunk(slot, chunk.data())) return false;
        }
        return true;
    }
    ~ProbeRing() {
        if (open_) talvero::sdl::CloseSoundOutput();
    }

  private:
    bool open_ = false;
};

int Edges() {
    Stamp("open");
    ProbeRing ring;
    if (!ring.Open(true)) return 1;
    Stamp("play");
    talvero::sdl::StartSoundOutput();
    std::this_thread::sleep_for(1s);
    Stamp("stop");
    talvero::sdl::StopSoundOutput();
    std::this_thread::sleep_for(300ms);
    return 0;
}

int Cursor() {
    ProbeRing ring;
    if (!ring.Open(false)) return 1;
    talvero::sdl::StartSoundOutput();
    using Clock = std::chrono::steady_clock;
    uint32_t last = 0;
    talvero::sdl::GetHeardChunk(&last);
    auto start = Clock::now(), lastMove = start;
    double longestStillInMs = 0;
    int moves = 0;
    while (Clock::now() - start < 2s) {
        std::this_thread::sleep_for(1ms);
        uint32_t chunk = 0;
        talvero::sdl::GetHeardChunk(&chunk);
        if (chunk == last) continue;
        auto now = Clock::now();
        double stillInMs = std::chrono::duration<double, std::milli>(now - lastMove).count();
        if (moves > 0 && stillInMs > longestStillInMs) longestStillInMs = stillInMs;
        lastMove = now;
        last = chunk;
        ++moves;
    }
    talvero::sdl::StopSoundOutput();
    std::printf("heard chunk moves per second %.1f longest standstill ms %.1f\n", moves / 2.0,
                longestStillInMs);
    return 0;
}

int Play(const char* path) {
    int32_t opened = talvero::g_player.PlayFile(nullptr, path);
    talvero::CloseSoundDevice();
    return opened == 1 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: talvero_sdl_sound_probe edges FRAMES\n"
                 "       talvero_sdl_sound_probe cursor FRAMES\n"
                 "       talvero_sdl_sound_probe play FRAMES FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    talvero::sdl::SetCallbackFrames(static_cast<uint16_t>(std::atoi(argv[2])));
    int status = 2;
    if (mode == "edges" && argc == 3) {
        status = Edges();
    } else if (mode == "cursor" && argc == 3) {
        status = Cursor();
    } else if (mode == "play" && argc == 4) {
        status = Play(argv[3]);
    } else {
        return Usage();
    }
    talvero::sdl::ShutDownSound();
    return status;
}
