/*
 * Creates uniquely named folders and removes them with their contents, reads and writes whole
 * files as bytes, and switches the current folder for a scope. Creating a folder throws on
 * failure, while both destructors ignore errors.
 */
#include "tests/support/temp_files.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace talvero::testing {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path().string()) {}

TempFolder::TempFolder(const std::string& parent) {
    std::string pattern = parent + "/talvero-test-XXXXXX";
    // mkdtemp replaces the X characters in pattern itself, so afterwards pattern holds the real
    // folder name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error_code, remove_all reports failures there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name,
                              const std::vector<unsigned char>& bytes) const {
    // Built from a range, the string keeps zero bytes.
    return WriteText(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempFolder::WriteText(const std::string& name, const std::string& text) const {
    std::string path = PathOf(name);
    WriteBytes(path, text);
    return path;
}

void TempFolder::AddFolder(const std::string& name) const {
    std::filesystem::create_directory(PathOf(name));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(16 << 20, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cuts the 16 MiB buffer to what was read; a file that cannot be opened gives an empty string.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// The old folder is noted in the initializer, before the body changes it.
EnteredFolder::EnteredFolder(const std::string& folder)
    : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
}

EnteredFolder::~EnteredFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace talvero::testing
