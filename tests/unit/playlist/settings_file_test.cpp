/*
 * Checks the settings file, four 32-bit little-endian words for volume, random, loop and auto
 * play, against the global variables that hold these values in memory. Encode builds file content
 * byte by byte, independent of the code under test and of the machine's byte order. A load also
 * passes the volume on to the player: it sets g_requestedVolume and puts VolumeRequest in
 * g_controlRequest. Cases that must show what a load left alone first go back to the start-up
 * values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/player_state.h"
#include "playlist/settings_file.h"
#include "tests/support/fresh_state.h"
#include "ui/window_files.h"
#include "ui/window_state.h"

namespace talvero {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

using SettingsFile = testing::FreshStateWithFolder;

struct Settings {
    // The order matters: the tests fill this struct by position, and as all four are int32_t, a
    // swap would still compile.
    int32_t volume, random, loop, autoPlay;
    bool operator==(const Settings&) const = default;
};

void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{volume " << s.volume << ", random " << s.random << ", loop " << s.loop
         << ", autoPlay " << s.autoPlay << "}";
}

Settings CurrentSettings() {
    return {g_volume, g_random, g_loop, g_autoPlay};
}

// Lowest byte first: -3000 is 0xFFFFF448 and becomes 48 F4 FF FF.
std::string LittleEndian(int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(bits >> (8 * i));
    return bytes;
}

std::string Encode(const Settings& s) {
    return LittleEndian(s.volume) + LittleEndian(s.random) + LittleEndian(s.loop) +
           LittleEndian(s.autoPlay);
}

TEST_F(SettingsFile, TakesTheFieldsTheFileHoldsWholeAndKeepsTheRest) {
    // Start-up values are 10000, Random 1, Loop 0, Auto Play 1; the file differs in each.
    const std::string full = Encode({-3000, 0, 7, 0}) + "\x55\x55\x55\x55";
    struct Case {
        size_t sizeInBytes;
        Settings loaded;
    };
    // A word counts only when all four of its bytes are there. With 10 bytes, volume and random
    // are taken, and the two bytes of loop are ignored, so it stays 0. The four bytes behind the
    // sixteenth change nothing.
    const Case cases[] = {
        {0, {10000, 1, 0, 1}},  {3, {10000, 1, 0, 1}},  {8, {-3000, 0, 0, 1}},
        {10, {-3000, 0, 0, 1}}, {16, {-3000, 0, 7, 0}}, {20, {-3000, 0, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeInBytes);
        // Otherwise values loaded by the case before would pass for kept ones.
        testing::ResetEverything();
        WriteBytes(PathOf("Config.dat"), full.substr(0, c.sizeInBytes));

        LoadSettings(PathOf("Config.dat").c_str());

        EXPECT_EQ(CurrentSettings(), c.loaded);
        // The volume is requested even when the file gave none: an empty file requests the 10000
        // already set.
        EXPECT_EQ(g_requestedVolume.load(), c.loaded.volume);
        EXPECT_EQ(g_controlRequest.load(), VolumeRequest);
    }
}

TEST_F(SettingsFile, ValuesAreTakenUnchanged) {
    // Nothing is clamped or reduced to 0 and 1. Each case fills all 16 bytes, so no reset is
    // needed in between.
    const Settings cases[] = {
        {5, 7, -1, 2},
        {-20000, 1, 1, 1},
        {INT32_MIN, INT32_MAX, 0, 0},
    };
    for (const Settings& s : cases) {
        SCOPED_TRACE(s.volume);
        WriteBytes(PathOf("Config.dat"), Encode(s));
        LoadSettings(PathOf("Config.dat").c_str());
        EXPECT_EQ(CurrentSettings(), s);
        EXPECT_EQ(g_requestedVolume.load(), s.volume);
    }
}

// Unlike an empty file, which keeps the start-up values, a missing one sets all four to 0 and
// requests volume 0.
TEST_F(SettingsFile, AMissingFileGivesFullVolumeAndEveryOptionOff) {
    LoadSettings(PathOf("Config.dat").c_str());

    EXPECT_EQ(CurrentSettings(), (Settings{0, 0, 0, 0}));
    EXPECT_EQ(g_controlRequest.load(), VolumeRequest);
    EXPECT_EQ(g_requestedVolume.load(), 0);
}

TEST_F(SettingsFile, SavesFourLittleEndianWords) {
    g_volume = -1000;
    g_random = 1;
    g_loop = 0;
    // 258 is 0x0102, so it fills two bytes and shows that the whole word is written, not just a 0
    // or 1.
    g_autoPlay = 258;
    WriteBytes(PathOf("Config.dat"), std::string(40, 'o'));

    SaveSettings(PathOf("Config.dat").c_str());

    // The explicit length 16 is needed: without it the string would end at the first zero byte,
    // after five bytes.
    EXPECT_EQ(ReadBytes(PathOf("Config.dat")), std::string("\x18\xFC\xFF\xFF"
                                                           "\x01\x00\x00\x00"
                                                           "\x00\x00\x00\x00"
                                                           "\x02\x01\x00\x00",
                                                           16));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(PathOf("")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SettingsFile, SavedSettingsLoadBackUnchanged) {
    // Each value differs from its start-up value, so after the reset a load that skipped a field
    // would be noticed.
    const Settings saved = {-7000, 0, 1, 0};
    g_volume = saved.volume;
    g_random = saved.random;
    g_loop = saved.loop;
    g_autoPlay = saved.autoPlay;
    SaveSettings(PathOf("Config.dat").c_str());
    testing::ResetEverything();

    LoadSettings(PathOf("Config.dat").c_str());

    EXPECT_EQ(CurrentSettings(), saved);
    EXPECT_EQ(g_requestedVolume.load(), saved.volume);
}

}  // namespace
}  // namespace talvero
