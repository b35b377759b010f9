// Puts the process back into the state it starts in: shared variables, queues, ring-buffer
// state, the simulated device, the playlist, the dialog's controls, the file chooser's script
// and the random generator.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_files.h"

namespace talvero::testing {

void ResetEverything();

// A fixture whose every test starts from a fresh process state.
class FreshState : public ::testing::Test {
  protected:
    void SetUp() override { ResetEverything(); }
    void TearDown() override { ResetEverything(); }
};

// A fresh process state and an empty folder of the test's own for the files it reads and writes.
class FreshStateWithFolder : public FreshState {
  protected:
    std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }
    TempFolder folder_;
};

}  // namespace talvero::testing
