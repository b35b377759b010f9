// The diagnostic seam for tests: every text is kept for inspection.
#include <mutex>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/sim/sim_debug_output.h"

namespace talvero {
namespace {

std::mutex textsLock;
std::vector<std::string> texts;

}  // namespace

void platform::WriteDebugText(const char* text) {
    std::lock_guard<std::mutex> hold(textsLock);
    texts.emplace_back(text);
}

std::vector<std::string> sim::TakeDebugTexts() {
    std::lock_guard<std::mutex> hold(textsLock);
    std::vector<std::string> taken;
    taken.swap(texts);
    return taken;
}

}  // namespace talvero
