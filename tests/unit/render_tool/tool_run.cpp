/*
 * Runs a program in a forked child whose output and error text go to two temporary files, so no
 * pipe can fill up while the parent waits. The parent polls for the child's end, kills it once the
 * time limit has passed, then reads both files into the result and deletes them. The file names
 * and the argument array are prepared before the fork, because the child may not allocate.
 */
#include "tests/unit/render_tool/tool_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

namespace talvero::testing {

namespace {

std::string ReadAndRemove(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    unlink(path.c_str());
    return text;
}

std::string MakeCaptureFile() {
    char pattern[] = "/tmp/talvero-tool-output-XXXXXX";
    int descriptor = mkstemp(pattern);
    if (descriptor < 0) return {};
    close(descriptor);
    return pattern;
}

// In the child: the output files, the user, then the program. Only async-signal-safe calls.
[[noreturn]] void BecomeTool(char* const* argv, const char* outPath, const char* errPath,
                             const ToolRunOptions& options) {
    int out = open(outPath, O_WRONLY | O_TRUNC);
    int err = open(errPath, O_WRONLY | O_TRUNC);
    if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
        // A child that fails before the program starts still counts as started and exited: 126
        // means the setup failed, 127 that execv did.
        _exit(126);
    }
    if (options.userId >= 0) {
        // The groups must change first, since a process that has given up root may no longer
        // change them.
        if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(options.groupId)) != 0 ||
            setuid(static_cast<uid_t>(options.userId)) != 0) {
            _exit(126);
        }
    }
    execv(argv[0], argv);
    _exit(127);
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments, const ToolRunOptions& options) {
    ToolRun run;
    std::string outPath = MakeCaptureFile();
    std::string errPath = MakeCaptureFile();
    if (outPath.empty() || errPath.empty()) return run;
    // The captures must be writable by the user the tool may run as.
    chmod(outPath.c_str(), 0666);
    chmod(errPath.c_str(), 0666);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) BecomeTool(argv.data(), outPath.c_str(), errPath.c_str(), options);
    run.started = true;

    auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // The blocking wait reaps the killed child and fills in status and usage, so the lines
            // after the loop serve both endings.
            wait4(child, &status, 0, &usage);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.exited = WIFEXITED(status);
    if (run.exited) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.peakRssInKb = usage.ru_maxrss;
    run.standardOutput = ReadAndRemove(outPath);
    run.standardError = ReadAndRemove(errPath);
    return run;
}

}  // namespace talvero::testing
