// Copies a recording (32-bit float stereo frames) from standard input into RECORDING.f32 and
// notes, for every block that arrives, how many bytes had arrived by then and when
// (microseconds since 1970, the host's clock) in RECORDING.times; the notes place the recording
// on the clock that the driver's commands are stamped with. RECORDING.sounds holds the number
// of sounds heard so far, a sound being what follows at least 50 ms of silence, so that a test
// can wait for plays at the cost of reading a number, while the sound it waits for is playing.
//
//   talvero_e2e_stamp RECORDING RATE
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kBytesPerFrame = 8;

void WriteCount(const std::string& path, long long count) {
    // Replaced whole, so that a reader never sees a half-written number.
    std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr) return;
    std::fprintf(file, "%lld\n", count);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvero_e2e_stamp RECORDING RATE\n");
        return 2;
    }
    const std::string base = argv[1];
    const long long silenceBeforeSoundInFrames = std::atoll(argv[2]) / 20;
    std::FILE* recording = std::fopen((base + ".f32").c_str(), "wb");
    std::FILE* times = std::fopen((base + ".times").c_str(), "w");
    if (recording == nullptr || times == nullptr) {
        std::perror("talvero_e2e_stamp");
        return 1;
    }
    WriteCount(base + ".sounds", 0);
    static char block[1 << 16];
    long long totalInBytes = 0;
    long long silentFrames = silenceBeforeSoundInFrames;
    long long sounds = 0;
    float frame[2];
    int frameFill = 0;  // bytes of `frame` filled; blocks need not end on a frame
    for (;;) {
        ssize_t readInBytes = read(STDIN_FILENO, block, sizeof block);
        if (readInBytes <= 0) break;
        auto now = std::chrono::system_clock::now().time_since_epoch();
        long long nowInUs = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
        std::fwrite(block, 1, static_cast<size_t>(readInBytes), recording);
        totalInBytes += readInBytes;
        std::fprintf(times, "%lld %lld\n", totalInBytes, nowInUs);
        long long soundsBefore = sounds;
        for (ssize_t i = 0; i < readInBytes; ++i) {
            reinterpret_cast<char*>(frame)[frameFill++] = block[i];
            if (frameFill < kBytesPerFrame) continue;
            frameFill = 0;
            if (frame[0] == 0.0f && frame[1] == 0.0f) {
                ++silentFrames;
            } else {
                if (silentFrames >= silenceBeforeSoundInFrames) ++sounds;
                silentFrames = 0;
            }
        }
        // All three are read while the recording goes on.
        std::fflush(recording);
        std::fflush(times);
        if (sounds != soundsBefore) WriteCount(base + ".sounds", sounds);
    }
    std::fclose(recording);
    std::fclose(times);
    return 0;
}
