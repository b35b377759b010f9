// Fuzz target: the folder scan of "Add Path" over a folder of arbitrary names. The input makes
// the folder: its first byte chooses how deep the folder lies (so that some full paths pass the
// 1023 bytes an entry holds), the rest is a list of names separated by '/', each led by a byte
// whose lowest bit makes it a folder instead of a file. The scripted chooser picks a file in the
// folder and the POSIX listing lists it.
//
// The playlist must then gain exactly one entry per name in the folder that matches "*.mp3"
// (files and folders alike, letters in either case) and whose full path fits an entry.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/player_state.h"
#include "platform/sim/sim_file_dialog.h"
#include "ui/file_commands.h"
#include "playlist/playlist.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "ui/window_state.h"

namespace {

using talvero::fuzzing::Require;
namespace fs = std::filesystem;

constexpr size_t kLongestName = 255;  // what the file system takes
constexpr char kChosenName[] = "chosen.txt";

// Depths to choose from: a short folder path, and ones that leave room for names of about 200,
// 100 and 20 bytes before a full path reaches 1023 bytes.
constexpr size_t kFolderLengths[] = {0, 820, 920, 1000};

std::string MakeFolder(const std::string& base, size_t length) {
    std::string folder = base;
    while (folder.size() + 1 < length) {
        folder += "/" + std::string(std::min<size_t>(200, length - folder.size() - 1), 'd');
    }
    fs::create_directories(folder);
    return folder;
}

bool EndsWithMp3IgnoringCase(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return tail == ".mp3";
}

void MakeNames(const std::string& folder, const uint8_t* data, size_t size) {
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && data[end] != '/')
            end++;
        if (end > start) {
            bool isFolder = (data[start] & 1) != 0;
            std::string name(reinterpret_cast<const char*>(data) + start + 1, end - start - 1);
            name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
            if (name.size() > kLongestName) name.resize(kLongestName);
            if (!name.empty() && name != "." && name != ".." && !fs::exists(folder + "/" + name)) {
                if (isFolder) {
                    fs::create_directory(folder + "/" + name);
                } else {
                    std::ofstream(folder + "/" + name).put('x');
                }
            }
        }
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string scanRoot = talvero::fuzzing::ScratchFolder() + "/scan";
    const std::string folder = MakeFolder(scanRoot, kFolderLengths[data[0] % 4]);
    MakeNames(folder, data + 1, size - 1);
    std::ofstream(folder + "/" + kChosenName).put('x');

    const std::string chosen = folder + "/" + kChosenName;
    const std::string directoryPart = chosen.substr(0, chosen.size() - sizeof kChosenName + 1);
    std::vector<std::string> expected;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (EndsWithMp3IgnoringCase(name) && directoryPart.size() + name.size() <= 1023) {
            expected.push_back(directoryPart + name);
        }
    }

    talvero::ResetPlayerState();
    talvero::ResetWindowStateVariables();
    talvero::ClearPlaylist();
    talvero::sim::ResetFileDialog();
    talvero::sim::QueueChosenFile(chosen);
    Require(talvero::AddPathCommand(nullptr) == 1, "a chosen file is acted upon");
    Require(talvero::g_listChanged == 1, "the list box is rebuilt");

    std::vector<std::string> found;
    for (uint32_t i = 0; i < talvero::EntryCount(); ++i) {
        const talvero::PlaylistEntry& entry = talvero::EntryAt(i);
        found.push_back(entry.path);
        // The name is what the listing gave, cut to its field.
        const std::string listedName = found.back().substr(directoryPart.size());
        Require(entry.name == listedName.substr(0, 255), "each entry is named by its file");
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    Require(found == expected, "every matching name that fits is appended once, nothing else");

    talvero::sim::ResetFileDialog();
    talvero::ClearPlaylist();
    fs::remove_all(scanRoot);
    return 0;
}
