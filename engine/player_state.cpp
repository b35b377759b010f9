#include "engine/player_state.h"

#include <cstring>
#include <mutex>

namespace talvero {

// The initial values other than zero, for the definitions and for ResetPlayerState. Every other
// variable starts as zero (static storage) and is reset to it.
namespace {
constexpr int32_t kInitialSampleRate = 44100;
}  // namespace

std::atomic<uint32_t> g_playerState;
std::atomic<int32_t> g_statusShown;
std::atomic<int32_t> g_controlRequest;  // NoRequest
std::atomic<int32_t> g_requestedVolume;
std::atomic<int32_t> g_sampleRate{kInitialSampleRate};
std::atomic<int32_t> g_bitRate;
platform::WindowHandle g_ownerWindow;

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

void ResetPlayerState() {
    g_playerState = 0;
    g_statusShown = 0;
    g_controlRequest = NoRequest;
    g_requestedVolume = 0;
    g_sampleRate = kInitialSampleRate;
    g_bitRate = 0;
    g_ownerWindow = nullptr;
    SetNowPlayingPath("");
}

}  // namespace talvero
