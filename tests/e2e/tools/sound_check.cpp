#include "tests/e2e/tools/sound_check.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace talvero::e2e {

namespace {

// The volume buttons may be read by the player between two presses, so the sound may rest a
// few milliseconds at the steps in between before it reaches the last one.
constexpr double kVolumeSettleInS = 0.05;
constexpr size_t kConfirmFrames = 16;  // frames that must match again after a dropout

// What the check under way found: its report lines, the reason it failed, and whether the
// failure was a long silence in the sound path.
std::string g_report;
std::string g_message;
bool g_longSilence = false;
// Set for the whole run of the checker (SetStrict).
bool g_strict = false;

bool Fail(const std::string& message) {
    g_message = message;
    return false;
}

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
    char line[400];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    g_report += line;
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
        size_t silent = 0;
        while (frame + silent < recording.FrameCount() && FrameIsSilent(recording, frame + silent))
            ++silent;
        // A long silence is told apart even after the short dropouts a play may have.
        if (silent >= chunkFrames) {
            play.longSilence =
                frame + silent + kConfirmFrames <= recording.FrameCount() &&
                MatchesFor(recording, frame + silent, expected, at, kConfirmFrames, match);
            break;
        }
        if (g_strict || play.Dropouts() >= kMostDropoutsPerPlay) break;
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

bool HeldCheckPlays(const Recording& recording, const std::vector<Expected>& files) {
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
            Report("%s %zu %s\n", best->name.c_str(), bestPlay.start,
                   DescribeDropouts(bestPlay).c_str());
            position = bestPlay.end;
        } else if (bestPlay.end == recording.FrameCount()) {
            Report("partial %s %zu %s\n", best->name.c_str(), bestPlay.start,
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

// The recording frame that passed the sink at a host-clock time.
size_t FrameAt(const Recording& recording, long long timeInUs) {
    long long frame = (timeInUs - recording.FrameTimeInUs(0)) * recording.rateInHz / 1000000;
    return frame < 0 ? 0 : static_cast<size_t>(frame);
}

double MillisecondsAfter(const Recording& recording, size_t frame, long long commandInUs) {
    return static_cast<double>(recording.FrameTimeInUs(static_cast<long long>(frame)) -
                               commandInUs) /
           1000.0;
}

// "12.5 ms after the command", or "before" for a moment that came first.
std::string AgainstCommand(double afterInMs) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms %s the command", std::fabs(afterInMs),
                  afterInMs < 0 ? "before" : "after");
    return text;
}

bool HeldCheckStop(const Recording& recording, const Expected& expected, long long commandInUs,
                   double limitInMs) {
    Play play;
    if (!FindOnlyPlay(recording, expected, play)) return false;
    if (play.fileFrames == expected.frameCount)
        return Fail("the whole file was heard: it did not stop");
    size_t after = FindSound(recording, play.end);
    if (after != recording.FrameCount()) {
        g_longSilence = play.longSilence;
        std::string timing =
            " (the sound paused " +
            AgainstCommand(MillisecondsAfter(recording, play.end, commandInUs)) +
            " and came again " + AgainstCommand(MillisecondsAfter(recording, after, commandInUs)) +
            ")";
        return Fail(std::to_string(play.fileFrames) + " frames of the file were heard, then at " +
                    Describe(recording, after) + " something else: " +
                    DescribeDifference(recording, after, expected, play.fileFrames) + timing);
    }
    double endInMs = MillisecondsAfter(recording, play.end, commandInUs);
    Report("heard %zu of %zu frames (%s); the sound ends %.1f ms after the command\n",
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

bool HeldCheckVolume(const Recording& recording, const Expected& expected, long long commandInUs,
                     double limitInMs, double dropInDb, double toleranceInDb) {
    Play loud;
    if (!FindOnlyPlay(recording, expected, loud)) return false;
    if (loud.fileFrames == expected.frameCount)
        return Fail("the whole file was heard at full volume");
    double changeInMs = MillisecondsAfter(recording, loud.end, commandInUs);
    Report("full volume for %zu frames (%s); the change comes %.1f ms after the presses\n",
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
    Report("then %.3f dB to the end of the file (%s)\n", gainInDb, DescribeDropouts(quiet).c_str());
    if (!DroppedBy(gainInDb, dropInDb, toleranceInDb)) return false;
    size_t after = FindSound(recording, quiet.end);
    if (after != recording.FrameCount())
        return Fail("sound after the end of the file at " + Describe(recording, after));
    return true;
}

// One play with Play, a volume change and Stop, each stamped: the file from its start at full
// volume, then at the new level, then silence. Prints how long after each command the
// recording shows its effect: "play MS volume MS stop MS".
bool HeldMeasureTimings(const Recording& recording, const Expected& expected, long long playInUs,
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
    Report("play %.1f volume %.1f stop %.1f\n", MillisecondsAfter(recording, loud.start, playInUs),
           MillisecondsAfter(recording, loud.end, volumeInUs),
           MillisecondsAfter(recording, quiet.end, stopInUs));
    return true;
}

bool HeldMeasureEdges(const Recording& recording, long long playInUs, long long stopInUs) {
    size_t first = FindSound(recording, 0);
    if (first == recording.FrameCount()) return Fail("the recording is silent");
    size_t last = recording.FrameCount();
    while (FrameIsSilent(recording, last - 1))
        --last;
    Report("play %.1f stop %.1f\n", MillisecondsAfter(recording, first, playInUs),
           MillisecondsAfter(recording, last, stopInUs));
    return true;
}

// The shift (recording frame minus file frame) near `around` at which frames [from, to) of the
// recording look most like the file, by normalised correlation; false for a silent window.
bool BestShift(const Recording& recording, size_t from, size_t to, const Expected& expected,
               long long around, long long reach, long long& shift,
               double* likenessFound = nullptr) {
    double best = 0;
    bool found = false;
    for (long long candidate = around - reach; candidate <= around + reach; ++candidate) {
        double products = 0, heard = 0, file = 0;
        for (size_t frame = from; frame < to; ++frame) {
            long long at = static_cast<long long>(frame) - candidate;
            if (at < 0 || at >= static_cast<long long>(expected.frameCount)) continue;
            for (size_t channel = 0; channel < 2; ++channel) {
                double r = recording.samples[2 * frame + channel];
                double f = expected.sound.samples[2 * static_cast<size_t>(at) + channel];
                products += r * f;
                heard += r * r;
                file += f * f;
            }
        }
        if (heard == 0 || file == 0) continue;
        double likeness = std::fabs(products) / std::sqrt(heard * file);
        if (!found || likeness > best) {
            best = likeness;
            shift = candidate;
            found = true;
        }
    }
    if (likenessFound != nullptr) *likenessFound = best;
    return found;
}

// The longest run of silent frames in [from, to).
size_t LongestSilence(const Recording& recording, size_t from, size_t to) {
    size_t longest = 0;
    size_t run = 0;
    for (size_t frame = from; frame < to; ++frame) {
        run = FrameIsSilent(recording, frame) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The sounding part of a frame range: its first and last sounding frames, [first, end).
void SoundingSpan(const std::vector<int16_t>& samples, size_t frames, size_t& first, size_t& end) {
    first = 0;
    while (first < frames && samples[2 * first] == 0 && samples[2 * first + 1] == 0)
        ++first;
    end = frames;
    while (end > first && samples[2 * end - 2] == 0 && samples[2 * end - 1] == 0)
        --end;
}

// The level of each press is the median of the levels of 20 ms blocks of its window, each block
// aligned with the file on its own near the last one: a dropout in the sound path moves the
// alignment and spoils a block or two, not the measure.
bool HeldMeasureLevels(const Recording& recording, const Expected& expected,
                       const std::vector<long long>& pressesInUs, double lastWindowInMs) {
    Play loud;
    if (!FindOnlyPlay(recording, expected, loud)) return false;
    const size_t settleFrames = static_cast<size_t>(kLevelSettleInS * recording.rateInHz);
    const size_t blockFrames = recording.rateInHz / 50;
    const long long reach = 2 * (recording.rateInHz / 60);
    long long shift = static_cast<long long>(loud.start);
    size_t fileFirst = 0, fileEnd = 0;
    SoundingSpan(expected.sound.samples, expected.frameCount, fileFirst, fileEnd);
    const size_t chunkFrames = recording.rateInHz / 60;
    size_t lastSoundEnd = loud.end;
    for (size_t press = 0; press < pressesInUs.size(); ++press) {
        const size_t from = FrameAt(recording, pressesInUs[press]) + settleFrames;
        const size_t to =
            press + 1 < pressesInUs.size()
                ? FrameAt(recording, pressesInUs[press + 1])
                : FrameAt(recording,
                          pressesInUs[press] + static_cast<long long>(lastWindowInMs * 1000));
        if (from + blockFrames > to || to > recording.FrameCount())
            return Fail("the window after press " + std::to_string(press + 1) +
                        " lies outside the play");
        std::vector<double> levelsInDb;
        for (size_t block = from; block + blockFrames <= to; block += blockFrames) {
            // After a silence of a chunk or more the file either went on at a level too low to
            // hear (the floor) or, when the sound path fell silent, later by the silence's
            // length: then the presses' windows no longer match the sound.
            const size_t silence = LongestSilence(recording, lastSoundEnd, block);
            long long stayed = shift;
            double stayedLikeness = 0;
            if (!BestShift(recording, block, block + blockFrames, expected, shift, reach, stayed,
                           &stayedLikeness))
                continue;
            if (silence >= chunkFrames) {
                long long delayed = shift;
                double delayedLikeness = 0;
                BestShift(recording, block, block + blockFrames, expected,
                          shift + static_cast<long long>(silence), reach, delayed,
                          &delayedLikeness);
                if (delayedLikeness > stayedLikeness) {
                    g_longSilence = true;
                    return Fail("a silence of " + std::to_string(silence) +
                                " frames in the sound path, after which the file went on where "
                                "it was, before " +
                                Describe(recording, block));
                }
            }
            shift = stayed;
            lastSoundEnd = block + blockFrames;
            if (static_cast<long long>(block) < shift ||
                static_cast<size_t>(static_cast<long long>(block + blockFrames) - shift) > fileEnd)
                return Fail("the window after press " + std::to_string(press + 1) +
                            " is past the end of the file's sound");
            double gain = MeasureGain(recording, block, block + blockFrames, expected,
                                      static_cast<size_t>(static_cast<long long>(block) - shift));
            levelsInDb.push_back(20.0 * std::log10(std::fabs(gain)));
        }
        if (levelsInDb.empty()) {
            Report("silent\n");
            continue;
        }
        std::sort(levelsInDb.begin(), levelsInDb.end());
        const size_t middle = levelsInDb.size() / 2;
        const double median = levelsInDb.size() % 2 == 1
                                  ? levelsInDb[middle]
                                  : (levelsInDb[middle - 1] + levelsInDb[middle]) / 2;
        Report("%.2f\n", median);
    }
    return true;
}

bool HeldMeasureSpan(const Recording& recording, const Expected& expected, double toleranceInMs) {
    size_t first = FindSound(recording, 0);
    if (first == recording.FrameCount()) return Fail("the recording is silent");
    size_t end = recording.FrameCount();
    while (FrameIsSilent(recording, end - 1))
        --end;
    // A silence of the sound server inside the play delays the rest without losing any of it,
    // so silent runs count out of the length; a single silent frame is the sound crossing zero.
    size_t silentFrames = 0;
    size_t longestSilence = 0;
    for (size_t frame = first; frame < end;) {
        size_t silent = 0;
        while (frame + silent < end && FrameIsSilent(recording, frame + silent))
            ++silent;
        if (silent > 1) silentFrames += silent;
        longestSilence = std::max(longestSilence, silent);
        frame += silent + 1;
    }
    size_t fileFirst = 0, fileEnd = 0;
    SoundingSpan(expected.sound.samples, expected.frameCount, fileFirst, fileEnd);
    const double heardInMs =
        1000.0 * static_cast<double>(end - first - silentFrames) / recording.rateInHz;
    const double fileInMs =
        1000.0 * static_cast<double>(fileEnd - fileFirst) / expected.sound.firstSampleRate;
    const double silenceInMs = 1000.0 * static_cast<double>(silentFrames) / recording.rateInHz;
    Report(
        "heard %.1f ms of sound, the file has %.1f ms; %.1f ms of silence within (longest %zu "
        "frames)\n",
        heardInMs, fileInMs, silenceInMs, longestSilence);
    const bool wholeLength = std::fabs(heardInMs - fileInMs) <= toleranceInMs;
    if (longestSilence >= recording.rateInHz / 60) {
        // Nothing of the file is missing around the silence: the file went on where it was.
        g_longSilence = wholeLength;
        return Fail("a silence of a chunk or more within the sound");
    }
    if (!wholeLength) return Fail("the sound is not as long as the file's");
    return true;
}

// Runs one check with a fresh report and turns what it found into an outcome.
template <typename Check>
Outcome Run(Check check) {
    g_report.clear();
    g_message.clear();
    g_longSilence = false;
    Outcome outcome;
    outcome.verdict =
        check() ? Verdict::Holds
                : (g_longSilence && !g_strict ? Verdict::SoundPathDropout : Verdict::Fails);
    outcome.report = g_report;
    outcome.message = g_message;
    return outcome;
}

}  // namespace

void SetStrict(bool strict) {
    g_strict = strict;
}

Expected LoadExpected(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes;
    if (file != nullptr) {
        unsigned char block[4096];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.insert(bytes.end(), block, block + got);
        std::fclose(file);
    }
    return ExpectedFromBytes(path.substr(path.find_last_of('/') + 1), bytes);
}

Expected ExpectedFromBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    Expected expected;
    expected.name = name;
    const std::string rawSuffix = ".s16";
    if (name.size() >= rawSuffix.size() &&
        name.compare(name.size() - rawSuffix.size(), rawSuffix.size(), rawSuffix) == 0) {
        // Another player's own decoding (16-bit stereo, little-endian): its recording is checked
        // against what that player must sound like (the benchmarks' anchor).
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

Outcome CheckPlays(const Recording& recording, const std::vector<Expected>& files) {
    return Run([&] { return HeldCheckPlays(recording, files); });
}

Outcome CheckStop(const Recording& recording, const Expected& expected, long long commandInUs,
                  double limitInMs) {
    return Run([&] { return HeldCheckStop(recording, expected, commandInUs, limitInMs); });
}

Outcome CheckVolume(const Recording& recording, const Expected& expected, long long commandInUs,
                    double limitInMs, double dropInDb, double toleranceInDb) {
    return Run([&] {
        return HeldCheckVolume(recording, expected, commandInUs, limitInMs, dropInDb,
                               toleranceInDb);
    });
}

Outcome MeasureTimings(const Recording& recording, const Expected& expected, long long playInUs,
                       long long volumeInUs, long long stopInUs, double dropInDb,
                       double toleranceInDb) {
    return Run([&] {
        return HeldMeasureTimings(recording, expected, playInUs, volumeInUs, stopInUs, dropInDb,
                                  toleranceInDb);
    });
}

Outcome MeasureEdges(const Recording& recording, long long playInUs, long long stopInUs) {
    return Run([&] { return HeldMeasureEdges(recording, playInUs, stopInUs); });
}

Outcome MeasureLevels(const Recording& recording, const Expected& expected,
                      const std::vector<long long>& pressesInUs, double lastWindowInMs) {
    return Run([&] { return HeldMeasureLevels(recording, expected, pressesInUs, lastWindowInMs); });
}

Outcome MeasureSpan(const Recording& recording, const Expected& expected, double toleranceInMs) {
    return Run([&] { return HeldMeasureSpan(recording, expected, toleranceInMs); });
}

}  // namespace talvero::e2e
