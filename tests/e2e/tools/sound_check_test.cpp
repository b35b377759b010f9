// The recording checks' rule, on recordings made from a fixture's reference decode: what the
// sound path may do to a play (a short silence from the server, a skipped Wine period) passes,
// with each dropout counted; what the program's ring buffer would do (a stale chunk, a lost or
// silenced chunk), a wrong level and a cut-short play fail; a long silence after which the file
// goes on where it was fails as a sound-path dropout.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/tools/sound_check.h"
#include "tests/support/reference_decoder.h"

namespace talvero::e2e {
namespace {

constexpr uint32_t kRate = 44100;
constexpr size_t kChunk = kRate / 60;    // the ring buffer's chunk: 735 frames
constexpr size_t kPeriod = kRate / 100;  // Wine's driver period: 441 frames
constexpr size_t kLead = 2000;           // silence before the play in every recording
constexpr size_t kTail = 2000;           // and after it

const Expected& Fixture() {
    static const Expected expected =
        ExpectedFromBytes("cbr44_stereo.mp3", testing::ReadFixture("cbr44_stereo.mp3"));
    return expected;
}

// The file's frames as the sink records them, each an interleaved left/right pair.
using Frames = std::vector<float>;

Frames FileFrames(size_t from, size_t to, float gain = 1.0f) {
    const std::vector<int16_t>& samples = Fixture().sound.samples;
    Frames frames;
    for (size_t i = 2 * from; i < 2 * to; ++i)
        frames.push_back(gain * static_cast<float>(samples[i]) / 32768.0f);
    return frames;
}
Frames Silence(size_t frames) {
    return Frames(2 * frames, 0.0f);
}
void Append(Frames& to, const Frames& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Where in the file the edits happen: in its sound (0.6 s), more than a ring's length in.
size_t At(size_t n) {
    return Fixture().firstSoundingFrame + 7000 + n * 2000;
}

// The file, with `edit` applied at the edit points.
enum class Edit {
    None,
    ServerSilence,       // 3 ms of silence inserted, the file goes on where it was
    SkippedPeriod,       // one driver period of the file missing
    TwoPeriodsSkipped,   // 20 ms missing
    SilenceBelowChunk,   // a silence one frame shorter than a chunk
    StaleChunk,          // the chunk heard one lap (8 chunks) earlier, in place of the file's
    StaleChunkInserted,  // the same, before the file goes on where it was
    ChunkMissing,
    ChunkSilenced,          // a chunk of silence in place of the file's
    LongSilence,            // a chunk of silence, then the file where it was
    ShortSilencesThenLong,  // server silences at all edit points but the last, a long one there
    HalfLevel,
    CutShort,  // the file up to the edit point, then silence
};

Frames EditedPlay(Edit edit, int edits = 1) {
    const size_t total = Fixture().frameCount;
    Frames frames;
    size_t from = 0;
    for (int n = 0; n < edits; ++n) {
        const size_t at = At(static_cast<size_t>(n));
        Append(frames, FileFrames(from, at, edit == Edit::HalfLevel ? 0.5f : 1.0f));
        from = at;
        switch (edit) {
            case Edit::None:
            case Edit::HalfLevel:
                break;
            case Edit::ServerSilence:
                Append(frames, Silence(kRate * 3 / 1000));
                break;
            case Edit::SkippedPeriod:
                from += kPeriod;
                break;
            case Edit::TwoPeriodsSkipped:
                from += 2 * kPeriod;
                break;
            case Edit::SilenceBelowChunk:
                Append(frames, Silence(kChunk - 1));
                break;
            case Edit::StaleChunk:
                Append(frames, FileFrames(at - 8 * kChunk, at - 7 * kChunk));
                from += kChunk;
                break;
            case Edit::StaleChunkInserted:
                Append(frames, FileFrames(at - 8 * kChunk, at - 7 * kChunk));
                break;
            case Edit::ChunkMissing:
                from += kChunk;
                break;
            case Edit::ChunkSilenced:
                Append(frames, Silence(kChunk));
                from += kChunk;
                break;
            case Edit::LongSilence:
                Append(frames, Silence(kChunk));
                break;
            case Edit::ShortSilencesThenLong:
                Append(frames, Silence(n + 1 < edits ? kRate * 3 / 1000 : kChunk));
                break;
            case Edit::CutShort:
                return frames;
        }
    }
    Append(frames, FileFrames(from, total, edit == Edit::HalfLevel ? 0.5f : 1.0f));
    return frames;
}

Recording MakeRecording(const Frames& play, size_t tailFrames = kTail) {
    Recording recording;
    recording.rateInHz = kRate;
    Append(recording.samples, Silence(kLead));
    Append(recording.samples, play);
    Append(recording.samples, Silence(tailFrames));
    recording.arrivals.emplace_back(0, 0);  // frame n passed the sink at n / rate seconds
    return recording;
}

struct Case {
    const char* what;
    Edit edit;
    int edits;
    Verdict verdict;
    const char* report;  // for a play that passes
    // Named by its case in test names and messages, not by its bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

class SoundCheckPlays : public ::testing::TestWithParam<Case> {};

TEST_P(SoundCheckPlays, PassesOrFailsAsTheRuleSays) {
    const Case& c = GetParam();
    Outcome outcome = CheckPlays(MakeRecording(EditedPlay(c.edit, c.edits)), {Fixture()});
    EXPECT_EQ(outcome.verdict, c.verdict) << outcome.message;
    if (c.verdict == Verdict::Holds) {
        EXPECT_EQ(outcome.report, c.report);
    } else {
        EXPECT_FALSE(outcome.message.empty());
    }
}

// Strict, as for the Linux program: only the exact play holds; every dropout the lenient rule
// lets pass, and a long silence, fail like any fault of the program's.
TEST_P(SoundCheckPlays, StrictHoldsOnlyTheExactPlay) {
    const Case& c = GetParam();
    SetStrict(true);
    Outcome outcome = CheckPlays(MakeRecording(EditedPlay(c.edit, c.edits)), {Fixture()});
    SetStrict(false);
    EXPECT_EQ(outcome.verdict, c.edit == Edit::None ? Verdict::Holds : Verdict::Fails)
        << outcome.message;
}

// A play that passes is reported with its first frame, 2000, and its dropouts.
const Case kCases[] = {
    {"exact", Edit::None, 1, Verdict::Holds, "cbr44_stereo.mp3 2000 exact\n"},
    {"server_silence", Edit::ServerSilence, 1, Verdict::Holds,
     "cbr44_stereo.mp3 2000 dropouts: 1 silences (132 frames), 0 skips (0 frames)\n"},
    {"skipped_period", Edit::SkippedPeriod, 1, Verdict::Holds,
     "cbr44_stereo.mp3 2000 dropouts: 0 silences (0 frames), 1 skips (441 frames)\n"},
    {"silence_below_chunk", Edit::SilenceBelowChunk, 1, Verdict::Holds,
     "cbr44_stereo.mp3 2000 dropouts: 1 silences (734 frames), 0 skips (0 frames)\n"},
    {"most_dropouts", Edit::ServerSilence, 3, Verdict::Holds,
     "cbr44_stereo.mp3 2000 dropouts: 3 silences (396 frames), 0 skips (0 frames)\n"},
    {"one_dropout_too_many", Edit::ServerSilence, 4, Verdict::Fails, ""},
    {"two_periods_skipped", Edit::TwoPeriodsSkipped, 1, Verdict::Fails, ""},
    {"stale_chunk", Edit::StaleChunk, 1, Verdict::Fails, ""},
    {"stale_chunk_inserted", Edit::StaleChunkInserted, 1, Verdict::Fails, ""},
    {"chunk_missing", Edit::ChunkMissing, 1, Verdict::Fails, ""},
    {"chunk_silenced", Edit::ChunkSilenced, 1, Verdict::Fails, ""},
    {"long_silence_then_where_it_was", Edit::LongSilence, 1, Verdict::SoundPathDropout, ""},
    {"long_silence_after_the_most_dropouts", Edit::ShortSilencesThenLong, 4,
     Verdict::SoundPathDropout, ""},
    {"half_level", Edit::HalfLevel, 1, Verdict::Fails, ""},
    {"cut_short", Edit::CutShort, 1, Verdict::Fails, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, SoundCheckPlays, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.what);
                         });

// A play that the end of the recording cuts off is no fault: the recorder stopped.
TEST(SoundCheck, PlayCutOffByTheEndOfTheRecordingIsPartial) {
    Outcome outcome = CheckPlays(MakeRecording(EditedPlay(Edit::CutShort), 0), {Fixture()});
    EXPECT_EQ(outcome.verdict, Verdict::Holds) << outcome.message;
    EXPECT_EQ(outcome.report, "partial cbr44_stereo.mp3 2000 exact\n");
}

// Stop: the file from its start, then nothing; a stale chunk after the stop is sound the
// program must not make.
TEST(SoundCheck, StopHoldsOnlyWhenNothingFollows) {
    Recording stopped = MakeRecording(EditedPlay(Edit::CutShort));
    const long long stopInUs = static_cast<long long>(kLead + At(0)) * 1000000 / kRate;
    EXPECT_EQ(CheckStop(stopped, Fixture(), stopInUs - 50000, 100).verdict, Verdict::Holds);
    EXPECT_EQ(CheckStop(stopped, Fixture(), stopInUs - 150000, 100).verdict, Verdict::Fails)
        << "the sound went on for 150 ms";

    Frames play = EditedPlay(Edit::CutShort);
    Append(play, FileFrames(At(0) - 8 * kChunk, At(0) - 7 * kChunk));
    EXPECT_EQ(CheckStop(MakeRecording(play), Fixture(), stopInUs, 100).verdict, Verdict::Fails);
}

// The host-clock time, in microseconds, at which recording frame `frame` passed the sink.
long long TimeOfFrame(size_t frame) {
    return static_cast<long long>(frame) * 1000000 / kRate;
}

// The fixture's sound three times over (about 2 s), long enough for the windows of two presses.
const Expected& LongFixture() {
    static const Expected expected = [] {
        Expected repeated = Fixture();
        for (int copy = 1; copy < 3; ++copy)
            repeated.sound.samples.insert(repeated.sound.samples.end(),
                                          Fixture().sound.samples.begin(),
                                          Fixture().sound.samples.end());
        repeated.frameCount = repeated.sound.samples.size() / 2;
        return repeated;
    }();
    return expected;
}

Frames LongFrames(size_t from, size_t to, float gain) {
    Frames frames;
    for (size_t i = 2 * from; i < 2 * to; ++i)
        frames.push_back(gain * static_cast<float>(LongFixture().sound.samples[i]) / 32768.0f);
    return frames;
}

// Levels: the file at full volume from its first sound, a second press 0.6 s later, and the
// level the recording holds from 20 ms after that press on. A short server silence in the
// second window (which moves the alignment by 5 ms) leaves its level as it is; after a long
// one the windows no longer match the sound, which the verdict says.
TEST(SoundCheck, LevelsAreMeasuredAfterEachPress) {
    struct Row {
        float gainAfterSecondPress;
        size_t silenceInSecondWindow;  // frames
        Verdict verdict;
        const char* report;
    };
    const Row rows[] = {{1.0f, 0, Verdict::Holds, "0.00\n0.00\n"},
                        {0.31622776f, 0, Verdict::Holds, "0.00\n-10.00\n"},
                        {0.31622776f, kRate / 200, Verdict::Holds, "0.00\n-10.00\n"},
                        {0.31622776f, kRate / 5, Verdict::SoundPathDropout, "0.00\n"},
                        {0.0f, 0, Verdict::Holds, "0.00\nsilent\n"}};
    const size_t total = LongFixture().frameCount;
    const size_t firstPress = LongFixture().firstSoundingFrame;
    const size_t secondPress = firstPress + kRate * 6 / 10;
    const size_t change = secondPress + kRate / 50;
    const size_t silenceAt = secondPress + kRate * 3 / 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.gainAfterSecondPress) + " " +
                     std::to_string(row.silenceInSecondWindow));
        Frames play = LongFrames(0, change, 1.0f);
        Append(play, LongFrames(change, silenceAt, row.gainAfterSecondPress));
        Append(play, Silence(row.silenceInSecondWindow));
        Append(play, LongFrames(silenceAt, total, row.gainAfterSecondPress));
        Outcome outcome =
            MeasureLevels(MakeRecording(play), LongFixture(),
                          {TimeOfFrame(kLead + firstPress), TimeOfFrame(kLead + secondPress)}, 550);
        EXPECT_EQ(outcome.verdict, row.verdict) << outcome.message;
        EXPECT_EQ(outcome.report, row.report);
    }
}

// Span: a play heard at another rate than the file's is checked by its length. Here the rates
// are the same, so the edits show exactly: a short server silence delays the sound without
// shortening it; a lost chunk (16.7 ms) or a skipped period (10 ms) shortens it beyond 5 ms.
// A silence of a chunk or more with the whole length heard is a sound-path dropout; in place of
// a chunk of the file it is a fault.
TEST(SoundCheck, SpanHoldsWhenTheWholeFileWasHeard) {
    const std::pair<Edit, Verdict> rows[] = {{Edit::None, Verdict::Holds},
                                             {Edit::ServerSilence, Verdict::Holds},
                                             {Edit::SkippedPeriod, Verdict::Fails},
                                             {Edit::ChunkMissing, Verdict::Fails},
                                             {Edit::LongSilence, Verdict::SoundPathDropout},
                                             {Edit::ChunkSilenced, Verdict::Fails}};
    for (auto [edit, verdict] : rows) {
        SCOPED_TRACE(static_cast<int>(edit));
        Outcome outcome = MeasureSpan(MakeRecording(EditedPlay(edit)), Fixture(), 5);
        EXPECT_EQ(outcome.verdict, verdict) << outcome.report << outcome.message;
    }
}

}  // namespace
}  // namespace talvero::e2e
