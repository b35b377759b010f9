// Files with tags around their audio, built here for what real files rarely show all at once:
// pictures whose bytes hold frames of another rate, tags in a row, footers, extended headers,
// unsynchronisation, junk, a wrong size, tags at the end. Each must play at its audio's rate,
// every frame of the audio heard once and in order, and nothing of its tags or junk.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/heard_sound.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"
#include "tests/unit/render_tool/rendered_sound.h"

namespace talvero::testing {
namespace {

using Bytes = std::vector<unsigned char>;

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes BigEndian(uint32_t value, int byteCount) {
    Bytes bytes;
    for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    return bytes;
}

Bytes LittleEndian(uint32_t value) {
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

Bytes SyncSafe(uint32_t value) {
    return {static_cast<unsigned char>(value >> 21 & 0x7F),
            static_cast<unsigned char>(value >> 14 & 0x7F),
            static_cast<unsigned char>(value >> 7 & 0x7F), static_cast<unsigned char>(value & 0x7F)};
}

// Frames [first, last) of a fixture, as bytes.
Bytes FixtureFrames(const std::string& fixture, size_t first, size_t last) {
    Bytes whole = ReadFixture(fixture);
    std::vector<size_t> offsets = DecodeReference(whole).frameOffsets;
    offsets.push_back(whole.size());
    return Bytes(whole.begin() + static_cast<long>(offsets.at(first)),
                 whole.begin() + static_cast<long>(offsets.at(last)));
}

// Picture data as a PNG holds it: compressed, so every byte value occurs and nothing is stuffed.
// So that the cases do not rest on chance, three whole frames of a 48 kHz stream sit inside it:
// a decoder that reads the tag plays them and opens the output at their rate.
Bytes PictureBytes(size_t size) {
    Bytes picture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::mt19937 random(28);
    while (picture.size() < size / 2)
        picture.push_back(static_cast<unsigned char>(random() >> 24));
    Append(picture, FixtureFrames("vbr48_stereo.mp3", 2, 5));
    while (picture.size() < size)
        picture.push_back(static_cast<unsigned char>(random() >> 24));
    return picture;
}

struct Id3v2Options {
    int version = 3;
    size_t pictureBytes = 30000;
    bool footer = false;          // version 4 only
    bool extendedHeader = false;  // version 3 form
    bool unsynchronised = false;
    size_t paddingBytes = 256;
    uint32_t statedSizeInstead = 0;  // a size the header states other than the true one
};

Bytes Id3v2Frame(int version, const std::string& id, const Bytes& content) {
    Bytes frame = Text(id);
    const auto size = static_cast<uint32_t>(content.size());
    if (version == 2) {
        Append(frame, BigEndian(size, 3));
    } else {
        Append(frame, version == 4 ? SyncSafe(size) : BigEndian(size, 4));
        Append(frame, {0, 0});
    }
    Append(frame, content);
    return frame;
}

Bytes Id3v2Tag(const Id3v2Options& options) {
    const int version = options.version;
    Bytes body;
    if (options.extendedHeader) Append(body, {0, 0, 0, 6, 0, 0, 0, 0, 0, 0});
    Bytes title = {0};
    Append(title, Text("A song"));
    Append(body, Id3v2Frame(version, version == 2 ? "TT2" : "TIT2", title));
    if (options.pictureBytes > 0) {
        // Encoding, the image's kind, the picture type (front cover), an empty description.
        Bytes picture = {0};
        Append(picture, version == 2 ? Text("PNG") : Text("image/png"));
        if (version != 2) picture.push_back(0);
        Append(picture, {3, 0});
        Append(picture, PictureBytes(options.pictureBytes));
        Append(body, Id3v2Frame(version, version == 2 ? "PIC" : "APIC", picture));
    }
    body.resize(body.size() + options.paddingBytes, 0);
    if (options.unsynchronised) {
        // A zero after every 0xFF, so that no byte pair in the tag looks like a frame's sync.
        Bytes unsynchronised;
        for (unsigned char byte : body) {
            unsynchronised.push_back(byte);
            if (byte == 0xFF) unsynchronised.push_back(0);
        }
        body = unsynchronised;
    }
    unsigned char flags = (options.unsynchronised ? 0x80 : 0) |
                          (options.extendedHeader ? 0x40 : 0) | (options.footer ? 0x10 : 0);
    const uint32_t statedSize = options.statedSizeInstead != 0
                                    ? options.statedSizeInstead
                                    : static_cast<uint32_t>(body.size());
    Bytes tag = Text("ID3");
    Append(tag, {static_cast<unsigned char>(version), 0, flags});
    Append(tag, SyncSafe(statedSize));
    Append(tag, body);
    if (options.footer) {
        Append(tag, Text("3DI"));
        Append(tag, {static_cast<unsigned char>(version), 0, flags});
        Append(tag, SyncSafe(statedSize));
    }
    return tag;
}

Bytes Id3v1Tag() {
    Bytes tag = Text("TAG");
    tag.resize(128, ' ');
    return tag;
}

// APEv2 with a header, a text item and a binary cover.
Bytes ApeTag() {
    auto item = [](const std::string& key, const Bytes& value, uint32_t flags) {
        Bytes bytes = LittleEndian(static_cast<uint32_t>(value.size()));
        Append(bytes, LittleEndian(flags));
        Append(bytes, Text(key));
        bytes.push_back(0);
        Append(bytes, value);
        return bytes;
    };
    Bytes cover = Text("cover.png");
    cover.push_back(0);
    Append(cover, PictureBytes(20000));
    Bytes items = item("Title", Text("A song"), 0);
    Append(items, item("Cover Art (Front)", cover, 2));
    auto frame = [&](uint32_t flags) {
        Bytes bytes = Text("APETAGEX");
        Append(bytes, LittleEndian(2000));
        Append(bytes, LittleEndian(static_cast<uint32_t>(items.size()) + 32));
        Append(bytes, LittleEndian(2));
        Append(bytes, LittleEndian(flags));
        bytes.resize(bytes.size() + 8, 0);
        return bytes;
    };
    Bytes tag = frame(0xA0000000);  // has a header, is the header
    Append(tag, items);
    Append(tag, frame(0x80000000));
    return tag;
}

Bytes Lyrics3v2Tag() {
    Bytes lyrics = Text("LYRICSBEGININD0000210LYR00015[00:01]la la la");
    std::string size = std::to_string(lyrics.size());
    Append(lyrics, Text(std::string(6 - size.size(), '0') + size + "LYRICS200"));
    return lyrics;
}

Bytes Junk(size_t count) {
    std::mt19937 random(2047);
    Bytes junk(count);
    for (unsigned char& byte : junk)
        byte = static_cast<unsigned char>(random() >> 24);
    return junk;
}

// A lone frame header of a 48 kHz stream, with no frame after it.
Bytes BogusHeader() {
    Bytes header = FixtureFrames("vbr48_stereo.mp3", 2, 3);
    header.resize(40);
    return header;
}

Bytes Id3v2(int version) {
    Id3v2Options options;
    options.version = version;
    options.footer = version == 4;
    return Id3v2Tag(options);
}

struct Case {
    const char* name;
    Bytes (*before)();
    Bytes (*audio)();
    Bytes (*after)();
};

Bytes Nothing() {
    return {};
}
Bytes Stereo44() {
    return ReadFixture("cbr44_stereo.mp3");
}
Bytes Mono22() {
    return ReadFixture("mono22.mp3");
}
Bytes Vbr48() {
    return ReadFixture("vbr48_stereo.mp3");
}
// One frame that needs no earlier frame's data.
Bytes OneFrame() {
    return FixtureFrames("cbr44_stereo.mp3", 1, 2);
}

const Case kCases[] = {
    {"Id3v22WithPicture", [] { return Id3v2(2); }, Stereo44, Nothing},
    {"Id3v23WithPicture", [] { return Id3v2(3); }, Stereo44, Nothing},
    {"Id3v24WithPictureAndFooter", [] { return Id3v2(4); }, Stereo44, Nothing},
    {"Id3v23ExtendedHeaderUnsynchronised",
     [] {
         Id3v2Options options;
         options.extendedHeader = true;
         options.unsynchronised = true;
         return Id3v2Tag(options);
     },
     Stereo44, Nothing},
    {"TwoTagsInARow",
     [] {
         Bytes tags = Id3v2(4);
         Append(tags, Id3v2(3));
         return tags;
     },
     Stereo44, Nothing},
    {"ZerosAfterTheTag",
     [] {
         Bytes tag = Id3v2(3);
         tag.resize(tag.size() + 3000, 0);
         return tag;
     },
     Mono22, Nothing},
    {"JunkThenTag",
     [] {
         Bytes bytes = Junk(2047);
         Append(bytes, Id3v2(3));
         return bytes;
     },
     Stereo44, Nothing},
    {"TagThenBogusHeader",
     [] {
         Bytes bytes = Id3v2(3);
         Append(bytes, BogusHeader());
         return bytes;
     },
     Stereo44, Nothing},
    {"Id3v22ThenOneFrame", [] { return Id3v2(2); }, OneFrame, Nothing},
    {"TagSizedPastTheFile",
     [] {
         Id3v2Options options;
         options.pictureBytes = 0;
         options.statedSizeInstead = 5000000;
         return Id3v2Tag(options);
     },
     Vbr48, Nothing},
    {"TagSizedOverTheWholeAudio",
     [] {
         Id3v2Options options;
         options.pictureBytes = 0;
         const size_t bodyBytes = Id3v2Tag(options).size() - 10;
         options.statedSizeInstead = static_cast<uint32_t>(bodyBytes + Stereo44().size());
         return Id3v2Tag(options);
     },
     Stereo44, Nothing},
    {"Id3v1AtTheEnd", Nothing, Stereo44, Id3v1Tag},
    {"ApeWithCoverAtTheEnd", Nothing, Stereo44, ApeTag},
    {"Lyrics3v2AndId3v1AtTheEnd", Nothing, Mono22,
     [] {
         Bytes tags = Lyrics3v2Tag();
         Append(tags, Id3v1Tag());
         return tags;
     }},
    {"Id3v24AppendedWithFooter", Nothing, Vbr48, [] { return Id3v2(4); }},
    {"Id3v23AppendedApeAndId3v1", [] { return Id3v2(3); }, Stereo44,
     [] {
         Bytes tags = Id3v2(3);
         Append(tags, ApeTag());
         Append(tags, Id3v1Tag());
         return tags;
     }},
};

void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class TaggedFile : public ::testing::TestWithParam<Case> {};

TEST_P(TaggedFile, PlaysItsAudioAloneAtItsRate) {
    const Case& row = GetParam();
    const Bytes audio = row.audio();
    Bytes file = row.before();
    Append(file, audio);
    Append(file, row.after());

    TempFolder folder;
    RenderedSound rendered =
        RenderFile(folder.Write("tagged.mp3", file), folder.PathOf("output.wav"));
    ASSERT_TRUE(rendered.run.exited) << rendered.run.standardError;
    EXPECT_EQ(rendered.run.exitStatus, 0) << rendered.run.standardError;
    ASSERT_TRUE(rendered.wavWritten) << rendered.run.standardError;

    const ReferenceSound expected = DecodeReference(audio);
    ASSERT_FALSE(expected.samples.empty());
    EXPECT_EQ(rendered.sampleRateInHz, expected.firstSampleRate);
    EXPECT_TRUE(HeardWholeAndInOrder(rendered.samples, expected.samples))
        << "heard " << rendered.samples.size() << " samples, the audio has "
        << expected.samples.size();
    EXPECT_EQ(rendered.decodingErrorLines, expected.skippedFrames) << rendered.run.standardError;
}

INSTANTIATE_TEST_SUITE_P(Table, TaggedFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace talvero::testing
