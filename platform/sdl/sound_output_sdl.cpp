// SDL 2 behind the sound-output seam. The ring buffer is ours (SoundRing); SDL's audio callback
// copies from it at the play cursor, and the chunk heard is the one the cursor is in. Start and
// Stop unpause and pause the SDL device, which keeps the cursor where it stopped.
//
// SDL is asked for exactly the ring's format (signed 16-bit stereo at the file's rate) with no
// changes allowed: where the device cannot take it, SDL converts, and the callback still
// sees every frame once, at the file's rate.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_sound_tuning.h"
#include "platform/sdl/sound_ring.h"

namespace talvero::sdl {

namespace {

constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;

std::mutex settingsLock;  // protects everything below
uint16_t callbackFramesOverride = 0;
// SDL's audio subsystem stays up from the first open to ShutDownSound: taking it down and up
// again for every file would cost a reconnection to the sound server each time (and about
// 100 ms with ALSA, whose hot-plug thread SDL waits for).
bool audioReady = false;
// A failed open is told once, and again only after an open has worked in between or SDL's audio
// was taken down.
bool failureReported = false;

// The open output. Player thread only.
struct Output {
    SDL_AudioDeviceID device = 0;
    uint32_t callbackBytes = 0;
    uint32_t chunkBytes = 0;
    std::unique_ptr<SoundRing> ring;
    bool playing = false;
};
Output output;

// The writer's wait: the callback counts its copies, each of which moves the cursor on, and a
// request wakes the writer.
struct Progress {
    std::mutex lock;  // protects everything below
    std::condition_variable moved;
    uint64_t copies = 0;
    uint64_t copiesSeen = 0;  // when the writer last looked at the cursor
    bool woken = false;
};
Progress progress;

void ReportFailure(const char* what) {
    std::lock_guard hold(settingsLock);
    if (failureReported) return;
    failureReported = true;
    std::fprintf(stderr, "talvero: no sound output: %s: %s\n", what, SDL_GetError());
}

void ForgetReportedFailure() {
    std::lock_guard hold(settingsLock);
    failureReported = false;
}

// ALSA's library prints its own lines on standard error when there is no sound card, before
// SDL reports the failure; the one line of ReportFailure already carries SDL's reason.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "alsa") != 0) return;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);  // only if SDL loaded it
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(SilentAlsaErrors);
    dlclose(alsa);  // drops only the reference taken here
}

// Brings SDL's audio subsystem up once; false (with the reason told) when no driver works.
bool StartAudio() {
    {
        std::lock_guard hold(settingsLock);
        if (audioReady) return true;
    }
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "TALVERO Media Player");
    // SDL's audio brings up its event queue, which by default catches SIGINT and SIGTERM to
    // queue a quit event that no one here reads: the program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportFailure("no audio driver");
        return false;
    }
    QuietenAlsa();
    std::lock_guard hold(settingsLock);
    audioReady = true;
    return true;
}

void Callback(void* userdata, Uint8* stream, int len) {
    static_cast<SoundRing*>(userdata)->CopyOut(stream, static_cast<uint32_t>(len));
    {
        // Counted under the lock, so that a writer about to wait cannot miss it.
        std::lock_guard hold(progress.lock);
        progress.copies++;
    }
    progress.moved.notify_one();
}

// Opens SDL's device for the ring; 0 when it cannot be opened.
SDL_AudioDeviceID OpenDevice(SoundRing* ring, uint32_t sampleRate, uint32_t* callbackBytes) {
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(sampleRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = CallbackFramesFor(sampleRate);
    wanted.callback = Callback;
    wanted.userdata = ring;
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device != 0) *callbackBytes = obtained.size;
    return device;
}

// Copies bytes into the ring at offset. The engine writes behind the cursor; a region the
// callback may be copying from right now (silencing the whole ring while it plays) is written
// with the callback held off.
void WriteRing(uint32_t offset, const void* bytes, uint32_t size) {
    const bool holdCallback =
        output.playing && output.ring->OverlapsNextCopy(offset, size, output.callbackBytes);
    if (holdCallback) SDL_LockAudioDevice(output.device);
    if (bytes != nullptr) {
        memcpy(output.ring->Data() + offset, bytes, size);
    } else {
        memset(output.ring->Data() + offset, 0, size);
    }
    output.ring->PublishWrites();
    if (holdCallback) SDL_UnlockAudioDevice(output.device);
}

}  // namespace

uint16_t CallbackFramesFor(uint32_t sampleRate) {
    {
        std::lock_guard hold(settingsLock);
        if (callbackFramesOverride != 0) return callbackFramesOverride;
    }
    // At least 10 ms, as a power of two: 512 frames (11.6 ms) at 44.1 kHz. SDL asks the sound
    // server to buffer about one callback's worth, so this sets how long Stop takes to be heard
    // as well as how often the callback and the server wake up: measured on a PulseAudio sink,
    // Stop is silent after about 10 ms at this size, and halving it costs a third more of the
    // server's time for little gain (bench/RESULTS.md).
    uint16_t frames = 64;
    while (frames < sampleRate / 100)
        frames *= 2;
    return frames;
}

void SetCallbackFrames(uint16_t frames) {
    std::lock_guard hold(settingsLock);
    callbackFramesOverride = frames;
}

void ShutDownSound() {
    std::lock_guard hold(settingsLock);
    failureReported = false;
    if (!audioReady) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioReady = false;
}

// SDL 2 gives no stream a name of its own choosing.
void NameSoundOutput(const char*) {}

int32_t OpenSoundOutput(WindowHandle, uint32_t sampleRate, uint32_t chunkFrames,
                        uint32_t chunkCount) {
    if (output.ring != nullptr) return 0;
    if (!StartAudio()) return 0;
    if (sampleRate == 0 || chunkFrames == 0 || chunkCount == 0) return 0;
    const uint32_t chunkBytes = chunkFrames * SoundRing::kFrameBytes;
    auto ring = std::make_unique<SoundRing>(chunkBytes * chunkCount);
    uint32_t callbackBytes = 0;
    SDL_AudioDeviceID device = OpenDevice(ring.get(), sampleRate, &callbackBytes);
    if (device == 0) {
        ReportFailure("cannot open the audio device");
        return 0;
    }
    ForgetReportedFailure();
    output.device = device;
    output.callbackBytes = callbackBytes;
    output.chunkBytes = chunkBytes;
    output.ring = std::move(ring);
    output.playing = false;
    return 1;
}

void CloseSoundOutput() {
    if (output.ring == nullptr) return;
    // Pausing returns once the callback is not running; closing then stops SDL's audio thread
    // before the ring it reads goes away. SDL's audio subsystem stays up for the next file.
    SDL_PauseAudioDevice(output.device, 1);
    SDL_CloseAudioDevice(output.device);
    output = Output{};
}

int32_t WriteSoundChunk(uint32_t slot, const int16_t* frames) {
    if (output.ring == nullptr) return 0;
    const uint64_t offset = uint64_t{slot} * output.chunkBytes;
    if (offset + output.chunkBytes > output.ring->Bytes()) return 0;
    WriteRing(static_cast<uint32_t>(offset), frames, output.chunkBytes);
    return 1;
}

int32_t SilenceSoundRing() {
    if (output.ring == nullptr) return 0;
    WriteRing(0, nullptr, output.ring->Bytes());
    return 1;
}

int32_t StartSoundOutput() {
    if (output.ring == nullptr) return 0;
    SDL_PauseAudioDevice(output.device, 0);
    output.playing = true;
    return 1;
}

// SDL's callback reads the ring itself, at most two callbacks ahead of the sound, which the
// silent chunks written after the sound cover.
int32_t FinishSoundOutput() {
    return output.ring == nullptr ? 0 : 1;
}

int32_t StopSoundOutput() {
    if (output.ring == nullptr) return 0;
    // Returns once the callback is not running; it is not called again until Start. A paused
    // SDL device goes on handing silence to the sound server until it is closed with the ring;
    // closing it here would cut off what the server still holds whenever it buffers more than
    // the two callbacks' time SDL waits for on closing.
    SDL_PauseAudioDevice(output.device, 1);
    output.playing = false;
    return 1;
}

int32_t GetHeardChunk(uint32_t* slot) {
    if (output.ring == nullptr) return 0;
    {
        std::lock_guard hold(progress.lock);
        progress.copiesSeen = progress.copies;
    }
    *slot = output.ring->CursorBytes() / output.chunkBytes;
    return 1;
}

void WaitForSoundProgress(uint32_t limitInMs) {
    std::unique_lock hold(progress.lock);
    progress.moved.wait_for(hold, std::chrono::milliseconds(limitInMs), [] {
        return progress.woken || progress.copies != progress.copiesSeen;
    });
    progress.woken = false;
}

void WakeSoundWaiter() {
    {
        std::lock_guard hold(progress.lock);
        progress.woken = true;
    }
    progress.moved.notify_one();
}

int32_t SetSoundLevel(int32_t volumeInHundredthsDb) {
    if (output.ring == nullptr || volumeInHundredthsDb < kVolumeMin ||
        volumeInHundredthsDb > kVolumeMax) {
        return 0;
    }
    output.ring->SetVolume(volumeInHundredthsDb);
    return 1;
}

}  // namespace talvero::sdl
