// Checks a recording of the null sink against what the MP3 files must sound like, computed by
// the reference decoder (libmad directly, none of the player's code). Exit status 0 when the
// check holds, 1 (with a message) when it does not, 3 when a long silence in the sound path
// broke it, 2 for a wrong call.
//
//   talvero_e2e_check info FILE.mp3
//       prints "<rate> <bit rate> <frames>" of the file's sound
//   talvero_e2e_check plays RECORDING RATE FILE.mp3...
//       walks the recording from the start: every sound in it must be one whole play of one of
//       the files, sample for sample at full volume, with nothing but silence between plays; a
//       play cut off by the end of the recording may close it. Prints one line per play:
//       "<name> <first frame>", or "partial <name> <first frame>" for the cut-off one
//   talvero_e2e_check stop RECORDING RATE FILE.mp3 COMMAND_US LIMIT_MS
//       the recording holds the file exactly from its start until it stops, no later than
//       LIMIT_MS after the command, and nothing after that
//   talvero_e2e_check volume RECORDING RATE FILE.mp3 COMMAND_US LIMIT_MS DROP_DB TOLERANCE_DB
//       the recording holds the file exactly at full volume until, no later than LIMIT_MS after
//       the command, it drops by DROP_DB (within TOLERANCE_DB) for the rest of the file
//   talvero_e2e_check levels RECORDING RATE FILE.mp3 LAST_MS PRESS_US...
//       one play of the file from its start at full volume, with volume presses at the times
//       given; prints the level in dB after each press (from 250 ms after it until the next
//       press, the last one for LAST_MS), or "silent"
//   talvero_e2e_check span RECORDING RATE FILE.mp3 TOLERANCE_MS
//       one play of the file at another rate than the sink's (resampled on the way): its sound
//       lasts as long as the file's within TOLERANCE_MS, with no silence of a chunk inside
//   talvero_e2e_check edges RECORDING RATE PLAY_US STOP_US
//       prints "play MS stop MS": how long after the two commands the recording's first sound
//       begins and its last sound ends (for any sound, not a file's)
//   talvero_e2e_check timings RECORDING RATE FILE.mp3 PLAY_US VOLUME_US STOP_US DROP_DB
//                     TOLERANCE_DB
//       one play of the file from its start, at full volume until a volume change, then lower
//       by DROP_DB until it stops, then silence; prints "play MS volume MS stop MS", how long
//       after each command (host-clock microseconds) the recording shows its effect: the file's
//       first frame, the change of level and the last sound
//
// With TALVERO_E2E_STRICT_SOUND=1 in the environment, no dropout of the sound path is allowed
// (the Linux program's recordings): see SetStrict in tests/e2e/tools/sound_check.h.
//
// RECORDING is the base name of the files that talvero_e2e_stamp wrote; RATE the sink's rate.
// A FILE ending in ".s16" is not an MP3 file but another player's decoding of one (raw 16-bit
// stereo), for checking that player's recording the same way (the benchmarks' anchor).
//
// How dropouts in the sound path are told from the program's faults: tests/e2e/tools/sound_check.h.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/tools/recording.h"
#include "tests/e2e/tools/sound_check.h"

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: talvero_e2e_check info FILE.mp3\n"
        "       talvero_e2e_check plays RECORDING RATE FILE.mp3...\n"
        "       talvero_e2e_check stop RECORDING RATE FILE.mp3 COMMAND_US LIMIT_MS\n"
        "       talvero_e2e_check volume RECORDING RATE FILE.mp3 COMMAND_US LIMIT_MS DROP_DB "
        "TOLERANCE_DB\n"
        "       talvero_e2e_check levels RECORDING RATE FILE.mp3 LAST_MS PRESS_US...\n"
        "       talvero_e2e_check span RECORDING RATE FILE.mp3 TOLERANCE_MS\n"
        "       talvero_e2e_check edges RECORDING RATE PLAY_US STOP_US\n"
        "       talvero_e2e_check timings RECORDING RATE FILE.mp3 PLAY_US VOLUME_US STOP_US "
        "DROP_DB TOLERANCE_DB\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace talvero::e2e;
    if (argc < 3) return Usage();
    const char* strict = std::getenv("TALVERO_E2E_STRICT_SOUND");
    SetStrict(strict != nullptr && std::string(strict) == "1");
    const std::string action = argv[1];
    if (action == "info" && argc == 3) {
        Expected expected = LoadExpected(argv[2]);
        std::printf("%u %u %zu\n", expected.sound.firstSampleRate, expected.sound.firstBitRate,
                    expected.frameCount);
        return 0;
    }
    if (argc < 5) return Usage();
    Recording recording;
    if (!LoadRecording(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), recording)) {
        std::fprintf(stderr, "talvero_e2e_check: cannot read the recording %s\n", argv[2]);
        return 1;
    }
    Outcome outcome;
    if (action == "plays") {
        std::vector<Expected> files;
        for (int i = 4; i < argc; ++i)
            files.push_back(LoadExpected(argv[i]));
        outcome = CheckPlays(recording, files);
    } else if (action == "stop" && argc == 7) {
        outcome =
            CheckStop(recording, LoadExpected(argv[4]), std::atoll(argv[5]), std::atof(argv[6]));
    } else if (action == "volume" && argc == 9) {
        outcome = CheckVolume(recording, LoadExpected(argv[4]), std::atoll(argv[5]),
                              std::atof(argv[6]), std::atof(argv[7]), std::atof(argv[8]));
    } else if (action == "edges" && argc == 6) {
        outcome = MeasureEdges(recording, std::atoll(argv[4]), std::atoll(argv[5]));
    } else if (action == "timings" && argc == 10) {
        outcome = MeasureTimings(recording, LoadExpected(argv[4]), std::atoll(argv[5]),
                                 std::atoll(argv[6]), std::atoll(argv[7]), std::atof(argv[8]),
                                 std::atof(argv[9]));
    } else if (action == "levels" && argc >= 7) {
        std::vector<long long> presses;
        for (int i = 6; i < argc; ++i)
            presses.push_back(std::atoll(argv[i]));
        outcome = MeasureLevels(recording, LoadExpected(argv[4]), presses, std::atof(argv[5]));
    } else if (action == "span" && argc == 6) {
        outcome = MeasureSpan(recording, LoadExpected(argv[4]), std::atof(argv[5]));
    } else {
        return Usage();
    }
    std::fputs(outcome.report.c_str(), stdout);
    if (!outcome.message.empty())
        std::fprintf(stderr, "talvero_e2e_check: %s\n", outcome.message.c_str());
    return static_cast<int>(outcome.verdict);
}
