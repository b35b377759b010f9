// The libpulse sound output measured alone, through its seam, with a writer that does what the
// engine's does (refreshes each slot the listener has left, waiting on the output in between).
//
//   talvero_pulse_sound_probe edges
//       a ring holding a tone at 44.1 kHz is started, played for a second and stopped; prints
//       "play at US" and "stop at US" (host clock, microseconds since 1970) for talvero_e2e_check
//       edges on the recording of the sink
//   talvero_pulse_sound_probe run SECONDS BUFFER_MS
//       plays a counting signal for SECONDS with the server's buffer at BUFFER_MS milliseconds,
//       records the sink's monitor itself and prints what it heard: gaps of silence inside the
//       sound, frames skipped or repeated, how long after Stop the last sound came, and the
//       writer's wake-ups a second
//
// PULSE_SERVER names the server; its sink "cap" runs at 44.1 kHz.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pulse/pulse_sound.h"
#include "platform/pulse/pulse_sound_tuning.h"

namespace {

using namespace talvero;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kRate = 44100;
constexpr uint32_t kChunkFrames = kRate / 60;
constexpr uint32_t kChunkCount = 8;
constexpr uint32_t kPeriod = 30000;  // the counting signal repeats after this many frames

long long NowInUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Frame n of the signal: a count on the left (never 0), a tone on the right.
void SignalChunk(size_t chunk, bool counting, std::vector<int16_t>& frames) {
    frames.resize(size_t{kChunkFrames} * 2);
    for (uint32_t i = 0; i < kChunkFrames; ++i) {
        size_t n = chunk * kChunkFrames + i;
        frames[2 * i] = counting ? static_cast<int16_t>(1000 + n % kPeriod)
                                 : static_cast<int16_t>(8000 * std::sin(n * 0.0627));
        frames[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(n * 0.0627 + 1.0) + 1);
    }
}

// The engine's writer, for a while: each slot the listener left gets the next chunk.
struct Writer {
    bool counting = false;
    size_t written = 0;
    uint32_t lastHeard = 0;
    uint64_t waits = 0;
    std::vector<int16_t> frames;

    void Begin() {
        for (uint32_t slot = 1; slot < kChunkCount; ++slot) Write(slot);
    }
    void Write(uint32_t slot) {
        SignalChunk(written++, counting, frames);
        pulse::WriteSoundChunk(slot, frames.data());
    }
    void PlayFor(std::chrono::milliseconds duration) {
        auto until = Clock::now() + duration;
        while (Clock::now() < until) {
            pulse::WaitForSoundProgress(100);
            ++waits;
            uint32_t heard = 0;
            if (!pulse::GetHeardChunk(&heard)) continue;
            while (lastHeard != heard) {
                Write(lastHeard);
                lastHeard = (lastHeard + 1) % kChunkCount;
            }
        }
    }
};

// The sink's monitor in 2 ms blocks, each with the time it came.
struct Monitor {
    pa_simple* connection = nullptr;
    std::thread thread;
    std::atomic<bool> running{false};
    std::mutex lock;
    std::vector<int16_t> samples;
    std::vector<long long> blockTimes;
    static constexpr uint32_t kBlockFrames = kRate / 500;

    bool Start() {
        pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr buffer{};
        buffer.maxlength = static_cast<uint32_t>(-1);
        buffer.fragsize = kBlockFrames * 4;
        int error = 0;
        connection = pa_simple_new(nullptr, "probe monitor", PA_STREAM_RECORD, "cap.monitor",
                                   "monitor", &format, nullptr, &buffer, &error);
        if (connection == nullptr) {
            std::fprintf(stderr, "cannot record cap.monitor: %s\n", pa_strerror(error));
            return false;
        }
        running = true;
        thread = std::thread([this] {
            std::vector<int16_t> block(kBlockFrames * 2);
            while (running) {
                int error = 0;
                if (pa_simple_read(connection, block.data(), block.size() * 2, &error) < 0) break;
                long long now = NowInUs();
                std::lock_guard hold(lock);
                samples.insert(samples.end(), block.begin(), block.end());
                blockTimes.push_back(now);
            }
        });
        return true;
    }
    void Stop() {
        running = false;
        if (thread.joinable()) thread.join();
        if (connection != nullptr) pa_simple_free(connection);
        connection = nullptr;
    }
};

int Edges() {
    if (!pulse::OpenSoundOutput(nullptr, kRate, kChunkFrames, kChunkCount)) return 1;
    Writer writer;
    writer.counting = false;
    writer.Begin();
    std::printf("play at %lld\n", NowInUs());
    pulse::StartSoundOutput();
    writer.PlayFor(std::chrono::milliseconds(1000));
    std::printf("stop at %lld\n", NowInUs());
    pulse::StopSoundOutput();
    pulse::CloseSoundOutput();
    pulse::ShutDownSound();
    return 0;
}

int Run(int seconds, uint32_t bufferMs) {
    Monitor monitor;
    if (!monitor.Start()) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pulse::SetServerBufferMs(bufferMs);
    if (!pulse::OpenSoundOutput(nullptr, kRate, kChunkFrames, kChunkCount)) return 1;
    Writer writer;
    writer.counting = true;
    writer.Begin();
    auto started = Clock::now();
    pulse::StartSoundOutput();
    writer.PlayFor(std::chrono::seconds(seconds));
    double playedInS = std::chrono::duration<double>(Clock::now() - started).count();
    long long stopInUs = NowInUs();
    pulse::StopSoundOutput();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pulse::CloseSoundOutput();
    monitor.Stop();
    pulse::ShutDownSound();

    // Walk the left channel: after the first sound, every frame must be the next count.
    const std::vector<int16_t>& s = monitor.samples;
    size_t frames = s.size() / 2;
    size_t first = 0;
    while (first < frames && s[2 * first] == 0) ++first;
    size_t last = frames;
    while (last > first && s[2 * (last - 1)] == 0) --last;
    int gaps = 0, jumps = 0;
    size_t silentFrames = 0;
    for (size_t i = first + 1; i < last; ++i) {
        if (s[2 * i] == 0) {
            size_t run = 0;
            while (i + run < last && s[2 * (i + run)] == 0) ++run;
            ++gaps;
            silentFrames += run;
            i += run;
            if (i >= last) break;
        }
        size_t previous = i - 1;
        while (s[2 * previous] == 0) --previous;
        int expected = 1000 + static_cast<int>((s[2 * previous] - 1000 + 1) % kPeriod);
        if (s[2 * i] != expected) ++jumps;
    }
    long long lastSoundInUs = monitor.blockTimes.empty()
                                  ? 0
                                  : monitor.blockTimes[(last - 1) / Monitor::kBlockFrames];
    std::printf(
        "buffer %u ms: %.1f s played, %d gaps of silence (%zu frames), %d skips or repeats, "
        "last sound %.1f ms after Stop, %.0f writer wake-ups a second\n",
        bufferMs, playedInS, gaps, silentFrames, jumps, (lastSoundInUs - stopInUs) / 1000.0,
        writer.waits / playedInS);
    return gaps == 0 && jumps == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "edges" && argc == 2) return Edges();
    if (mode == "run" && argc == 4) return Run(std::atoi(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr,
                 "usage: talvero_pulse_sound_probe edges\n"
                 "       talvero_pulse_sound_probe run SECONDS BUFFER_MS\n");
    return 2;
}
