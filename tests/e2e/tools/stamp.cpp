// Copies a recording from standard input into a file and notes, for every block that arrives,
// how many bytes had arrived by then and when (microseconds since 1970, the host's clock). The
// notes place the recording on the same clock as the commands that the driver sends.
//
//   talvero_e2e_stamp RECORDING.raw TIMES.txt
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvero_e2e_stamp RECORDING.raw TIMES.txt\n");
        return 2;
    }
    std::FILE* recording = std::fopen(argv[1], "wb");
    std::FILE* times = std::fopen(argv[2], "w");
    if (recording == nullptr || times == nullptr) {
        std::perror("talvero_e2e_stamp");
        return 1;
    }
    static char block[1 << 16];
    long long totalInBytes = 0;
    for (;;) {
        ssize_t readInBytes = read(STDIN_FILENO, block, sizeof block);
        if (readInBytes <= 0) break;
        auto now = std::chrono::system_clock::now().time_since_epoch();
        long long nowInUs = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
        std::fwrite(block, 1, static_cast<size_t>(readInBytes), recording);
        totalInBytes += readInBytes;
        std::fprintf(times, "%lld %lld\n", totalInBytes, nowInUs);
        // Both files are read while the recording goes on.
        std::fflush(recording);
        std::fflush(times);
    }
    std::fclose(recording);
    std::fclose(times);
    return 0;
}
