// Runs the real Windows side of every platform seam, as the engine and the dialog code call it,
// and checks what comes back. Run under Wine by scripts/windows-smoke-test.sh, with a sound
// server whose play cursor moves in real time (the rate it measured is printed). Prints one line
// per check and a summary line; exits 0 only when every check passed.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/directsound/directsound_api.h"
#include "platform/file_reader.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/message_pump.h"
#include "platform/system_clock.h"

using namespace talvero::directsound;
using namespace talvero::platform;

namespace {

// Both counters are written by Check alone and read at the end of main, where g_failed decides the
// exit code.
int g_passed = 0;
int g_failed = 0;

// A failed check is printed and counted but does not end the run, so code that depends on a result
// has to test it again, as the null tests in CheckSoundDevice do.
void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    (ok ? g_passed : g_failed)++;
}

// Binary mode keeps the bytes on disk equal to `content`, which the comparisons with ReadWholeFile
// rely on.
void WriteFile(const char* path, const std::string& content) {
    std::FILE* file = std::fopen(path, "wb");
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

// Reads through the platform calls being checked. A file that cannot be opened gives a marker text
// that matches no expected content, and trimming to the count really read makes a short read show
// up as a mismatch.
std::string ReadWholeFile(const char* path) {
    FileHandle file = OpenFileForReading(path);
    if (file == kInvalidFile) return "<cannot open>";
    uint64_t size = 0;
    GetFileSizeInBytes(file, &size);
    std::string content(static_cast<size_t>(size), '\0');
    uint32_t read = 0;
    ReadFileBytes(file, content.data(), static_cast<uint32_t>(size), &read);
    CloseFile(file);
    content.resize(read);
    return content;
}

// The ring of the engine at 44100 Hz: 8 chunks of 735 frames of 4 bytes.
constexpr uint32_t kRate = 44100;
constexpr uint32_t kChunkBytes = 735 * 4;
// 8 * 2940 = 23520 bytes, about 133 ms of sound at 176400 bytes per second.
constexpr uint32_t kRingBytes = 8 * kChunkBytes;

// Works from the device to its primary buffer and then to the ring. Without a device nothing
// further can run, while a missing buffer skips only the steps that use it.
void CheckSoundDevice(HWND window) {
    SoundDevice* device = nullptr;
    SoundResult result = SoundCreate(&device);
    Check(result == kSoundOk && device != nullptr, "DirectSoundCreate opens the default device");
    if (device == nullptr) return;
    Check(SoundSetCooperativeLevel(device, window, kCooperativePriority) == kSoundOk,
          "SetCooperativeLevel(DSSCL_PRIORITY) on a window");

    // The engine describes both buffers in the 20-byte form.
    BufferDescription primaryDescription{20, kBufferPrimary, 0, 0, nullptr};
    SoundBuffer* primary = nullptr;
    Check(SoundCreateBuffer(device, primaryDescription, &primary) == kSoundOk && primary,
          "CreateSoundBuffer makes the primary buffer from the 20-byte description");
    // Two channels of 16 bits make a 4-byte frame, hence 44100 * 4 = 176400 bytes per second.
    WaveFormat format{kWaveFormatPcm, 2, kRate, kRate * 4, 4, 16, 0};
    if (primary != nullptr) {
        Check(BufferSetFormat(primary, format) == kSoundOk, "SetFormat 44100 Hz 16-bit stereo");
    }

    // Global focus matters here: the window is never shown, and DirectSound mutes a buffer without
    // that flag when its application is not in front.
    BufferDescription ringDescription{
        20, kBufferCtrlPan | kBufferCtrlVolume | kBufferGlobalFocus | kBufferGetCurrentPosition2,
        kRingBytes, 0, &format};
    SoundBuffer* ring = nullptr;
    Check(SoundCreateBuffer(device, ringDescription, &ring) == kSoundOk && ring,
          "CreateSoundBuffer makes the 23520-byte looping buffer");
    if (ring != nullptr) {
        void* region = nullptr;
        uint32_t regionBytes = 0;
        // The locked range runs from byte 2940 to 5880, well short of the ring's end, so it does
        // not wrap and one region can hold it all.
        result = BufferLock(ring, kChunkBytes, kChunkBytes, &region, &regionBytes);
        Check(result == kSoundOk && region && regionBytes == kChunkBytes,
              "Lock of chunk 1 returns the whole chunk in one region");
        if (result == kSoundOk) {
            std::memset(region, 0, regionBytes);
            Check(BufferUnlock(ring, region, regionBytes) == kSoundOk, "Unlock");
        }
        Check(BufferSetVolume(ring, -1000) == kSoundOk, "SetVolume -1000");
        Check(BufferPlay(ring, kPlayLooping) == kSoundOk, "Play looping");

        // Follow the play cursor for a while: it must move on at the sample rate and wrap.
        uint32_t previous = 0;
        BufferGetCurrentPosition(ring, &previous);
        uint64_t travelledBytes = 0;
        uint32_t startMs = TickCountMs();
        while (TickCountMs() - startMs < 1000) {
            // Readings 5 ms apart are far closer than the 133 ms of one lap; a gap of a whole lap
            // or more would be undercounted. The qualified name sets this function apart from the
            // Sleep that windows.h declares.
            talvero::platform::Sleep(5);
            uint32_t cursor = 0;
            BufferGetCurrentPosition(ring, &cursor);
            // Adding the ring size first keeps the unsigned difference from going below zero after
            // a wrap: from 23000 to 500 gives (500 + 23520 - 23000) % 23520 = 1020 bytes.
            travelledBytes += (cursor + kRingBytes - previous) % kRingBytes;
            previous = cursor;
        }
        uint32_t elapsedMs = TickCountMs() - startMs;
        // Four bytes make a frame, so 176400 bytes in 1000 ms come out as 44100. The loop ends
        // only after 1000 ms have passed, so the divisor is not zero.
        double measuredRate = travelledBytes / 4.0 * 1000.0 / elapsedMs;
        std::printf("     play cursor: %.0f frames per second over %u ms\n", measuredRate,
                    elapsedMs);
        // Only that it moves and wraps: how closely it keeps time depends on the machine's load.
        Check(travelledBytes > kRingBytes, "the play cursor goes round the ring");
        Check(BufferStop(ring) == kSoundOk, "Stop");
        BufferRelease(ring);
    }
    // Both buffers are released before the device that created them.
    if (primary != nullptr) BufferRelease(primary);
    SoundRelease(device);
}

// Makes a scratch folder the current one, so that the bare file names below land there, and goes
// back to the starting folder at the end.
void CheckFiles() {
    char start[MAX_PATH];
    Check(GetCurrentFolder(sizeof start, start) > 0, "GetCurrentDirectoryA");
    char scratch[MAX_PATH];
    GetTempPathA(sizeof scratch, scratch);
    std::string folder = std::string(scratch) + "talvero-seam-check";
    // The result is not tested: a folder left by an earlier run serves as well, and the next check
    // fails if there is none to enter.
    CreateDirectoryA(folder.c_str(), nullptr);
    Check(SetCurrentFolder(folder.c_str()) == 1, "SetCurrentDirectoryA into a scratch folder");

    // Longer than 64 KiB, with distinct first and last bytes, so that a read cut short or shifted
    // does not compare equal.
    std::string content(70000, 'x');
    content[0] = 'I';
    content[69999] = 'D';
    WriteFile("song.mp3", content);
    Check(ReadWholeFile("song.mp3") == content, "CreateFileA/ReadFile reads a whole file");
    Check(OpenFileForReading("missing.mp3") == kInvalidFile, "a missing file does not open");

    WriteFile("B.MP3", "b");
    WriteFile("c.wav", "c");
    // A folder whose name fits the pattern, to show that the listing does not leave folders out.
    CreateDirectoryA("x.mp3", nullptr);
    std::set<std::string> found;
    char name[kFoundNameBytes];
    // The first match is already in `name` when the search opens, hence the do loop that stores
    // before it advances. Collecting into a set makes the order of the listing irrelevant.
    if (FindHandle find = FindFirstMatch("", "*.mp3", name)) {
        do
            found.insert(name);
        while (FindNextMatch(find, name));
        FindCloseMatch(find);
    }
    Check(found == std::set<std::string>{"song.mp3", "B.MP3", "x.mp3"},
          "FindFirstFileA/FindNextFileA list *.mp3 case-insensitively, folders too");
    Check(FindFirstMatch("", "*.ogg", name) == nullptr, "no match gives no listing");

    WriteFile("target.dat", "old");
    std::FILE* replacement = std::fopen("target.new", "wb");
    std::fputs("new content", replacement);
    // The text may still sit in the stream's own buffer, so the flush is tested while the stream
    // is open. Closing it comes before the move, since Windows does not rename a file that the C
    // runtime holds open.
    Check(FlushFileToDisk(replacement) == 1, "FlushFileBuffers on a runtime stream");
    std::fclose(replacement);
    Check(ReplaceFileWith("target.new", "target.dat") == 1, "MoveFileExA replaces the target");
    Check(ReadWholeFile("target.dat") == "new content", "the target holds the new content");

    // target.new needs no deletion because the move turned it into target.dat. The folder must be
    // empty before it can be removed.
    for (const char* file : {"song.mp3", "B.MP3", "c.wav", "target.dat"})
        DeleteFileA(file);
    RemoveDirectoryA("x.mp3");
    // Leaving comes first, because Windows does not remove a folder that is a process's current
    // one.
    SetCurrentFolder(start);
    RemoveDirectoryA(folder.c_str());
}

constexpr UINT kProbeMessage = WM_APP + 7;
// Starts at 0, so a value of 11 shows that the probe went through SeamCheckWindowProc.
WPARAM g_probeReceived = 0;

LRESULT CALLBACK SeamCheckWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbeMessage) {
        g_probeReceived = wParam;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Expects the probe to be the first message waiting in this thread's queue. The left side of &&
// dispatches it before the right side reads the result. The last call also shows that the quit was
// taken off the queue and not merely seen.
void CheckMessagePump(HWND window) {
    PostMessageA(window, kProbeMessage, 11, 22);
    Check(ServeThreadMessage() == ThreadMessage::Served && g_probeReceived == 11,
          "PeekMessageA takes the thread's message and DispatchMessageA hands it to its window");
    PostQuitMessage(0);
    Check(ServeThreadMessage() == ThreadMessage::Quit, "WM_QUIT comes through as a quit");
    Check(ServeThreadMessage() == ThreadMessage::None, "an empty queue gives nothing");
}

}  // namespace

int main() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = SeamCheckWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TalveroSeamCheck";
    RegisterClassExA(&windowClass);
    // Created on the thread that later runs CheckMessagePump, because messages posted to a window
    // go to the queue of the thread that made it.
    HWND window = CreateWindowExA(0, "TalveroSeamCheck", "", WS_BORDER, 0, 0, 10, 10, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);

    CheckSoundDevice(window);
    CheckFiles();
    CheckMessagePump(window);

    DestroyWindow(window);
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
