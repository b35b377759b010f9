// The sound-output seam of a program whose only output is SDL 2.
#include "platform/sdl/sdl_sound.h"
#include "platform/sound_output.h"

namespace talvero::platform {

// Each function here passes its arguments unchanged to its namesake in talvero::sdl and hands back
// any result, so argument checks and the state of the open output stay there. The sdl:: qualifier
// matters: without it the call would find the platform function itself and recurse without end.
void NameSoundOutput(const char* path) {
    sdl::NameSoundOutput(path);
}
int32_t OpenSoundOutput(WindowHandle owner, uint32_t sampleRate, uint32_t chunkFrames,
                        uint32_t chunkCount) {
    return sdl::OpenSoundOutput(owner, sampleRate, chunkFrames, chunkCount);
}
void CloseSoundOutput() {
    sdl::CloseSoundOutput();
}
int32_t WriteSoundChunk(uint32_t slot, const int16_t* frames) {
    return sdl::WriteSoundChunk(slot, frames);
}
int32_t SilenceSoundRing() {
    return sdl::SilenceSoundRing();
}
int32_t StartSoundOutput() {
    return sdl::StartSoundOutput();
}
int32_t FinishSoundOutput() {
    return sdl::FinishSoundOutput();
}
int32_t StopSoundOutput() {
    return sdl::StopSoundOutput();
}
int32_t GetHeardChunk(uint32_t* slot) {
    return sdl::GetHeardChunk(slot);
}
// Returns alike on progress, a wake or the time limit, so a caller reads GetHeardChunk again.
void WaitForSoundProgress(uint32_t limitInMs) {
    sdl::WaitForSoundProgress(limitInMs);
}
void WakeSoundWaiter() {
    sdl::WakeSoundWaiter();
}
int32_t SetSoundLevel(int32_t volumeInHundredthsDb) {
    return sdl::SetSoundLevel(volumeInHundredthsDb);
}

}  // namespace talvero::platform
