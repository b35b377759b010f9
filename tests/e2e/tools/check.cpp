// Checks a recording of the null sink against what the MP3 files must sound like, computed by
// the reference decoder (libmad directly, none of the player's code). Exit status 0 when the
// check holds, 1 (with a message) when it does not, 2 for a wrong call.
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
// RECORDING is the base name of the files that talvero_e2e_stamp wrote; RATE the sink's rate.
// A FILE ending in ".s16" is not an MP3 file but another player's decoding of one (raw 16-bit
// stereo), for checking that player's recording the same way (the benchmarks' anchor).
//
// Dropouts. Between the program's DirectSound buffer and the null sink, Wine's sound driver
// and the sound server lose time on a busy machine in two ways, and this check tells them
// apart from anything the program could do: the sink may insert a short run of silence (the
// server's stream ran dry, and the samples follow after it), or Wine's driver may drop a few
// frames (it moves on by one period at each of its timer ticks whether or not the server took
// them). The program writes its ring buffer in whole chunks of 1/60 s, so a fault of its own
// shows as a chunk or more of stale sound or silence. A play therefore passes with silences
// shorter than one chunk and skips of at most one driver period (10 ms), at most
// kMostDropoutsPerPlay of them, each counted in the output; every other sample must be the
// file's, in order. A longer silence after which the file goes on where it was cannot be told
// from a fault of the program's, so it fails the check, but with its own exit status (3): the
// scenario may then be run once more (see tests/e2e/run-scenario.sh).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/tools/recording.h"
#include "tests/support/reference_decoder.h"

namespace {

using talvero::e2e::AsInt16Scale;
using talvero::e2e::Recording;

// The volume buttons may be read by the player between two presses, so the sound may rest a
// few milliseconds at the steps in between before it reaches the last one.
constexpr double kVolumeSettleInS = 0.05;
constexpr int kMostDropoutsPerPlay = 8;
constexpr size_t kConfirmFrames = 16;  // frames that must match again after a dropout

struct Expected {
    std::string name;
    talvero::testing::ReferenceSound sound;
    size_t frameCount = 0;
    size_t firstSoundingFrame = 0;  // the file's own leading silence comes before it
};

bool g_longSilence = false;  // the failure was a long silence in the sound path (exit status 3)

bool Fail(const std::string& message) {
    std::fprintf(stderr, "talvero_e2e_check: %s\n", message.c_str());
    return false;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

Expected LoadExpected(const std::string& path) {
    Expected expected;
    expected.name = path.substr(path.find_last_of('/') + 1);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes;
    if (file != nullptr) {
        unsigned char block[4096];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.insert(bytes.end(), block, block + got);
        std::fclose(file);
    }
    if (EndsWith(path, ".s16")) {
        // Another player's own decoding (16-bit stereo, little-endian): its recording is checked
        // against what that player must sound like.
        expected.sound.samples.resize(bytes.size() / 2);
        for (size_t i = 0; i < expected.sound.samples.size(); ++i)
            expected.sound.samples[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    } else {
        expected.sound = talvero::testing::DecodeReference(bytes);
    }
    expected.frameCount = expected.sound.samples.size() / 2;
    expected.firstSoundingFrame = expected.frameCount;
    for (size_t frame = 0; frame < expected.frameCount; ++frame) {
        if (expected.sound.samples[2 * frame] != 0 || expected.sound.samples[2 * frame + 1] != 0) {
            expected.firstSoundingFrame = frame;
            break;
        }
    }
    return expected;
}

bool FrameIsSilent(const Recording& recording, size_t frame) {
    return recording.samples[2 * frame] == 0.0f && recording.samples[2 * frame + 1] == 0.0f;
}

bool FrameMatches(const Recording& recording, size_t frame, const Expected& expected, size_t at) {
    return AsInt16Scale(recording.samples[2 * frame]) == expected.sound.samples[2 * at] &&
           AsInt16Scale(recording.samples[2 * frame + 1]) == expected.sound.samples[2 * at + 1];
}

// The first frame at or after `from` that is not silent, or the frame count.
size_t FindSound(const Recording& recording, size_t from) {
    while (from < recording.FrameCount() && FrameIsSilent(recording, from))
        ++from;
    return from;
}

// How a recorded frame compares with the file's: exactly, or scaled by a gain (the volume).
struct Match {
    double gain = 1.0;
    bool operator()(const Recording& recording, size_t frame, const Expected& expected,
                    size_t at) const {
        if (gain == 1.0) return FrameMatches(recording, frame, expected, at);
        for (size_t channel = 0; channel < 2; ++channel) {
            double heard = AsInt16Scale(recording.samples[2 * frame + channel]);
            if (std::fabs(heard - gain * expected.sound.samples[2 * at + channel]) >= 1.0)
                return false;
        }
        return true;
    }
};

// A play followed through the recording: where it began, how far into the file it got, where
// in the recording that was, and the dropouts on the way.
struct Play {
    size_t start = 0;       // recording frame of the file's frame 0
    size_t fileFrames = 0;  // frames of the file heard, counting skipped ones
    size_t end = 0;         // recording frame after the last one that matched
    int silences = 0;
    size_t silentFrames = 0;
    int skips = 0;
    size_t skippedFrames = 0;
    bool longSilence =
        false;  // ended at a silence of a chunk or more, after which the file went on
    int Dropouts() const { return silences + skips; }
};

bool MatchesFor(const Recording& recording, size_t frame, const Expected& expected, size_t at,
                size_t count, const Match& match) {
    for (size_t i = 0; i < count; ++i) {
        if (at + i >= expected.frameCount) return true;
        if (frame + i >= recording.FrameCount()) return true;
        if (!match(recording, frame + i, expected, at + i)) return false;
    }
    return true;
}

// Follows the file, its frame `at` heard at recording frame `frame`, for as long as the
// recording holds it, over dropouts (see the top of this file).
Play FollowPlay(const Recording& recording, size_t frame, size_t at, const Expected& expected,
                const Match& match = {}) {
    const size_t chunkFrames = recording.rateInHz / 60;
    const size_t periodFrames = recording.rateInHz / 100;
    Play play;
    play.start = frame - at;
    while (at < expected.frameCount && frame < recording.FrameCount()) {
        if (match(recording, frame, expected, at)) {
            ++frame;
            ++at;
            continue;
        }
        if (play.Dropouts() >= kMostDropoutsPerPlay) break;
        size_t silent = 0;
        while (frame + silent < recording.FrameCount() && FrameIsSilent(recording, frame + silent))
            ++silent;
        if (silent >= chunkFrames) {
            play.longSilence =
                frame + silent + kConfirmFrames <= recording.FrameCount() &&
                MatchesFor(recording, frame + silent, expected, at, kConfirmFrames, match);
            break;
        }
        bool resumed = false;
        for (size_t skipped = 0; skipped <= periodFrames && !resumed; ++skipped) {
            if (silent == 0 && skipped == 0) continue;
            if (frame + silent + kConfirmFrames > recording.FrameCount()) break;
            if (!MatchesFor(recording, frame + silent, expected, at + skipped, kConfirmFrames,
                            match))
                continue;
            if (silent > 0) {
                ++play.silences;
                play.silentFrames += silent;
            }
            if (skipped > 0) {
                ++play.skips;
                play.skippedFrames += skipped;
            }
            frame += silent;
            at += skipped;
            resumed = true;
        }
        if (!resumed) break;
    }
    play.fileFrames = at;
    play.end = frame;
    return play;
}

std::string DescribeDropouts(const Play& play) {
    if (play.Dropouts() == 0) return "exact";
    return "dropouts: " + std::to_string(play.silences) + " silences (" +
           std::to_string(play.silentFrames) + " frames), " + std::to_string(play.skips) +
           " skips (" + std::to_string(play.skippedFrames) + " frames)";
}

std::string Describe(const Recording& recording, size_t frame) {
    char text[160];
    std::snprintf(text, sizeof text, "frame %zu (%.3f s into the recording)", frame,
                  static_cast<double>(frame) / recording.rateInHz);
    return text;
}

std::string DescribeDifference(const Recording& recording, size_t frame, const Expected& expected,
                               size_t at) {
    char text[200];
    std::snprintf(text, sizeof text, "recorded %.2f/%.2f where the file has %d/%d",
                  AsInt16Scale(recording.samples[2 * frame]),
                  AsInt16Scale(recording.samples[2 * frame + 1]), expected.sound.samples[2 * at],
                  expected.sound.samples[2 * at + 1]);
    return text;
}

// Where the play of `expected` that makes the sound at `soundStart` began, if it can have.
bool AlignPlay(size_t soundStart, size_t notBefore, const Expected& expected, size_t& start) {
    if (soundStart < expected.firstSoundingFrame) return false;
    start = soundStart - expected.firstSoundingFrame;
    return start >= notBefore;
}

bool CheckPlays(const Recording& recording, const std::vector<Expected>& files) {
    size_t position = 0;
    for (;;) {
        size_t soundStart = FindSound(recording, position);
        if (soundStart == recording.FrameCount()) return true;
        const Expected* best = nullptr;
        Play bestPlay;
        for (const Expected& expected : files) {
            size_t start = 0;
            if (!AlignPlay(soundStart, position, expected, start)) continue;
            Play play = FollowPlay(recording, start, 0, expected);
            if (best == nullptr || play.fileFrames > bestPlay.fileFrames) {
                best = &expected;
                bestPlay = play;
            }
        }
        if (best == nullptr)
            return Fail("sound at " + Describe(recording, soundStart) + " is no play of the files");
        if (bestPlay.fileFrames == best->frameCount) {
            std::printf("%s %zu %s\n", best->name.c_str(), bestPlay.start,
                        DescribeDropouts(bestPlay).c_str());
            position = bestPlay.end;
        } else if (bestPlay.end == recording.FrameCount()) {
            std::printf("partial %s %zu %s\n", best->name.c_str(), bestPlay.start,
                        DescribeDropouts(bestPlay).c_str());
            return true;
        } else {
            g_longSilence = bestPlay.longSilence;
            return Fail("the sound at " + Describe(recording, soundStart) + " follows " +
                        best->name + " for " + std::to_string(bestPlay.fileFrames) + " frames (" +
                        DescribeDropouts(bestPlay) + "), then differs at " +
                        Describe(recording, bestPlay.end) + ": " +
                        DescribeDifference(recording, bestPlay.end, *best, bestPlay.fileFrames) +
                        (bestPlay.longSilence
                             ? " (a silence of a chunk or more, then the file goes on)"
                             : ""));
        }
    }
}

// The single play of `expected` in the recording, followed as far as it matches.
bool FindOnlyPlay(const Recording& recording, const Expected& expected, Play& play) {
    size_t soundStart = FindSound(recording, 0);
    if (soundStart == recording.FrameCount()) return Fail("the recording is silent");
    size_t start = 0;
    if (!AlignPlay(soundStart, 0, expected, start)) {
        return Fail("the sound begins at " + Describe(recording, soundStart) +
                    ", before the file can have");
    }
    play = FollowPlay(recording, start, 0, expected);
    if (play.fileFrames <= expected.firstSoundingFrame) {
        return Fail("the sound at " + Describe(recording, soundStart) + " is not " + expected.name);
    }
    return true;
}

double MillisecondsAfter(const Recording& recording, size_t frame, long long commandInUs) {
    return static_cast<double>(recording.FrameTimeInUs(static_cast<long long>(frame)) -
                               commandInUs) /
           1000.0;
}

bool CheckStop(const Recording& recording, const Expected& expected, long long commandInUs,
               double limitInMs) {
    Play play;
    if (!FindOnlyPlay(recording, expected, play)) return false;
    if (play.fileFrames == expected.frameCount)
        return Fail("the whole file was heard: it did not stop");
    size_t after = FindSound(recording, play.end);
    if (after != recording.FrameCount()) {
        g_longSilence = play.longSilence;
        return Fail(std::to_string(play.fileFrames) + " frames of the file were heard, then at " +
                    Describe(recording, after) + " something else: " +
                    DescribeDifference(recording, after, expected, play.fileFrames));
    }
    double endInMs = MillisecondsAfter(recording, play.end, commandInUs);
    std::printf("heard %zu of %zu frames (%s); the sound ends %.1f ms after the command\n",
                play.fileFrames, expected.frameCount, DescribeDropouts(play).c_str(), endInMs);
    if (endInMs > limitInMs)
        return Fail("the sound went on for more than the limit after the command");
    return true;
}

// The gain of the recording against the file over frames [from, to) of the recording, file
// frames counted from `at`, by least squares.
double MeasureGain(const Recording& recording, size_t from, size_t to, const Expected& expected,
                   size_t at) {
    double products = 0;
    double squares = 0;
    for (size_t frame = from; frame < to && at < expected.frameCount; ++frame, ++at) {
        for (size_t channel = 0; channel < 2; ++channel) {
            double full = expected.sound.samples[2 * at + channel];
            products += AsInt16Scale(recording.samples[2 * frame + channel]) * full;
            squares += full * full;
        }
    }
    return squares > 0 ? products / squares : 0;
}

// The play of `expected` at full volume that a volume change ended at `loud.end`, followed on
// at its new level: the level is measured just after the steps in between have passed, then
// every later sample must be the file's scaled by that gain, within a 16-bit step. False (with
// a message) when too little of the file is left to measure.
bool FollowAtNewLevel(const Recording& recording, const Expected& expected, const Play& loud,
                      Play& quiet, double& gainInDb) {
    size_t settleFrames = static_cast<size_t>(kVolumeSettleInS * recording.rateInHz);
    size_t settled = loud.end + settleFrames;
    size_t settledAt = loud.fileFrames + settleFrames;
    if (settledAt + settleFrames >= expected.frameCount || settled >= recording.FrameCount())
        return Fail("too little of the file is left after the change");
    Match scaled{MeasureGain(recording, settled, settled + settleFrames, expected, settledAt)};
    quiet = FollowPlay(recording, settled, settledAt, expected, scaled);
    gainInDb = 20.0 * std::log10(scaled.gain);
    return true;
}

bool DroppedBy(double gainInDb, double dropInDb, double toleranceInDb) {
    if (std::fabs(gainInDb + dropInDb) > toleranceInDb)
        return Fail("the volume did not drop by the wanted amount");
    return true;
}

bool CheckVolume(const Recording& recording, const Expected& expected, long long commandInUs,
                 double limitInMs, double dropInDb, double toleranceInDb) {
    Play loud;
    if (!FindOnlyPlay(recording, expected, loud)) return false;
    if (loud.fileFrames == expected.frameCount)
        return Fail("the whole file was heard at full volume");
    double changeInMs = MillisecondsAfter(recording, loud.end, commandInUs);
    std::printf("full volume for %zu frames (%s); the change comes %.1f ms after the presses\n",
                loud.fileFrames, DescribeDropouts(loud).c_str(), changeInMs);
    g_longSilence = loud.longSilence;
    if (changeInMs > limitInMs)
        return Fail("the volume changed later than the limit after the presses");

    Play quiet;
    double gainInDb = 0;
    if (!FollowAtNewLevel(recording, expected, loud, quiet, gainInDb)) return false;
    if (quiet.fileFrames != expected.frameCount) {
        g_longSilence = g_longSilence || quiet.longSilence;
        return Fail("after the change the sound is not the file scaled down: it differs at " +
                    Describe(recording, quiet.end) + ": " +
                    DescribeDifference(recording, quiet.end, expected, quiet.fileFrames));
    }
    std::printf("then %.3f dB to the end of the file (%s)\n", gainInDb,
                DescribeDropouts(quiet).c_str());
    if (!DroppedBy(gainInDb, dropInDb, toleranceInDb)) return false;
    size_t after = FindSound(recording, quiet.end);
    if (after != recording.FrameCount())
        return Fail("sound after the end of the file at " + Describe(recording, after));
    return true;
}

// One play with Play, a volume change and Stop, each stamped: the file from its start at full
// volume, then at the new level, then silence. Prints how long after each command the
// recording shows its effect: "play MS volume MS stop MS".
bool MeasureTimings(const Recording& recording, const Expected& expected, long long playInUs,
                    long long volumeInUs, long long stopInUs, double dropInDb,
                    double toleranceInDb) {
    Play loud;
    if (!FindOnlyPlay(recording, expected, loud)) return false;
    if (loud.fileFrames == expected.frameCount)
        return Fail("the whole file was heard at full volume");
    Play quiet;
    double gainInDb = 0;
    if (!FollowAtNewLevel(recording, expected, loud, quiet, gainInDb)) return false;
    g_longSilence = loud.longSilence || quiet.longSilence;
    if (quiet.fileFrames == expected.frameCount)
        return Fail("the whole file was heard: it did not stop");
    size_t after = FindSound(recording, quiet.end);
    if (after != recording.FrameCount()) {
        return Fail("after the change the sound is not the file scaled down: it differs at " +
                    Describe(recording, quiet.end) + ": " +
                    DescribeDifference(recording, quiet.end, expected, quiet.fileFrames));
    }
    if (!DroppedBy(gainInDb, dropInDb, toleranceInDb)) return false;
    std::printf("play %.1f volume %.1f stop %.1f\n",
                MillisecondsAfter(recording, loud.start, playInUs),
                MillisecondsAfter(recording, loud.end, volumeInUs),
                MillisecondsAfter(recording, quiet.end, stopInUs));
    return true;
}

bool MeasureEdges(const Recording& recording, long long playInUs, long long stopInUs) {
    size_t first = FindSound(recording, 0);
    if (first == recording.FrameCount()) return Fail("the recording is silent");
    size_t last = recording.FrameCount();
    while (FrameIsSilent(recording, last - 1))
        --last;
    std::printf("play %.1f stop %.1f\n", MillisecondsAfter(recording, first, playInUs),
                MillisecondsAfter(recording, last, stopInUs));
    return true;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: talvero_e2e_check info FILE.mp3\n"
        "       talvero_e2e_check plays RECORDING RATE FILE.mp3...\n"
        "       talvero_e2e_check stop RECORDING RATE FILE.mp3 COMMAND_US LIMIT_MS\n"
        "       talvero_e2e_check volume RECORDING RATE FILE.mp3 COMMAND_US LIMIT_MS DROP_DB "
        "TOLERANCE_DB\n"
        "       talvero_e2e_check edges RECORDING RATE PLAY_US STOP_US\n"
        "       talvero_e2e_check timings RECORDING RATE FILE.mp3 PLAY_US VOLUME_US STOP_US "
        "DROP_DB TOLERANCE_DB\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string action = argv[1];
    if (action == "info" && argc == 3) {
        Expected expected = LoadExpected(argv[2]);
        std::printf("%u %u %zu\n", expected.sound.firstSampleRate, expected.sound.firstBitRate,
                    expected.frameCount);
        return 0;
    }
    if (argc < 5) return Usage();
    Recording recording;
    if (!talvero::e2e::LoadRecording(argv[2], static_cast<uint32_t>(std::atoi(argv[3])),
                                     recording)) {
        std::fprintf(stderr, "talvero_e2e_check: cannot read the recording %s\n", argv[2]);
        return 1;
    }
    bool held = false;
    if (action == "plays") {
        std::vector<Expected> files;
        for (int i = 4; i < argc; ++i)
            files.push_back(LoadExpected(argv[i]));
        held = CheckPlays(recording, files);
    } else if (action == "stop" && argc == 7) {
        held = CheckStop(recording, LoadExpected(argv[4]), std::atoll(argv[5]), std::atof(argv[6]));
    } else if (action == "volume" && argc == 9) {
        held = CheckVolume(recording, LoadExpected(argv[4]), std::atoll(argv[5]),
                           std::atof(argv[6]), std::atof(argv[7]), std::atof(argv[8]));
    } else if (action == "edges" && argc == 6) {
        held = MeasureEdges(recording, std::atoll(argv[4]), std::atoll(argv[5]));
    } else if (action == "timings" && argc == 10) {
        held = MeasureTimings(recording, LoadExpected(argv[4]), std::atoll(argv[5]),
                              std::atoll(argv[6]), std::atoll(argv[7]), std::atof(argv[8]),
                              std::atof(argv[9]));
    } else {
        return Usage();
    }
    if (held) return 0;
    return g_longSilence ? 3 : 1;
}
