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

// Runs `use` on the pump with its lock held, and gives back what `use` returns.
template <typename Use>
auto WithPump(Use use) {
    Pump& pump = ThePump();
    std::lock_guard hold(pump.lock);
    return use(pump);
}

}  // namespace

void PostMessageToPlayer() {
    WithPump([](Pump& p) { p.queued.push_back(platform::ThreadMessage::Served); });
}

void PostQuitToPlayer() {
    WithPump([](Pump& p) { p.queued.push_back(platform::ThreadMessage::Quit); });
}

int ServedMessageCount() {
    return WithPump([](Pump& p) { return p.served; });
}

void ResetMessagePump() {
    WithPump([](Pump& p) {
        p.queued.clear();
        p.served = 0;
    });
}

}  // namespace talvero::sim

namespace talvero::platform {

ThreadMessage ServeThreadMessage() {
    return sim::WithPump([](sim::Pump& p) {
        if (p.queued.empty()) return ThreadMessage::None;
        ThreadMessage message = p.queued.front();
        p.queued.pop_front();
        p.served++;
        return message;
    });
}

}  // namespace talvero::platform
