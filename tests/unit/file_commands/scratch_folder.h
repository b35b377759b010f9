// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace talvero::testing {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "talvero_ui_XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        EXPECT_FALSE(folder_.empty()) << "cannot make a scratch folder";
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path Path() const { return folder_; }

    void AddFile(const std::string& name, const std::string& content = "") const {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }
    void AddFolder(const std::string& name) const {
        std::filesystem::create_directory(folder_ / name);
    }

    // The folder as the program cuts a folder part from a path: ending with a separator.
    std::string FolderPart() const { return folder_.string() + "/"; }

  private:
    std::filesystem::path folder_;
};

// Stays in the folder for its lifetime, then goes back to where it was.
class EnteredFolder {
  public:
    explicit EnteredFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~EnteredFolder() { std::filesystem::current_path(previous_); }
    EnteredFolder(const EnteredFolder&) = delete;
    EnteredFolder& operator=(const EnteredFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace talvero::testing
