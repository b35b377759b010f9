// The recording checks of talvero_e2e_check (tests/e2e/tools/check.cpp) as a library, so that
// their rule is tested on synthetic recordings as well as used on real ones.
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
// from a fault of the program's by the sound alone, so it fails the check, but with its own
// verdict (exit status 3): the scenario may then be run once more, unless the program counted
// an underrun of its own (see tests/e2e/run-scenario.sh).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/e2e/tools/recording.h"
#include "tests/support/reference_decoder.h"

namespace talvero::e2e {

// What the recordings of repeated full end-to-end runs needed: at most three short silences in
// a play (from a few frames to 15 ms each), and no skip at all; it was 8 before they were
// counted.
constexpr int kMostDropoutsPerPlay = 3;
// How long after a volume press its level is measured: the player reads requests between
// frames and the sound path lies some tens of milliseconds behind the ring, but on a loaded
// machine a press was once heard 0.2 s late while the next came on time.
constexpr double kLevelSettleInS = 0.25;

// The sound path of the Linux program (libpulse straight to the server) has none of those
// dropouts: in strict mode every sample must be the file's, in order, with no silence inside a
// play and no skip, and a long silence is a failure like any other (status 1).
void SetStrict(bool strict);

// What a file must sound like, from the reference decoder.
struct Expected {
    std::string name;
    talvero::testing::ReferenceSound sound;
    size_t frameCount = 0;
    size_t firstSoundingFrame = 0;  // the file's own leading silence comes before it
};

Expected LoadExpected(const std::string& path);
Expected ExpectedFromBytes(const std::string& name, const std::vector<unsigned char>& bytes);

// The verdicts, with talvero_e2e_check's exit status as their values.
enum class Verdict { Holds = 0, Fails = 1, SoundPathDropout = 3 };

// A check's verdict, the lines it reports (plays, dropouts, timings) and why it failed.
struct Outcome {
    Verdict verdict = Verdict::Fails;
    std::string report;
    std::string message;
};

// Every sound in the recording is one whole play of one of the files, sample for sample at
// full volume, with nothing but silence between; a play cut off by the end of the recording
// may close it. Reports one line per play: "<name> <first frame> <dropouts>", "partial ..." for
// the cut-off one.
Outcome CheckPlays(const Recording& recording, const std::vector<Expected>& files);
// The file exactly from its start until it stops, no later than limitInMs after the command,
// and nothing after that.
Outcome CheckStop(const Recording& recording, const Expected& expected, long long commandInUs,
                  double limitInMs);
// The file at full volume until, no later than limitInMs after the command, it drops by dropInDb
// (within toleranceInDb) for the rest of the file.
Outcome CheckVolume(const Recording& recording, const Expected& expected, long long commandInUs,
                    double limitInMs, double dropInDb, double toleranceInDb);
// One play: full volume until a volume change, lower by dropInDb until it stops; reports
// "play MS volume MS stop MS".
Outcome MeasureTimings(const Recording& recording, const Expected& expected, long long playInUs,
                       long long volumeInUs, long long stopInUs, double dropInDb,
                       double toleranceInDb);
// Reports "play MS stop MS": the first sound's start and the last sound's end after the commands.
Outcome MeasureEdges(const Recording& recording, long long playInUs, long long stopInUs);

// The single play of `expected`, starting at full volume, with a volume press at each time:
// reports the level in dB after each press, measured from kLevelSettleInS after it until the
// next press (the last window lasts lastWindowInMs), or "silent".
Outcome MeasureLevels(const Recording& recording, const Expected& expected,
                      const std::vector<long long>& pressesInUs, double lastWindowInMs);
// A play that was resampled on its way (the file's rate is not the sink's): its sound lasts as
// long as the file's, within toleranceInMs, with no silence of a chunk or more inside.
Outcome MeasureSpan(const Recording& recording, const Expected& expected, double toleranceInMs);

}  // namespace talvero::e2e
