/*
 * Checks timed moves of scene objects against harness frames of 16667 microseconds. A move
 * advances between the per-frame and the late hooks, sets the exact target once its time has
 * passed and then calls its end callback; stopping it or destroying its object drops that
 * callback. The expected numbers follow from the frame length: 60 frames come to 1000020
 * microseconds, so a 1 s move ends on frame 60 and not on 59.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/sprite/Tween.h"

using engine::Axis;
using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {

struct TweenScene {
    test::Harness h;
    engine::GameObject& piece = h.rt().scene().createObject("imgChar[0]");
};

// Reads the piece's position in its per-frame and late per-frame hooks, as the board's
// camera does.
class Follower : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Follower, engine::Behaviour)
    engine::GameObject* target = nullptr;
    // Both lists grow by one entry a frame, so equal indices mean the same frame.
    std::vector<float> early, late;

protected:
    void onUpdate() override { early.push_back(target->localPosition.x); }
    void onLateUpdate() override { late.push_back(target->localPosition.x); }
};
ENGINE_OPS(Follower) {}

}  // namespace

TEST(Tween, DefaultEaseIsLinear) {
    EXPECT_EQ(Tween::kDefaultEase, Ease::Linear);
}

TEST(Tween, MoveToEndsExactlyOnTheTargetOnTheFrameItsTimeHasPassed) {
    TweenScene s;
    // These fractions have no exact float form, so adding up start and difference could miss the
    // target by a rounding step; the comparisons below call for the target itself to be assigned.
    s.piece.localPosition = {0.1f, 0.2f, 5};
    const Vec3 target{60.3f, -30.7f, 5.001f};
    int ends = 0;
    Tween::moveTo(s.piece, target, 1.0f, Ease::Linear, [&] {
        ++ends;
        EXPECT_EQ(s.piece.localPosition, target);  // the target is set before the callback
        EXPECT_EQ(s.h.rt().clock().frame(), 60u);
    });
    EXPECT_TRUE(Tween::isMoving(s.piece));
    s.h.frames(30);
    // 30 frames are 500010 microseconds, a share of 0.50001 of the 60.2 between 0.1 and 60.3.
    EXPECT_NEAR(s.piece.localPosition.x, 0.1f + 60.2f * 0.50001f, 1e-3);
    // 59 frames are 983353 microseconds, still short of the full second.
    s.h.frames(29);
    EXPECT_NE(s.piece.localPosition, target);
    EXPECT_EQ(ends, 0);
    s.h.frames(1);
    EXPECT_EQ(s.piece.localPosition, target);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Tween::isMoving(s.piece));
    s.h.frames(10);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(s.piece.localPosition, target);
}

TEST(Tween, EasingsAtChosenFrames) {
    struct Case {
        Ease ease;
        int frame;
        double share;  // of the way, at that frame of a 0.5 s move (30 frames)
    };
    // Elapsed time over duration in microseconds: 15 frames are 250005 and 6 frames 100002. A
    // rounded 0.5 would put the linear case 320 * 0.00001 = 0.0032 off, outside the 1e-3
    // tolerance.
    const double half = 250005.0 / 500000.0, fifth = 100002.0 / 500000.0;
    const Case cases[] = {
        {Ease::Linear, 15, half},
        {Ease::QuarticIn, 15, half * half * half * half},
        {Ease::QuinticIn, 15, half * half * half * half * half},
        {Ease::QuarticIn, 6, fifth * fifth * fifth * fifth},
        {Ease::QuinticIn, 6, fifth * fifth * fifth * fifth * fifth},
        {Ease::QuinticIn, 30, 1.0},
    };
    for (const Case& c : cases) {
        TweenScene s;
        Tween::moveTo(s.piece, {0, -320, 0}, 0.5f, c.ease);
        s.h.frames(static_cast<std::uint64_t>(c.frame));
        EXPECT_NEAR(s.piece.localPosition.y, -320.0 * c.share, 1e-3)
            << static_cast<int>(c.ease) << "@" << c.frame;
    }
    // Shares outside 0..1 must not leave that range: unclamped, 2 to the fourth power would give
    // 16 and -1 to the fifth -1.
    EXPECT_FLOAT_EQ(engine::applyEase(Ease::QuarticIn, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(engine::applyEase(Ease::QuinticIn, -1.0f), 0.0f);
}

TEST(Tween, MoveFromStartsAtTheGivenPointAndReturnsToWhereItStood) {
    TweenScene s;
    s.piece.localPosition = {10, 20, 3};
    // The position held at the call becomes the target, so it has to be read before the object
    // jumps to the given start.
    Tween::moveFrom(s.piece, {-470, 25, 3}, 1.0f);
    EXPECT_EQ(s.piece.localPosition, (Vec3{-470, 25, 3}));  // at once
    s.h.frames(30);
    EXPECT_NEAR(s.piece.localPosition.x, -470 + 480 * 0.50001, 1e-3);
    s.h.frames(30);
    EXPECT_EQ(s.piece.localPosition, (Vec3{10, 20, 3}));
}

TEST(Tween, MoveFromOneAxisLeavesTheOthers) {
    TweenScene s;
    s.piece.localPosition = {0, 0, 1};
    bool ended = false;
    Tween::moveFromAxis(s.piece, Axis::Y, 320, 0.5f, Ease::QuarticIn, [&] { ended = true; });
    EXPECT_EQ(s.piece.localPosition, (Vec3{0, 320, 1}));
    // Half way in time the eased share is about 0.0625, so y has come down only from 320 to about
    // 300.
    s.h.frames(15);
    EXPECT_FLOAT_EQ(s.piece.localPosition.x, 0);
    EXPECT_GT(s.piece.localPosition.y, 250);  // a quartic ease-in is slow at first
    s.h.frames(15);
    EXPECT_TRUE(ended);
    EXPECT_EQ(s.piece.localPosition, (Vec3{0, 0, 1}));

    s.piece.localPosition = {50, 60, 70};
    Tween::moveFromAxis(s.piece, Axis::X, -430, 0.7f);
    EXPECT_EQ(s.piece.localPosition, (Vec3{-430, 60, 70}));
    // 0.7 s takes 42 frames, as 42 * 16667 = 700014 microseconds.
    s.h.advance(0.7);
    EXPECT_EQ(s.piece.localPosition, (Vec3{50, 60, 70}));
}

TEST(Tween, StopAllLeavesTheObjectWhereItIsWithoutCallbacks) {
    TweenScene s;
    auto& other = s.h.rt().scene().createObject("other");
    int ends = 0;
    Tween::moveTo(s.piece, {100, 0, 0}, 1.0f, Ease::Linear, [&] { ++ends; });
    // Two moves share one object here, so stopAll has to reach both of them: neither may call back
    // later.
    Tween::moveTo(s.piece, {100, 0, 0}, 2.0f, Ease::Linear, [&] { ++ends; });
    Tween::moveTo(other, {0, 100, 0}, 0.5f, Ease::Linear, [&] { ++ends; });
    s.h.frames(6);
    EXPECT_TRUE(s.h.rt().hasPending());
    Tween::stopAll(s.piece);
    const Vec3 at = s.piece.localPosition;
    EXPECT_GT(at.x, 0);
    EXPECT_FALSE(Tween::isMoving(s.piece));
    EXPECT_TRUE(Tween::isMoving(other));
    // Longer than the 2 s move, so one left running would show as a changed position or an extra
    // callback.
    s.h.advance(3.0);
    EXPECT_EQ(s.piece.localPosition, at);
    EXPECT_EQ(ends, 1);  // only the other object's move ended
    EXPECT_FALSE(s.h.rt().hasPending());
    Tween::stopAll(s.piece);  // nothing to stop
}

TEST(Tween, ANewMoveAfterStopEndsAtTheLastRequestedPosition) {
    TweenScene s;
    Tween::moveTo(s.piece, {100, 0, 0}, 0.5f);
    s.h.frames(10);
    // The board container's moveChild: stop, set the depth at once, tween x and y.
    Tween::stopAll(s.piece);
    // With z already at its final value the new move has no depth left to cover, so it reads 201.5
    // in mid-move too instead of sliding there.
    s.piece.localPosition.z = 201.5f;
    Tween::moveTo(s.piece, {-40, 30, 201.5f}, 0.375f);
    s.h.frames(5);
    EXPECT_FLOAT_EQ(s.piece.localPosition.z, 201.5f);
    s.h.advance(0.375);
    EXPECT_EQ(s.piece.localPosition, (Vec3{-40, 30, 201.5f}));
}

TEST(Tween, LateHooksSeeThisFramesPosition) {
    TweenScene s;
    auto& f = s.h.rt().scene().createObject("camera").addComponent<Follower>();
    // Both hooks dereference target, so it has to be set before the first frame runs.
    f.target = &s.piece;
    s.h.frames(1);
    Tween::moveTo(s.piece, {6, 0, 0}, 0.1f);  // begun in a frame's gap, as by a timed call
    s.h.frames(6);
    // The per-frame hook reads last frame's position; the late hook this frame's.
    ASSERT_EQ(f.late.size(), 7u);
    // Entry 0 belongs to the frame before the move. After k frames the share is k * 16667 /
    // 100000, so late[1] is about 1, and at k = 6 the share of 1.00002 is capped to 1.
    for (std::size_t k = 1; k < 7; ++k) {
        EXPECT_NEAR(f.late[k], 6.0 * std::min(1.0, 16667.0 * static_cast<double>(k) / 100000.0),
                    1e-4)
            << k;
        EXPECT_FLOAT_EQ(f.early[k], f.late[k - 1]) << k;
    }
    EXPECT_FLOAT_EQ(f.late[6], 6);
}

TEST(Tween, ZeroTimeJumpsOnTheNextAnimatePhaseAndChainsWork) {
    TweenScene s;
    std::vector<std::uint64_t> ends;
    Tween::moveTo(s.piece, {5, 5, 0}, 0.0f, Ease::Linear, [&] {
        ends.push_back(s.h.rt().clock().frame());
        // The next step of a walk, begun from the end callback.
        Tween::moveTo(s.piece, {10, 5, 0}, 0.05f, Ease::Linear,
                      [&] { ends.push_back(s.h.rt().clock().frame()); });
    });
    // Even a move of zero time changes nothing inside the call; it needs a frame to land.
    EXPECT_EQ(s.piece.localPosition, (Vec3{0, 0, 0}));
    s.h.frames(1);
    EXPECT_EQ(ends, std::vector<std::uint64_t>{1});
    EXPECT_EQ(s.piece.localPosition, (Vec3{5, 5, 0}));
    // The chained 0.05 s move gets no time from the frame that began it: three more frames make
    // 50001 microseconds, so it ends on frame 1 + 3 = 4.
    s.h.frames(3);
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(s.piece.localPosition, (Vec3{10, 5, 0}));
}

TEST(Tween, MovesOfADestroyedObjectEndSilently) {
    TweenScene s;
    int ends = 0;
    Tween::moveTo(s.piece, {100, 0, 0}, 1.0f, Ease::Linear, [&] { ++ends; });
    s.h.frames(3);
    s.piece.destroy();
    // Well past the move's 1 s, so a surviving move would have called back by now; hasPending
    // shows that it no longer counts as outstanding work either.
    s.h.advance(2.0);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(s.h.rt().hasPending());
}
