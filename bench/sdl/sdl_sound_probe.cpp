// Measures the SDL sound device (platform/sdl) alone, for choosing its callback size and for the
// Linux playback benchmarks. FRAMES is the callback size in frames (0: the built-in choice).
//
//   talvero_sdl_sound_probe edges FRAMES     a ring holding a tone at 44.1 kHz is opened, played
//                                            for a second and stopped; prints "open at US",
//                                            "play at US" and "stop at US" (host clock,
//                                            microseconds since 1970) just before each call
//   talvero_sdl_sound_probe cursor FRAMES    plays silence for two seconds, reading the play
//                                            cursor every millisecond; prints how often it moved
//                                            and its longest standstill
//   talvero_sdl_sound_probe play FRAMES FILE plays the file through the engine, as the player
//                                            thread does, and closes the device
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/player_control.h"
#include "engine/ring_buffer.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sound_device.h"

using namespace talvero::platform;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kRingBytes = 8 * (kRate / 60) * 4;

long long HostMicroseconds() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

void Stamp(const char* what) {
    std::printf("%s at %lld\n", what, HostMicroseconds());
    std::fflush(stdout);
}

// The seam's objects as the engine opens them, the ring holding a 441 Hz square wave or silence.
class ProbeRing {
  public:
    bool Open(bool tone) {
        if (SoundCreate(&device_) != kSoundOk) return false;
        WaveFormat format{kWaveFormatPcm, 2, kRate, kRate * 4, 4, 16, 0};
        BufferDescription primary{20, kBufferPrimary, 0, 0, nullptr};
        BufferDescription ring{20, kBufferCtrlVolume | kBufferGetCurrentPosition2, kRingBytes, 0,
                               &format};
        if (SoundCreateBuffer(device_, primary, &primary_) != kSoundOk ||
            BufferSetFormat(primary_, format) != kSoundOk ||
            SoundCreateBuffer(device_, ring, &ring_) != kSoundOk) {
            return false;
        }
        void* region = nullptr;
        uint32_t bytes = 0;
        if (BufferLock(ring_, 0, kRingBytes, &region, &bytes) != kSoundOk) return false;
        auto* samples = static_cast<int16_t*>(region);
        for (uint32_t i = 0; i < bytes / 2; ++i)
            samples[i] = !tone ? 0 : (i / 2) % 100 < 50 ? 8000 : -8000;
        return BufferUnlock(ring_, region, bytes) == kSoundOk;
    }
    SoundBuffer* Ring() { return ring_; }
    ~ProbeRing() {
        if (ring_ != nullptr) BufferRelease(ring_);
        if (primary_ != nullptr) BufferRelease(primary_);
        if (device_ != nullptr) SoundRelease(device_);
    }

  private:
    SoundDevice* device_ = nullptr;
    SoundBuffer* primary_ = nullptr;
    SoundBuffer* ring_ = nullptr;
};

int Edges() {
    Stamp("open");
    ProbeRing ring;
    if (!ring.Open(true)) return 1;
    Stamp("play");
    BufferPlay(ring.Ring(), kPlayLooping);
    std::this_thread::sleep_for(1s);
    Stamp("stop");
    BufferStop(ring.Ring());
    std::this_thread::sleep_for(300ms);
    return 0;
}

int Cursor() {
    ProbeRing ring;
    if (!ring.Open(false)) return 1;
    BufferPlay(ring.Ring(), kPlayLooping);
    using Clock = std::chrono::steady_clock;
    uint32_t last = 0;
    BufferGetCurrentPosition(ring.Ring(), &last);
    auto start = Clock::now(), lastMove = start;
    double longestStillInMs = 0;
    int moves = 0;
    while (Clock::now() - start < 2s) {
        std::this_thread::sleep_for(1ms);
        uint32_t cursor = 0;
        BufferGetCurrentPosition(ring.Ring(), &cursor);
        if (cursor == last) continue;
        auto now = Clock::now();
        double stillInMs = std::chrono::duration<double, std::milli>(now - lastMove).count();
        if (moves > 0 && stillInMs > longestStillInMs) longestStillInMs = stillInMs;
        lastMove = now;
        last = cursor;
        ++moves;
    }
    BufferStop(ring.Ring());
    std::printf("cursor moves per second %.1f longest standstill ms %.1f\n", moves / 2.0,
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
