// The scripted open-file dialog, for tests.
//
// Tests queue the user's answers in advance: a path to choose, or a cancel. Each call of
// ChooseFileToOpen takes the next answer; with none queued it counts as a cancel. A chosen path
// is copied into the request's buffer when it fits in its capacity with its terminator. The
// process's current folder is left alone, as the Linux program's chooser leaves it, so a test
// sees whether a command uses the chosen file's folder or the current one.
// A path that does not fit fails the dialog, which the caller sees as a cancel.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace talvero::sim {

// What a call of ChooseFileToOpen asked for.
struct RecordedFileRequest {
    void* owner;
    std::vector<std::pair<std::string, std::string>> kinds;  // name and pattern
    uint32_t firstKind;
    int32_t mustExist;
    uint32_t pathCapacity;
    bool pathWasZeroed;  // the first pathCapacity bytes of the path were zero on entry
};

void QueueChosenFile(const std::string& path);
void QueueCancel();
// Requests received since the reset, oldest first.
std::vector<RecordedFileRequest> FileRequests();
// Answers still queued.
int QueuedAnswers();

// Forgets the queue and the recorded requests.
void ResetFileDialog();

}  // namespace talvero::sim
