// The land purchase and upgrade dialog: the offer codes, prices and texts, the kind
// screen, OK with and without the cash, the free card and god paths, and the follow-ups
// after closing.

#include "game/dialogs/UpgradeLandView.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "game/board/BuildData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/MainInfoView.h"

namespace dialogtest {
namespace {

using game::LandOffer;
using game::UpgradeLandView;

TEST(UpgradeLandOffer, CodesDecodeToKindAndFloor) {
    struct Case {
        int code, type;
        LandOffer offer;
    };
    for (const Case& k : {
             Case{0, 0, {0, 0}},   // an unowned small land
             Case{3, 0, {0, 3}},   // a small land from floor 2 to 3
             Case{5, 0, {0, 5}},   // a small land from floor 4: the top floor
             Case{5, 1, {1, 0}},   // an unowned tall land: the bare land on the park's row
             Case{6, 1, {1, 1}},   // the kind choice of a bare tall land
             Case{10, 1, {1, 5}},  // kind 2 at floor 0 reads as kind 1 at the top
             Case{19, 1, {3, 4}}, Case{30, 1, {5, 5}},  // a hotel from floor 4
         })
        EXPECT_EQ(UpgradeLandView::decodeOffer(k.code, k.type), k.offer) << k.code;
}

class UpgradeLandViewTest : public DialogTest {
protected:
    UpgradeLandViewTest() : buyer(seat(4)) {
        buyer.money = 100000;
        buyer.go_state = game::_DO_WALK_END;
        info = &play->addComponent<game::MainInfoView>();
    }
    game::BuildData& land(int x, int y) {
        bg->selectPoint = at(x, y);
        game::BuildData* l = bg->getBuildData(x, y);
        EXPECT_NE(l, nullptr);
        return *l;
    }
    UpgradeLandView& open(int code) {
        fake.event = game::_EVENT_UPGRADE_LAND_;
        UpgradeLandView::create(code, buyer._id);
        h->advance(0.3);  // the entry has ended
        return *UpgradeLandView::_UpgradeLandView;
    }
    bool laterHas(const std::string& op, double delay) const {
        for (const auto& l : fake.later)
            if (std::get<0>(l) == op && std::get<1>(l) == delay) return true;
        return false;
    }

    game::Char& buyer;
    game::MainInfoView* info = nullptr;
};

TEST_F(UpgradeLandViewTest, BuysAnUnownedLandAndTheWalkGoesOn) {
    game::BuildData& l = land(2, 1);
    UpgradeLandView& view = open(0);
    EXPECT_EQ(view.cost, game::MAPS_INFO::LandCost(l.buLandId, 0));
    EXPECT_EQ(view.cost, 1000);
    EXPECT_EQ(view.price, "1,000");
    EXPECT_EQ(view.info, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_LAND_NAME_, l.buLandId));
    EXPECT_FALSE(view.isKindScreen());
    EXPECT_TRUE(drew("upgrade_board"));
    EXPECT_EQ(view.imagenameLand, "map_102@2x");  // the buyer's colour, seat 0
    EXPECT_EQ(view.imagenameBuild, "building_222@2x");
    ASSERT_TRUE(tapImage("ok"));
    EXPECT_EQ(l.buOwner, 4);
    EXPECT_EQ(buyer.money, 99000);
    EXPECT_EQ(fake.event, game::_EVENT_NON_);
    EXPECT_FALSE(view.enabled());
    EXPECT_TRUE(laterHas("waitForUpdateLandImage", 0.175));
    EXPECT_TRUE(bg->isPending("goOnMove"));  // a street of one: the walk resumes
}

TEST_F(UpgradeLandViewTest, OkWithTooLittleCashChangesNothingAndSaysWhy) {
    game::BuildData& l = land(2, 1);
    UpgradeLandView& view = open(0);
    buyer.money = view.cost - 1;
    ASSERT_TRUE(tapImage("ok"));
    EXPECT_EQ(l.buOwner, -1);
    EXPECT_EQ(buyer.money, view.cost - 1);
    EXPECT_TRUE(view.enabled());
    EXPECT_EQ(fake.event, game::_EVENT_UPGRADE_LAND_);
    EXPECT_TRUE(game::BasicView::isShowDialog);
    EXPECT_EQ(game::BasicView::dialogText, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_STR_, 13));
}

TEST_F(UpgradeLandViewTest, TheTopFloorAlwaysGivesTheFullBuildingBoard) {
    game::BuildData& l = land(2, 1);
    l.buOwner = 4;
    l.buFloor = 4;
    UpgradeLandView& view = open(5);  // kind 0, floor 4 + 1
    EXPECT_EQ(view.buildevent, 0);
    EXPECT_EQ(view.floorevent, 5);
    EXPECT_EQ(view.cost, game::MAPS_INFO::LandCost(l.buLandId, 5));
    EXPECT_EQ(view.imagenameBuild, "building_525@2x");
    ASSERT_TRUE(tapImage("ok"));
    EXPECT_EQ(l.buFloor, 5);
    ASSERT_FALSE(fake.lines.empty());
    EXPECT_EQ(fake.lines.back(), (BoardLine{-1, game::_SYS_TEXT_FULL_BUILD_WORD_, 400, 4}));
    EXPECT_FALSE(bg->isPending("goOnMove"));
}

TEST_F(UpgradeLandViewTest, KindScreenChoosesAKindAndTheAngelCardBuildsItFree) {
    game::BuildData& l = land(3, 1);
    ASSERT_EQ(l.buType, 1);
    l.buOwner = 4;
    l.buBuildingId = 1;
    l.buFloor = 0;
    UpgradeLandView& view = open(6);
    EXPECT_TRUE(view.isKindScreen());
    EXPECT_TRUE(drew("chiose_build_board"));
    EXPECT_EQ(view.cost, game::MAPS_INFO::TLandCost(1, 1));
    EXPECT_EQ(view.info, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BUILD_, 0));
    const int cost = view.cost;
    view.selectKind(3);  // the mall
    EXPECT_EQ(view._event_, 21);
    EXPECT_EQ(view.buildevent, 4);
    EXPECT_EQ(view.info, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BUILD_, 3));
    EXPECT_EQ(view.cost, cost);  // the price shown does not change

    buyer.allCards = {game::_CARD_ANGLE_};
    buyer.cardEventId = game::_CARD_ANGLE_;
    buyer.go_state = game::_DO_STAND;
    frames(1);
    ASSERT_TRUE(tapImage("ok"));
    EXPECT_EQ(l.buBuildingId, 4);
    EXPECT_EQ(l.buFloor, 1);
    EXPECT_EQ(buyer.money, 100000);
    EXPECT_TRUE(buyer.allCards.empty());
    EXPECT_TRUE(laterHas("waitForUpdateLandImage", 0.175));
    EXPECT_TRUE(laterHas("startThisRound", 0.175));
}

TEST_F(UpgradeLandViewTest, ClosingWithoutBuyingHandsTheTurnBack) {
    game::BuildData& l = land(3, 1);
    l.buOwner = 4;
    l.buBuildingId = game::BUILD_DEVELOP;
    l.buFloor = 2;
    // From a card before the walk: the player gets the bar back.
    buyer.go_state = game::_DO_DICE;
    info->closeUserMainBar();
    UpgradeLandView& view = open(3 * 5 + 3);
    EXPECT_EQ(view.info, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_BUILD_, 7));
    ASSERT_TRUE(tapImage("exit"));
    EXPECT_TRUE(info->userEnabled);
    EXPECT_EQ(fake.event, game::_EVENT_NON_);
    // At the walk's end on the seat's own research centre: its dialog opens.
    buyer.go_state = game::_DO_WALK_END;
    open(3 * 5 + 3);
    ASSERT_TRUE(tapImage("exit"));
    EXPECT_EQ(fake.developStarts, 1);
    // With the seat's god acting there, the god's board comes first.
    fake.npcWork = true;
    buyer.setStateCount(game::pGOD_ANGLE_S, 5);
    open(3 * 5 + 3);
    ASSERT_TRUE(tapImage("exit"));
    EXPECT_EQ(fake.developStarts, 1);
    ASSERT_FALSE(fake.lines.empty());
    EXPECT_EQ(fake.lines.back(), (BoardLine{0.35, game::_SYS_TEXT_GOD_, game::pGOD_ANGLE_S, -1}));
}

TEST_F(UpgradeLandViewTest, AHelpingGodsPurchaseEndsWithTheSeatsThanks) {
    land(2, 1);
    fake.working = true;
    open(0);
    ASSERT_TRUE(tapImage("ok"));
    EXPECT_FALSE(fake.working);
    ASSERT_FALSE(fake.lines.empty());
    EXPECT_EQ(fake.lines.back(), (BoardLine{0.35, game::_SYS_TEXT_EVENT_WORD_, 407, 4}));
    EXPECT_EQ(fake.moods, (std::vector<std::string>{"godhelp"}));
}

}  // namespace
}  // namespace dialogtest
