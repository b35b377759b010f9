// The scripted open-file dialog behind the file-dialog seam.
#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/file_dialog.h"
#include "platform/sim/sim_file_dialog.h"

namespace talvero::sim {
namespace {

// Answers the program's file choice from a queue that a test fills beforehand, without showing
// anything. ChooseFileToOpen records each request, then takes the oldest answer and either copies
// its path into the caller's buffer or reports a cancel. Both sides share the one object of
// TheFileDialog, without a lock.
struct FileDialog {
    std::deque<std::optional<std::string>> answers;  // nothing stands for a cancel
    std::vector<RecordedFileRequest> requests;
};

FileDialog& TheFileDialog() {
    static FileDialog dialog;
    return dialog;
}

std::vector<std::pair<std::string, std::string>> CopyKinds(const platform::FileChoiceRequest& r) {
    std::vector<std::pair<std::string, std::string>> kinds;
    for (uint32_t i = 0; i < r.kindCount; i++)
        kinds.emplace_back(r.kinds[i].name, r.kinds[i].pattern);
    return kinds;
}

// The buffer must really hold sizeInBytes bytes, as all are read unless a nonzero one ends the
// search. A non-null buffer of size 0 counts as zero-filled.
bool IsZeroFilled(const char* buffer, uint32_t sizeInBytes) {
    if (buffer == nullptr) return false;
    return std::all_of(buffer, buffer + sizeInBytes, [](char c) { return c == '\0'; });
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
    TheFileDialog() = FileDialog{};
}

}  // namespace talvero::sim

namespace talvero::platform {

int ChooseFileToOpen(const FileChoiceRequest& request) {
    sim::FileDialog& d = sim::TheFileDialog();
    // Recorded before the answer is looked at, so cancelled calls appear too, and before the path
    // is copied, so the zero check sees the buffer as the caller left it.
    d.requests.push_back({request.owner, sim::CopyKinds(request), request.firstKind,
                          request.mustExist, request.pathCapacity,
                          sim::IsZeroFilled(request.path, request.pathCapacity)});
    if (d.answers.empty()) return 0;
    std::optional<std::string> answer = d.answers.front();
    // The answer is used up whatever follows, even when its path proves too long.
    d.answers.pop_front();
    if (!answer) return 0;
    // The capacity counts the terminating zero: a longer path fails the choice.
    if (answer->size() + 1 > request.pathCapacity) return 0;
    // The extra byte is the terminator: a path of 9 characters needs a capacity of at least 10.
    memcpy(request.path, answer->c_str(), answer->size() + 1);
    return 1;
}

}  // namespace talvero::platform
