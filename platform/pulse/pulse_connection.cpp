#include "platform/pulse/pulse_connection.h"

#include <cstdio>
#include <mutex>

namespace talvero::pulse {

namespace {

constexpr char kApplicationName[] = "TALVERO Media Player";

// Created on first use, by whichever thread comes first; protects the two pointers' creation
// and end, not their use (the main loop's own lock does that).
std::mutex creationLock;
pa_threaded_mainloop* mainLoop;
// Guarded by the main loop's lock.
pa_context* context;
// A failed connection is told once, and again only after a connection worked in between.
bool failureReported;
bool lossReported;

pa_threaded_mainloop* MainLoop() {
    std::lock_guard hold(creationLock);
    if (mainLoop == nullptr) {
        mainLoop = pa_threaded_mainloop_new();
        if (mainLoop != nullptr && pa_threaded_mainloop_start(mainLoop) < 0) {
            pa_threaded_mainloop_free(mainLoop);
            mainLoop = nullptr;
        }
        if (mainLoop == nullptr) std::fprintf(stderr, "talvero: no sound: cannot start libpulse\n");
    }
    return mainLoop;
}

void OnContextState(pa_context*, void*) {
    SignalMainLoop();
}

void DropContext() {
    if (context == nullptr) return;
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
}

void ReportConnectionFailure(int error) {
    if (failureReported) return;
    failureReported = true;
    std::fprintf(stderr, "talvero: no sound output: no sound server answers (%s)\n",
                 pa_strerror(error));
}

}  // namespace

MainLoopLock::MainLoopLock() {
    if (pa_threaded_mainloop* loop = MainLoop()) pa_threaded_mainloop_lock(loop);
}

MainLoopLock::~MainLoopLock() {
    if (mainLoop != nullptr) pa_threaded_mainloop_unlock(mainLoop);
}

void SignalMainLoop() {
    pa_threaded_mainloop_signal(mainLoop, 0);
}

void WaitForMainLoop() {
    pa_threaded_mainloop_wait(mainLoop);
}

void WaitForOperation(pa_operation* operation, uint32_t limitInMs) {
    // A timer on the main loop ends the wait at the limit: the threaded main loop has no wait
    // with a time limit of its own.
    bool timedOut = false;
    timeval deadline{};
    pa_timeval_add(pa_gettimeofday(&deadline), pa_usec_t{limitInMs} * PA_USEC_PER_MSEC);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainLoop);
    pa_time_event* timer = api->time_new(
        api, &deadline,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* flag) {
            *static_cast<bool*>(flag) = true;
            SignalMainLoop();
        },
        &timedOut);
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && !timedOut) {
        WaitForMainLoop();
    }
    api->time_free(timer);
}

pa_context* ConnectedContext() {
    if (mainLoop == nullptr) return nullptr;
    if (context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY) return context;
    DropContext();  // a context that failed stays failed; a new one tries the server again

    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, kApplicationName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "talvero");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "talvero");
    context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainLoop),
                                           kApplicationName, properties);
    pa_proplist_free(properties);
    if (context == nullptr) {
        ReportConnectionFailure(PA_ERR_INTERNAL);
        return nullptr;
    }
    pa_context_set_state_callback(context, OnContextState, nullptr);
    // No autospawn: a program must not start a sound server of its own behind the desktop's back.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        ReportConnectionFailure(pa_context_errno(context));
        DropContext();
        return nullptr;
    }
    for (;;) {
        pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            ReportConnectionFailure(pa_context_errno(context));
            DropContext();
            return nullptr;
        }
        WaitForMainLoop();
    }
    failureReported = false;
    lossReported = false;
    return context;
}

void ReportServerLost(const char* reason) {
    if (lossReported) return;
    lossReported = true;
    std::fprintf(stderr, "talvero: the sound server went away (%s); the play goes on silently\n",
                 reason);
}

void Disconnect() {
    std::lock_guard hold(creationLock);
    if (mainLoop == nullptr) return;
    pa_threaded_mainloop_lock(mainLoop);
    DropContext();
    failureReported = false;
    lossReported = false;
    pa_threaded_mainloop_unlock(mainLoop);
    pa_threaded_mainloop_stop(mainLoop);
    pa_threaded_mainloop_free(mainLoop);
    mainLoop = nullptr;
}

}  // namespace talvero::pulse
