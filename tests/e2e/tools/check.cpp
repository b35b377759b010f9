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
//
// RECORDING is the base name of the files that talvero_e2e_stamp wrote; RATE the sink's rate.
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

struct Expected {
    std::string name;
    talvero::testing::ReferenceSound sound;
    size_t frameCount = 0;
    size_t firstSoundingFrame = 0;  // the file's own leading silence comes before it
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "talvero_e2e_check: %s\n", message.c_str());
    return false;
}

Expected LoadExpected(const std::string& path) {
    Expected expected;
    expected.name = path.substr(path.find_last_of('/') + 1);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes;
    if (file != nullptr) {
        unsigned char block[4096];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
        std::fclose(file);
    }
    expected.sound = talvero::testing::DecodeReference(bytes);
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
    while (from < recording.FrameCount() && FrameIsSilent(recording, from)) ++from;
    return from;
}

// How many frames from `start` on match the file from its first frame (up to its end or the
// recording's).
size_t MatchingFrames(const Recording& recording, size_t start, const Expected& expected) {
    size_t matched = 0;
    while (matched < expected.frameCount && start + matched < recording.FrameCount() &&
           FrameMatches(recording, start + matched, expected, matched)) {
        ++matched;
    }
    return matched;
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
        size_t bestStart = 0;
        size_t bestMatched = 0;
        for (const Expected& expected : files) {
            size_t start = 0;
            if (!AlignPlay(soundStart, position, expected, start)) continue;
            size_t matched = MatchingFrames(recording, start, expected);
            if (best == nullptr || matched > bestMatched) {
                best = &expected;
                bestStart = start;
                bestMatched = matched;
            }
        }
        if (best == nullptr) return Fail("sound at " + Describe(recording, soundStart) + " is no play of the files");
        if (bestMatched == best->frameCount) {
            std::printf("%s %zu\n", best->name.c_str(), bestStart);
            position = bestStart + bestMatched;
        } else if (bestStart + bestMatched == recording.FrameCount()) {
            std::printf("partial %s %zu\n", best->name.c_str(), bestStart);
            return true;
        } else {
            size_t frame = bestStart + bestMatched;
            return Fail("the sound at " + Describe(recording, soundStart) + " follows " + best->name +
                        " for " + std::to_string(bestMatched) + " frames, then differs at " +
                        Describe(recording, frame) + ": " +
                        DescribeDifference(recording, frame, *best, bestMatched));
        }
    }
}

// The single play of `expected` in the recording: its first frame and how far it matches.
bool FindOnlyPlay(const Recording& recording, const Expected& expected, size_t& start, size_t& matched) {
    size_t soundStart = FindSound(recording, 0);
    if (soundStart == recording.FrameCount()) return Fail("the recording is silent");
    if (!AlignPlay(soundStart, 0, expected, start)) {
        return Fail("the sound begins at " + Describe(recording, soundStart) + ", before the file can have");
    }
    matched = MatchingFrames(recording, start, expected);
    if (matched == 0) {
        return Fail("the sound at " + Describe(recording, soundStart) + " is not " + expected.name);
    }
    return true;
}

double MillisecondsAfter(const Recording& recording, size_t frame, long long commandInUs) {
    return static_cast<double>(recording.FrameTimeInUs(static_cast<long long>(frame)) - commandInUs) / 1000.0;
}

bool CheckStop(const Recording& recording, const Expected& expected, long long commandInUs, double limitInMs) {
    size_t start = 0;
    size_t matched = 0;
    if (!FindOnlyPlay(recording, expected, start, matched)) return false;
    size_t end = start + matched;
    if (matched == expected.frameCount) return Fail("the whole file was heard: it did not stop");
    size_t after = FindSound(recording, end);
    if (after != recording.FrameCount()) {
        return Fail(std::to_string(matched) + " frames of the file were heard, then at " +
                    Describe(recording, after) + " something else: " +
                    DescribeDifference(recording, after, expected, after - start < expected.frameCount ? after - start : 0));
    }
    double endInMs = MillisecondsAfter(recording, end, commandInUs);
    std::printf("heard %zu of %zu frames; the sound ends %.1f ms after the command\n", matched,
                expected.frameCount, endInMs);
    if (endInMs > limitInMs) return Fail("the sound went on for more than the limit after the command");
    return true;
}

bool CheckVolume(const Recording& recording, const Expected& expected, long long commandInUs, double limitInMs,
                 double dropInDb, double toleranceInDb) {
    size_t start = 0;
    size_t matched = 0;
    if (!FindOnlyPlay(recording, expected, start, matched)) return false;
    if (matched == expected.frameCount) return Fail("the whole file was heard at full volume");
    size_t change = start + matched;
    double changeInMs = MillisecondsAfter(recording, change, commandInUs);
    std::printf("full volume for %zu frames; the change comes %.1f ms after the presses\n", matched, changeInMs);
    if (changeInMs > limitInMs) return Fail("the volume changed later than the limit after the presses");

    // The least-squares gain of the rest of the file against the full-volume samples.
    size_t settled = change + static_cast<size_t>(kVolumeSettleInS * recording.rateInHz);
    size_t end = start + expected.frameCount;
    if (end > recording.FrameCount()) return Fail("the recording ends before the file does");
    if (settled >= end) return Fail("too little of the file is left after the change to measure it");
    double products = 0;
    double squares = 0;
    for (size_t frame = settled; frame < end; ++frame) {
        for (size_t channel = 0; channel < 2; ++channel) {
            double heard = AsInt16Scale(recording.samples[2 * frame + channel]);
            double full = expected.sound.samples[2 * (frame - start) + channel];
            products += heard * full;
            squares += full * full;
        }
    }
    double gain = products / squares;
    double largestDeviation = 0;
    for (size_t frame = settled; frame < end; ++frame) {
        for (size_t channel = 0; channel < 2; ++channel) {
            double heard = AsInt16Scale(recording.samples[2 * frame + channel]);
            double full = expected.sound.samples[2 * (frame - start) + channel];
            largestDeviation = std::fmax(largestDeviation, std::fabs(heard - gain * full));
        }
    }
    double gainInDb = 20.0 * std::log10(gain);
    std::printf("then %.3f dB for %zu frames (largest deviation from the scaled file %.4f of a 16-bit step)\n",
                gainInDb, end - settled, largestDeviation);
    if (std::fabs(gainInDb + dropInDb) > toleranceInDb) return Fail("the volume did not drop by the wanted amount");
    // The same sound, only quieter: no sample strays by as much as one 16-bit step.
    if (largestDeviation >= 1.0) return Fail("the quieter sound is not the file scaled down");
    size_t after = FindSound(recording, end);
    if (after != recording.FrameCount()) return Fail("sound after the end of the file at " + Describe(recording, after));
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: talvero_e2e_check info FILE.mp3\n"
                 "       talvero_e2e_check plays RECORDING RATE FILE.mp3...\n"
                 "       talvero_e2e_check stop RECORDING RATE FILE.mp3 COMMAND_US LIMIT_MS\n"
                 "       talvero_e2e_check volume RECORDING RATE FILE.mp3 COMMAND_US LIMIT_MS DROP_DB "
                 "TOLERANCE_DB\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string action = argv[1];
    if (action == "info" && argc == 3) {
        Expected expected = LoadExpected(argv[2]);
        std::printf("%u %u %zu\n", expected.sound.firstSampleRate, expected.sound.firstBitRate, expected.frameCount);
        return 0;
    }
    if (argc < 5) return Usage();
    Recording recording;
    if (!talvero::e2e::LoadRecording(argv[2], static_cast<uint32_t>(std::atoi(argv[3])), recording)) {
        std::fprintf(stderr, "talvero_e2e_check: cannot read the recording %s\n", argv[2]);
        return 1;
    }
    bool held = false;
    if (action == "plays") {
        std::vector<Expected> files;
        for (int i = 4; i < argc; ++i) files.push_back(LoadExpected(argv[i]));
        held = CheckPlays(recording, files);
    } else if (action == "stop" && argc == 7) {
        held = CheckStop(recording, LoadExpected(argv[4]), std::atoll(argv[5]), std::atof(argv[6]));
    } else if (action == "volume" && argc == 9) {
        held = CheckVolume(recording, LoadExpected(argv[4]), std::atoll(argv[5]), std::atof(argv[6]),
                           std::atof(argv[7]), std::atof(argv[8]));
    } else {
        return Usage();
    }
    return held ? 0 : 1;
}
