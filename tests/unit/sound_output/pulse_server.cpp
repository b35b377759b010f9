/*
 * Runs a private pulseaudio daemon as a child process for a test. Start finds the daemon, points
 * this process's libpulse at the scratch folder through environment variables, spawns the daemon
 * and polls its socket until it answers. pid_ links the calls: zero means there is no child, so
 * Stop can be repeated and the destructor can call it whatever Start returned. The variables set
 * here stay set after the object is gone, so call Start before other threads read the environment.
 */
#include "tests/unit/sound_output/pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace talvero::testing {

namespace {

// The exit status of pactl decides, so a missing pactl looks the same as a silent server. The
// address stands in single quotes and must contain none.
bool Answers(const std::string& address) {
    std::string command = "pactl --server='" + address + "' info >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The pulseaudio daemon: the installed one, else the copy the set-up unpacks into the build
// folder where a desktop's own sound server keeps the package out (with its libraries and
// modules, whose installed paths are compiled into it). Empty when there is neither.
std::vector<std::string> PulseaudioCommand() {
    if (std::system("command -v pulseaudio >/dev/null 2>&1") == 0) return {"pulseaudio"};
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TALVERO_SOURCE_DIR) / "build/tools/pulseaudio";
    std::error_code error;
    // With the error argument a missing folder gives an empty loop instead of an exception, and
    // the result is then empty.
    for (const auto& entry : fs::directory_iterator(root / "usr/lib", error)) {
        fs::path modules = entry.path() / "modules";
        // rfind from position 0 is a prefix test: "pulse-16.1" passes, "libpulse-16.1" does not.
        if (entry.path().filename().string().rfind("pulse-", 0) != 0 || !fs::is_directory(modules))
            continue;
        // env replaces itself with the daemon, so the spawned process id is still the one Stop
        // must signal.
        return {"env",
                "LD_LIBRARY_PATH=" + (root / "usr/lib/x86_64-linux-gnu/pulseaudio").string() +
                    ":" + modules.string(),
                (root / "usr/bin/pulseaudio").string(), "--dl-search-path=" + modules.string()};
    }
    return {};
}

}  // namespace

// Relies on folder_ being declared before address_, and so built first.
PulseServer::PulseServer() : address_("unix:" + folder_.PathOf("pulse.sock")) {}

PulseServer::~PulseServer() {
    Stop();
}

bool PulseServer::Start(uint32_t sinkRate) {
    std::string runtime = folder_.PathOf("runtime");
    folder_.AddFolder("runtime");
    folder_.AddFolder("home");
    chmod(runtime.c_str(), 0700);
    std::vector<std::string> arguments = PulseaudioCommand();
    if (arguments.empty()) {
        std::fprintf(stderr, "PulseAudio is not installed: scripts/setup.sh wine installs it\n");
        return false;
    }
    // The server's own folders, so that it meets no other server; the clients find it through
    // PULSE_SERVER alone, and take their cookie and settings from here, not the user's folders.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", runtime.c_str(), 1);
    setenv("PULSE_SERVER", address_.c_str(), 1);
    setenv("PULSE_COOKIE", folder_.PathOf("home/cookie").c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", folder_.WriteText("client.conf").c_str(), 1);
    std::string home = "HOME=" + folder_.PathOf("home");
    std::string state = "PULSE_STATE_PATH=" + folder_.PathOf("home/state");
    std::string config = "XDG_CONFIG_HOME=" + folder_.PathOf("home/config");
    // A desktop's sound server owns the names on the session bus; this one keeps off it.
    std::string bus = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_.PathOf("no-session-bus");
    std::string sink = "--load=module-null-sink sink_name=cap format=s16le channels=2 rate=" +
                       std::to_string(sinkRate) + " norewinds=1";
    std::string protocol = "--load=module-native-protocol-unix auth-anonymous=1 socket=" +
                           folder_.PathOf("pulse.sock");
    std::string log = folder_.PathOf("pulse.log");
    // Without daemonizing, the spawned process stays the server itself, whose id Stop needs; the
    // idle time of -1 keeps it running between clients.
    for (const char* argument : {"-n", "--daemonize=no", "--exit-idle-time=-1",
                                 "--use-pid-file=no", "--disable-shm=yes"})
        arguments.push_back(argument);
    arguments.push_back(sink);
    arguments.push_back(protocol);
    std::vector<char*> argv;
    // argv points into these strings, so arguments must not grow or change from here until the
    // spawn.
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The name keeps its "=", so "HOME=/x" matches but "HOMEPAGE=/x" does not. Inherited
        // values are dropped because a lookup usually finds the first of two equal names, which
        // would hide the ones appended below.
        std::string name = std::string(*entry).substr(0, std::string(*entry).find('=') + 1);
        if (name != "HOME=" && name != "XDG_CONFIG_HOME=" && name != "DBUS_SESSION_BUS_ADDRESS=")
            environment.push_back(*entry);
    }
    for (std::string* setting : {&home, &state, &config, &bus})
        environment.push_back(setting->data());
    environment.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the open: errors join the log only once descriptor 1 is the log.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    int spawned = posix_spawnp(&pid_, argv[0], &files, nullptr, argv.data(),
                               environment.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        // A failed spawn leaves pid_ unspecified, and Stop would signal whatever it held.
        pid_ = 0;
        std::fprintf(stderr, "cannot start pulseaudio\n");
        return false;
    }
    // 100 tries with 50 ms pauses give at least 5 s, plus the time pactl takes.
    for (int tries = 0; tries < 100; ++tries) {
        if (Answers(address_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "pulseaudio did not answer; its log: %s\n", ReadBytes(log).c_str());
    Stop(true);
    return false;
}

void PulseServer::Stop(bool abruptly) {
    // kill with process id 0 would signal the test's whole process group.
    if (pid_ == 0) return;
    kill(pid_, abruptly ? SIGKILL : SIGTERM);
    // Reaps the child, with no time limit; until then its id cannot be reused.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

}  // namespace talvero::testing
