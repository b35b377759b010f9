#include "engine/player_state.h"

#include <cstring>
#include <mutex>

namespace talvero {

std::atomic<int32_t> g_statusShown{0};
std::atomic<int32_t> g_controlRequest{NoRequest};
std::atomic<int32_t> g_requestedVolume{0};
std::atomic<int32_t> g_sampleRate{44100};
std::atomic<int32_t> g_bitRate{0};
platform::WindowHandle g_ownerWindow = nullptr;

namespace {
std::mutex nowPlayingPathLock;  // protects nowPlayingPath
char nowPlayingPath[kPathBytes];
}  // namespace

void SetNowPlayingPath(const char* path) {
    std::lock_guard<std::mutex> hold(nowPlayingPathLock);
    // Callers hand over a whole 1024-byte field; the copy stops at its terminator so that a
    // shorter text is accepted too, and the tail is zeroed.
    size_t length = strnlen(path, kPathBytes - 1);
    memcpy(nowPlayingPath, path, length);
    memset(nowPlayingPath + length, 0, kPathBytes - length);
}

void CopyNowPlayingPath(char (&copy)[kPathBytes]) {
    std::lock_guard<std::mutex> hold(nowPlayingPathLock);
    memcpy(copy, nowPlayingPath, kPathBytes);
}

int32_t g_listMode = 0;
uint32_t g_currentIndex = 0;
char g_nowPlayingName[kNameBytes];
int32_t g_listChanged = 0;
int32_t g_volume = 10000;
int32_t g_loop = 0;
int32_t g_autoPlay = 1;
int32_t g_random = 1;
char g_startDirectory[kNameBytes];

void ResetPlayerState() {
    g_playerState = 0;
    g_statusShown = 0;
    g_controlRequest = NoRequest;
    g_requestedVolume = 0;
    g_sampleRate = 44100;
    g_bitRate = 0;
    g_ownerWindow = nullptr;
    SetNowPlayingPath("");
    g_listMode = 0;
    g_currentIndex = 0;
    memset(g_nowPlayingName, 0, sizeof g_nowPlayingName);
    g_listChanged = 0;
    g_volume = 10000;
    g_loop = 0;
    g_autoPlay = 1;
    g_random = 1;
    memset(g_startDirectory, 0, sizeof g_startDirectory);
}

}  // namespace talvero
