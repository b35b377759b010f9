// The scripted open-file dialog behind the file-dialog seam.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/file_dialog.h"
#include "platform/sim/sim_file_dialog.h"

namespace talvero::sim {
namespace {

struct FileDialog {
    std::deque<std::optional<std::string>> answers;  // nothing stands for a cancel
    std::vector<RecordedFileRequest> requests;
    std::optional<std::string> folderBeforeFirstChoice;
};

FileDialog& TheFileDialog() {
    static FileDialog dialog;
    return dialog;
}

// The filter list ends with an empty text, that is at the first pair of zero bytes.
std::string CopyFilterList(const char* filter) {
    if (filter == nullptr) return {};
    size_t length = 0;
    while (filter[length] != '\0' || filter[length + 1] != '\0')
        length++;
    return std::string(filter, length + 2);
}

bool IsZeroFilled(const char* buffer, uint32_t sizeInBytes) {
    if (buffer == nullptr) return false;
    return std::all_of(buffer, buffer + sizeInBytes, [](char c) { return c == '\0'; });
}

void RememberStartingFolder(FileDialog& d) {
    if (d.folderBeforeFirstChoice) return;
    char folder[4096];
    if (getcwd(folder, sizeof folder) != nullptr) d.folderBeforeFirstChoice = folder;
}

// The real dialog leaves the process in the chosen file's folder. A folder that does not exist
// here (a made-up path in a test) leaves the current folder as it was.
void EnterFolderOf(FileDialog& d, const std::string& path) {
    size_t lastSeparator = path.find_last_of("\\/");
    if (lastSeparator == std::string::npos) return;
    std::string folder = path.substr(0, lastSeparator + 1);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    RememberStartingFolder(d);
    if (chdir(folder.c_str()) != 0) return;
}

}  // namespace

void QueueChosenFile(const std::string& path) {
    TheFileDialog().answers.push_back(path);
}

void QueueCancel() {
    TheFileDialog().answers.push_back(std::nullopt);
}

std::vector<RecordedFileRequest> FileRequests() {
    return TheFileDialog().requests;
}

int QueuedAnswers() {
    return static_cast<int>(TheFileDialog().answers.size());
}

void ResetFileDialog() {
    FileDialog& d = TheFileDialog();
    if (d.folderBeforeFirstChoice && chdir(d.folderBeforeFirstChoice->c_str()) != 0) {
        // Nothing better to do: the folder has gone. Tests that follow use absolute paths.
    }
    d = FileDialog{};
}

}  // namespace talvero::sim

namespace talvero::platform {

int GetOpenFileNameFor(OpenFileRequest& request) {
    sim::FileDialog& d = sim::TheFileDialog();
    d.requests.push_back({request.owner, sim::CopyFilterList(request.filter), request.filterIndex,
                          request.maxFile, request.flags,
                          sim::IsZeroFilled(request.file, request.maxFile)});
    if (d.answers.empty()) return 0;
    std::optional<std::string> answer = d.answers.front();
    d.answers.pop_front();
    if (!answer) return 0;
    // nMaxFile counts the terminating zero: a longer path fails the dialog.
    if (answer->size() + 1 > request.maxFile) return 0;
    memcpy(request.file, answer->c_str(), answer->size() + 1);
    sim::EnterFolderOf(d, *answer);
    return 1;
}

}  // namespace talvero::platform
