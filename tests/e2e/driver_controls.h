// What the drivers of both programs (tests/e2e/linux/qt_driver.cpp, tests/e2e/win32/ui_driver.cpp)
// have in common, since the scripts drive either one with the same actions and read the same
// answers: the controls the actions name, and how long an action waits for the program.
#pragma once

#include "resources/resource_ids.h"

namespace talvero::e2e {

constexpr int kPlaylistId = IDC_PLAYLIST;
constexpr int kStatusId = IDC_STATUS;
// The check boxes in the order the `checks` action prints their states, e.g. "010".
constexpr int kCheckBoxesInPrintOrder[] = {IDC_LOOP, IDC_AUTOPLAY, IDC_RANDOM};

// The longest an action waits for a window or a state of the program.
constexpr int kWaitInMs = 30000;

}  // namespace talvero::e2e
