// A fresh process state plus an empty folder of the test's own for the files it reads and writes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fresh_state.h"

namespace talvero::testing {

class ScratchFolder : public FreshState {
  protected:
    void SetUp() override {
        FreshState::SetUp();
        std::string pattern = std::filesystem::temp_directory_path() / "talvero_playlist_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        FreshState::TearDown();
    }

    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Reads at most 16 MiB, so that a file replaced by a device by mistake cannot run away.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(16 << 20, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
        return bytes;
    }

    std::string folder_;
};

}  // namespace talvero::testing
