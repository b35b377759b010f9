// SDL2 behind the sound seam. The ring buffer is ours (SoundRing); SDL's audio callback copies
// from it at the play cursor. Play and Stop unpause and pause the SDL device, which keeps the
// cursor where it stopped, as DirectSound's Stop does.
//
// SDL is asked for exactly the ring's format (signed 16-bit stereo at the file's rate) with no
// changes allowed: where the device cannot take it, SDL converts, and the callback still
// sees every frame once, at the file's rate.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sound_ring.h"
#include "platform/sound_device.h"

namespace talvero::platform {

struct SoundDevice {
    int unused;
};

struct SoundBuffer {
    bool primary = false;
    SDL_AudioDeviceID device = 0;
    uint32_t callbackBytes = 0;
    std::unique_ptr<sdl::SoundRing> ring;
    // Set while a lock holds SDL's device lock (a region the callback may be reading).
    bool holdsDeviceLock = false;
    bool playing = false;
};

}  // namespace talvero::platform

namespace talvero::sdl {

using platform::SoundResult;

namespace {

constexpr SoundResult kInvalidParameter = static_cast<SoundResult>(0x80070057u);  // E_INVALIDARG
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
constexpr uint32_t kDescriptionBytes = 20;

std::mutex settingsLock;  // protects everything below
uint16_t callbackFramesOverride = 0;
// SDL's audio subsystem stays up from the first open to ShutDownSound: taking it down and up
// again for every file would cost a reconnection to the sound server each time (and about
// 100 ms with ALSA, whose hot-plug thread SDL waits for).
bool audioReady = false;
// The engine retries a failed open on every decoding pass; the reason is told once, and again
// only after an open has worked in between or SDL's audio was taken down.
bool failureReported = false;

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
}

bool IsRingFormat(const platform::WaveFormat& format) {
    return format.formatTag == platform::kWaveFormatPcm && format.channels == 2 &&
           format.bitsPerSample == 16 && format.blockAlign == SoundRing::kFrameBytes &&
           format.samplesPerSec > 0;
}

// Opens SDL's device for the ring; 0 when it cannot be opened.
SDL_AudioDeviceID OpenDevice(platform::SoundBuffer& buffer, uint32_t sampleRate) {
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(sampleRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = CallbackFramesFor(sampleRate);
    wanted.callback = Callback;
    wanted.userdata = buffer.ring.get();
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device != 0) buffer.callbackBytes = obtained.size;
    return device;
}

}  // namespace

uint16_t CallbackFramesFor(uint32_t sampleRate) {
    {
        std::lock_guard hold(settingsLock);
        if (callbackFramesOverride != 0) return callbackFramesOverride;
    }
    // About 10 ms: the largest power of two that fits.
    uint16_t frames = 64;
    while (frames * 2 <= sampleRate / 100)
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

}  // namespace talvero::sdl

namespace talvero::platform {

SoundResult SoundCreate(SoundDevice** device) {
    *device = nullptr;
    if (!sdl::StartAudio()) return kSoundGenericError;
    *device = new SoundDevice{};
    return kSoundOk;
}

SoundResult SoundSetCooperativeLevel(SoundDevice*, WindowHandle, uint32_t) {
    return kSoundOk;
}

SoundResult SoundCreateBuffer(SoundDevice*, const BufferDescription& description,
                              SoundBuffer** buffer) {
    *buffer = nullptr;
    if (description.size != sdl::kDescriptionBytes) return sdl::kInvalidParameter;
    if ((description.flags & kBufferPrimary) != 0) {
        *buffer = new SoundBuffer{};
        (*buffer)->primary = true;
        return kSoundOk;
    }
    if (description.format == nullptr || !sdl::IsRingFormat(*description.format) ||
        description.bufferBytes == 0 ||
        description.bufferBytes % sdl::SoundRing::kFrameBytes != 0) {
        return sdl::kInvalidParameter;
    }
    auto created = std::make_unique<SoundBuffer>();
    created->ring = std::make_unique<sdl::SoundRing>(description.bufferBytes);
    created->device = sdl::OpenDevice(*created, description.format->samplesPerSec);
    if (created->device == 0) {
        sdl::ReportFailure("cannot open the audio device");
        return kSoundGenericError;
    }
    sdl::ForgetReportedFailure();
    *buffer = created.release();
    return kSoundOk;
}

void SoundRelease(SoundDevice* device) {
    delete device;  // SDL's audio subsystem stays up for the next file
}

SoundResult BufferSetFormat(SoundBuffer* buffer, const WaveFormat& format) {
    if (!buffer->primary || !sdl::IsRingFormat(format)) return sdl::kInvalidParameter;
    return kSoundOk;
}

SoundResult BufferLock(SoundBuffer* buffer, uint32_t offsetInBytes, uint32_t sizeInBytes,
                       void** region, uint32_t* regionSizeInBytes) {
    *region = nullptr;
    *regionSizeInBytes = 0;
    if (buffer->primary || buffer->holdsDeviceLock || sizeInBytes == 0 ||
        uint64_t{offsetInBytes} + sizeInBytes > buffer->ring->Bytes()) {
        return sdl::kInvalidParameter;
    }
    // The engine writes behind the cursor; a region the callback may be copying from right now
    // (silencing the whole ring while it plays) is written with the callback held off.
    if (buffer->playing &&
        buffer->ring->OverlapsNextCopy(offsetInBytes, sizeInBytes, buffer->callbackBytes)) {
        SDL_LockAudioDevice(buffer->device);
        buffer->holdsDeviceLock = true;
    }
    *region = buffer->ring->Data() + offsetInBytes;
    *regionSizeInBytes = sizeInBytes;
    return kSoundOk;
}

SoundResult BufferUnlock(SoundBuffer* buffer, void*, uint32_t) {
    if (buffer->primary) return sdl::kInvalidParameter;
    buffer->ring->PublishWrites();
    if (buffer->holdsDeviceLock) {
        buffer->holdsDeviceLock = false;
        SDL_UnlockAudioDevice(buffer->device);
    }
    return kSoundOk;
}

SoundResult BufferRestore(SoundBuffer*) {
    return kSoundOk;  // the ring is ordinary memory and is never lost
}

SoundResult BufferPlay(SoundBuffer* buffer, uint32_t flags) {
    if (buffer->primary || (flags & kPlayLooping) == 0) return sdl::kInvalidParameter;
    SDL_PauseAudioDevice(buffer->device, 0);
    buffer->playing = true;
    return kSoundOk;
}

SoundResult BufferStop(SoundBuffer* buffer) {
    if (buffer->primary) return sdl::kInvalidParameter;
    // Returns once the callback is not running; it is not called again until Play.
    SDL_PauseAudioDevice(buffer->device, 1);
    buffer->playing = false;
    return kSoundOk;
}

SoundResult BufferSetVolume(SoundBuffer* buffer, int32_t volumeInHundredthsDb) {
    if (buffer->primary || volumeInHundredthsDb < sdl::kVolumeMin ||
        volumeInHundredthsDb > sdl::kVolumeMax) {
        return sdl::kInvalidParameter;
    }
    buffer->ring->SetVolume(volumeInHundredthsDb);
    return kSoundOk;
}

SoundResult BufferGetCurrentPosition(SoundBuffer* buffer, uint32_t* playCursorInBytes) {
    if (buffer->primary) return sdl::kInvalidParameter;
    *playCursorInBytes = buffer->ring->CursorBytes();
    return kSoundOk;
}

void BufferRelease(SoundBuffer* buffer) {
    if (buffer->holdsDeviceLock) SDL_UnlockAudioDevice(buffer->device);
    // Closing stops SDL's audio thread before the ring it reads goes away.
    if (buffer->device != 0) SDL_CloseAudioDevice(buffer->device);
    delete buffer;
}

}  // namespace talvero::platform
