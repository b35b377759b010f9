// The scripted open-file dialog, for tests.
//
// Tests queue the user's answers in advance: a path to choose, or a cancel. Each call of
// GetOpenFileNameFor takes the next answer; with none queued it counts as a cancel. A chosen path
// is copied into the request's buffer when it fits in maxFile characters with its terminator, and
// then, as the real dialog does, the current folder becomes the chosen file's folder. The program
// separates folders with backslashes only, so a test that needs a real folder in that form writes
// it with backslashes ("\\tmp\\music\\a.mp3"); the folder is entered with each backslash turned
// into '/'. A plain POSIX path is accepted as well.
// A path that does not fit fails the dialog, which the caller sees as a cancel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvero::sim {

// The fields a call of GetOpenFileNameFor received.
struct RecordedFileRequest {
    void* owner;
    std::string filter;  // every byte up to and including the empty text that ends the list
    uint32_t filterIndex;
    uint32_t maxFile;
    uint32_t flags;
    bool fileBufferWasZeroed;  // the first maxFile bytes of the buffer were zero on entry
};

void QueueChosenFile(const std::string& path);
void QueueCancel();
// Requests received since the reset, oldest first.
std::vector<RecordedFileRequest> FileRequests();
// Answers still queued.
int QueuedAnswers();

// Forgets the queue and the recorded requests, and goes back to the folder that was current
// before a scripted choice first changed it.
void ResetFileDialog();

}  // namespace talvero::sim
