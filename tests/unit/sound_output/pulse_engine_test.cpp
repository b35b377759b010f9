// The real engine playing whole files through the Linux program's sound choice, forced onto
// libpulse, heard at the test server's sink at the file's rate: every frame of the file once,
// in order, up to its very last one (the end of a file must not be cut when the stream goes).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "engine/sample_queues.h"
#include "platform/linux/sound_output_choice.h"
#include "tests/support/reference_decoder.h"
#include "tests/unit/sound_output/monitor_recording.h"
#include "tests/unit/sound_output/pulse_server.h"

namespace talvero {
namespace {

using testing::HeardFrame;

std::vector<HeardFrame> Sounding(const std::vector<HeardFrame>& frames) {
    std::vector<HeardFrame> sounding;
    for (const HeardFrame& frame : frames) {
        if (frame.left != 0 || frame.right != 0) sounding.push_back(frame);
    }
    return sounding;
}

std::vector<HeardFrame> SoundingFrames(const std::vector<int16_t>& samples) {
    std::vector<HeardFrame> frames;
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
        frames.push_back({samples[i], samples[i + 1]});
    return Sounding(frames);
}

class PulseEngine : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() { setenv("TALVERO_SOUND_OUTPUT", "pulse", 1); }
    static void TearDownTestSuite() { platform::ShutDownSoundOutput(); }
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetPlayerState();
        ResetSampleQueues();
        ResetRingBuffer();
    }
};

TEST_P(PulseEngine, PlaysEveryFrameOfTheFileOnceToItsEnd) {
    const std::string path = testing::FixturePath(GetParam());
    testing::ReferenceSound reference = testing::DecodeReference(testing::ReadFixture(GetParam()));
    testing::PulseServer server;
    ASSERT_TRUE(server.Start(reference.firstSampleRate));
    testing::MonitorRecording recording;
    ASSERT_TRUE(recording.Start(reference.firstSampleRate));

    ASSERT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    recording.Stop();
    EXPECT_STREQ(platform::ChosenSoundOutput(), "pulse");

    std::vector<HeardFrame> heard = Sounding(recording.Frames());
    std::vector<HeardFrame> expected = SoundingFrames(reference.samples);
    ASSERT_FALSE(expected.empty());
    size_t same = 0;
    while (same < heard.size() && same < expected.size() && heard[same] == expected[same])
        ++same;
    EXPECT_EQ(same, expected.size()) << "heard " << heard.size() << " sounding frames of "
                                     << expected.size() << "; the first " << same << " as the file";
    EXPECT_EQ(heard.size(), expected.size());
}

// A file at each rate the sink takes as it is; the mono one plays its channel on both sides.
INSTANTIATE_TEST_SUITE_P(Fixtures, PulseEngine,
                         ::testing::Values("cbr44_stereo.mp3", "vbr48_stereo.mp3", "mono22.mp3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace talvero
