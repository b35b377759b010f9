// Files played through PlayFile into the simulated device on its virtual clock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "platform/sim/sim_sound_output.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"

namespace talvero {
namespace {

using testing::DecodeReference;
using testing::ReadFixture;
using Bytes = std::vector<unsigned char>;

class PlayFile : public testing::FreshState {
  protected:
    testing::TempFolder folder_;
};

// What a listener must hear: one chunk of silence while the cursor crosses the first chunk,
// then every sample of the file once, in order, then only silence.
void ExpectHeardExactly(const testing::ReferenceSound& reference, size_t alreadyHeard = 0) {
    std::vector<int16_t> heard = sim::HeardSamples();
    heard.erase(heard.begin(), heard.begin() + static_cast<ptrdiff_t>(alreadyHeard));
    const size_t lead = 2 * static_cast<size_t>(g_chunkFrames);
    const std::vector<int16_t>& expected = reference.samples;
    ASSERT_GE(heard.size(), lead + expected.size());
    for (size_t i = 0; i < lead; ++i)
        ASSERT_EQ(heard[i], 0) << "leading sample " << i;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(heard[lead + i], expected[i]) << "sample " << i << " of " << expected.size();
    }
    for (size_t i = lead + expected.size(); i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0) << i;
    // The buffer stops soon after the cursor enters the last silent chunk after the sound, so
    // the chunks of silence before that one were heard in full.
    const size_t trailing = heard.size() - lead - expected.size();
    EXPECT_GE(trailing, (kSilentChunksAfterSound - 1) * lead);
    EXPECT_LE(trailing, kSilentChunksAfterSound * lead + 2 * reference.firstSampleRate / 1000 + 2);
}

Bytes WithGarbageAfterFrame(const Bytes& file, size_t frame, size_t garbageBytes) {
    testing::ReferenceSound clean = DecodeReference(file);
    size_t at = clean.frameOffsets.at(frame);
    Bytes result(file.begin(), file.begin() + static_cast<ptrdiff_t>(at));
    result.insert(result.end(), garbageBytes, 0x55);
    result.insert(result.end(), file.begin() + static_cast<ptrdiff_t>(at), file.end());
    return result;
}

Bytes WithId3v2Tag(const Bytes& file) {
    const std::string frame =
        std::string("TIT2\0\0\0\x1e\0\0\0", 11) + "Sweeping chord for the player";
    std::string tag = std::string("ID3\x03\0\0\0\0\0", 9) + static_cast<char>(frame.size()) + frame;
    Bytes result(tag.begin(), tag.end());
    for (unsigned char byte : file)
        result.push_back(byte);
    return result;
}

Bytes RandomBytes(size_t count) {
    std::mt19937 random(2024);
    Bytes bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(random());
    return bytes;
}

struct FileCase {
    std::string label;
    Bytes bytes;
    bool expectErrorLines;
    size_t tagBytes = 0;  // before the audio: never decoded
};

TEST_F(PlayFile, EveryDecodedSampleIsHeardOnceInOrder) {
    const Bytes cbr = ReadFixture("cbr44_stereo.mp3");
    ASSERT_FALSE(cbr.empty());
    const FileCase cases[] = {
        {"44.1 kHz stereo CBR", cbr, false},
        {"48 kHz stereo VBR", ReadFixture("vbr48_stereo.mp3"), false},
        {"22.05 kHz mono", ReadFixture("mono22.mp3"), false},
        {"garbage between frames", WithGarbageAfterFrame(cbr, 10, 300), true},
        {"ID3v2 tag first", WithId3v2Tag(cbr), false, WithId3v2Tag(cbr).size() - cbr.size()},
        {"truncated mid-frame", Bytes(cbr.begin(), cbr.begin() + 5000), false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        testing::ResetEverything();
        testing::ReferenceSound reference =
            DecodeReference(Bytes(c.bytes.begin() + static_cast<long>(c.tagBytes), c.bytes.end()));
        ASSERT_GT(reference.samples.size(), 0u);

        std::string path = folder_.Write("track.mp3", c.bytes);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
        std::string errors = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(sim::HeardSampleRate(), reference.firstSampleRate);
        EXPECT_EQ(g_sampleRate.load(), int32_t(reference.firstSampleRate));
        EXPECT_EQ(g_bitRate.load(), int32_t(reference.firstBitRate));
        ExpectHeardExactly(reference);
        EXPECT_FALSE(sim::Snapshot().playing);
        EXPECT_EQ(sim::Snapshot().name, path) << "the output is named for the file";
        // An output holding sound past its cursor plays it out when told the sound ended.
        EXPECT_EQ(sim::Snapshot().finishes, 1);

        // One line per skipped frame, none for the end of the data.
        std::istringstream lines(errors);
        std::string line;
        int lineCount = 0;
        const std::regex format(R"(decoding error 0x[0-9a-f]{4} \(.+\) at byte offset \d+)");
        while (std::getline(lines, line)) {
            EXPECT_TRUE(std::regex_match(line, format)) << line;
            lineCount++;
        }
        EXPECT_EQ(lineCount, reference.skippedFrames);
        EXPECT_EQ(lineCount > 0, c.expectErrorLines) << errors;
    }
}

// An output that plays out what it holds at a file's end gives the wait up when a request
// wakes it. A volume change is applied and the play-out goes on; a wake whose request was
// already served goes on too; a stop ends it.
TEST_F(PlayFile, APlayOutWokenByARequestServesIt) {
    struct Script {
        int32_t request;  // posted at the first wake: NoRequest, VolumeRequest or StopRequest
        int calls = 0;
    };
    struct Case {
        int32_t request;
        int finishes;
        int32_t volumeAfter;
    };
    const Case cases[] = {
        {NoRequest, 2, 0},
        {VolumeRequest, 2, -2000},
        {StopRequest, 1, 0},
    };
    const Bytes cbr = ReadFixture("cbr44_stereo.mp3");
    const std::string path = folder_.Write("track.mp3", cbr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        testing::ResetEverything();
        Script script{c.request};
        sim::SetFinishHook(
            [](void* context) -> int32_t {
                auto* script = static_cast<Script*>(context);
                if (script->calls++ > 0) return 1;
                if (script->request == VolumeRequest) g_player.RequestVolume(-2000);
                if (script->request == StopRequest) g_player.RequestStop();
                return -1;
            },
            &script);
        EXPECT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
        EXPECT_EQ(sim::Snapshot().finishes, c.finishes);
        EXPECT_EQ(sim::Snapshot().volume, c.volumeAfter);
        EXPECT_FALSE(sim::Snapshot().playing);
        ExpectHeardExactly(DecodeReference(cbr));
    }
}

// Offsets count from the file's first byte, a tag before the audio included.
TEST_F(PlayFile, ReportsTheGarbageAtItsOffset) {
    const Bytes cbr = ReadFixture("cbr44_stereo.mp3");
    const Bytes garbled = WithGarbageAfterFrame(cbr, 10, 300);
    const size_t tagBytes = WithId3v2Tag(cbr).size() - cbr.size();
    const size_t at = DecodeReference(cbr).frameOffsets.at(10);
    for (bool tagged : {false, true}) {
        SCOPED_TRACE(tagged ? "tagged" : "untagged");
        std::string path = folder_.Write("garbage.mp3", tagged ? WithId3v2Tag(garbled) : garbled);
        ::testing::internal::CaptureStderr();
        g_player.PlayFile(nullptr, path.c_str());
        std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("decoding error 0x0101 (lost synchronization) at byte offset " +
                              std::to_string(at + (tagged ? tagBytes : 0)) + "\n"),
                  std::string::npos)
            << errors;
    }
}

TEST_F(PlayFile, FilesWithoutAFrameOpenNoDevice) {
    // A device from an earlier file is closed, and no new one is opened.
    std::string earlier = folder_.Write("earlier.mp3", ReadFixture("mono22.mp3"));
    ASSERT_EQ(g_player.PlayFile(nullptr, earlier.c_str()), 1);
    const Bytes noFrame[] = {Bytes{}, RandomBytes(3000), Bytes(5000, 0)};
    for (const Bytes& bytes : noFrame) {
        SCOPED_TRACE(bytes.size());
        ASSERT_EQ(DecodeReference(bytes).samples.size(), 0u);
        std::string path = folder_.Write("noframe.mp3", bytes);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_deviceOpen, 0);
        EXPECT_FALSE(sim::Snapshot().open);
        EXPECT_EQ(sim::Snapshot().outputsOpened, 1);
        EXPECT_EQ(g_sampleRate.load(), 22050) << "rates keep the last device's values";
    }
}

TEST_F(PlayFile, MissingFileTouchesNothing) {
    std::string earlier = folder_.Write("earlier.mp3", ReadFixture("mono22.mp3"));
    ASSERT_EQ(g_player.PlayFile(nullptr, earlier.c_str()), 1);
    g_player.RequestVolume(-700);
    const std::string missing[] = {folder_.Path() + "/missing.mp3", folder_.Path()};
    for (const std::string& path : missing) {
        EXPECT_EQ(g_player.PlayFile(nullptr, path.c_str()), 0) << path;
        EXPECT_EQ(g_controlRequest.load(), VolumeRequest) << "the pending request is kept";
        EXPECT_EQ(g_deviceOpen, 1) << "the previous device stays open";
        EXPECT_EQ(sim::Snapshot().outputsOpened, 1);
    }
}

// A playlist entry may name a FIFO. It is refused like a folder, and at once: opening it must not
// wait for a writer that may never come, which would hold the player thread for good.
TEST_F(PlayFile, FifoIsRefusedWithoutWaitingForAWriter) {
    std::string earlier = folder_.Write("earlier.mp3", ReadFixture("mono22.mp3"));
    ASSERT_EQ(g_player.PlayFile(nullptr, earlier.c_str()), 1);
    g_player.RequestVolume(-700);
    const std::string fifo = folder_.Path() + "/fifo.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    auto result =
        std::async(std::launch::async, [&] { return g_player.PlayFile(nullptr, fifo.c_str()); });
    const bool waited = result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
    if (waited) {
        // A writer comes, so that the open returns and the test can end.
        int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        result.wait();
        if (writer >= 0) close(writer);
    }
    EXPECT_FALSE(waited) << "the open waited for a writer";
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(g_controlRequest.load(), VolumeRequest) << "the pending request is kept";
    EXPECT_EQ(g_deviceOpen, 1) << "the previous device stays open";
    EXPECT_EQ(sim::Snapshot().outputsOpened, 1);
}

TEST_F(PlayFile, FileTooLargeForOneBlockIsRefused) {
    std::string path = folder_.Path() + "/huge.mp3";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Sparse: 4 GiB of nothing costs no disk space.
    ASSERT_EQ(fseeko(file, (off_t{1} << 32) - 1, SEEK_SET), 0);
    ASSERT_EQ(fputc(0, file), 0);
    fclose(file);
    EXPECT_EQ(g_player.PlayFile(nullptr, path.c_str()), 0);
    EXPECT_EQ(sim::Snapshot().outputsOpened, 0);
}

TEST_F(PlayFile, RateChangeMidStreamKeepsTheFirstDevice) {
    Bytes joined = ReadFixture("cbr44_stereo.mp3");
    Bytes second = ReadFixture("vbr48_stereo.mp3");
    joined.insert(joined.end(), second.begin(), second.end());
    std::string path = folder_.Write("joined.mp3", joined);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(g_player.PlayFile(nullptr, path.c_str()), 1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sim::Snapshot().outputsOpened, 1);
    EXPECT_EQ(sim::HeardSampleRate(), 44100u);
    ExpectHeardExactly(DecodeReference(joined));
}

TEST_F(PlayFile, EachPlayOpensAFreshDeviceAndStartsWithEmptyQueues) {
    std::string first = folder_.Write("a.mp3", ReadFixture("vbr48_stereo.mp3"));
    std::string second = folder_.Write("b.mp3", ReadFixture("mono22.mp3"));
    ASSERT_EQ(g_player.PlayFile(nullptr, first.c_str()), 1);
    size_t heardOfFirst = sim::HeardSamples().size();
    ASSERT_EQ(g_player.PlayFile(nullptr, second.c_str()), 1);
    EXPECT_EQ(sim::Snapshot().outputsOpened, 2);
    EXPECT_TRUE(sim::Snapshot().open) << "the second file's output is held";
    ExpectHeardExactly(DecodeReference(ReadFixture("mono22.mp3")), heardOfFirst);
}

}  // namespace
}  // namespace talvero
