// Process-wide state shared by the user-interface thread and the player thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/play_requests.h"
#include "platform/sound_output.h"
#include "platform/text_sizes.h"

namespace talvero {

enum ControlRequest : int32_t { NoRequest = 0, StopRequest = 1, VolumeRequest = 2 };

// ---- Shared by both threads. Each word is atomic so that the other thread sees writes in the
// order they were made: g_nowPlayingPath before the play request (play_requests.h),
// g_requestedVolume before g_controlRequest.
extern std::atomic<int32_t> g_statusShown;
extern std::atomic<int32_t> g_controlRequest;
extern std::atomic<int32_t> g_requestedVolume;
extern std::atomic<int32_t> g_sampleRate;
extern std::atomic<int32_t> g_bitRate;
// Written once before the player thread starts.
extern platform::WindowHandle g_ownerWindow;

// The path to play. Written by the user-interface thread before it posts a play request; the
// player thread takes its own copy when it takes the request. Reach it only through these two
// functions: they hold the one lock of the program, so a copy never sees a half-written path.
void SetNowPlayingPath(const char* path);
void CopyNowPlayingPath(char (&copy)[kPathBytes]);

// Puts every variable above back to its initial value (tests start from a fresh process state).
void ResetPlayerState();

}  // namespace talvero
