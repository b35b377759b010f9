// The sound seam over libpulse: one playback stream per open ring, at the ring's rate, 16-bit
// stereo. The ring of chunk slots lives here, in our memory; the stream's write callback hands
// frames from it to the server at its own hand-over cursor, looping, scaled by the level.
//
// What is heard is what was handed over minus the latency the server reports (interpolated
// between its timing updates), so the engine's writer, which refreshes the slot the listener has
// just left, stays behind the listener while the server holds a few chunks ahead of it.
//
// The hand-over takes only slots written since it last took them (and, at start, the slot the
// listener is in). A writer that falls behind therefore makes the server run short, a gap,
// instead of handing the previous lap's sound over again; and the silent slot the engine writes
// after the end of a file is the last thing handed over, so the stream plays out every frame.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/pulse/pulse_connection.h"
#include "platform/pulse/pulse_sound.h"

namespace talvero::pulse {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kFrameBytes = 4;  // 16-bit left, 16-bit right
// The server's buffer, in chunks of the ring: what is handed over runs this far ahead of the
// listener. The server asks for a chunk when one has been played, so four chunks keep it fed
// through 50 ms of a late main loop thread, and leave the engine's writer, woken as the listener
// leaves a slot, 3 of the ring's 7 free chunks (50 ms) of lateness before the hand-over would
// catch up with it (bench/RESULTS.md weighs the choice).
constexpr uint32_t kDefaultServerBufferChunks = 4;

// ---- Guarded by the main loop's lock (the stream's callbacks run with it held). ----
struct Output {
    pa_stream* stream = nullptr;
    uint32_t sampleRate = 0;
    uint32_t chunkFrames = 0;
    uint32_t chunkCount = 0;
    uint32_t ringFrames = 0;
    std::vector<int16_t> samples;  // interleaved left, right
    // Per slot: written since the hand-over last took it.
    std::vector<uint8_t> fresh;
    double gain = 1.0;
    bool playing = false;
    // Where the next hand-over reads, as a frame of the ring.
    uint32_t handFrame = 0;
    // Where the listener's position was when playing last started, and the frames handed over
    // since: what is heard lies between the two.
    uint32_t startFrame = 0;
    uint64_t handedFrames = 0;
    // The highest count of frames heard since the start (interpolated latency may jitter back).
    uint64_t heardFrames = 0;
    // The frame of the ring told as heard while not playing: where the listener stopped.
    uint32_t restingFrame = 0;
    // Set when the stream or the connection failed: from then on the listener's position moves
    // on the clock alone, from where it was, so the file goes on silently at its own pace.
    bool lost = false;
    Clock::time_point lostAt;
    uint64_t heardFramesWhenLost = 0;
};
Output output;
uint32_t serverBufferChunks = kDefaultServerBufferChunks;

// ---- The waiter's signal: guarded by progressLock. ----
std::mutex progressLock;
std::condition_variable progressChanged;
uint64_t progressCount = 0;
uint64_t progressSeen = 0;  // player thread's last look
bool wakeRequested = false;

void SignalProgress() {
    {
        std::lock_guard hold(progressLock);
        ++progressCount;
    }
    progressChanged.notify_one();
}

double GainOfLevel(int32_t volumeInHundredthsDb) {
    return std::pow(10.0, volumeInHundredthsDb / 2000.0);
}

// Copies samples scaled by a gain below 1, each product rounded to the nearest integer, halves
// away from zero: the same values as the SDL output gives.
void CopyScaled(const int16_t* from, int16_t* to, size_t count, double gain) {
    if (gain == 1.0) {
        std::memcpy(to, from, count * sizeof(int16_t));
        return;
    }
    for (size_t i = 0; i < count; ++i)
        to[i] = static_cast<int16_t>(std::lround(from[i] * gain));
}

uint32_t SlotOfFrame(uint32_t frame) {
    return frame / output.chunkFrames;
}

// Frames the listener has heard since the start: handed over minus what the server still holds.
uint64_t HeardFrames() {
    if (!output.playing) return 0;
    if (output.lost) {
        auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() -
                                                                             output.lostAt);
        return output.heardFramesWhenLost +
               static_cast<uint64_t>(elapsed.count()) * output.sampleRate / 1000000;
    }
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(output.stream, &latency, &negative) < 0) {
        return output.heardFrames;  // no timing yet: the listener is taken to stand still
    }
    uint64_t held = negative ? 0 : latency * output.sampleRate / 1000000;
    uint64_t heard = output.handedFrames > held ? output.handedFrames - held : 0;
    output.heardFrames = std::max(output.heardFrames, heard);
    return output.heardFrames;
}

// The frame of the ring the listener hears: the last one played (or the start, before any).
uint32_t HeardFrame() {
    if (!output.playing) return output.restingFrame;
    uint64_t heard = HeardFrames();
    if (heard > 0) --heard;
    return static_cast<uint32_t>((output.startFrame + heard) % output.ringFrames);
}

// Hands fresh frames to the server, as many as it takes now, from the hand-over cursor on.
void HandOver() {
    if (output.stream == nullptr || !output.playing || output.lost) return;
    if (pa_stream_get_state(output.stream) != PA_STREAM_READY) return;
    size_t wantedFrames = pa_stream_writable_size(output.stream) / kFrameBytes;
    while (wantedFrames > 0) {
        uint32_t slot = SlotOfFrame(output.handFrame);
        if (!output.fresh[slot]) break;
        uint32_t slotEnd = (slot + 1) * output.chunkFrames;
        uint32_t frames = static_cast<uint32_t>(
            std::min<size_t>(wantedFrames, slotEnd - output.handFrame));
        void* data = nullptr;
        size_t bytes = size_t{frames} * kFrameBytes;
        if (pa_stream_begin_write(output.stream, &data, &bytes) < 0 || data == nullptr) return;
        frames = static_cast<uint32_t>(std::min<size_t>(frames, bytes / kFrameBytes));
        if (frames == 0) {
            pa_stream_cancel_write(output.stream);
            return;
        }
        CopyScaled(output.samples.data() + size_t{output.handFrame} * 2,
                   static_cast<int16_t*>(data), size_t{frames} * 2, output.gain);
        if (pa_stream_write(output.stream, data, size_t{frames} * kFrameBytes, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            return;
        }
        output.handedFrames += frames;
        wantedFrames -= frames;
        output.handFrame += frames;
        if (output.handFrame == slotEnd) {
            output.fresh[slot] = 0;
            output.handFrame %= output.ringFrames;
        }
    }
}

void MarkLost(const char* reason) {
    if (output.lost) return;
    output.heardFramesWhenLost = HeardFrames();
    output.lostAt = Clock::now();
    output.lost = true;
    ReportServerLost(reason);
}

void OnStreamState(pa_stream* stream, void*) {
    // A stream ends on its own only when the server or the connection went (a stream this
    // side ends has its callbacks removed first).
    pa_stream_state_t state = pa_stream_get_state(stream);
    if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && output.stream == stream) {
        MarkLost(pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
    }
    SignalMainLoop();
    SignalProgress();
}

// The writer is not woken here: what the listener hears moves on between requests, and the
// waiter times its own wake to the next slot.
void OnWriteRequest(pa_stream*, size_t, void*) {
    HandOver();
}

void OnTimingOrUnderflow(pa_stream*, void*) {
    SignalProgress();
}

// The longest a stop waits for the server to play out the listener's last slot: a few times the
// buffer, so that a server that stops answering cannot hold the player.
constexpr uint32_t kPlayOutLimitMs = 300;

// True when the listener is in the last slot handed over: the writer wrote nothing after it,
// as at the end of a file, where the engine stops once the listener is in the silent slot after
// the sound.
bool ListenerInLastHandedSlot() {
    if (output.handedFrames == 0) return false;
    uint32_t lastHanded = (output.handFrame + output.ringFrames - 1) % output.ringFrames;
    return SlotOfFrame(HeardFrame()) == SlotOfFrame(lastHanded);
}

// Lets the server play out what it holds. A server may report less latency than it has
// (PipeWire's pulse server by up to a quantum), so the listener may not have heard a file's
// last frames yet when told to be past them; a flush would drop them.
void PlayOutHandedFrames() {
    pa_operation* drain = pa_stream_drain(
        output.stream, [](pa_stream*, int, void*) { SignalMainLoop(); }, nullptr);
    if (drain == nullptr) return;
    WaitForOperation(drain, kPlayOutLimitMs);
    pa_operation_unref(drain);
}

void ForgetStream() {
    if (output.stream == nullptr) return;
    pa_stream_set_state_callback(output.stream, nullptr, nullptr);
    pa_stream_set_write_callback(output.stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(output.stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(output.stream, nullptr, nullptr);
    pa_stream_disconnect(output.stream);
    pa_stream_unref(output.stream);
    output.stream = nullptr;
}

// Sends one request to the stream, not waiting for the server's answer: the server takes the
// stream's requests in order.
void Send(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

pa_stream* ConnectStream(pa_context* context) {
    pa_sample_spec format{PA_SAMPLE_S16LE, output.sampleRate, 2};
    pa_stream* stream = pa_stream_new(context, "Playback", &format, nullptr);
    if (stream == nullptr) return nullptr;
    pa_stream_set_state_callback(stream, OnStreamState, nullptr);
    pa_stream_set_write_callback(stream, OnWriteRequest, nullptr);
    pa_stream_set_underflow_callback(stream, OnTimingOrUnderflow, nullptr);
    pa_stream_set_latency_update_callback(stream, OnTimingOrUnderflow, nullptr);

    const uint32_t chunkBytes = output.chunkFrames * kFrameBytes;
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = serverBufferChunks * chunkBytes;
    // A request as each chunk is played: the main loop thread wakes about once a chunk.
    buffer.minreq = chunkBytes;
    // One chunk starts the stream, and starts it again after it ran short, rather than the whole
    // buffer: a short file's last frames must not wait for sound that never comes.
    buffer.prebuf = chunkBytes;
    buffer.fragsize = static_cast<uint32_t>(-1);
    // Latency adjusted: the buffer asked for is the whole way to the listener, the server's
    // own included, so Stop's flush leaves at most the server's small share to be heard.
    auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED |
                                                PA_STREAM_INTERPOLATE_TIMING |
                                                PA_STREAM_AUTO_TIMING_UPDATE |
                                                PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        pa_stream_unref(stream);
        return nullptr;
    }
    for (;;) {
        pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) return stream;
        if (!PA_STREAM_IS_GOOD(state)) break;
        WaitForMainLoop();
    }
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    return nullptr;
}

void ResetOutput() {
    output = Output{};
}

}  // namespace

int32_t OpenSoundOutput(platform::WindowHandle, uint32_t sampleRate, uint32_t chunkFrames,
                        uint32_t chunkCount) {
    if (sampleRate == 0 || chunkFrames == 0 || chunkCount == 0) return 0;
    MainLoopLock hold;
    if (output.sampleRate != 0) return 0;  // one output at a time
    pa_context* context = ConnectedContext();
    if (context == nullptr) return 0;
    output.sampleRate = sampleRate;
    output.chunkFrames = chunkFrames;
    output.chunkCount = chunkCount;
    output.ringFrames = chunkFrames * chunkCount;
    output.samples.assign(size_t{output.ringFrames} * 2, 0);
    output.fresh.assign(chunkCount, 0);
    output.stream = ConnectStream(context);
    if (output.stream == nullptr) {
        std::fprintf(stderr, "talvero: no sound output: the sound server refused a stream (%s)\n",
                     pa_strerror(pa_context_errno(context)));
        ResetOutput();
        return 0;
    }
    return 1;
}

void CloseSoundOutput() {
    MainLoopLock hold;
    ForgetStream();
    ResetOutput();
}

int32_t WriteSoundChunk(uint32_t slot, const int16_t* frames) {
    MainLoopLock hold;
    if (output.sampleRate == 0 || slot >= output.chunkCount) return 0;
    std::copy_n(frames, size_t{output.chunkFrames} * 2,
                output.samples.begin() + size_t{slot} * output.chunkFrames * 2);
    output.fresh[slot] = 1;
    HandOver();  // the server may have asked for this slot already
    return 1;
}

int32_t SilenceSoundRing() {
    MainLoopLock hold;
    if (output.sampleRate == 0) return 0;
    std::fill(output.samples.begin(), output.samples.end(), int16_t{0});
    return 1;
}

int32_t StartSoundOutput() {
    MainLoopLock hold;
    if (output.sampleRate == 0) return 0;
    if (output.playing) return 1;
    output.playing = true;
    if (output.lost) {
        output.heardFramesWhenLost = 0;
        output.lostAt = Clock::now();
        return 1;
    }
    output.handFrame = output.startFrame;
    output.handedFrames = 0;
    output.heardFrames = 0;
    output.fresh[SlotOfFrame(output.startFrame)] = 1;  // the listener's slot plays as it stands
    // Fill the server's buffer before it starts, then let it play.
    HandOver();
    Send(pa_stream_cork(output.stream, 0, nullptr, nullptr));
    Send(pa_stream_update_timing_info(output.stream, nullptr, nullptr));
    return 1;
}

int32_t StopSoundOutput() {
    MainLoopLock hold;
    if (output.sampleRate == 0) return 0;
    if (!output.playing) return 1;
    // Stopped in the last slot handed over (a file's end): nothing follows it to drop, so what
    // the server still holds plays out. Anywhere else Stop is silence at once.
    if (!output.lost && ListenerInLastHandedSlot()) PlayOutHandedFrames();
    uint64_t heard = HeardFrames();
    output.restingFrame = HeardFrame();
    output.playing = false;
    output.startFrame = static_cast<uint32_t>((output.startFrame + heard) % output.ringFrames);
    output.heardFrames = 0;
    output.handedFrames = 0;
    if (output.lost) return 1;
    // Corked, the server takes no more from the stream; flushed, it drops what it held.
    Send(pa_stream_cork(output.stream, 1, nullptr, nullptr));
    Send(pa_stream_flush(output.stream, nullptr, nullptr));
    // What was handed over and dropped was not heard: on the next start it plays again.
    std::fill(output.fresh.begin(), output.fresh.end(), uint8_t{1});
    return 1;
}

int32_t GetHeardChunk(uint32_t* slot) {
    MainLoopLock hold;
    if (output.sampleRate == 0) return 0;
    *slot = SlotOfFrame(HeardFrame());
    return 1;
}

void WaitForSoundProgress(uint32_t limitInMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(limitInMs);
    {
        // The listener's position moves on with the clock (the server's interpolated latency,
        // or the clock alone once the server went): wake when it next reaches a new slot, so
        // that the writer refreshes the slot just left at once. Stream events still end the
        // wait early.
        MainLoopLock hold;
        if (output.sampleRate != 0 && output.playing) {
            uint32_t frame = HeardFrame();
            uint32_t framesToNextSlot = output.chunkFrames - frame % output.chunkFrames;
            // A millisecond past the boundary: the listener is then surely in the next slot, and
            // a position that stands at a boundary (a stream run dry) is not looked at in a spin.
            auto untilNextSlot = std::chrono::microseconds(uint64_t{framesToNextSlot} * 1000000 /
                                                           output.sampleRate + 1000);
            deadline = std::min(deadline, Clock::now() + untilNextSlot);
        }
    }
    std::unique_lock hold(progressLock);
    progressChanged.wait_until(hold, deadline,
                               [] { return wakeRequested || progressCount != progressSeen; });
    wakeRequested = false;
    progressSeen = progressCount;
}

void WakeSoundWaiter() {
    {
        std::lock_guard hold(progressLock);
        wakeRequested = true;
    }
    progressChanged.notify_one();
}

int32_t SetSoundLevel(int32_t volumeInHundredthsDb) {
    MainLoopLock hold;
    if (output.sampleRate == 0) return 0;
    output.gain = GainOfLevel(std::clamp(volumeInHundredthsDb, -10000, 0));
    return 1;
}

bool ServerAnswers() {
    MainLoopLock hold;
    return ConnectedContext() != nullptr;
}

void SetServerBufferChunks(uint32_t chunks) {
    MainLoopLock hold;
    serverBufferChunks = chunks != 0 ? chunks : kDefaultServerBufferChunks;
}

void ShutDownSound() {
    {
        MainLoopLock hold;
        ForgetStream();
        ResetOutput();
    }
    Disconnect();
}

}  // namespace talvero::pulse
