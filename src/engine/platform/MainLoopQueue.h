#pragma once
// Work handed back to the main loop. Platform services answer on the main loop, never
// inside the call that asked: what is posted runs in the next frame's Input phase, in the
// order posted (what is posted while the queue runs waits for the frame after). While
// anything waits, the runtime counts it as pending (the test watchdog).

#include <deque>
#include <functional>

#include "engine/core/Runtime.h"

namespace engine {

class MainLoopQueue {
public:
    explicit MainLoopQueue(Runtime& rt);
    ~MainLoopQueue();  // what is still queued is dropped
    MainLoopQueue(const MainLoopQueue&) = delete;
    MainLoopQueue& operator=(const MainLoopQueue&) = delete;

    void post(std::function<void()> fn);
    std::size_t size() const { return queue_.size(); }
    void runDue();  // the Input phase calls it; each item runs as one callback

private:
    Runtime& rt_;
    std::deque<std::function<void()>> queue_;
    Runtime::HookId hook_ = 0;
    Runtime::HookId pending_ = 0;
};

}  // namespace engine
