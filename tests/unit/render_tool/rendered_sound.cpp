/*
 * Runs the renderer as a child process and turns what it leaves behind, its standard error and its
 * WAV file, into values that tests can compare. The output is read whatever the exit status, so a
 * failed run still returns its status and messages, with wavWritten false if no WAV is there.
 */
#include "tests/unit/render_tool/rendered_sound.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace talvero::testing {

namespace {

constexpr size_t kWavHeaderBytes = 44;

uint32_t LittleEndianAt(const std::vector<unsigned char>& bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
           uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

}  // namespace

// The emulator goes in front, so the tool's own path becomes its first argument.
std::vector<std::string> UnderTheEmulator(std::vector<std::string> command) {
#ifdef TALVERO_RENDER_EMULATOR
    command.insert(command.begin(), TALVERO_RENDER_EMULATOR);
#endif
    return command;
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

RenderedSound RenderFile(const std::string& input, const std::string& output,
                         const ToolRunOptions& options) {
    RenderedSound rendered;
    rendered.run = RunTool(UnderTheEmulator({TALVERO_RENDER_PATH, input, output}), options);
    std::istringstream lines(rendered.run.standardError);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("decoding error 0x", 0) == 0) ++rendered.decodingErrorLines;
    }
    std::vector<unsigned char> wav = ReadWholeFile(output);
    // A file that cannot be opened reads as empty and leaves through this check, before any header
    // offset is touched.
    if (wav.size() < kWavHeaderBytes || std::memcmp(wav.data(), "RIFF", 4) != 0) return rendered;
    rendered.wavWritten = true;
    rendered.sampleRateInHz = LittleEndianAt(wav, 24);
    // Two bytes make one sample, and an odd last byte is dropped: 7 data bytes give 3 samples.
    rendered.samples.resize((wav.size() - kWavHeaderBytes) / 2);
    std::memcpy(rendered.samples.data(), wav.data() + kWavHeaderBytes,
                rendered.samples.size() * 2);
    return rendered;
}

}  // namespace talvero::testing
