// Fuzz target: any bytes as the settings file through LoadSettings, then a save and load of what
// was read, which must give back the same four values.
#include <cstdint>
#include <string>

#include "engine/player_state.h"
#include "playlist/settings_file.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "ui/window_files.h"
#include "ui/window_state.h"

namespace {

using talvero::fuzzing::Require;

struct Settings {
    int32_t volume, random, loop, autoPlay;
    bool operator==(const Settings&) const = default;
};

Settings Current() {
    return {talvero::g_volume, talvero::g_random, talvero::g_loop, talvero::g_autoPlay};
}

void Store(const Settings& settings) {
    talvero::g_volume = settings.volume;
    talvero::g_random = settings.random;
    talvero::g_loop = settings.loop;
    talvero::g_autoPlay = settings.autoPlay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string savedPath = talvero::fuzzing::ScratchFolder() + "/Config.dat";
    talvero::fuzzing::InputFile input(data, size);

    // The start-up values, which a short file partly keeps.
    talvero::ResetPlayerState();
    talvero::ResetWindowStateVariables();
    talvero::LoadSettings(input.Path());
    const Settings loaded = Current();
    Require(talvero::g_requestedVolume.load() == loaded.volume, "the loaded volume is posted");
    Require(talvero::g_controlRequest.load() == talvero::VolumeRequest, "as a volume request");

    talvero::SaveSettings(savedPath.c_str());
    Store({~loaded.volume, ~loaded.random, ~loaded.loop, ~loaded.autoPlay});
    talvero::LoadSettings(savedPath.c_str());
    Require(Current() == loaded, "the saved settings read back the same");
    return 0;
}
