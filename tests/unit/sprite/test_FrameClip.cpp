/*
 * Checks how a FrameClip turns elapsed time into a frame index under its wrap modes, and when it
 * counts as ended. The helpers build clips from generated names and convert whole 60 Hz game
 * frames to ticks, so expected values can be worked out in frames. Clips are made by length or by
 * frame rate and then asked about chosen times, on both sides of a change where that matters.
 */
#include <gtest/gtest.h>

#include "engine/sprite/FrameClip.h"

using engine::FrameClip;
using engine::WrapMode;

namespace {

std::vector<std::string> names(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("f" + std::to_string(i) + "@2x");
    return v;
}

// Elapsed game time after k frames of the 60 Hz clock.
engine::Ticks afterFrames(int k) {
    return engine::kFrameTicks * k;
}

// The frame shown on each game frame from 0 to count - 1.
std::vector<std::size_t> shown(const FrameClip& c, int count) {
    std::vector<std::size_t> v;
    for (int k = 0; k < count; ++k) v.push_back(c.frameAt(afterFrames(k)));
    return v;
}

}  // namespace

TEST(FrameClip, WrapModesHaveThePlatformValues) {
    EXPECT_EQ(static_cast<int>(WrapMode::Once), 1);
    EXPECT_EQ(static_cast<int>(WrapMode::Loop), 2);
    EXPECT_EQ(static_cast<int>(WrapMode::PingPong), 4);
    const FrameClip c = FrameClip::withLength("dice0", names(3), 0.5f);
    EXPECT_EQ(c.sampleRate(), 60);
    EXPECT_FLOAT_EQ(c.speed(), 1);
    EXPECT_EQ(c.wrapMode(), WrapMode::Once);
}

TEST(FrameClip, FramesChangeOnTheSixtyHertzSampleGrid) {
    // Seven frames over one second begin at samples round(i * 60 / 7): 0 9 17 26 34 43 51.
    const FrameClip c = FrameClip::withLength("walk0", names(7), 1.0f);
    const int starts[] = {0, 9, 17, 26, 34, 43, 51};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(c.frameAt(afterFrames(starts[i])), i) << "frame " << i;
        if (starts[i] > 0) {
            // One game frame before its start, the previous frame must still show; frame 0 has no
            // earlier neighbour to check.
            EXPECT_EQ(c.frameAt(afterFrames(starts[i] - 1)), i - 1) << "frame " << i;
        }
    }
    EXPECT_FALSE(c.endedAt(afterFrames(59)));
    EXPECT_TRUE(c.endedAt(afterFrames(60)));
    EXPECT_EQ(c.frameAt(afterFrames(600)), 6u);  // Once stays on the last frame
}

TEST(FrameClip, LoopAndPingPongRepeat) {
    const FrameClip loop = FrameClip::withLength("l", names(3), 0.5f, WrapMode::Loop);
    const FrameClip pp = FrameClip::withLength("p", names(3), 0.5f, WrapMode::PingPong);
    std::vector<std::size_t> everyTenth, ppTenth;
    // In 0.5 s there are 30 samples, 10 for each of the 3 frames. Starting at 5 reads mid-frame,
    // away from the rounding at the changes.
    for (int k = 5; k < 100; k += 10) {
        everyTenth.push_back(loop.frameAt(afterFrames(k)));
        ppTenth.push_back(pp.frameAt(afterFrames(k)));
    }
    EXPECT_EQ(everyTenth, (std::vector<std::size_t>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0}));
    // Forwards over 0.5 s, then backwards over 0.5 s: the end frames show twice as long.
    EXPECT_EQ(ppTenth, (std::vector<std::size_t>{0, 1, 2, 2, 1, 0, 0, 1, 2, 2}));
    EXPECT_FALSE(loop.endedAt(afterFrames(1000)));
    EXPECT_FALSE(pp.endedAt(afterFrames(1000)));
}

TEST(FrameClip, FrameRateGivesTheLength) {
    const FrameClip c = FrameClip::withFrameRate("smoke", names(6), 12.0f, WrapMode::Loop);
    EXPECT_FLOAT_EQ(c.length(), 0.5f);
    // At 12 frames a second each frame holds 60 / 12 = 5 samples, so 12 game frames show two whole
    // frames and two samples of the third.
    EXPECT_EQ(shown(c, 12), (std::vector<std::size_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_FLOAT_EQ(FrameClip::withFrameRate("x", names(3), 0).length(), 0);
}

TEST(FrameClip, DegenerateClipsDoNotDivideByZero) {
    const FrameClip empty = FrameClip::withLength("e", {}, 1.0f);
    // Index 0 comes back although there is no frame 0, so it must not be used to index an empty
    // name list.
    EXPECT_EQ(empty.frameAt(afterFrames(10)), 0u);
    const FrameClip zero = FrameClip::withLength("z", names(3), 0.0f);
    // A Once clip of no length is past its end at time 0, hence the last index; the loop below
    // gives 0 instead.
    EXPECT_EQ(zero.frameAt(0), 2u);
    EXPECT_TRUE(zero.endedAt(0));
    const FrameClip zeroLoop = FrameClip::withLength("z", names(3), -1.0f, WrapMode::Loop);
    EXPECT_EQ(zeroLoop.frameAt(afterFrames(10)), 0u);
    FrameClip slow = FrameClip::withLength("s", names(2), 0.5f);
    slow.setSpeed(0.5f);
    // At half speed 30 game frames advance the clip by 15 samples, exactly where the second of two
    // frames begins.
    EXPECT_EQ(slow.frameAt(afterFrames(30)), 1u);
    EXPECT_FALSE(slow.endedAt(afterFrames(59)));
    EXPECT_TRUE(slow.endedAt(afterFrames(60)));
}
