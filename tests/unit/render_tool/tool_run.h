// Runs a program as a child process with a time limit, and reports how it ended, what it wrote
// and how much memory it held at most.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace talvero::testing {

struct ToolRun {
    bool started = false;
    bool timedOut = false;  // killed at the time limit
    bool exited = false;    // ended through exit (not by a signal)
    int exitStatus = -1;
    int signal = 0;  // the signal that ended it, if one did
    long peakRssInKb = 0;
    std::string standardOutput;
    std::string standardError;
};

struct ToolRunOptions {
    std::chrono::seconds timeLimit{60};
    // Runs the program as this user and group instead (needs root); -1 keeps the caller's.
    int userId = -1;
    int groupId = -1;
};

ToolRun RunTool(const std::vector<std::string>& arguments, const ToolRunOptions& options);

}  // namespace talvero::testing
