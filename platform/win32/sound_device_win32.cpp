// Real DirectSound behind the DirectSound call list (platform/directsound/directsound_api.h). The
// opaque device and buffer pointers are the COM interface pointers themselves; results pass
// through unchanged, since the call list speaks DirectSound's HRESULT values.
// Each of these builds on the one before.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
// clang-format on

#include "platform/directsound/directsound_api.h"

namespace talvero::directsound {

// The engine describes buffers in the 20-byte form that leaves out the 3D-algorithm field;
// DirectSound knows that form as DSBUFFERDESC1. On 64-bit Windows the pointer member makes the
// same structure 24 bytes, and DirectSound refuses any other size, so the size is always taken
// from the structure here.
#if defined(_M_IX86) || defined(__i386__)
static_assert(sizeof(DSBUFFERDESC1) == 20);
#endif

namespace {

IDirectSound* AsDevice(SoundDevice* device) {
    return reinterpret_cast<IDirectSound*>(device);
}
IDirectSoundBuffer* AsBuffer(SoundBuffer* buffer) {
    return reinterpret_cast<IDirectSoundBuffer*>(buffer);
}

WAVEFORMATEX ToWaveFormat(const WaveFormat& format) {
    WAVEFORMATEX wave{};
    wave.wFormatTag = format.formatTag;
    wave.nChannels = format.channels;
    wave.nSamplesPerSec = format.samplesPerSec;
    wave.nAvgBytesPerSec = format.avgBytesPerSec;
    wave.nBlockAlign = format.blockAlign;
    wave.wBitsPerSample = format.bitsPerSample;
    wave.cbSize = format.cbSize;
    return wave;
}

}  // namespace

SoundResult SoundCreate(SoundDevice** device) {
    IDirectSound* created = nullptr;
    HRESULT result = DirectSoundCreate(nullptr, &created, nullptr);
    *device = reinterpret_cast<SoundDevice*>(SUCCEEDED(result) ? created : nullptr);
    return result;
}

SoundResult SoundSetCooperativeLevel(SoundDevice* device, WindowHandle window, uint32_t level) {
    return AsDevice(device)->SetCooperativeLevel(static_cast<HWND>(window), level);
}

SoundResult SoundCreateBuffer(SoundDevice* device, const BufferDescription& description,
                              SoundBuffer** buffer) {
    WAVEFORMATEX wave{};
    DSBUFFERDESC1 desc{};
    desc.dwSize = sizeof(DSBUFFERDESC1);
    desc.dwFlags = description.flags;
    desc.dwBufferBytes = description.bufferBytes;
    desc.dwReserved = description.reserved;
    if (description.format != nullptr) {
        wave = ToWaveFormat(*description.format);
        desc.lpwfxFormat = &wave;
    }
    IDirectSoundBuffer* created = nullptr;
    HRESULT result = AsDevice(device)->CreateSoundBuffer(
        reinterpret_cast<const DSBUFFERDESC*>(&desc), &created, nullptr);
    *buffer = reinterpret_cast<SoundBuffer*>(SUCCEEDED(result) ? created : nullptr);
    return result;
}

void SoundRelease(SoundDevice* device) {
    AsDevice(device)->Release();
}

SoundResult BufferSetFormat(SoundBuffer* buffer, const WaveFormat& format) {
    WAVEFORMATEX wave = ToWaveFormat(format);
    return AsBuffer(buffer)->SetFormat(&wave);
}

SoundResult BufferLock(SoundBuffer* buffer, uint32_t offsetInBytes, uint32_t sizeInBytes,
                       void** region, uint32_t* regionSizeInBytes) {
    DWORD lockedBytes = 0;
    HRESULT result = AsBuffer(buffer)->Lock(offsetInBytes, sizeInBytes, region, &lockedBytes,
                                            nullptr, nullptr, 0);
    *regionSizeInBytes = lockedBytes;
    return result;
}

SoundResult BufferUnlock(SoundBuffer* buffer, void* region, uint32_t regionSizeInBytes) {
    return AsBuffer(buffer)->Unlock(region, regionSizeInBytes, nullptr, 0);
}

SoundResult BufferRestore(SoundBuffer* buffer) {
    return AsBuffer(buffer)->Restore();
}

SoundResult BufferPlay(SoundBuffer* buffer, uint32_t flags) {
    return AsBuffer(buffer)->Play(0, 0, flags);
}

SoundResult BufferStop(SoundBuffer* buffer) {
    return AsBuffer(buffer)->Stop();
}

SoundResult BufferSetVolume(SoundBuffer* buffer, int32_t volumeInHundredthsDb) {
    return AsBuffer(buffer)->SetVolume(volumeInHundredthsDb);
}

SoundResult BufferGetCurrentPosition(SoundBuffer* buffer, uint32_t* playCursorInBytes) {
    DWORD playCursor = 0;
    HRESULT result = AsBuffer(buffer)->GetCurrentPosition(&playCursor, nullptr);
    *playCursorInBytes = playCursor;
    return result;
}

void BufferRelease(SoundBuffer* buffer) {
    AsBuffer(buffer)->Release();
}

}  // namespace talvero::directsound
