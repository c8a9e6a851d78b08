/*
 * Plays short frame clips on a sprite inside a test harness, steps the clock by whole frames and
 * checks which picture shows. Playing a clip shows its first picture at once, later pictures
 * follow from the time elapsed, and a once clip ends by stopping and then calling the end
 * callback. Expected frame numbers rest on 60 frames a second, so 0.5 s is 30 frames. The tests
 * also cover stopping, replacing and removing clips, and what the harness's watchdog sees as
 * pending.
 */
#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "engine/sprite/ClipPlayer.h"

using engine::ClipPlayer;
using engine::FrameClip;
using engine::WrapMode;
using test::element;
using test::makeAtlas;

namespace {

// The order of the members matters, as they are initialised from top to bottom: the sprite needs
// the scene and the atlas, and the player is added to the sprite's object. idle@2x is the picture
// the sprite starts with, and the one it shows again after a stop.
struct ClipScene {
    test::SpriteScene s;
    engine::AtlasPtr atlas =
        makeAtlas({element("idle@2x", 0, 0, 10, 10), element("dice_1@2x", 10, 0, 10, 10),
                   element("dice_2@2x", 20, 0, 10, 10), element("dice_3@2x", 30, 0, 10, 10)});
    engine::SpriteRenderer& sprite = s.sprite("imgChar[0]", atlas, "idle@2x", {0, 0, 100});
    ClipPlayer& player = sprite.gameObject().addComponent<ClipPlayer>();
    // The clock's frame count, 0 in a new scene until the harness steps it.
    std::uint64_t frame() { return s.h.rt().clock().frame(); }
};

// Records, from a late per-frame hook, what the player showed after the Animate phase.
class LateWatcher : public engine::Behaviour {
    ENGINE_BEHAVIOUR(LateWatcher, engine::Behaviour)
    ClipPlayer* player = nullptr;
    // Set this and `player` before the first frame: the late hook uses both without a null check.
    engine::SpriteRenderer* sprite = nullptr;
    std::vector<std::string> seen;

protected:
    void onLateUpdate() override {
        seen.push_back(player->isPlaying() ? sprite->elementName() : "stopped");
    }
};
ENGINE_OPS(LateWatcher) {}

}  // namespace

// Two pictures share 0.5 s, so they get 15 frames each; the checks sit one frame before and
// exactly on each change.
TEST(ClipPlayer, OnceClipShowsEachFrameOnTimeAndEndsOnItsLastFrame) {
    ClipScene c;
    c.player.addClip(
        FrameClip::withLength("dice0", {"dice_1@2x", "dice_2@2x"}, 0.5f, WrapMode::Once));
    ASSERT_TRUE(c.player.setDefaultClip("dice0"));
    std::vector<std::uint64_t> ends;
    // The player has already stopped when this runs, so a callback that asks sees no clip playing.
    c.player.setEndCallback([&](ClipPlayer& p, const FrameClip& clip) {
        EXPECT_EQ(clip.name(), "dice0");
        EXPECT_FALSE(p.isPlaying());
        ends.push_back(c.frame());
    });
    ASSERT_TRUE(c.player.play());
    EXPECT_EQ(c.sprite.elementName(), "dice_1@2x");  // the first frame shows at once
    EXPECT_TRUE(c.player.isPlaying());
    EXPECT_TRUE(c.player.isPlaying("dice0"));
    EXPECT_FLOAT_EQ(c.player.length(), 0.5f);

    c.s.h.frames(14);
    EXPECT_EQ(c.sprite.elementName(), "dice_1@2x");
    c.s.h.frames(1);  // 15 frames = 0.25 s: the second half begins
    EXPECT_EQ(c.sprite.elementName(), "dice_2@2x");
    c.s.h.frames(14);
    EXPECT_TRUE(c.player.isPlaying());
    EXPECT_TRUE(ends.empty());
    c.s.h.frames(1);  // frame 30 = 0.5 s
    EXPECT_FALSE(c.player.isPlaying());
    EXPECT_EQ(ends, std::vector<std::uint64_t>{30});
    EXPECT_EQ(c.sprite.elementName(), "dice_2@2x");  // stays on the last frame
    // A second of further frames shows that the end is reported once and not again on later
    // frames.
    c.s.h.frames(60);
    EXPECT_EQ(ends.size(), 1u);
}

TEST(ClipPlayer, EndIsSeenByLateHooksOfTheSameFrame) {
    ClipScene c;
    auto& w = c.s.h.rt().scene().createObject("watcher").addComponent<LateWatcher>();
    w.player = &c.player;
    w.sprite = &c.sprite;
    // No wrap mode is given, and the clip still ends: playing once is the default.
    c.player.addClip(
        FrameClip::withLength("dice0", {"dice_1@2x", "dice_2@2x", "dice_3@2x"}, 0.05f));
    c.player.play("dice0");
    // dice_1@2x is missing from the record because play() showed it before the first frame ran,
    // and the first late hook comes one step later.
    c.s.h.frames(4);
    // 0.05 s = 3 samples: one frame each, ended on the third frame.
    EXPECT_EQ(w.seen, (std::vector<std::string>{"dice_2@2x", "dice_3@2x", "stopped", "stopped"}));
}

TEST(ClipPlayer, LoopPlaysUntilStoppedAndStopShowsTheDefaultImage) {
    ClipScene c;
    // 0.2 s is 12 frames, 6 to a picture, so frame 12 is back at the first.
    c.player.addClip(
        FrameClip::withLength("walk0", {"dice_1@2x", "dice_2@2x"}, 0.2f, WrapMode::Loop));
    int ends = 0;
    c.player.setEndCallback([&](ClipPlayer&, const FrameClip&) { ++ends; });
    ASSERT_TRUE(c.player.play("walk0"));
    c.s.h.frames(6);  // 0.1 s
    EXPECT_EQ(c.sprite.elementName(), "dice_2@2x");
    c.s.h.frames(6);  // 0.2 s: around again
    EXPECT_EQ(c.sprite.elementName(), "dice_1@2x");
    // 25 full rounds of the clip, with no end reported.
    c.s.h.advance(5.0);
    EXPECT_TRUE(c.player.isPlaying());
    EXPECT_FALSE(c.s.h.rt().hasPending());  // a loop never ends by itself
    c.player.stop();
    EXPECT_FALSE(c.player.isPlaying());
    EXPECT_EQ(c.sprite.elementName(), "idle@2x");
    c.s.h.frames(12);
    EXPECT_EQ(c.sprite.elementName(), "idle@2x");
    EXPECT_EQ(ends, 0);  // stop runs no end callback
}

TEST(ClipPlayer, ClipsWithTheirOwnAtlasAndUnknownNames) {
    ClipScene c;
    auto other =
        makeAtlas({element("boom_1@2x", 0, 0, 50, 50), element("boom_2@2x", 50, 0, 50, 50)}, 128,
                  128, "card_ani_Atlas");
    // The clip brings its own atlas, so playing it must swap the sprite's atlas as well as the
    // element name.
    c.player.addClip(
        FrameClip::withLength("boom", {"boom_1@2x", "boom_2@2x"}, 0.1f, WrapMode::Once, other));
    EXPECT_FALSE(c.player.play("nothing"));
    EXPECT_TRUE(c.s.h.log().contains("no clip \"nothing\""));
    EXPECT_FALSE(c.player.play());  // no default clip
    // With nothing playing and no default clip there is no length to report, so it is 0.
    EXPECT_FLOAT_EQ(c.player.length(), 0);
    ASSERT_TRUE(c.player.play("boom"));
    EXPECT_EQ(c.sprite.atlas(), other);
    EXPECT_FLOAT_EQ(c.sprite.width(), 50);
    c.player.stop();
    EXPECT_EQ(c.sprite.atlas(), c.atlas);  // back to the default element of the sprite's atlas
    EXPECT_EQ(c.sprite.elementName(), "idle@2x");
}

TEST(ClipPlayer, ReplacingAndRemovingClips) {
    ClipScene c;
    for (int d = 0; d < 4; ++d)
        c.player.addClip(
            FrameClip::withLength("walk" + std::to_string(d), {"dice_1@2x"}, 0.3f, WrapMode::Loop));
    c.player.addClip(FrameClip::withLength("dice0", {"dice_2@2x"}, 0.3f));
    // walk1 is the default and walk2 is the one playing, so removing the prefix hits both roles at
    // once: playback stops, the idle picture returns and the default is cleared. Of five clips,
    // dice0 is left.
    c.player.setDefaultClip("walk1");
    c.player.play("walk2");
    c.player.removeClipsWithPrefix("walk");
    EXPECT_FALSE(c.player.isPlaying());
    EXPECT_EQ(c.sprite.elementName(), "idle@2x");
    EXPECT_EQ(c.player.clips().size(), 1u);
    EXPECT_TRUE(c.player.hasClip("dice0"));
    EXPECT_EQ(c.player.defaultClip(), nullptr);

    // One clip as the only clip and the default, its first frame shown.
    c.player.clearClips();
    c.player.addClip(
        FrameClip::withLength("Char", {"dice_3@2x", "dice_1@2x"}, 0.5f, WrapMode::Loop));
    c.player.setDefaultClip("Char");
    // Shows a picture by index without starting playback.
    c.player.showFrame("Char", 0);
    EXPECT_EQ(c.sprite.elementName(), "dice_3@2x");
    EXPECT_FALSE(c.player.isPlaying());
    // A clip of the same name replaces the old one.
    c.player.addClip(FrameClip::withLength("Char", {"dice_2@2x"}, 1.5f));
    EXPECT_EQ(c.player.clips().size(), 1u);
    // Nothing is playing, so the length is the default clip's. It reads 1.5 and not 0.5, so the
    // default follows the replacement.
    EXPECT_FLOAT_EQ(c.player.length(), 1.5f);
}

TEST(ClipPlayer, OnceClipIsPendingWhileItsPlayerIsActive) {
    ClipScene c;
    // Three pictures over 30 frames, 10 to a picture: the second starts at frame 10 and the third
    // at frame 20.
    c.player.addClip(FrameClip::withLength("dice0", {"dice_1@2x", "dice_2@2x", "dice_3@2x"}, 0.5f));
    EXPECT_FALSE(c.s.h.rt().hasPending());
    c.player.play("dice0");
    EXPECT_TRUE(c.s.h.rt().hasPending());
    c.s.h.frames(10);
    EXPECT_EQ(c.sprite.elementName(), "dice_2@2x");
    // Inactive, it neither advances nor holds the watchdog; time runs on meanwhile.
    c.sprite.gameObject().setActive(false);
    EXPECT_FALSE(c.s.h.rt().hasPending());
    // The clip's time reaches frame 25, inside the third picture, but the sprite keeps the second
    // while its object is inactive.
    c.s.h.frames(15);
    EXPECT_EQ(c.sprite.elementName(), "dice_2@2x");
    c.sprite.gameObject().setActive(true);
    // Had time stood still while inactive, this would be frame 11 and still show dice_2@2x.
    c.s.h.frames(1);  // frame 26 of the clip
    EXPECT_EQ(c.sprite.elementName(), "dice_3@2x");
    c.s.h.setWatchdog(true);
    // The condition is never true, so the run can end only by the watchdog or the 5 s limit. The
    // clip keeps the watchdog quiet until it ends at frame 30.
    EXPECT_FALSE(c.s.h.runUntil([] { return false; }, 5.0));
    EXPECT_NE(c.s.h.failure().find("stalled"), std::string::npos);
    EXPECT_EQ(c.frame(), 30u);  // nothing pending once the clip ended
}
