// Waiting in tests for what another thread does.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace talvero::testing {

// Checks the condition every millisecond until it holds (true) or the limit has passed (false).
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::steady_clock::duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace talvero::testing
