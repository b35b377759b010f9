// talvero-render run on inputs that are not what it expects. Each row gives the documented exit
// status and message (0 played, 1 cannot open / no playable frame / cannot write, 2 usage),
// ends by itself within its time limit, and is not killed by a signal. Where the tool plays,
// the WAV holds every sample libmad decodes from the bytes, in order.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/heard_sound.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"
#include "tests/unit/render_tool/rendered_sound.h"
#include "tests/unit/render_tool/tool_run.h"

namespace talvero::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

enum class Outcome {
    Plays,            // 0, a WAV of what libmad decodes
    NoPlayableFrame,  // 1, "talvero-render: no playable frame in INPUT"
    CannotOpen,       // 1, "talvero-render: cannot open INPUT"
    CannotWrite,      // 1, "talvero-render: cannot write OUTPUT"
    Usage,            // 2, the usage line
    AsLibmadDecides,  // Plays when libmad decodes a frame from the bytes, else NoPlayableFrame
};

// Where a row's files go; the tool's output is output.wav in the same folder.
struct Scratch {
    TempFolder folder;
    std::string output = folder.Path() + "/output.wav";
};

struct Row {
    const char* name;
    // Makes the input and returns the tool's arguments after its own path.
    std::vector<std::string> (*arguments)(Scratch&);
    Outcome outcome;
    // The input is made unreadable and the tool must not read it (as root: run as "nobody").
    bool unreadable = false;
    // Peak memory the tool may hold, as input size + this margin (0: not checked).
    uint64_t memoryMarginInBytes = 0;
    bool hugeInput = false;  // gigabytes of input: too slow to be worth it under the sanitizer
    std::chrono::seconds timeLimit = 60s;
};

std::vector<std::string> PlayInto(Scratch& scratch, const std::string& input) {
    return {input, scratch.output};
}

std::string WriteInput(Scratch& scratch, const Bytes& bytes) {
    return scratch.folder.Write("input.mp3", bytes);
}

// Zeros that take no disk space.
std::string SparseFile(Scratch& scratch, uint64_t sizeInBytes) {
    std::string path = WriteInput(scratch, {});
    std::filesystem::resize_file(path, sizeInBytes);
    return path;
}

Bytes RandomBytes(size_t count) {
    std::mt19937 random(7);  // the engine's output is fully specified, so the bytes are fixed
    Bytes bytes(count);
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(random() >> 24);
    return bytes;
}

void PutLittleEndian(Bytes& out, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A canonical 16-bit stereo WAV file of a quiet 440 Hz tone, a quarter of a second long.
Bytes WavFile() {
    constexpr uint32_t kRate = 44100, kFrames = kRate / 4;
    Bytes wav;
    for (char c : std::string("RIFF"))
        wav.push_back(static_cast<unsigned char>(c));
    PutLittleEndian(wav, 36 + kFrames * 4, 4);
    for (char c : std::string("WAVEfmt "))
        wav.push_back(static_cast<unsigned char>(c));
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, kRate, 4);
    PutLittleEndian(wav, kRate * 4, 4);
    PutLittleEndian(wav, 4, 2);
    PutLittleEndian(wav, 16, 2);
    for (char c : std::string("data"))
        wav.push_back(static_cast<unsigned char>(c));
    PutLittleEndian(wav, kFrames * 4, 4);
    for (uint32_t i = 0; i < kFrames; ++i) {
        auto sample = static_cast<int16_t>(3000 * std::sin(2 * M_PI * 440 * i / kRate));
        PutLittleEndian(wav, static_cast<uint16_t>(sample), 2);
        PutLittleEndian(wav, static_cast<uint16_t>(sample), 2);
    }
    return wav;
}

// An ID3v2.3 tag holding a title and 1 KiB of padding, and nothing after it.
Bytes Id3TagAlone() {
    const std::string title = "Title only";
    Bytes frame = {'T', 'I', 'T', '2'};
    const uint32_t frameBytes = static_cast<uint32_t>(title.size()) + 1;
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<unsigned char>(frameBytes >> shift));
    frame.insert(frame.end(), {0, 0, 0});  // flags, then the text encoding
    frame.insert(frame.end(), title.begin(), title.end());
    const uint32_t tagBytes = static_cast<uint32_t>(frame.size()) + 1024;
    Bytes tag = {'I', 'D', '3', 3, 0, 0};
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<unsigned char>((tagBytes >> shift) & 0x7F));
    tag.insert(tag.end(), frame.begin(), frame.end());
    tag.resize(tag.size() + 1024, 0);
    return tag;
}

// The first frames of a fixture, cut in the middle of its seventh frame.
Bytes TruncatedMidFrame() {
    Bytes whole = ReadFixture("cbr44_stereo.mp3");
    std::vector<size_t> frames = DecodeReference(whole).frameOffsets;
    whole.resize((frames.at(6) + frames.at(7)) / 2);
    return whole;
}

// Frames at 44100 Hz followed by frames at 48000 Hz.
Bytes RateChangeMidStream() {
    Bytes bytes = ReadFixture("cbr44_stereo.mp3");
    Bytes second = ReadFixture("vbr48_stereo.mp3");
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

// A playable file whose full path is 1023 bytes long, in nested folders of the scratch folder.
std::string FileAtLongPath(Scratch& scratch) {
    constexpr size_t kPathLength = 1023;
    const std::string fileName = "/x.mp3";
    std::string folder = scratch.folder.Path();
    while (folder.size() + fileName.size() < kPathLength) {
        size_t room = kPathLength - folder.size() - fileName.size();
        // Each level is "/" and up to 200 characters; never leave a remainder of one byte.
        size_t length = std::min<size_t>(200, room - 1);
        if (room - (length + 1) == 1) length -= 1;
        folder += "/" + std::string(length, 'd');
        std::filesystem::create_directory(folder);
    }
    std::string path = folder + fileName;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(ReadFixture("mono22.mp3").data()),
               static_cast<std::streamsize>(ReadFixture("mono22.mp3").size()));
    return path;
}

const Row kRows[] = {
    {"EmptyFile", [](Scratch& s) { return PlayInto(s, WriteInput(s, {})); },
     Outcome::NoPlayableFrame},
    {"Directory", [](Scratch& s) { return PlayInto(s, s.folder.Path()); }, Outcome::CannotOpen},
    {"FileWithoutReadPermission",
     [](Scratch& s) { return PlayInto(s, WriteInput(s, ReadFixture("mono22.mp3"))); },
     Outcome::CannotOpen, /*unreadable=*/true},
    {"RandomBytes", [](Scratch& s) { return PlayInto(s, WriteInput(s, RandomBytes(16384))); },
     Outcome::AsLibmadDecides},
    {"WavFile", [](Scratch& s) { return PlayInto(s, WriteInput(s, WavFile())); },
     Outcome::AsLibmadDecides},
    {"Id3TagAlone", [](Scratch& s) { return PlayInto(s, WriteInput(s, Id3TagAlone())); },
     Outcome::NoPlayableFrame},
    {"Mp3TruncatedMidFrame",
     [](Scratch& s) { return PlayInto(s, WriteInput(s, TruncatedMidFrame())); }, Outcome::Plays},
    {"RateChangeMidStream",
     [](Scratch& s) { return PlayInto(s, WriteInput(s, RateChangeMidStream())); }, Outcome::Plays},
    // The whole file is held in memory by design, so 2 GiB of zeros needs 2 GiB and a little. A
    // 32-bit process has no room for a block that large (the i686 Windows program has 2 GiB of
    // address space in all): the allocation fails and the file is refused as one that does not
    // open, before anything is read.
    {"SparseZerosOf2GiB", [](Scratch& s) { return PlayInto(s, SparseFile(s, 2 * kGiB)); },
     sizeof(void*) == 8 ? Outcome::NoPlayableFrame : Outcome::CannotOpen, false, 64 * kMiB,
     /*hugeInput=*/true, 300s},
    // Too large for one 32-bit block: refused before anything is allocated.
    {"SparseZerosOf4GiB", [](Scratch& s) { return PlayInto(s, SparseFile(s, 4 * kGiB)); },
     Outcome::CannotOpen, false, 64 * kMiB, false, 60s},
    {"PathOf1023Bytes", [](Scratch& s) { return PlayInto(s, FileAtLongPath(s)); }, Outcome::Plays},
    {"OneArgument", [](Scratch& s) { return std::vector<std::string>{WriteInput(s, {})}; },
     Outcome::Usage},
    {"OutputInMissingFolder",
     [](Scratch& s) {
         return std::vector<std::string>{WriteInput(s, ReadFixture("mono22.mp3")),
                                         s.folder.Path() + "/missing/output.wav"};
     },
     Outcome::CannotWrite},
};

uint32_t LittleEndianAt(const Bytes& bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
           uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Rows print as their names in test output.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class RenderToolBadInput : public ::testing::TestWithParam<Row> {};

TEST_P(RenderToolBadInput, GivesTheDocumentedStatusAndMessage) {
    const Row& row = GetParam();
    if (row.hugeInput && kUnderAddressSanitizer) {
        GTEST_SKIP() << "gigabytes of input are tried by the native build; under "
                        "AddressSanitizer the run takes minutes and its memory is not the tool's";
    }
    Scratch scratch;
    std::vector<std::string> arguments = row.arguments(scratch);
    arguments.insert(arguments.begin(), TALVERO_RENDER_PATH);
    const std::string& input = arguments.at(1);

    ToolRunOptions options;
    options.timeLimit = row.timeLimit;
    if (row.unreadable) {
        ASSERT_EQ(chmod(input.c_str(), 0), 0);
        if (geteuid() == 0) {
            // Root reads any file; the unprivileged user "nobody" does not.
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr) GTEST_SKIP() << "running as root and there is no user nobody";
            options.userId = static_cast<int>(nobody->pw_uid);
            options.groupId = static_cast<int>(nobody->pw_gid);
            ASSERT_EQ(chmod(scratch.folder.Path().c_str(), 0755), 0);
            // "nobody" may not reach the build folder (a checkout in root's 0700 home), so the
            // tool runs from a copy beside the input, which it can reach.
            const std::string tool = scratch.folder.Path() + "/talvero-render";
            std::filesystem::copy_file(TALVERO_RENDER_PATH, tool);
            ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
            arguments.front() = tool;
        }
    }

    Outcome outcome = row.outcome;
    Bytes inputBytes;
    if (outcome == Outcome::Plays || outcome == Outcome::AsLibmadDecides)
        inputBytes = ReadWholeFile(input);
    ReferenceSound decoded = DecodeReference(inputBytes);
    if (outcome == Outcome::AsLibmadDecides) {
        outcome = decoded.samples.empty() ? Outcome::NoPlayableFrame : Outcome::Plays;
    }

    ToolRun run = RunTool(UnderTheEmulator(arguments), options);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut) << "no end within " << row.timeLimit.count() << " s";
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.standardError;
    EXPECT_EQ(run.standardOutput, "");

    int expectedStatus = 1;
    std::string message;
    switch (outcome) {
        case Outcome::Plays:
            expectedStatus = 0;
            break;
        case Outcome::NoPlayableFrame:
            message = "talvero-render: no playable frame in " + input;
            break;
        case Outcome::CannotOpen:
            message = "talvero-render: cannot open " + input;
            break;
        case Outcome::CannotWrite:
            message = "talvero-render: cannot write " + arguments.at(2);
            break;
        case Outcome::Usage:
            expectedStatus = 2;
            message = "usage: talvero-render INPUT OUTPUT.wav";
            break;
        case Outcome::AsLibmadDecides:
            break;
    }
    EXPECT_EQ(run.exitStatus, expectedStatus) << run.standardError;
    // Besides the message, standard error holds only the decoder's lines for skipped frames
    // and, after a play, the ring writer's underrun count: none on the virtual clock.
    int messages = 0;
    int underrunLines = 0;
    for (const std::string& line : Lines(run.standardError)) {
        if (line == message) {
            ++messages;
        } else if (line == "talvero-render: ring underruns: 0") {
            ++underrunLines;
        } else {
            EXPECT_EQ(line.rfind("decoding error 0x", 0), 0u) << "unexpected line: " << line;
        }
    }
    EXPECT_EQ(messages, message.empty() ? 0 : 1) << run.standardError;
    EXPECT_LE(underrunLines, 1) << run.standardError;
    if (outcome == Outcome::Plays) {
        EXPECT_EQ(underrunLines, 1) << run.standardError;
    }

    if (row.memoryMarginInBytes != 0) {
        uint64_t bound = std::filesystem::file_size(input) + row.memoryMarginInBytes;
        uint64_t peak = static_cast<uint64_t>(run.peakRssInKb) * 1024;
        EXPECT_LT(peak, bound) << "peak memory in bytes";
    }

    if (outcome == Outcome::Plays) {
        Bytes wav = ReadWholeFile(scratch.output);
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
        EXPECT_EQ(LittleEndianAt(wav, 24), decoded.firstSampleRate) << "the first frame's rate";
        EXPECT_EQ(LittleEndianAt(wav, 40), wav.size() - 44);
        std::vector<int16_t> heard((wav.size() - 44) / 2);
        std::memcpy(heard.data(), wav.data() + 44, heard.size() * 2);
        EXPECT_TRUE(HeardWholeAndInOrder(heard, decoded.samples));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RenderToolBadInput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace talvero::testing
