// The sound seam over libpulse: one playback stream per open ring, at the ring's rate, 16-bit
// stereo, named for the desktop's sound settings. The ring of chunk slots lives here, in our
// memory; the stream's write callback hands written slots to the server, in order, looping.
//
// The server keeps a long buffer of its own and asks for more in requests of a few chunks, so
// the server, the main loop thread and the engine's writer each wake a few times a second, and
// the sound device's period is left as long as the other programs let it be. The slot being
// heard, as the engine sees it, is the last slot handed over: the writer refreshes the slots the
// hand-over has taken and stays behind it, while the listener is up to the server's buffer
// further back.
//
// The hand-over takes only slots written since it last took them (and, at start, the slot being
// heard as it stands). A writer that falls behind therefore makes the server run short, a gap,
// instead of handing the previous lap's sound over again.
//
// The level is the stream's volume in the server, which scales as it mixes: a change is heard
// at once however much the server holds, and at full level the samples pass unchanged. Stop
// corks and flushes, dropping what the server holds; the end of a file drains it.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pulse/pulse_connection.h"
#include "platform/pulse/pulse_sound.h"
#include "platform/pulse/pulse_sound_tuning.h"

namespace talvero::pulse {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kFrameBytes = 4;  // 16-bit left, 16-bit right
// The server asks for more once this much of its buffer has been played: four chunks of the
// ring's seven free ones, so one request is answered from slots already written.
constexpr uint32_t kRequestChunks = 4;
// What a drain may take beyond the time of the sound the server holds.
constexpr uint32_t kDrainMarginMs = 200;

constexpr char kIconName[] = "talvero";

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
    pa_volume_t volume = PA_VOLUME_NORM;
    bool playing = false;
    // Where the next hand-over reads, as a frame of the ring, and whether anything was handed
    // over since the output opened (before that, the slot being heard is the one it starts at).
    uint32_t handFrame = 0;
    bool handedAny = false;
    // A drain asked for and not yet answered, the time it may last until, and whether one
    // played out everything handed over (then nothing is left to cork or flush).
    pa_operation* drain = nullptr;
    bool drainAnswered = false;
    Clock::time_point drainUntil;
    bool drained = false;
    // Set when the stream or the connection failed: from then on the hand-over position moves
    // on the clock alone, from where it was, so the file goes on silently at its own pace.
    bool lost = false;
    Clock::time_point lostAt;
    uint32_t handFrameWhenLost = 0;
};
Output output;
uint32_t serverBufferMs = kDefaultServerBufferMs;
// The file's name for the streams opened from now on.
std::string soundName;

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

// The server's volume for a level in hundredths of a decibel: the gain 10^(level / 2000), and
// the server's own full volume (no scaling at all) at 0.
pa_volume_t VolumeOfLevel(int32_t volumeInHundredthsDb) {
    if (volumeInHundredthsDb >= 0) return PA_VOLUME_NORM;
    return pa_sw_volume_from_linear(std::pow(10.0, volumeInHundredthsDb / 2000.0));
}

uint32_t SlotOfFrame(uint32_t frame) {
    return frame / output.chunkFrames;
}

// Where the next hand-over reads; after a loss, where it would read had the server gone on
// taking the sound at its pace.
uint32_t HandFrameNow() {
    if (!output.lost || !output.playing) return output.handFrame;
    auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - output.lostAt);
    uint64_t moved = static_cast<uint64_t>(elapsed.count()) * output.sampleRate / 1000000;
    return static_cast<uint32_t>((output.handFrameWhenLost + moved) % output.ringFrames);
}

// The frame of the ring the slot being heard is told from: the last one handed over.
uint32_t LastTakenFrame() {
    uint32_t hand = HandFrameNow();
    if (!output.handedAny) return hand;
    return (hand + output.ringFrames - 1) % output.ringFrames;
}

// Hands fresh frames to the server, as many as it takes now, from the hand-over cursor on, and
// tells the writer when the slot being heard moved.
void HandOver() {
    if (output.stream == nullptr || !output.playing || output.lost) return;
    if (pa_stream_get_state(output.stream) != PA_STREAM_READY) return;
    size_t wantedFrames = pa_stream_writable_size(output.stream) / kFrameBytes;
    uint32_t handed = 0;
    while (wantedFrames > 0) {
        uint32_t slot = SlotOfFrame(output.handFrame);
        if (!output.fresh[slot]) break;
        uint32_t slotEnd = (slot + 1) * output.chunkFrames;
        uint32_t frames = static_cast<uint32_t>(
            std::min<size_t>(wantedFrames, slotEnd - output.handFrame));
        void* data = nullptr;
        size_t bytes = size_t{frames} * kFrameBytes;
        if (pa_stream_begin_write(output.stream, &data, &bytes) < 0 || data == nullptr) break;
        frames = static_cast<uint32_t>(std::min<size_t>(frames, bytes / kFrameBytes));
        if (frames == 0) {
            pa_stream_cancel_write(output.stream);
            break;
        }
        std::memcpy(data, output.samples.data() + size_t{output.handFrame} * 2,
                    size_t{frames} * kFrameBytes);
        if (pa_stream_write(output.stream, data, size_t{frames} * kFrameBytes, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            break;
        }
        output.handedAny = true;
        handed += frames;
        wantedFrames -= frames;
        output.handFrame += frames;
        if (output.handFrame == slotEnd) {
            output.fresh[slot] = 0;
            output.handFrame %= output.ringFrames;
        }
    }
    if (handed > 0) SignalProgress();
}

void MarkLost(const char* reason) {
    if (output.lost) return;
    output.handFrameWhenLost = output.handFrame;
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

// The server's request is the writer's cue: the slots handed over may be written again.
void OnWriteRequest(pa_stream*, size_t, void*) {
    HandOver();
}

void ForgetDrain();

void ForgetStream() {
    ForgetDrain();
    if (output.stream == nullptr) return;
    pa_stream_set_state_callback(output.stream, nullptr, nullptr);
    pa_stream_set_write_callback(output.stream, nullptr, nullptr);
    pa_stream_disconnect(output.stream);
    pa_stream_unref(output.stream);
    output.stream = nullptr;
}

// Sends one request to the stream, not waiting for the server's answer: the server takes the
// stream's requests in order.
void Send(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

// What the desktop's sound settings show for the stream: the program (from the connection),
// the file's name, its icon, and that it is music.
pa_proplist* StreamProperties() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME,
                     soundName.empty() ? "Playback" : soundName.c_str());
    pa_proplist_sets(properties, PA_PROP_MEDIA_ICON_NAME, kIconName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, kIconName);
    return properties;
}

pa_stream* ConnectStream(pa_context* context) {
    pa_sample_spec format{PA_SAMPLE_S16LE, output.sampleRate, 2};
    pa_proplist* properties = StreamProperties();
    pa_stream* stream = pa_stream_new_with_proplist(
        context, soundName.empty() ? "Playback" : soundName.c_str(), &format, nullptr,
        properties);
    pa_proplist_free(properties);
    if (stream == nullptr) return nullptr;
    pa_stream_set_state_callback(stream, OnStreamState, nullptr);
    pa_stream_set_write_callback(stream, OnWriteRequest, nullptr);

    const uint32_t chunkBytes = output.chunkFrames * kFrameBytes;
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(uint64_t{serverBufferMs} * output.sampleRate / 1000) *
                     kFrameBytes;
    buffer.minreq = kRequestChunks * chunkBytes;
    // One chunk starts the stream, and starts it again after it ran short, rather than the whole
    // buffer: a short file's last frames must not wait for sound that never comes.
    buffer.prebuf = chunkBytes;
    buffer.fragsize = static_cast<uint32_t>(-1);
    // The latency is not adjusted: the buffer is the stream's own, and the sound device's period
    // is not dragged down for every other program. Its volume is set at once, so that neither
    // a volume the server restores for music nor full volume is heard before the player's level.
    pa_cvolume volume;
    pa_cvolume_set(&volume, 2, output.volume);
    auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(stream, nullptr, &buffer, flags, &volume, nullptr) < 0) {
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
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    return nullptr;
}

// How often a waiting drain looks for a request.
constexpr uint32_t kDrainLookMs = 10;

// Takes a wake that was asked for, if any.
bool TakeWake() {
    std::lock_guard hold(progressLock);
    bool woken = wakeRequested;
    wakeRequested = false;
    return woken;
}

// Drops a drain still under way; its answer no longer comes.
void ForgetDrain() {
    if (output.drain == nullptr) return;
    if (!output.drainAnswered) pa_operation_cancel(output.drain);
    pa_operation_unref(output.drain);
    output.drain = nullptr;
}

// The longest a drain may take: the time of the sound the server holds at most, and a margin.
uint32_t DrainLimitMs() {
    uint32_t heldBytes = serverBufferMs * output.sampleRate / 1000 * kFrameBytes;
    if (const pa_buffer_attr* attributes = pa_stream_get_buffer_attr(output.stream)) {
        heldBytes = std::max(heldBytes, attributes->tlength);
    }
    return static_cast<uint32_t>(uint64_t{heldBytes} * 1000 / kFrameBytes / output.sampleRate) +
           kDrainMarginMs;
}

void ResetOutput() {
    output = Output{};
}

}  // namespace

void NameSoundOutput(const char* path) {
    MainLoopLock hold;
    const char* name = path != nullptr ? std::strrchr(path, '/') : nullptr;
    soundName = name != nullptr ? name + 1 : (path != nullptr ? path : "");
}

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
    output.drained = false;
    if (output.lost) {
        output.handFrameWhenLost = output.handFrame;
        output.lostAt = Clock::now();
        return 1;
    }
    output.fresh[SlotOfFrame(output.handFrame)] = 1;  // the slot being heard plays as it stands
    // Fill the server's buffer before it starts, then let it play.
    HandOver();
    Send(pa_stream_cork(output.stream, 0, nullptr, nullptr));
    return 1;
}

int32_t FinishSoundOutput() {
    MainLoopLock hold;
    if (output.sampleRate == 0) return 0;
    if (!output.playing || output.lost) return 1;
    if (output.drain == nullptr && !output.drained) {
        // The answer comes once the server has played everything handed over.
        output.drainAnswered = false;
        output.drainUntil = Clock::now() + std::chrono::milliseconds(DrainLimitMs());
        output.drain = pa_stream_drain(
            output.stream,
            [](pa_stream*, int success, void*) {
                output.drainAnswered = true;
                output.drained = success != 0;
                SignalMainLoop();
            },
            nullptr);
        if (output.drain == nullptr) return 0;
    }
    // Looked at in short waits, so that a request posted meanwhile (a Stop) is served at once;
    // the drain goes on, and a later call waits for the same one.
    // A drain the server or the connection dropped is no longer running, and ends the wait.
    while (output.drain != nullptr && !output.drainAnswered && Clock::now() < output.drainUntil &&
           pa_operation_get_state(output.drain) == PA_OPERATION_RUNNING) {
        if (TakeWake()) return -1;
        WaitForOperation(output.drain, kDrainLookMs);
    }
    if (output.drainAnswered) ForgetDrain();
    return output.drained ? 1 : 0;
}

int32_t StopSoundOutput() {
    MainLoopLock hold;
    if (output.sampleRate == 0) return 0;
    if (!output.playing) return 1;
    output.handFrame = HandFrameNow();
    output.playing = false;
    ForgetDrain();
    if (output.lost) return 1;
    // After a drain nothing is left: corking now would only make the server take back what the
    // sound device still holds of the file's end.
    if (output.drained) return 1;
    // Corked, the server takes no more from the stream; flushed, it drops what it held.
    Send(pa_stream_cork(output.stream, 1, nullptr, nullptr));
    Send(pa_stream_flush(output.stream, nullptr, nullptr));
    return 1;
}

int32_t GetHeardChunk(uint32_t* slot) {
    MainLoopLock hold;
    if (output.sampleRate == 0) return 0;
    *slot = SlotOfFrame(LastTakenFrame());
    return 1;
}

// The slot being heard moves only when the hand-over takes a slot, and every such move is
// signalled; a pause of a millisecond or less (the writer's look again when it is ahead) would
// find nothing new, so it returns at once.
constexpr uint32_t kShortestWaitMs = 2;

void WaitForSoundProgress(uint32_t limitInMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(limitInMs);
    {
        // Once the server went, the hand-over position moves on the clock: wake when it next
        // reaches a new slot (a millisecond past the boundary, so that it surely has).
        MainLoopLock hold;
        if (limitInMs < kShortestWaitMs && output.sampleRate != 0 && output.playing &&
            !output.lost) {
            return;
        }
        if (output.sampleRate != 0 && output.playing && output.lost) {
            uint32_t frame = HandFrameNow();
            uint32_t framesToNextSlot = output.chunkFrames - frame % output.chunkFrames;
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
    output.volume = VolumeOfLevel(std::clamp(volumeInHundredthsDb, -10000, 0));
    if (output.lost || output.stream == nullptr) return 1;
    pa_context* context = pa_stream_get_context(output.stream);
    pa_cvolume volume;
    pa_cvolume_set(&volume, 2, output.volume);
    Send(pa_context_set_sink_input_volume(context, pa_stream_get_index(output.stream), &volume,
                                          nullptr, nullptr));
    return 1;
}

bool ServerAnswers() {
    MainLoopLock hold;
    return ConnectedContext() != nullptr;
}

void SetServerBufferMs(uint32_t bufferMs) {
    MainLoopLock hold;
    serverBufferMs = bufferMs != 0 ? bufferMs : kDefaultServerBufferMs;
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
