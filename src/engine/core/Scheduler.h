#pragma once
// Timed calls of operations by name. A call belongs to a behaviour: it runs while the
// behaviour is disabled and dies with it. Calls due in one frame run by due time, then in
// the order they were scheduled. A delay of 0 (or less) means the next frame, never the
// current one. A repeating call whose interval is shorter than a frame catches up within
// the frame, in order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameClock.h"
#include "engine/core/Ticks.h"

namespace engine {

class Behaviour;
class Runtime;
struct OpEntry;

class Scheduler {
public:
    explicit Scheduler(const GameClock& clock) : clock_(clock) {}

    // Schedules `op` on `owner`; false (and a logged contract violation) when the owner's
    // class has no operation of that name.
    bool callLater(Behaviour& owner, std::string_view op, double delaySeconds,
                   std::string arg = {});
    bool callRepeating(Behaviour& owner, std::string_view op, double firstSeconds,
                       double intervalSeconds);
    bool isPending(const Behaviour& owner, std::string_view op) const;  // a call of that name waits
    bool isPending(const Behaviour& owner) const;                       // any call waits
    void cancel(Behaviour& owner, std::string_view op);                 // every call of that name
    void cancelAll(Behaviour& owner);                                   // every call of owner
    std::size_t pendingCount() const { return live_; }                  // calls waiting, all owners

    // Runs the calls due by now, each as one callback of the runtime (deferred destruction
    // takes effect after it).
    void runDue(Runtime& rt);

private:
    struct Call {
        Ticks due = 0;
        std::uint64_t seq = 0;
        Ticks interval = 0;  // 0: once
        Behaviour* owner = nullptr;
        const OpEntry* op = nullptr;
        std::string arg;
        std::uint32_t ownerSlot = 0;  // position in the owner's list of pending calls
        bool cancelled = false;
    };
    bool schedule(Behaviour& owner, std::string_view op, Ticks delay, Ticks interval,
                  std::string arg);
    std::uint32_t allocate();
    void release(std::uint32_t idx);
    void push(std::uint32_t idx);
    std::uint32_t popTop();
    void attachToOwner(std::uint32_t idx);
    void detachFromOwner(std::uint32_t idx);

    const GameClock& clock_;
    std::vector<Call> pool_;
    std::vector<std::uint32_t> free_;
    struct HeapItem {
        Ticks due;
        std::uint64_t seq;
        std::uint32_t idx;
    };
    std::vector<HeapItem> heap_;  // a min-heap on (due, seq)
    std::uint64_t nextSeq_ = 1;
    std::size_t live_ = 0;
};

}  // namespace engine
