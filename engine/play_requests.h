// The play request between the user-interface thread and the player thread, and the player's rest
// at exit. One atomic word holds the player's state, so that every step that matters to the other
// thread is one atomic change of it:
//   - a request is posted (the path and a stop request are in place before it shows);
//   - the player takes it and is playing from that same change on, so there is no moment in which
//     the request has gone and the player still looks idle;
//   - shutdown withdraws what is pending and from then on no request is accepted or taken, so
//     once the player is idle it stays at rest for good.
#pragma once

#include <atomic>
#include <cstdint>

namespace talvero {

// Bits of g_playerState.
constexpr uint32_t kPlayRequested = 1;  // a file named by the now-playing path waits to be played
constexpr uint32_t kPlaying = 2;        // the player thread is inside PlayFile
constexpr uint32_t kShuttingDown = 4;   // set once at exit, never cleared (but by ResetPlayerState)
constexpr uint32_t kStopAsked = 8;      // the file playing was told to stop and has not left yet

// Defined with the rest of the shared state (player_state.cpp).
extern std::atomic<uint32_t> g_playerState;

// One bit of g_playerState read as the 0/1 flag it stands for. The words the dialog and the timer
// tick know, g_playRequest and g_decoding, are these views; they change only through the
// operations below.
class PlayerStateFlag {
  public:
    explicit constexpr PlayerStateFlag(uint32_t bit) : bit_(bit) {}
    int32_t load() const { return (g_playerState.load() & bit_) != 0 ? 1 : 0; }

  private:
    uint32_t bit_;
};

inline constexpr PlayerStateFlag g_playRequest{kPlayRequested};
inline constexpr PlayerStateFlag g_decoding{kPlaying};

// ---- User-interface thread.

// Asks for the file at path: the path first, then a stop for what plays, then the request, which
// publishes both, then a wake for the idle player thread. False once shutdown began: nothing will
// play.
bool RequestPlay(const char* path);
// The same with the path left as it is: the track that ended plays again.
bool RequestReplay();
// Stops what plays and withdraws a request the player thread has not taken yet.
void WithdrawPlay();
// True while a request waits, or a file plays that was not told to stop: what the user last asked
// for is sound, even while the player thread is still leaving a stopped file.
bool IsSoundAskedFor();
// Exit: withdraws a pending request, refuses all later ones, and posts stop requests until the
// player thread has left the file it plays, at most limitInMs. True when the player is at rest,
// which it then stays: it will never again touch the sound device or the sample queues.
bool BringPlayerToRest(uint32_t limitInMs);

// ---- Player thread.

// Takes a pending request and becomes playing, in one step. False when there is none or shutdown
// began.
bool TakePlayRequest();
// Leaves the file taken by TakePlayRequest.
void EndPlaying();

}  // namespace talvero
