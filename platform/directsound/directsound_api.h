// The DirectSound calls the Windows sound output makes, as plain functions: the interface under
// the DirectSound sequence (sound_output_directsound.cpp), which implements the sound-output seam
// of platform/sound_output.h over it. platform/win32 implements these with real DirectSound;
// platform/sim simulates them, so that the sequence is tested on Linux.
// Results are DirectSound's HRESULT values: 0 for success, a negative code for failure; they are
// translated into the seam's results in one place, the sequence.
#pragma once

#include <cstdint>

#include "platform/sound_output.h"

namespace talvero::directsound {

using platform::WindowHandle;
using SoundResult = int32_t;

struct SoundDevice;  // IDirectSound
struct SoundBuffer;  // IDirectSoundBuffer

constexpr SoundResult kSoundOk = 0;
constexpr SoundResult kSoundGenericError = static_cast<SoundResult>(0x80004005u);
constexpr SoundResult kSoundBufferLost = static_cast<SoundResult>(0x88780096u);

constexpr uint32_t kCooperativePriority = 0x00000002;  // DSSCL_PRIORITY
constexpr uint32_t kBufferPrimary = 0x00000001;        // DSBCAPS_PRIMARYBUFFER
constexpr uint32_t kBufferCtrlPan = 0x00000040;        // DSBCAPS_CTRLPAN
constexpr uint32_t kBufferCtrlVolume = 0x00000080;     // DSBCAPS_CTRLVOLUME
constexpr uint32_t kBufferGetCurrentPosition2 = 0x00010000;
constexpr uint32_t kBufferGlobalFocus = 0x00008000;
constexpr uint32_t kPlayLooping = 0x00000001;  // DSBPLAY_LOOPING
constexpr uint16_t kWaveFormatPcm = 1;

// WAVEFORMATEX, field for field.
struct WaveFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t cbSize;
};

// DSBUFFERDESC without the 3D-algorithm field (the 20-byte form on 32-bit Windows).
struct BufferDescription {
    uint32_t size;
    uint32_t flags;
    uint32_t bufferBytes;
    uint32_t reserved;
    const WaveFormat* format;
};

// DirectSoundCreate for the default device.
SoundResult SoundCreate(SoundDevice** device);
SoundResult SoundSetCooperativeLevel(SoundDevice* device, WindowHandle window, uint32_t level);
SoundResult SoundCreateBuffer(SoundDevice* device, const BufferDescription& description,
                              SoundBuffer** buffer);
void SoundRelease(SoundDevice* device);

SoundResult BufferSetFormat(SoundBuffer* buffer, const WaveFormat& format);
// Locks one region only: the whole requested range must come back in the first region.
SoundResult BufferLock(SoundBuffer* buffer, uint32_t offsetInBytes, uint32_t sizeInBytes,
                       void** region, uint32_t* regionSizeInBytes);
SoundResult BufferUnlock(SoundBuffer* buffer, void* region, uint32_t regionSizeInBytes);
SoundResult BufferRestore(SoundBuffer* buffer);
SoundResult BufferPlay(SoundBuffer* buffer, uint32_t flags);
SoundResult BufferStop(SoundBuffer* buffer);
SoundResult BufferSetVolume(SoundBuffer* buffer, int32_t volumeInHundredthsDb);
SoundResult BufferGetCurrentPosition(SoundBuffer* buffer, uint32_t* playCursorInBytes);
void BufferRelease(SoundBuffer* buffer);

}  // namespace talvero::directsound
