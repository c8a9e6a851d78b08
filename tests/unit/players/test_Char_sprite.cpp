// The piece: names, standing images with mirrored fallbacks, clips on the virtual clock
// and the figures riding on it. Atlases are tables without textures.

#include <gtest/gtest.h>

#include "SeatFixtures.h"
#include "engine/sprite/ClipPlayer.h"

using namespace game;
using seattest::SeatTest;

namespace {

// Character 4's frames: standing, walking and dice, facing right (a) and up (d) only.
std::vector<std::string> rightAndUpFrames() {
    // The letters b and c are left out on purpose, so facing down and left must borrow frames from
    // a and d.
    std::vector<std::string> f;
    for (const char* l : {"a", "d"}) {
        const std::string L = l;
        f.push_back("player05_still_" + L + "@2x");
        for (int i = 1; i <= 4; ++i)
            f.push_back("player05_w01" + L + "_" + std::to_string(i) + "@2x");
        for (int i = 1; i <= 4; ++i)
            f.push_back("player05_sleep_" + L + "_" + std::to_string(i) + "@2x");
        f.push_back("player05_sleep_still_" + L + "@2x");
        for (int i = 1; i <= 2; ++i)
            f.push_back("player05_car_01" + L + "_" + std::to_string(i) + "@2x");
    }
    // There is a dice frame for b but no still_b, so whether the dice1 clip exists depends on that
    // one standing frame.
    f.push_back("player05_dice_a_1@2x");
    f.push_back("player05_dice_b_1@2x");
    return f;
}

struct PieceTest : SeatTest {
    // The id defaults to 4 because the frame names above belong to that character.
    Char& piece(int id = 4) {
        Char& s = seat(id);
        // This has to be set before the first image is loaded. The sizes matter to the stacking
        // test: the piece is 60 high and the god 20.
        s.atlasSource = [](const std::string& name) {
            if (name == "map_npc_Atlas") return seattest::atlasOf(name, {"npc_812_s@2x"}, 30, 20);
            return seattest::atlasOf(name, rightAndUpFrames(), 40, 60);
        };
        s.currPos = at(3, 2);
        return s;
    }
    static std::string shown(const Char& s) {
        // With no piece or no renderer the result is an empty name, so a test fails on the
        // comparison instead of dereferencing null.
        const auto* r = s.imgChar ? s.imgChar->getComponent<engine::SpriteRenderer>() : nullptr;
        return r ? r->elementName() : std::string();
    }
};

}  // namespace

// A plain TEST is enough because getAtlasName is static and needs no seat. A suit changes the
// atlas only for some values: for character 13, suit 2 does and suit 1 does not. Ids outside the
// range, here -1 and 42, give an empty name.
TEST(CharNames, AtlasAndImageNames) {
    struct Case {
        int id, suit;
        const char* atlas;
    };
    for (const Case c : {Case{4, 0, "Char_classic1_Atlas"}, Case{0, 0, "Char_classic2_Atlas"},
                         Case{13, 0, "Char_classic3_Atlas"}, Case{13, 2, "Char_classic4_Atlas"},
                         Case{13, 1, "Char_classic3_Atlas"}, Case{18, 0, "Char_zqk_Atlas"},
                         Case{30, 0, "Char_qel5_Atlas"}, Case{41, 0, "Char_ha_Atlas"},
                         Case{39, 0, "Char_classic4_Atlas"}, Case{-1, 0, ""}, Case{42, 0, ""}})
        EXPECT_EQ(Char::getAtlasName(c.id, c.suit), c.atlas) << c.id;
}

TEST_F(PieceTest, StandingImagesFollowTheConditionAndFallBackByMirroring) {
    Char& s = piece();
    EXPECT_EQ(s.getImageName(), "player05_");
    // Facings 0 to 3 map to the letters d, a, b and c. getStandImage only builds a name: still_b
    // and fired frames are not in this atlas, and the fallback comes later, when the image is
    // loaded.
    EXPECT_EQ(s.getStandImage(1, 0, nullptr), "player05_still_a@2x");
    s.setStateCount(pCAR, 3);
    EXPECT_EQ(s.getStandImage(0, 0, nullptr), "player05_car_01d_1@2x");
    s.setStateCount(pSLEEP, 2);
    // The car count is still 3 here, so sleep takes precedence over the vehicle, and HURT below
    // takes precedence over both.
    EXPECT_EQ(s.getStandImage(2, 0, nullptr), "player05_sleep_still_b@2x");
    s.char_state = HURT;
    EXPECT_EQ(s.getStandImage(3, 0, nullptr), "player05_fired_still_c@2x");
    // A facing outside 0 to 3 leaves the letter out rather than reading past the table.
    EXPECT_EQ(s.getStandImage(7, 0, nullptr), "player05_fired_still_@2x");
    s.char_state = NORMAL;
    s.clearAllStateCount();

    // Facing down without down frames: the right image, mirrored; the walk mirrors too.
    s.direction = DIR_DOWN;
    s.loadStandImage();
    ASSERT_NE(s.imgChar.get(), nullptr);
    EXPECT_EQ(host.added.size(), 1u);
    EXPECT_EQ(shown(s), "player05_still_a@2x");
    s.updateStandImage();
    EXPECT_EQ(s.imgChar->localScale.x, -1.0f);
    s.startWalkingAnimation();
    // There is no walk2 clip for facing down, so the clip for facing right plays on the mirrored
    // image.
    EXPECT_TRUE(s.clipPlayer()->isPlaying("walk1"));
    s.endWalkingAnimation();
    EXPECT_FALSE(s.clipPlayer()->isPlaying());
    s.direction = DIR_RIGHT;
    s.updateStandImage();
    // The mirroring has to be undone as soon as the facing has frames of its own.
    EXPECT_EQ(s.imgChar->localScale.x, 1.0f);
    // Left falls back on up.
    s.direction = DIR_LEFT;
    s.updateStandImage();
    EXPECT_EQ(shown(s), "player05_still_d@2x");
    EXPECT_EQ(s.imgChar->localScale.x, -1.0f);
}

TEST_F(PieceTest, ClipsAreBuiltForTheSeatsCondition) {
    // The step time behind the lengths below: on foot 2 x 0.4 = 0.8 s, in a car 0.35 s.
    gd.walkSpeed = 0.4f;
    Char& s = piece();
    s.loadStandImage();
    engine::ClipPlayer* p = s.clipPlayer();
    ASSERT_NE(p, nullptr);
    // Dice: two frames in 0.2 s, once; walking on foot: four frames, doubled length.
    ASSERT_TRUE(p->hasClip("dice0"));
    EXPECT_EQ(p->findClip("dice0")->frames(),
              (std::vector<std::string>{"player05_still_a@2x", "player05_dice_a_1@2x"}));
    EXPECT_FLOAT_EQ(p->findClip("dice0")->length(), 0.2f);
    EXPECT_EQ(p->findClip("dice0")->wrapMode(), engine::WrapMode::Once);
    EXPECT_FALSE(p->hasClip("dice1"));  // no still_b frame: left out
    ASSERT_TRUE(p->hasClip("walk1") && p->hasClip("walk0"));
    EXPECT_FALSE(p->hasClip("walk2"));
    EXPECT_EQ(p->findClip("walk1")->frames().size(), 4u);
    EXPECT_FLOAT_EQ(p->findClip("walk1")->length(), 0.8f);
    EXPECT_EQ(p->findClip("walk1")->wrapMode(), engine::WrapMode::Loop);

    // The dice clip plays once and holds its last frame on the virtual clock.
    s.direction = DIR_RIGHT;
    s.startDiceAnimation();
    // Well past the clip's 0.2 s, so a looping clip would still be playing here.
    h.advance(0.5);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(shown(s), "player05_dice_a_1@2x");

    // A car: two frames of the undoubled length, and no dice clip.
    s.setStateCount(pCAR, 3);
    p = s.clipPlayer();
    EXPECT_EQ(p->findClip("walk1")->frames().size(), 2u);
    EXPECT_FLOAT_EQ(p->findClip("walk1")->length(), 0.35f);
    EXPECT_EQ(shown(s), "player05_car_01a_1@2x");
    // Asleep on foot: the sleep frames, four of doubled length.
    s.zeroStateCount(pCAR);
    s.setStateCount(pSLEEP, 2);
    EXPECT_EQ(s.clipPlayer()->findClip("walk0")->frames().front(), "player05_sleep_d_1@2x");
    EXPECT_FLOAT_EQ(s.clipPlayer()->findClip("walk0")->length(), 0.8f);
}

TEST_F(PieceTest, DiceFacingDownUseTheirOwnClipAndVehiclesTheirFrames) {
    Char& s = piece();
    // Adding still_b completes the pair of frames that dice1 needs. The source is replaced before
    // loadStandImage, so the first build already uses it.
    s.atlasSource = [](const std::string& name) {
        std::vector<std::string> f = rightAndUpFrames();
        for (const char* extra : {"player05_still_b@2x", "player05_moto_02a_1@2x",
                                  "player05_moto_still_a@2x", "player05_dicemoto_a_2@2x"})
            f.push_back(extra);
        return seattest::atlasOf(name, f);
    };
    s.direction = DIR_DOWN;
    s.loadStandImage();
    ASSERT_TRUE(s.clipPlayer()->hasClip("dice1"));
    s.startDiceAnimation();
    EXPECT_TRUE(s.clipPlayer()->isPlaying("dice1"));
    // Facing down now has its own standing frame, so nothing is borrowed and the scale stays
    // unmirrored.
    EXPECT_EQ(s.imgChar->localScale.x, 1.0f);
    // The special motorbike: its own standing frame, its own dice frames.
    GameData::ownedVehicle[4] = 1;
    s.direction = DIR_RIGHT;
    s.setStateCount(pMOTO, 4);
    EXPECT_EQ(shown(s), "player05_moto_still_a@2x");
    EXPECT_EQ(s.clipPlayer()->findClip("dice0")->frames(),
              (std::vector<std::string>{"player05_moto_still_a@2x", "player05_dicemoto_a_2@2x"}));
    // In a car there is no dice clip to play, and nothing breaks.
    s.setStateCount(pCAR, 4);
    s.startDiceAnimation();
}

TEST_F(PieceTest, ASpeedSettingTooLowStillGivesAStep) {
    Char& s = piece();
    // A car's step is shorter than the setting, 0.35 s at 0.4, so a setting this low needs the
    // floor to keep the step time positive.
    gd.walkSpeed = 0.02f;
    s.setStateCount(pCAR, 2);
    EXPECT_GT(s.mySpeed(), 0.0f);
    EXPECT_FLOAT_EQ(s.mySpeed(), Char::kMinStepSeconds);
}

TEST_F(PieceTest, RidingFiguresStackAndTheGodFloatsAway) {
    Char& s = piece();
    // One turn only, so that the single reduceStateCount() below ends the god's stay.
    s.setStateCount(pGOD_LUCK_S, 1);
    s.loadStandImage();
    ASSERT_NE(s.imgNPC.get(), nullptr);
    EXPECT_EQ(s.imgNPC->localPosition.y, 30.0f);  // half the piece's 60
    s.stickBomb();
    ASSERT_EQ(host.bombs.size(), 1u);
    // Sticking the bomb is followed by an explicit restack, which lifts the god from 30 to 50.
    s.updateStickPosition();
    // The god above the bomb: half the piece + the bomb - half the god.
    EXPECT_EQ(s.imgNPC->localPosition.y, 30.0f + 30.0f - 10.0f);
    EXPECT_FLOAT_EQ(s.imgNPC->localPosition.z, -0.0002f);

    s.reduceStateCount();  // the god's turns are over
    EXPECT_EQ(host.newGodChecks, 1);
    // The steps add up to 0.6, 1.15 and 1.3 s: the god has risen above its 50 but is still there,
    // then is almost transparent, then is removed. The count is already zero throughout, so the
    // image outlives the state.
    h.advance(0.6);
    ASSERT_NE(s.imgNPC.get(), nullptr);
    EXPECT_GT(s.imgNPC->localPosition.y, 50.0f);
    h.advance(0.55);
    ASSERT_NE(s.imgNPC.get(), nullptr);
    const auto* god = s.imgNPC->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(god, nullptr);
    EXPECT_LT(god->alpha(), 0.2f);  // fading
    h.advance(0.15);
    EXPECT_EQ(s.imgNPC.get(), nullptr);

    s.releaseBombAnimation();
    // The bomb too is let go over time: only after the animation does the seat stop carrying it
    // and the board's figure get marked as removed.
    h.advance(1.3);
    EXPECT_FALSE(s.withBomb);
    EXPECT_TRUE(host.bombs[0]->removed);
}

TEST_F(PieceTest, TheFlowerRidesOnlyOnMapNine) {
    Char& s = piece();
    s.loadStandImage();
    EXPECT_EQ(s.imgFlower.get(), nullptr);
    s.clearAllImage();
    EXPECT_EQ(s.imgChar.get(), nullptr);
    // The level is changed before the second piece loads its images, since the flower is made
    // along with them.
    gd.level = _LEVEL_QEL_;
    Char& t = piece(5);
    t.loadStandImage();
    EXPECT_NE(t.imgFlower.get(), nullptr);
    // Clearing must take down the flower as well as the piece, or it would stay behind on the
    // board.
    t.clearAllImage();
    EXPECT_EQ(t.imgFlower.get(), nullptr);
}

TEST_F(PieceTest, ThePackagedTemplateAndAtlasMakeAPiece) {
    // seat() is used instead of piece(), so atlasSource is not replaced and the packaged atlas is
    // loaded.
    Char& s = seat(4);
    s.currPos = at(3, 2);
    s.direction = DIR_RIGHT;
    s.loadStandImage();
    ASSERT_NE(s.imgChar.get(), nullptr);
    ASSERT_NE(s.pieceAtlas(), nullptr);
    EXPECT_EQ(s.pieceAtlas()->name(), "Char_classic1_Atlas");
    EXPECT_EQ(shown(s), "player05_still_a@2x");
    EXPECT_EQ(s.imgChar->name(), "imgChar[0]");
    ASSERT_NE(s.clipPlayer(), nullptr);
    // The packaged atlas has frames for every facing, so dice1 and walk2, missing with the small
    // table above, must exist here.
    for (const char* clip : {"dice0", "dice1", "walk0", "walk1", "walk2", "walk3"})
        EXPECT_TRUE(s.clipPlayer()->hasClip(clip)) << clip;
}
