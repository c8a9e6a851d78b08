// The board view: projection, depth and bounds, the road-picture fallbacks, the board
// picture of an authored map, pieces sharing a cell, and the camera and board taps.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "BoardFakes.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/map/MapCodes.h"
#include "game/map/MapFile.h"

using namespace boardtest;
using game::BackGroundView;
using game::CGPoint;

namespace {

class View : public BoardTest {
protected:
    View() {
        cam = &obj.addComponent<engine::Camera>();
        obj.localPosition.z = BackGroundView::kCameraDepth;
        bg.presenter = nullptr;  // the board view draws the lands itself
    }
    engine::Camera* cam = nullptr;
};

TEST_F(View, ProjectionAndBoundsOfAOneCellBoard) {
    game::MapFile one(1, 1);
    one.set(game::LAYER_ROAD, 0, 0, game::MAP_ROAD_VERTICAL);
    const auto bytes = one.bytes();
    ASSERT_TRUE(bg.readMapBytes(bytes));
    bg.loadMapImage();
    EXPECT_FLOAT_EQ(bg.mapMinLand.x, -92);
    EXPECT_FLOAT_EQ(bg.mapMinLand.y, -230);
    EXPECT_FLOAT_EQ(bg.mapMaxLand.x, 276);
    EXPECT_FLOAT_EQ(bg.mapMaxLand.y, 138);
    EXPECT_FLOAT_EQ(bg.imgBG->contentSize.width, 368);
    EXPECT_FLOAT_EQ(bg.imgBG->contentSize.height, 368);
}

TEST_F(View, ProjectionOfTheLoopAndTheDepthRule) {
    bg.loadMapImage();
    // A board 10 wide: cell (0,0) lies at X = 828 - min x, Y = -min y.
    const auto p = bg.getMapPosWithPoint(at(0, 0));
    EXPECT_FLOAT_EQ(p.x, 828 - bg.mapMinLand.x);
    EXPECT_FLOAT_EQ(p.y, -bg.mapMinLand.y);
    const auto right = bg.getMapPosWithPoint(at(1, 0));
    const auto down = bg.getMapPosWithPoint(at(0, 1));
    EXPECT_FLOAT_EQ(right.x - p.x, 92);
    EXPECT_FLOAT_EQ(right.y - p.y, 46);
    EXPECT_FLOAT_EQ(down.x - p.x, -92);
    EXPECT_FLOAT_EQ(down.y - p.y, 46);

    // Layers lie apart; a lower row is in front, then a greater x; priority steps 0.001.
    EXPECT_NEAR(BackGroundView::mapDepth(0, 0, 0, 0), 401, 1e-3);
    EXPECT_NEAR(BackGroundView::mapDepth(2, 0, 0, 0), 201, 1e-3);
    EXPECT_LT(BackGroundView::mapDepth(2, 0, 5, 0), BackGroundView::mapDepth(2, 0, 4, 0));
    EXPECT_LT(BackGroundView::mapDepth(2, 3, 4, 0), BackGroundView::mapDepth(2, 2, 4, 0));
    EXPECT_GT(BackGroundView::mapDepth(2, 98, 98, 0), BackGroundView::mapDepth(2, 0, 99, 0));
    EXPECT_GT(BackGroundView::mapDepth(1, 98, 98, 0), BackGroundView::mapDepth(2, 0, 0, 0));
    EXPECT_NEAR(BackGroundView::mapDepth(2, 1, 1, 1) - BackGroundView::mapDepth(2, 1, 1, 0), 0.001,
                1e-4);
}

TEST_F(View, RoadPicturesFallBackToAPictureTheAtlasHolds) {
    for (const int level :
         {game::_LEVEL_MINI_, game::_LEVEL_STAR_, game::_LEVEL_QEL_, game::_LEVEL_WATER_,
          game::_LEVEL_SEA_, game::_LEVEL_EGYPT_, game::_LEVEL_NIGHT_}) {
        gd.level = static_cast<game::LEVEL_ID>(level);
        for (int code = 2; code <= 26; ++code) {
            const auto [picture, atlas] = bg.getRoadImageName(code);
            const bool dotted = (code >= 12 && code <= 16) || (code >= 22 && code <= 26);
            if (dotted) {
                EXPECT_EQ(picture, "map_12") << level << " " << code;
                EXPECT_EQ(atlas, "map_road_Atlas");
            }
            const auto a = bg.loadAtlas(atlas);
            ASSERT_NE(a, nullptr) << atlas;
            EXPECT_TRUE(a->contains(picture + "@2x")) << level << " " << code << " " << picture;
        }
    }
    // The map's road atlas serves its own picture; where it lacks one the chain ends at a
    // picture the atlas holds or at the built-in "map_12".
    gd.level = game::_LEVEL_MINI_;
    EXPECT_EQ(bg.getRoadImageName(8),
              (std::pair<std::string, std::string>{"map_8", "map_road_Atlas"}));
    gd.level = game::_LEVEL_STAR_;
    const auto star = bg.loadAtlas("map_road_star_Atlas");
    ASSERT_NE(star, nullptr);
    const auto six = bg.getRoadImageName(6);
    if (star->contains("map_6_star@2x")) {
        EXPECT_EQ(six, (std::pair<std::string, std::string>{"map_6_star", "map_road_star_Atlas"}));
    } else if (star->contains("map_2_star@2x")) {
        EXPECT_EQ(six, (std::pair<std::string, std::string>{"map_2_star", "map_road_star_Atlas"}));
    } else {
        EXPECT_EQ(six, (std::pair<std::string, std::string>{"map_12", "map_road_Atlas"}));
    }
}

TEST_F(View, AnAuthoredMapDrawsEveryCellItHasAPictureFor) {
    gd.level = game::_LEVEL_USA_;
    ASSERT_TRUE(bg.readMapData());
    bg.loadNPCData();
    bg.loadMapImage();
    game::myUIScrollView& v = *bg.imgBG;
    int roads = 0, lands = 0, figures = 0, backgrounds = 0;
    std::set<std::string> names;
    for (const auto& ref : v.children) {
        engine::GameObject* o = ref.get();
        ASSERT_NE(o, nullptr);
        names.insert(o->name());
        roads += o->name().starts_with("imgRoad (") ? 1 : 0;
        lands += o->name().starts_with("imgLand (") ? 1 : 0;
        figures += o->name() == "NPC" ? 1 : 0;
        backgrounds += o->name() == "bg" ? 1 : 0;
    }
    int roadCells = 0;
    for (int y = 0; y < bg.Num1; ++y)
        for (int x = 0; x < bg.Num0; ++x) {
            const int c = bg.map(game::LAYER_ROAD, x, y);
            roadCells += (c >= 2 && c <= 27) || c == 1 ? 1 : 0;
        }
    EXPECT_EQ(roads, roadCells);
    EXPECT_EQ(lands, static_cast<int>(bg.unBuildData.size()));
    EXPECT_EQ(figures, static_cast<int>(bg.npcData.size()));
    EXPECT_GE(backgrounds, 1);
    EXPECT_TRUE(names.count("imgSelect"));
    for (const auto& ref : bg.npcData) {
        ASSERT_NE(ref.get(), nullptr);
        EXPECT_NE(ref->imgNPC, nullptr) << ref->stringValue();
    }
    for (const auto& land : bg.unBuildData) {
        EXPECT_NE(land->imgLand, nullptr);
        EXPECT_NE(land->imgBuild, nullptr);
    }
    // Every road tile has a touch box and sits at its cell's depth.
    const engine::SpriteRenderer* sprite = bg.imgSelect.get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->visible());
    EXPECT_FLOAT_EQ(sprite->gameObject().localPosition.z, BackGroundView::kSelectDepth);
    // The camera took the map's colour.
    EXPECT_FLOAT_EQ(cam->clearColor.r, 115.0f / 255);
}

TEST_F(View, TwoPiecesOnACellTheOneMovedLastIsInFront) {
    bg.loadMapImage();
    FakeSeat& a = play.add(1, at(5, 2));
    FakeSeat& b = play.add(2, at(5, 2));
    gd.playTurnIds = {1, 2};
    for (FakeSeat* s : {&a, &b}) s->board = &bg;
    bg.loadCharImage();
    ASSERT_NE(a.piece(), nullptr);
    ASSERT_NE(b.piece(), nullptr);
    EXPECT_EQ(a.piece()->name(), "imgChar[0]");
    bg.moveImageView(*a.piece(), at(5, 2), 0);
    const float z = BackGroundView::mapDepth(2, 5, 2, 0);
    EXPECT_FLOAT_EQ(a.piece()->localPosition.z, z);
    EXPECT_NEAR(b.piece()->localPosition.z, z + 0.001f, 1e-5);
    // 21 units above the cell's point, 92 to the right.
    const auto p = bg.getMapPosWithPoint(at(5, 2));
    EXPECT_FLOAT_EQ(a.piece()->localPosition.x, p.x + 92 - 480);
    EXPECT_FLOAT_EQ(a.piece()->localPosition.y, 320 - (p.y - 21));
    // Walking up, a piece takes the depth of the row below.
    a.setGoState(game::_DO_WALK);
    a.face(0);
    bg.moveImageView(*a.piece(), at(5, 2), 0);
    EXPECT_FLOAT_EQ(a.piece()->localPosition.z, BackGroundView::mapDepth(2, 5, 3, 0));
}

TEST_F(View, CentringClampsToTheBoardAndTheCameraEases) {
    bg.loadMapImage();
    play.add(1, at(1, 2));
    gd.playTurnIds = {1};
    bg.setEnabled(true);
    bg.moveScreenToPoint(at(1, 6));  // the left corner: x would fall below -min x
    const auto p = bg.getMapPosWithPoint(at(1, 6));
    const float sx = p.x + 92 - 480;
    EXPECT_FLOAT_EQ(bg.imgBG->contentOffset.x, std::max(sx, -bg.mapMinLand.x));
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(bg.currentPos, at(1, 6)));
    // Not walking: the camera jumps there on this frame.
    EXPECT_FLOAT_EQ(bg.imgBG->targetOffset.x, bg.imgBG->contentOffset.x);
    h.frames(1);
    EXPECT_FLOAT_EQ(obj.localPosition.x, bg.imgBG->targetOffset.x);
    EXPECT_FLOAT_EQ(obj.localPosition.y, -bg.imgBG->targetOffset.y);
    EXPECT_FLOAT_EQ(obj.localPosition.z, BackGroundView::kCameraDepth);
    // An offset set elsewhere is approached by 0.18 of the way a frame.
    const float from = bg.imgBG->targetOffset.x;
    bg.imgBG->contentOffset.x = from + 100;
    h.frames(1);
    EXPECT_NEAR(bg.imgBG->targetOffset.x, from + 18, 1e-3);
}

TEST_F(View, LiftingTheFingerClampsTheOffsetIntoTheBoard) {
    bg.loadMapImage();
    play.add(1, at(1, 2));
    gd.playTurnIds = {1};
    bg.setEnabled(true);
    bg.scrollEnabled = true;
    const float s = cam->orthographicSize;
    const float W = bg.imgBG->contentSize.width;
    bg.imgBG->contentOffset = {-50, -20};
    h.press(10, 10);
    h.frames(1);
    h.release(10, 10);
    h.frames(1);
    EXPECT_FLOAT_EQ(bg.imgBG->contentOffset.x, 0);
    EXPECT_FLOAT_EQ(bg.imgBG->contentOffset.y, 0);
    bg.imgBG->contentOffset = {W, 10};
    h.press(10, 10);
    h.frames(1);
    h.release(10, 10);
    h.frames(1);
    EXPECT_FLOAT_EQ(bg.imgBG->contentOffset.x, W - 3 * s);
}

TEST_F(View, RoadTapsOpenTheItemInfoAndChooseACardTarget) {
    bg.loadMapImage();
    FakeSeat& me = play.add(1, at(1, 2));
    FakeSeat& you = play.add(2, at(5, 2));
    gd.playTurnIds = {1, 2};
    bg.useBarrier(at(4, 2));
    engine::GameObject& road = h.rt().scene().createObject("imgRoad (4,2)");
    bg.touchUp(road);
    ASSERT_EQ(play.named("roadInfo").size(), 1u);
    EXPECT_EQ(play.named("roadInfo")[0].args[0], "4,2,801");  // the figure wins
    engine::GameObject& park = h.rt().scene().createObject("imgRoad (1,2)");
    bg.touchUp(park);
    EXPECT_EQ(play.named("roadInfo")[1].args[0], "1,2,66");
    engine::GameObject& plain = h.rt().scene().createObject("imgRoad (5,2)");
    bg.touchUp(plain);
    EXPECT_EQ(play.named("roadInfo").size(), 2u);

    // Choosing a barrier's cell: free cells enable the confirm button, a seat's cell not.
    play.event = game::_EVENT_SELECT_LAND_;
    me.card = game::_CARD_BARRIER_;
    bg.touchUp(plain);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(bg.selectPoint, at(5, 2)));
    EXPECT_EQ(play.confirm, false);
    EXPECT_TRUE(bg.imgSelect->visible());
    you.moveTo(at(6, 6));
    bg.touchUp(plain);
    EXPECT_EQ(play.confirm, true);
    // A land card ignores road taps; and nothing reaches the board while another view is on top.
    me.card = game::_CARD_SALE_;
    play.confirm.reset();
    bg.touchUp(road);
    EXPECT_FALSE(play.confirm.has_value());
    play.infoTop = false;
    me.card = game::_CARD_BARRIER_;
    bg.touchUp(road);
    EXPECT_FALSE(play.confirm.has_value());
}

TEST_F(View, LandTapsFollowTheCardsConfirmRules) {
    bg.loadMapImage();
    FakeSeat& me = play.add(1, at(1, 4));  // beside the small land (0,4)
    play.add(2, at(6, 6));
    gd.playTurnIds = {1, 2};
    play.event = game::_EVENT_SELECT_LAND_;
    land(2, 1).upgradeLand(2);  // small, another's, floor 0
    land(6, 1).upgradeLand(1);  // small, mine
    land(3, 1).upgradeLand(2);  // tall, another's
    engine::GameObject& small = *land(2, 1).imgLand;
    engine::GameObject& mine = *land(6, 1).imgLand;
    engine::GameObject& tall = *land(3, 1).imgLand;
    engine::GameObject& free = *land(7, 1).imgLand;
    struct Case {
        int card;
        engine::GameObject* tapped;
        bool enabled;
    };
    const Case cases[] = {
        {game::_CARD_SALE_, &small, true},        {game::_CARD_SALE_, &tall, false},
        {game::_CARD_SALE_, &free, false},        {game::_CARD_DESTROY_BUILD_, &small, false},
        {game::_CARD_HYPING_, &mine, true},       {game::_CARD_BUILDUP_, &mine, true},
        {game::_CARD_BUILDUP_, &small, false},    {game::_CARD_NUCLEAR_, &free, true},
        {game::_CARD_SWITCH_LAND_, &small, true}, {game::_CARD_SWITCH_LAND_, &tall, false},
        {game::_CARD_SWITCH_LAND_, &mine, false}, {game::_CARD_SEAL_ROAD_, &small, true},
        {game::_CARD_SEAL_ROAD_, &mine, false},   {game::_CARD_NON_, &free, true},
        {game::_CARD_NON_, &small, false},
    };
    for (const Case& c : cases) {
        me.card = c.card;
        play.confirm.reset();
        bg.touchUp(*c.tapped);
        ASSERT_TRUE(play.confirm.has_value()) << c.card << " " << c.tapped->name();
        EXPECT_EQ(*play.confirm, c.enabled) << c.card << " " << c.tapped->name();
    }
    // A switch card aimed from a cell with no land beside it is not enabled.
    me.moveTo(at(5, 2));
    me.card = game::_CARD_SWITCH_LAND_;
    bg.touchUp(small);
    EXPECT_EQ(play.confirm, false);
    // The tall land's tile is wider than two cells: the marker shows at full size.
    me.card = game::_CARD_NUCLEAR_;
    bg.touchUp(tall);
    EXPECT_FLOAT_EQ(bg.imgSelect->gameObject().localScale.x, 1);
    EXPECT_TRUE(CGPoint::CGPointEqualToPoint(bg.selectPoint, at(3, 1)));
    bg.touchUp(small);
    EXPECT_FLOAT_EQ(bg.imgSelect->gameObject().localScale.x, 0.5f);
    // With no modal event a land tap opens its bubble.
    play.event = game::_EVENT_NON_;
    bg.touchUp(small);
    ASSERT_EQ(play.named("landInfo").size(), 1u);
    EXPECT_EQ(play.named("landInfo")[0].args[0], "2,1");
}

}  // namespace

namespace {

TEST_F(View, TheBoardViewPlaysTheLandsSoundsThroughThePlayController) {
    bg.loadMapImage();  // the board is the lands' presenter from here on
    ASSERT_EQ(bg.presenter, &bg);
    land(6, 1).switchLand(land(7, 1));
    ASSERT_EQ(play.named("sound").size(), 1u);
    EXPECT_EQ(play.named("sound")[0].args[0], "destiny");
}

}  // namespace

namespace {

// A seat walks every map from a park, cell by cell along the roads, and the camera
// follows its piece on every frame of the walk.
TEST_F(View, ASeatWalksEveryMapWithTheCameraFollowing) {
    for (int level = game::_LEVEL_TAIWAN_; level <= game::_LEVEL_FAIRYISLAND; ++level) {
        gd.level = static_cast<game::LEVEL_ID>(level);
        ASSERT_TRUE(bg.readMapData()) << level;
        play.seats.clear();
        const auto parks = bg.searchMapForId(game::MAP_PARK);
        ASSERT_FALSE(parks.empty());
        FakeSeat& s = play.add(4, at(parks[0][1], parks[0][2]));
        s.board = &bg;
        s.computer = true;  // a computer with its bank closed passes banks without an event
        s.bankOpen = false;
        s.face(bg.map(game::LAYER_DIRECTION, parks[0][1], parks[0][2]) - game::MAP_DIR_ID);
        gd.playTurnIds = {4};
        gd.totalPlayers = 1;
        bg.loadMapImage();
        bg.loadCharImage();
        ASSERT_NE(s.piece(), nullptr);
        // Every road cell has its tile, through the map's road atlas or the fallbacks.
        int tiles = 0, roads = 0;
        for (const auto& ref : bg.imgBG->children)
            tiles += ref.get() && ref->name().starts_with("imgRoad (") ? 1 : 0;
        for (int y = 0; y < bg.Num1; ++y)
            for (int x = 0; x < bg.Num0; ++x) {
                const int c = bg.map(game::LAYER_ROAD, x, y);
                roads += (c >= 1 && c <= 27) ? 1 : 0;
            }
        EXPECT_EQ(tiles, roads) << level;
        bg.setEnabled(true);
        gd.step = gd.steps = 12;
        s.setGoState(game::_DO_WALK);
        bg.moveScreenToPoint(s.seatCell());
        bg.startWalking();
        int frames = 0;
        int moves = 0;
        CGPoint last = s.seatCell();
        while (play.named("readyToNextTurn").empty() && frames < 600) {
            h.frames(1);
            ++frames;
            const CGPoint c = s.seatCell();
            if (!CGPoint::CGPointEqualToPoint(c, last)) {
                ++moves;
                // One cell at a time, to a neighbour.
                EXPECT_EQ(std::abs(c.x - last.x) + std::abs(c.y - last.y), 1) << level;
                last = c;
            }
            EXPECT_TRUE(game::isRoadCode(
                bg.map(game::LAYER_ROAD, static_cast<int>(c.x), static_cast<int>(c.y))))
                << level << " at " << c.ToString();
            if (s.goState() == game::_DO_WALK) {
                EXPECT_FLOAT_EQ(obj.localPosition.x, s.piece()->worldPosition().x) << level;
            }
        }
        EXPECT_LE(gd.step, 0) << level;
        EXPECT_EQ(moves, 12) << level;
        bg.cancelPending();
        play.calls.clear();
    }
}

}  // namespace

namespace {

TEST_F(View, ClearingTheBoardBetweenGamesEmptiesItsPicture) {
    bg.loadMapImage();
    ASSERT_FALSE(bg.imgBG->children.empty());
    bg.initGameState();
    h.frames(1);
    EXPECT_TRUE(bg.imgBG->children.empty());
    EXPECT_EQ(bg.imgSelect.get(), nullptr);
    EXPECT_TRUE(bg.imgBG->gameObject().children().empty());
}

}  // namespace
