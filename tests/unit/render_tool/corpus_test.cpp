// Other projects' MP3 test files (tests/fixtures/corpus), each played as it is: the output opens
// at the rate of its audio and holds what libmad decodes from the audio alone (the bytes between
// the tags, as its manifest gives them, found there by tools other than this player).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/mpeg_frame_header.h"
#include "tests/support/heard_sound.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"
#include "tests/unit/render_tool/rendered_sound.h"

namespace talvero::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// One row of the manifest. The audio is the half-open byte range [audioStart, audioEnd) of the
// file, so its length is audioEnd - audioStart.
struct CorpusFile {
    std::string name;
    uint32_t rateInHz = 0;
    uint32_t audioStart = 0;
    uint32_t audioEnd = 0;
    int frames = 0;  // whole frames in the audio
    bool freeFormat = false;
};

std::string CorpusPath(const std::string& name) {
    return FixturePath("corpus/" + name);
}

// Columns are found by their names in the first line, so their order in the manifest does not
// matter. The numbers go through std::stoul and std::stoi, which throw on text that does not start
// with a number.
std::vector<CorpusFile> ReadManifest() {
    std::ifstream in(CorpusPath("MANIFEST.tsv"));
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    std::istringstream headerFields(line);
    for (std::string field; std::getline(headerFields, field, '\t');)
        header.push_back(field);
    // A missing name records a failure and yields index 0. When the manifest cannot be read, each
    // lookup ends this way, and the loop below then finds no rows.
    auto column = [&](const std::string& name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        ADD_FAILURE() << "the manifest has no column " << name;
        return size_t{0};
    };
    const size_t file = column("file"), rate = column("rate"), start = column("audio_start"),
                 end = column("audio_end"), frames = column("frames"), stream = column("stream");

    std::vector<CorpusFile> files;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream lineFields(line);
        for (std::string field; std::getline(lineFields, field, '\t');)
            fields.push_back(field);
        // The column indexes are in range only for a row as wide as the header. Blank lines are
        // dropped here, and so is a row whose last field is empty, because getline yields no field
        // after a final tab: "a\tb\t" splits into two.
        if (fields.size() < header.size()) continue;
        CorpusFile entry;
        entry.name = fields[file];
        entry.rateInHz = static_cast<uint32_t>(std::stoul(fields[rate]));
        entry.audioStart = static_cast<uint32_t>(std::stoul(fields[start]));
        entry.audioEnd = static_cast<uint32_t>(std::stoul(fields[end]));
        entry.frames = std::stoi(fields[frames]);
        entry.freeFormat = fields[stream].find("free format") != std::string::npos;
        files.push_back(entry);
    }
    return files;
}

void PrintTo(const CorpusFile& file, std::ostream* out) {
    *out << file.name;
}

class Corpus : public ::testing::TestWithParam<CorpusFile> {};

// An unreadable manifest gives an empty list, and with it no Corpus cases that could fail; this
// test fails in their place.
TEST(CorpusManifest, ListsTheFiles) {
    EXPECT_FALSE(ReadManifest().empty());
}

TEST_P(Corpus, PlaysTheAudioAloneAtItsRate) {
    const CorpusFile& file = GetParam();
    const Bytes whole = ReadWholeFile(CorpusPath(file.name));
    // The slice below needs audioEnd within the file. A corpus file that cannot be opened reads as
    // empty and stops here too.
    ASSERT_LE(file.audioEnd, whole.size());
    const Bytes audio(whole.begin() + file.audioStart, whole.begin() + file.audioEnd);
    const ReferenceSound expected = DecodeReference(audio);

    TempFolder folder;
    RenderedSound rendered = RenderFile(CorpusPath(file.name), folder.PathOf("output.wav"));
    ASSERT_TRUE(rendered.run.exited) << rendered.run.standardError;
    ASSERT_EQ(rendered.run.exitStatus, 0) << rendered.run.standardError;
    EXPECT_EQ(rendered.sampleRateInHz, file.rateInHz);
    EXPECT_TRUE(HeardWholeAndInOrder(rendered.samples, expected.samples))
        << "heard " << rendered.samples.size() << " samples, the audio alone decodes to "
        << expected.samples.size();
    // Tag bytes that reach the decoder can add error lines without adding samples, which the
    // comparison of samples alone would not show.
    EXPECT_EQ(rendered.decodingErrorLines, expected.skippedFrames) << rendered.run.standardError;
}

// The lengths the player's header reader gives step from frame to frame through the audio.
TEST_P(Corpus, FrameLengthsStepThroughTheAudio) {
    const CorpusFile& file = GetParam();
    if (file.freeFormat) GTEST_SKIP() << "a free-format header states no length";
    const Bytes whole = ReadWholeFile(CorpusPath(file.name));
    int frames = 0;
    MpegFrameHeader header;
    // Four bytes must remain for a header to be read, a length of 0 would keep the loop in place,
    // and a frame that runs past audioEnd is not counted: with 300 bytes left, a 417-byte frame
    // ends the walk.
    for (uint64_t at = file.audioStart;
         at + 4 <= file.audioEnd && ReadMpegFrameHeader(whole.data() + at, &header) &&
         header.frameBytes != 0 && at + header.frameBytes <= file.audioEnd;
         at += header.frameBytes) {
        EXPECT_EQ(header.sampleRateInHz, file.rateInHz) << "at byte " << at;
        ++frames;
    }
    // The walk stops quietly at the first header it cannot follow, so this count is what reveals a
    // wrong length.
    EXPECT_EQ(frames, file.frames);
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, ::testing::ValuesIn(ReadManifest()),
                         [](const ::testing::TestParamInfo<CorpusFile>& info) {
                             // gtest accepts only letters, digits and underscores here, and names
                             // must be unique: "a-b.mp3" becomes "a_b_mp3", which "a_b.mp3" would
                             // also become.
                             std::string name;
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace talvero::testing
