// The queued messages behind the player thread's pump. The test's thread fills the queue while
// the player thread serves it, so a lock guards both.
#include <deque>
#include <mutex>

#include "platform/message_pump.h"
#include "platform/sim/sim_message_pump.h"

namespace talvero::sim {
namespace {

struct Pump {
    std::mutex lock;  // protects everything below
    std::deque<platform::ThreadMessage> queued;
    int served = 0;
};

Pump& ThePump() {
    static Pump pump;
    return pump;
}

void Post(platform::ThreadMessage message) {
    Pump& p = ThePump();
    std::lock_guard hold(p.lock);
    p.queued.push_back(message);
}

}  // namespace

void PostMessageToPlayer() {
    Post(platform::ThreadMessage::Served);
}

void PostQuitToPlayer() {
    Post(platform::ThreadMessage::Quit);
}

int ServedMessageCount() {
    Pump& p = ThePump();
    std::lock_guard hold(p.lock);
    return p.served;
}

void ResetMessagePump() {
    Pump& p = ThePump();
    std::lock_guard hold(p.lock);
    p.queued.clear();
    p.served = 0;
}

}  // namespace talvero::sim

namespace talvero::platform {

ThreadMessage ServeThreadMessage() {
    sim::Pump& p = sim::ThePump();
    std::lock_guard hold(p.lock);
    if (p.queued.empty()) return ThreadMessage::None;
    ThreadMessage message = p.queued.front();
    p.queued.pop_front();
    p.served++;
    return message;
}

}  // namespace talvero::platform
