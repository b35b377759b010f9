#include "ui/window_state.h"

#include <cstring>

namespace talvero {

// The initial values other than zero, for the definitions and for the reset.
namespace {
constexpr int32_t kInitialVolume = 10000;
constexpr int32_t kInitialAutoPlay = 1;
constexpr int32_t kInitialRandom = 1;
}  // namespace

int32_t g_listMode;
uint32_t g_currentIndex;
char g_nowPlayingName[kNameBytes];
int32_t g_listChanged;
int32_t g_volume = kInitialVolume;
int32_t g_loop;
int32_t g_autoPlay = kInitialAutoPlay;
int32_t g_random = kInitialRandom;

void ResetWindowStateVariables() {
    g_listMode = 0;
    g_currentIndex = 0;
    memset(g_nowPlayingName, 0, sizeof g_nowPlayingName);
    g_listChanged = 0;
    g_volume = kInitialVolume;
    g_loop = 0;
    g_autoPlay = kInitialAutoPlay;
    g_random = kInitialRandom;
}

}  // namespace talvero
