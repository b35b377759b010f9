// Puts the process back into the state it starts in: shared variables, queues, ring-buffer
// state, the simulated device, the playlist, the dialog's controls, the file chooser's script
// and the random generator.
#pragma once

#include <gtest/gtest.h>

namespace talvero::testing {

void ResetEverything();

// A fixture whose every test starts from a fresh process state.
class FreshState : public ::testing::Test {
  protected:
    void SetUp() override { ResetEverything(); }
    void TearDown() override { ResetEverything(); }
};

}  // namespace talvero::testing
