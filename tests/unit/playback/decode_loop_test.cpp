// The decode loop's requests, messages and results, on the simulated device's virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/player_thread.h"
#include "engine/ring_buffer.h"
#include "engine/sample_queues.h"
#include "platform/message_pump.h"
#include "platform/sim/sim_sound_output.h"
#include "platform/sound_output.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"

namespace talvero {
namespace {

using testing::DecodeReference;
using testing::ReadFixture;

class DecodeLoop : public testing::FreshState {
  protected:
    // The file's bytes with the zero guard the decoder needs after them.
    int32_t Decode(const std::string& fixture) {
        bytes_ = ReadFixture(fixture);
        size_t size = bytes_.size();
        bytes_.resize(size + MAD_BUFFER_GUARD, 0);
        return DecodeBuffer(bytes_.data(), static_cast<uint32_t>(size), nullptr);
    }
    size_t HeardFrames() { return sim::HeardSamples().size() / 2; }

    std::vector<unsigned char> bytes_;
    testing::TempFolder folder_;
};

TEST_F(DecodeLoop, StopRequestOnTheFirstPassDecodesNothing) {
    g_controlRequest = StopRequest;
    EXPECT_EQ(Decode("cbr44_stereo.mp3"), 0);
    EXPECT_EQ(sim::Snapshot().outputsOpened, 0);
    EXPECT_FALSE(g_leftQueue.HasStorage());
    EXPECT_EQ(g_controlRequest.load(), StopRequest) << "the stop request stays";
}

TEST_F(DecodeLoop, VolumePostedBeforeTheDeviceOpensIsAppliedAndCleared) {
    g_player.RequestVolume(-2000);
    EXPECT_EQ(Decode("mono22.mp3"), 0);
    EXPECT_EQ(sim::Snapshot().volume, -2000);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
}

TEST_F(DecodeLoop, MessagesAreDispatchedBeforeDecodingAndQuitEndsTheRun) {
    for (int i = 0; i < 3; ++i)
        sim::PostThreadMessageToPlayer({0x0400, 0, 0});
    sim::PostThreadMessageToPlayer({platform::kMessageQuit, 0, 0});
    EXPECT_EQ(Decode("cbr44_stereo.mp3"), -1) << "quit before the input was used up fails";
    EXPECT_EQ(sim::DispatchedMessageCount(), 4);
    EXPECT_EQ(sim::Snapshot().outputsOpened, 0) << "no frame was decoded";
    EXPECT_FALSE(g_leftQueue.HasStorage());
}

TEST_F(DecodeLoop, EmptyInputFinishesAtOnce) {
    g_sampleRate = 32000;
    g_bitRate = 64000;
    unsigned char guard[MAD_BUFFER_GUARD] = {};
    EXPECT_EQ(DecodeBuffer(guard, 0, nullptr), 0);
    EXPECT_EQ(sim::Snapshot().outputsOpened, 0);
    EXPECT_EQ(g_sampleRate.load(), 32000);
    EXPECT_EQ(g_bitRate.load(), 64000);
}

void PostStop(void*);

// Without a sound output (no server, no card) the file still takes its own time: the output is
// tried once for the file, not on every frame; the queues hold no more than a chunk and a frame
// instead of the whole file; and the file ends when its sound would have.
size_t queuedAt300Ms;
void NoteQueuedSamples(void*) {
    queuedAt300Ms = g_leftQueue.Size();
}

TEST_F(DecodeLoop, WithoutASoundOutputTheFilePlaysSilentlyAtItsOwnPace) {
    sim::FailAlways(sim::OutputOperation::Open);
    std::string path = folder_.Write("a.mp3", ReadFixture("mono22.mp3"));
    queuedAt300Ms = SIZE_MAX;
    sim::CallAtVirtualTime(300, NoteQueuedSamples, nullptr);
    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);

    EXPECT_EQ(sim::CallCount(sim::OutputOperation::Open), 1) << "tried once, for the file";
    EXPECT_EQ(g_sampleRate.load(), 22050);
    EXPECT_EQ(g_writeChunk, 1);
    EXPECT_LE(queuedAt300Ms, 367u + 1152u) << "the queues stay bounded";
    const size_t decoded = DecodeReference(ReadFixture("mono22.mp3")).samples.size() / 2;
    const uint32_t durationMs = static_cast<uint32_t>(decoded * 1000 / 22050);
    EXPECT_GE(sim::VirtualTimeMs(), durationMs) << "played at its own pace";
    EXPECT_LE(sim::VirtualTimeMs(), durationMs + 20);
    EXPECT_TRUE(sim::HeardSamples().empty());
}

// A silent file ends at once on a stop request; an output that opens meanwhile (a sound server
// that started) plays the next file.
void StartTheOutput(void*) {
    sim::StopFailing(sim::OutputOperation::Open);
}

TEST_F(DecodeLoop, AnOutputThatAppearsMidFileIsUsedFromTheNextFile) {
    sim::FailAlways(sim::OutputOperation::Open);
    std::string path = folder_.Write("a.mp3", ReadFixture("cbr44_stereo.mp3"));
    sim::CallAtVirtualTime(100, StartTheOutput, nullptr);
    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    EXPECT_EQ(sim::CallCount(sim::OutputOperation::Open), 1);
    EXPECT_TRUE(sim::HeardSamples().empty());

    sim::CallAtVirtualTime(sim::VirtualTimeMs() + 200, PostStop, nullptr);
    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    EXPECT_EQ(sim::CallCount(sim::OutputOperation::Open), 2);
    EXPECT_FALSE(sim::HeardSamples().empty()) << "the second file is heard";

    sim::FailAlways(sim::OutputOperation::Open);
    const uint32_t stopAtMs = sim::VirtualTimeMs() + 200;
    sim::CallAtVirtualTime(stopAtMs, PostStop, nullptr);
    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    EXPECT_LE(sim::VirtualTimeMs(), stopAtMs + 1) << "a stop ends a silent file at once";
}

// Posts a request at a moment of virtual time, as the user interface would.
void PostStop(void*) {
    g_player.RequestStop();
}
void PostVolume(void* volume) {
    g_player.RequestVolume(*static_cast<int32_t*>(volume));
}
// Posts a volume, then a stop in the gap between the loop's reading and clearing the volume.
void PostVolumeThenStopInTheGap(void*) {
    g_player.RequestVolume(-1000);
    sim::CallAfterNextSetVolume(PostStop, nullptr);
}

// A stop replaced by a volume before the loop looks: the file plays on at the new volume.
void PostStopThenVolume(void*) {
    g_player.RequestStop();
    g_player.RequestVolume(-500);
}

TEST_F(DecodeLoop, LaterRequestReplacesOneNotYetTaken) {
    std::string path = folder_.Write("a.mp3", ReadFixture("cbr44_stereo.mp3"));
    sim::CallAtVirtualTime(120, PostStopThenVolume, nullptr);
    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    EXPECT_EQ(sim::Snapshot().volume, -500);
    size_t decoded = DecodeReference(ReadFixture("cbr44_stereo.mp3")).samples.size() / 2;
    EXPECT_GE(HeardFrames(), decoded) << "the replaced stop did not end the file";
}

TEST_F(DecodeLoop, StopWhilePlayingEndsWithinAMillisecond) {
    std::string path = folder_.Write("a.mp3", ReadFixture("cbr44_stereo.mp3"));
    // Stops at moments spread over a decoded frame (26 ms), so that some fall while the writer
    // waits for the cursor to leave a chunk: that wait must not hold the stop back.
    for (uint32_t stopAtMs : {200u, 204u, 209u, 213u, 218u, 222u}) {
        SCOPED_TRACE(stopAtMs);
        testing::ResetEverything();
        sim::CallAtVirtualTime(stopAtMs, PostStop, nullptr);
        ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
        // Heard up to the stop and at most the millisecond the writer was sleeping in.
        EXPECT_LE(HeardFrames(), stopAtMs * 441 / 10 + 45);
        EXPECT_GE(HeardFrames(), (stopAtMs - 5) * 441 / 10);
        EXPECT_FALSE(sim::Snapshot().playing);
        for (uint8_t byte : sim::RingContents())
            ASSERT_EQ(byte, 0) << "the ring is silenced";
    }
}

TEST_F(DecodeLoop, VolumeWhilePlayingChangesTheDeviceAndPlaysOn) {
    std::string path = folder_.Write("a.mp3", ReadFixture("cbr44_stereo.mp3"));
    int32_t volume = -3000;
    sim::CallAtVirtualTime(150, PostVolume, &volume);
    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    EXPECT_EQ(sim::Snapshot().volume, -3000);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
    size_t decoded = DecodeReference(ReadFixture("cbr44_stereo.mp3")).samples.size() / 2;
    EXPECT_GE(HeardFrames(), decoded) << "the whole file was heard";
}

TEST_F(DecodeLoop, StopPostedWhileAVolumeIsBeingAppliedIsKept) {
    std::string path = folder_.Write("a.mp3", ReadFixture("cbr44_stereo.mp3"));
    sim::CallAtVirtualTime(150, PostVolumeThenStopInTheGap, nullptr);
    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    EXPECT_EQ(sim::Snapshot().volume, -1000);
    EXPECT_EQ(g_controlRequest.load(), StopRequest);
    // The volume is served at most a chunk after it was posted, the stop at most a chunk later.
    EXPECT_LE(HeardFrames(), 150u * 441 / 10 + 3 * 735) << "the stop was not lost";
}

// The ring writer waits on the output; a stop or a volume request ends that wait at once, so on
// the virtual clock a woken wait takes no time.
TEST_F(DecodeLoop, StopAndVolumeRequestsEndTheWritersWaitAtOnce) {
    ASSERT_EQ(platform::OpenSoundOutput(nullptr, 44100, 735, 8), 1);  // not playing: no progress
    const uint32_t start = sim::VirtualTimeMs();
    platform::WaitForSoundProgress(50);
    EXPECT_EQ(sim::VirtualTimeMs(), start + 50) << "nothing moves: the whole limit";
    g_player.RequestVolume(-1000);
    platform::WaitForSoundProgress(50);
    EXPECT_EQ(sim::VirtualTimeMs(), start + 50) << "a volume request";
    g_player.RequestStop();
    platform::WaitForSoundProgress(50);
    EXPECT_EQ(sim::VirtualTimeMs(), start + 50) << "a stop request";
    platform::WaitForSoundProgress(50);
    EXPECT_EQ(sim::VirtualTimeMs(), start + 100) << "one wake, one wait";
    platform::CloseSoundOutput();
}

TEST_F(DecodeLoop, RequestsPostedBeforeTheFileStartsAreDropped) {
    std::string path = folder_.Write("a.mp3", ReadFixture("mono22.mp3"));
    g_player.RequestStop();
    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    size_t decoded = DecodeReference(ReadFixture("mono22.mp3")).samples.size() / 2;
    EXPECT_GE(HeardFrames(), decoded) << "a stale stop does not cut the new file";
}

}  // namespace
}  // namespace talvero
