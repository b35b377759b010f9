#include "engine/audio_range.h"

#include <algorithm>
#include <initializer_list>

#include "engine/audio_tags.h"
#include "engine/mpeg_frame_header.h"

namespace talvero {

namespace {

constexpr uint32_t kFrameHeaderBytes = 4;
// Two frames that follow a header and agree with it make a chance match in a picture or other
// compressed data unlikely enough (about one in 2^47 bytes); one would not (one in 2^29).
constexpr int kAgreeingFollowers = 2;
// The farthest a free-format frame's successor is looked for.
constexpr uint32_t kMaxFreeFormatFrameBytes = 8192;

bool HeaderAt(const unsigned char* data, uint64_t at, uint32_t end, MpegFrameHeader* header) {
    return at + kFrameHeaderBytes <= end && ReadMpegFrameHeader(data + at, header);
}

bool FreeFormatHeaderAt(const unsigned char* data, uint64_t at, uint32_t end,
                        const MpegFrameHeader& first) {
    MpegFrameHeader header;
    return HeaderAt(data, at, end, &header) && SameMpegStream(first, header) &&
           header.bitRateInBitsPerSecond == 0;
}

// A free-format header states no length: the next free-format header of the same stream gives
// it, and a third at the same distance (give or take a padding slot), or the end, confirms it.
bool FreeFormatFrameConfirmed(const unsigned char* data, uint32_t at, uint32_t end,
                              const MpegFrameHeader& first) {
    const uint32_t paddingSlotBytes = first.layer == 1 ? 4 : 1;
    const uint64_t limit = std::min<uint64_t>(end, uint64_t{at} + kMaxFreeFormatFrameBytes);
    for (uint64_t next = at + kFrameHeaderBytes; next + kFrameHeaderBytes <= limit; ++next) {
        if (!FreeFormatHeaderAt(data, next, end, first)) continue;
        const uint64_t distance = next - at;
        for (uint64_t after : {next + distance - paddingSlotBytes, next + distance,
                               next + distance + paddingSlotBytes}) {
            if (after == end || FreeFormatHeaderAt(data, after, end, first)) return true;
        }
    }
    return false;
}

bool ConfirmedFrameAt(const unsigned char* data, uint32_t at, uint32_t end) {
    MpegFrameHeader first;
    if (!HeaderAt(data, at, end, &first)) return false;
    if (first.frameBytes == 0) return FreeFormatFrameConfirmed(data, at, end, first);
    uint64_t next = uint64_t{at} + first.frameBytes;
    for (int followers = 0; followers < kAgreeingFollowers; ++followers) {
        if (next == end) return true;  // the audio ends with this frame
        // A last frame cut short still counts once a whole frame agreed before it.
        if (next + kFrameHeaderBytes > end) return followers > 0;
        MpegFrameHeader follower;
        if (!ReadMpegFrameHeader(data + next, &follower) || !SameMpegStream(first, follower) ||
            follower.frameBytes == 0) {
            return false;
        }
        next += follower.frameBytes;
    }
    return true;
}

// The first confirmed frame at or after from. With skipTags, ID3v2 tags met on the way (after
// junk, say) are stepped over whole, so that nothing inside them is taken for a frame.
bool FindConfirmedFrame(const unsigned char* data, uint32_t from, uint32_t end, bool skipTags,
                        uint32_t* found) {
    for (uint32_t at = from; end - at >= kFrameHeaderBytes;) {
        if (skipTags && data[at] == 'I') {
            if (uint32_t tagBytes = Id3v2TagBytesAt(data + at, end - at)) {
                at += tagBytes;
                continue;
            }
        }
        if (data[at] == 0xFF && ConfirmedFrameAt(data, at, end)) {
            *found = at;
            return true;
        }
        ++at;
    }
    return false;
}

}  // namespace

AudioRange FindAudioRange(const unsigned char* data, uint32_t size) {
    uint32_t end = size;
    while (uint32_t tagBytes = TrailingTagBytes(data, end))
        end -= tagBytes;

    // Tags in a row, each possibly followed by zero bytes its writer left.
    uint32_t afterTags = 0;
    while (uint32_t tagBytes = Id3v2TagBytesAt(data + afterTags, end - afterTags)) {
        afterTags += tagBytes;
        while (afterTags < end && data[afterTags] == 0)
            ++afterTags;
    }

    uint32_t first = afterTags;
    if (ConfirmedFrameAt(data, afterTags, end) ||
        FindConfirmedFrame(data, afterTags, end, true, &first)) {
        return {first, end};
    }
    // Nothing after the tags: a tag that states a wrong size may hide the audio's start.
    if (afterTags > 0 && FindConfirmedFrame(data, 0, end, false, &first)) return {first, end};
    return {afterTags, end};
}

}  // namespace talvero
