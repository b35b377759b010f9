// The player thread's simulated message queue behind platform/message_pump.h.
#include <deque>
#include <mutex>

#include "platform/message_pump.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_lock.h"

namespace talvero::sim {
namespace {

struct MessageQueue {
    SpinLock lock;  // protects everything below
    std::deque<platform::MessageRecord> messages;
    int dispatched = 0;
};

MessageQueue& TheQueue() {
    static MessageQueue queue;
    return queue;
}

}  // namespace

void PostThreadMessageToPlayer(const platform::MessageRecord& message) {
    MessageQueue& q = TheQueue();
    std::lock_guard hold(q.lock);
    q.messages.push_back(message);
}

int DispatchedMessageCount() {
    MessageQueue& q = TheQueue();
    std::lock_guard hold(q.lock);
    return q.dispatched;
}

// Part of ResetClock's promise: a fresh run has no message waiting.
void ResetMessageQueue() {
    MessageQueue& q = TheQueue();
    std::lock_guard hold(q.lock);
    q.messages.clear();
    q.dispatched = 0;
}

}  // namespace talvero::sim

namespace talvero::platform {

int PeekThreadMessage(MessageRecord* record) {
    sim::MessageQueue& q = sim::TheQueue();
    std::lock_guard hold(q.lock);
    if (q.messages.empty()) return 0;
    *record = q.messages.front();
    q.messages.pop_front();
    return 1;
}

void TranslateAndDispatchMessage(const MessageRecord&) {
    sim::MessageQueue& q = sim::TheQueue();
    std::lock_guard hold(q.lock);
    q.dispatched++;
}

}  // namespace talvero::platform
