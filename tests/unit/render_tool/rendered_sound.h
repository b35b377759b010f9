// What talvero-render made of a file: its status and messages, and the WAV it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/unit/render_tool/tool_run.h"

namespace talvero::testing {

struct RenderedSound {
    ToolRun run;
    bool wavWritten = false;
    uint32_t sampleRateInHz = 0;  // the rate the output was opened at, from the WAV header
    std::vector<int16_t> samples;  // interleaved left/right
    int decodingErrorLines = 0;    // the decoder's lines for skipped frames
};

// The command as this build runs it: a cross build's tool (the 32-bit one) under the emulator
// that also runs the tests.
std::vector<std::string> UnderTheEmulator(std::vector<std::string> command);

// Runs talvero-render on input, writing output (a WAV path), within the run's time limit.
RenderedSound RenderFile(const std::string& input, const std::string& output,
                         const ToolRunOptions& options = {});

std::vector<unsigned char> ReadWholeFile(const std::string& path);

}  // namespace talvero::testing
