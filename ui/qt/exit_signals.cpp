#include "ui/qt/exit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace talvero {
namespace {

constexpr int kExitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// A second signal this long after the first ends the process at once.
constexpr int64_t kInsistAfterMs = 3000;
// Dialogs stacked above the window that a signal cancels, at most.
constexpr int kMostNestedDialogs = 8;

// Written by the handler, which may run on any thread; read by the window's thread. The pipe is
// kept for the process's life: a handler running late must never write into a descriptor that
// was closed and given to another file.
int signalPipe[2] = {-1, -1};
std::atomic<int> firstSignal{0};
std::atomic<int64_t> firstSignalAtMs{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

int64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// Async-signal-safe throughout.
void OnExitSignal(int number) {
    const int savedErrno = errno;
    const int64_t now = MonotonicMs();
    int none = 0;
    if (firstSignal.compare_exchange_strong(none, number)) {
        firstSignalAtMs.store(now);
        const char byte = 1;
        // A full pipe already holds a byte that wakes the window's thread.
        [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
    } else {
        const int64_t firstAt = firstSignalAtMs.load();
        if (number == SIGINT || (firstAt != 0 && now - firstAt >= kInsistAfterMs)) {
            _exit(128 + number);
        }
    }
    errno = savedErrno;
}

}  // namespace

void InstallExitSignalHandlers() {
    if (signalPipe[0] >= 0) return;
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("talvero: no pipe for the exit signals");
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    // Calls that the signal interrupts on other threads go on as if nothing had happened.
    action.sa_flags = SA_RESTART;
    for (int number : kExitSignals)
        sigaction(number, &action, nullptr);
}

ExitSignalWatcher::ExitSignalWatcher(QWidget* window)
    : window_(window), notifier_(nullptr) {
    if (signalPipe[0] < 0) return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { CloseWindow(); });
}

void ExitSignalWatcher::CloseWindow() {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    for (int i = 0; i < kMostNestedDialogs; i++) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == window_) break;
        dialog->reject();
    }
    window_->close();
}

int ExitStatusAfterSignals() {
    const int number = firstSignal.load();
    return number != 0 ? 128 + number : 0;
}

void EndByTheExitSignal() {
    const int number = firstSignal.load();
    if (number == 0) return;
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    // Not reached: the default action of every exit signal ends the process.
    _exit(128 + number);
}

}  // namespace talvero
