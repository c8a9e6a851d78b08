/*
 * Checks that work posted to the queue waits for the next frame, runs in posting order, and is
 * dropped with the queue.
 */
#include "engine/platform/MainLoopQueue.h"

#include <gtest/gtest.h>

#include "Harness.h"

namespace {

TEST(MainLoopQueue, RunsPostedWorkOnTheNextFrameInOrder) {
    test::Harness h;
    engine::MainLoopQueue q(h.rt());
    std::vector<std::string> seen;
    // Both posts run in frame 1; the one made while running waits for frame 2, so work that
    // reposts itself cannot hold up a frame.
    q.post([&] {
        seen.push_back("a@" + std::to_string(h.rt().clock().frame()));
        q.post([&] {
            seen.push_back("c@" + std::to_string(h.rt().clock().frame()));
        });  // waits a frame more
    });
    q.post([&] { seen.push_back("b@" + std::to_string(h.rt().clock().frame())); });
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(h.rt().hasPending());
    h.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a@1", "b@1"}));
    h.frames(1);
    EXPECT_EQ(seen.back(), "c@2");
    EXPECT_FALSE(h.rt().hasPending());
}

TEST(MainLoopQueue, DropsWhatIsLeftWhenItGoes) {
    test::Harness h;
    bool ran = false;
    {
        // The inner scope destroys the queue before a frame runs.
        engine::MainLoopQueue q(h.rt());
        q.post([&] { ran = true; });
    }
    h.frames(2);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.rt().hasPending());
}

}  // namespace
