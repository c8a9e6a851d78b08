/*
 * Queues callbacks from post() and runs them through the runtime's dispatch, once per Input phase.
 */
#include "engine/platform/MainLoopQueue.h"

namespace engine {

MainLoopQueue::MainLoopQueue(Runtime& rt) : rt_(rt) {
    hook_ = rt_.addPhaseHook(Phase::Input, [this] { runDue(); });
    pending_ = rt_.addPendingSource([this] { return !queue_.empty(); });
}

MainLoopQueue::~MainLoopQueue() {
    rt_.removePhaseHook(hook_);
    rt_.removePendingSource(pending_);
}

void MainLoopQueue::post(std::function<void()> fn) {
    if (fn) queue_.push_back(std::move(fn));
}

void MainLoopQueue::runDue() {
    std::deque<std::function<void()>> due;
    // Swapping first means a callback that posts fills the new queue, not the one being walked.
    due.swap(queue_);
    for (auto& fn : due) rt_.dispatch(fn);
}

}  // namespace engine
