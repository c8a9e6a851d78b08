// The transport events on Mini Town: the ambulance and the police car carry a seat to
// their square and end with his line; the saucer and the plane take him away and end with
// the board's goOnMove; the dog bites and ends with the trip to hospital. Each scenario
// checks what changes, the one end call and when it comes.

#include <gtest/gtest.h>

#include "ContractHook.h"
#include "EventFixture.h"
#include "engine/sprite/Camera.h"
#include "game/events/Airplane.h"
#include "game/events/Ambulance.h"
#include "game/events/Dog.h"
#include "game/events/EventFrame.h"
#include "game/events/PoliceCar.h"
#include "game/events/UFO.h"

namespace {

using eventtest::EventTest;
using game::CGPoint;

constexpr double kFrame = 1.0 / 60;
constexpr double kSlack = 0.1;  // each step of a chain waits up to a frame more

bool same(CGPoint a, CGPoint b) {
    return game::CGPoint::CGPointEqualToPoint(a, b);
}

class Transport : public EventTest {
protected:
    Transport() {
        const auto roads = roadCells();
        road = roads.at(5);
        other = roads.at(9);
    }
    CGPoint road, other;
};

TEST_F(Transport, TheAmbulanceCarriesAHurtSeatToHospitalAndEndsWithHisLine) {
    game::Char& s = seat(4, road);
    seat(9, other);
    s.char_state = game::HURT;
    game::Ambulance::create(4);
    ASSERT_NE(game::Ambulance::delegates(), nullptr);
    engine::GameObject* car = sprite("ambulance");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(s.char_state, game::NORMAL);  // a hurt seat stands normal in hospital
    EXPECT_EQ(play.sounds, std::vector<std::string>{"Effect 00077"});
    EXPECT_FLOAT_EQ(car->localPosition.z, 1);

    h.advance(1.2);  // it has driven in; the seat is taken at 1 s
    EXPECT_TRUE(same(s.currPos, firstCell(game::MAP_HOSPITAL)));
    EXPECT_EQ(s.stateCount[game::pSICK], game::Ambulance::kHospitalDays);
    ASSERT_NE(s.piece(), nullptr);
    EXPECT_FALSE(pieceShown(s));
    EXPECT_TRUE(play.ends.empty());

    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"board 47 400 4"});
    EXPECT_NEAR(play.ends.back().at, 4.0, kSlack);  // 1 + 0.5 + 1 + 0.5 + 1 s
    h.frames(1);
    EXPECT_EQ(game::Ambulance::delegates(), nullptr);
    EXPECT_EQ(sprite("ambulance"), nullptr);
    h.advance(2);
    EXPECT_EQ(play.ends.size(), 1u);
}

TEST_F(Transport, ASeatAlreadyInHospitalKeepsHisDaysAndASecondStartIsCaught) {
    game::Char& s = seat(4, road);
    s.setStateCount(game::pSICK, 2);
    game::Ambulance::create(4);
    {
        test::ContractViolations seen;
        game::Ambulance::create(4);
        EXPECT_TRUE(seen.contains("Ambulance.create: a second start while one runs"));
    }
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(s.stateCount[game::pSICK], 2);
    EXPECT_TRUE(same(s.currPos, firstCell(game::MAP_HOSPITAL)));
    EXPECT_EQ(play.calls(), std::vector<std::string>{"board 47 400 4"});
}

TEST_F(Transport, EveryHospitalTripDropsTheHeadOfTheQueueAndCallsTheAmbulance) {
    seat(4, road);
    play.passHospital = true;
    play.tempBufferArr_ = {game::EventFrame::usecardRecord(4, 30),
                           game::EventFrame::usecardRecord(9, 30)};
    play.startSendToHospital(4);
    EXPECT_EQ(play.tempBufferArr_,
              std::vector<std::string>{game::EventFrame::usecardRecord(9, 30)});
    EXPECT_EQ(h.log().count("startSendToHospital : 4"), 1u);
    ASSERT_NE(game::Ambulance::delegates(), nullptr);
    EXPECT_EQ(game::Ambulance::delegates()->charId, 4);
}

TEST_F(Transport, ABoardWithoutAHospitalSquareStillEndsTheTripWithItsOneCall) {
    for (const auto& c : bg.searchMapForId(game::MAP_HOSPITAL)) bg.writeMap(c[0], c[1], c[2], 0);
    game::Char& s = seat(4, road);
    game::Ambulance::create(4);
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"board 47 400 4"});
    EXPECT_TRUE(same(s.currPos, road));  // nowhere to go: he stays
    EXPECT_EQ(h.log().count("Ambulance: the board has no square 70"), 1u);
}

TEST_F(Transport, ThePoliceCarCarriesTheSeatToJailAndEndsWithHisLine) {
    game::Char& s = seat(9, road);
    s.setStateCount(game::pJAIL, 3);  // set by the controller before the start
    s.char_state = game::HURT;
    game::PoliceCar::create(9);
    ASSERT_NE(sprite("policecar"), nullptr);
    EXPECT_EQ(play.sounds, std::vector<std::string>{"Effect 00079"});
    EXPECT_EQ(s.char_state, game::HURT);  // the police car leaves the state alone
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"board 46 900 9"});
    EXPECT_NEAR(play.ends.back().at, 4.0, kSlack);
    EXPECT_TRUE(same(s.currPos, firstCell(game::MAP_JAIL)));
    EXPECT_EQ(s.stateCount[game::pJAIL], 3);
    EXPECT_FALSE(pieceShown(s));
    h.frames(1);
    EXPECT_EQ(game::PoliceCar::delegates(), nullptr);
    EXPECT_EQ(sprite("policecar"), nullptr);
}

TEST_F(Transport, TheSaucerHoversAtTheScreenCentreTakesTheSeatAndTheWalkGoesOn) {
    game::Char& s = seat(4, road);
    game::UFO::create(4);
    EXPECT_EQ(h.log().count("UFO create"), 1u);
    engine::GameObject* ufo = sprite("ufo");
    ASSERT_NE(ufo, nullptr);
    EXPECT_EQ(ufo->parent(), &bg.camera()->gameObject());  // screen-fixed
    EXPECT_EQ(ufo->localPosition, (engine::Vec3{0, 20, 10}));
    EXPECT_EQ(play.sounds, std::vector<std::string>{"Effect 00058"});
    const double taken = 2 * 0.8 + 0.7;  // two clip lengths, then 0.7 s
    h.advance(taken - 0.1);
    EXPECT_TRUE(pieceShown(s));
    h.advance(0.2);
    EXPECT_FALSE(pieceShown(s));
    ASSERT_TRUE(untilLog("goOnMove"));
    EXPECT_NEAR(now(), taken + 0.35, kSlack);
    h.frames(1);
    EXPECT_EQ(game::UFO::delegates(), nullptr);
    EXPECT_EQ(sprite("ufo"), nullptr);
    EXPECT_TRUE(same(s.currPos, road));  // he stays where he was taken
}

TEST_F(Transport, ThePlaneHaltsOverTheMiddleOnItsFiftyNinthPassAndLeavesOnThe168th) {
    game::Char& s = seat(4, road);
    for (int run = 0; run < 2; ++run) {  // a second run reuses the view with fresh fields
        s.setPieceVisible(true);
        h.log().clear();
        game::Airplane::create(4);
        game::Airplane* plane = game::Airplane::delegates();
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->positionx, -100);
        EXPECT_TRUE(plane->enabled());
        ASSERT_NE(plane->element, nullptr);  // the atlas holds the picture
        h.frames(58);
        EXPECT_EQ(plane->positionx, 480);
        EXPECT_TRUE(pieceShown(s));
        h.frames(1);  // the halt begins: the piece vanishes under the plane
        EXPECT_FALSE(pieceShown(s));
        EXPECT_EQ(plane->positionx, 480);
        h.frames(50);
        EXPECT_EQ(plane->positionx, 480);  // 51 passes at the middle
        h.frames(1);
        EXPECT_EQ(plane->positionx, 490);
        h.frames(57);
        EXPECT_EQ(plane->positionx, 1060);
        EXPECT_EQ(h.log().count("goOnMove"), 0u);
        h.frames(1);
        EXPECT_EQ(plane->positionx, 1070);
        EXPECT_EQ(h.log().count("goOnMove"), 0u);
        h.frames(1);  // the 168th pass: past 1060, it leaves
        EXPECT_EQ(h.log().count("goOnMove"), 1u);
        EXPECT_FALSE(plane->enabled());
        h.frames(3);
        EXPECT_EQ(game::Airplane::delegates(), plane);  // kept for the next run
    }
    EXPECT_EQ(play.sounds, (std::vector<std::string>{"Effect 00081", "Effect 00081"}));
}

TEST_F(Transport, TheDogBitesForFourClipLengthsThenTheAmbulanceComes) {
    game::Char& s = seat(4, road);
    play.passHospital = true;
    play.tempBufferArr_ = {game::EventFrame::usecardRecord(4, 49)};
    game::Dog::create(4);
    engine::GameObject* dog = sprite("dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(play.sounds, std::vector<std::string>{"Effect 00078"});
    ASSERT_NE(s.piece(), nullptr);
    EXPECT_NEAR(dog->localPosition.x, s.piece()->worldPosition().x, 1e-3);
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls(), std::vector<std::string>{"hospital 4"});
    EXPECT_NEAR(play.ends.back().at, 4 * 0.5, kSlack + kFrame);
    EXPECT_TRUE(play.tempBufferArr_.empty());  // the ambulance's start dropped the head
    ASSERT_NE(game::Ambulance::delegates(), nullptr);
    h.frames(1);
    EXPECT_EQ(game::Dog::delegates(), nullptr);
    EXPECT_EQ(sprite("dog"), nullptr);
    ASSERT_TRUE(untilEnd());
    EXPECT_EQ(play.calls().back(), "board 47 400 4");
}

}  // namespace
