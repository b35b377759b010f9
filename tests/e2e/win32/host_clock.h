// The host's clock as Windows programs under Wine see it, for stamping actions that are then
// placed against a recording stamped natively.
#pragma once

#include <windows.h>

namespace talvero::e2e {

// Microseconds since 1970: Wine's system time is the host's.
inline long long NowInMicroseconds() {
    constexpr long long kUnixEpochIn100Ns = 116444736000000000LL;
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    return static_cast<long long>(ticks.QuadPart - kUnixEpochIn100Ns) / 10;
}

}  // namespace talvero::e2e
