#include "tests/unit/sound_output/pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace talvero::testing {

namespace {

bool Answers(const std::string& address) {
    std::string command = "pactl --server='" + address + "' info >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace

PulseServer::PulseServer() : address_("unix:" + folder_.PathOf("pulse.sock")) {}

PulseServer::~PulseServer() {
    Stop();
}

bool PulseServer::Start(uint32_t sinkRate) {
    std::string runtime = folder_.PathOf("runtime");
    folder_.AddFolder("runtime");
    folder_.AddFolder("home");
    chmod(runtime.c_str(), 0700);
    // The server's own folders, so that it meets no other server; the program finds it through
    // PULSE_SERVER alone.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", runtime.c_str(), 1);
    setenv("PULSE_SERVER", address_.c_str(), 1);
    std::string home = "HOME=" + folder_.PathOf("home");
    std::string sink = "--load=module-null-sink sink_name=cap format=s16le channels=2 rate=" +
                       std::to_string(sinkRate) + " norewinds=1";
    std::string protocol = "--load=module-native-protocol-unix auth-anonymous=1 socket=" +
                           folder_.PathOf("pulse.sock");
    std::string log = folder_.PathOf("pulse.log");
    std::vector<std::string> arguments = {"pulseaudio", "-n", "--daemonize=no",
                                          "--exit-idle-time=-1", "--use-pid-file=no",
                                          "--disable-shm=yes", sink, protocol};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("HOME=", 0) != 0) environment.push_back(*entry);
    }
    environment.push_back(home.data());
    environment.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    int spawned = posix_spawnp(&pid_, "pulseaudio", &files, nullptr, argv.data(),
                               environment.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        pid_ = 0;
        std::fprintf(stderr, "cannot start pulseaudio\n");
        return false;
    }
    for (int tries = 0; tries < 100; ++tries) {
        if (Answers(address_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "pulseaudio did not answer; its log: %s\n", ReadBytes(log).c_str());
    Stop(true);
    return false;
}

void PulseServer::Stop(bool abruptly) {
    if (pid_ == 0) return;
    kill(pid_, abruptly ? SIGKILL : SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

}  // namespace talvero::testing
