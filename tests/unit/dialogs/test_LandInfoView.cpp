// The land bubble on the board: its texts for each kind of land and building and for the
// figures and icons, its size rule (the half-width count is the line's own), its parts and
// place in the board container, and its closing by its timer and by exitView.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "DialogFixture.h"
#include "engine/sprite/SpriteText.h"
#include "game/board/BuildData.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/LandInfoView.h"

namespace dialogtest {
namespace {

using game::LandInfoView;
using game::SYSTEM_MSG;

class LandInfoTest : public DialogTest {
protected:
    LandInfoTest() { bg->loadMapImage(); }  // the land sprites and the selection marker
    // The two lands the tests work on: the small one at (2, 1) and the tall one at (3, 1). Both
    // are the board's own objects, so changes to them last for the whole test.
    game::BuildData& small() { return *bg->getBuildData(2, 1); }
    game::BuildData& tall() { return *bg->getBuildData(3, 1); }
    LandInfoView* open() {
        LandInfoView* v = LandInfoView::create(*bg);
        EXPECT_NE(v, nullptr);
        return v;
    }
    // Building names start after the first entries of this family, hence the 6. A kind of 0 would
    // land on entry 6 itself, which is the template that floorLine fills, so it has no name of its
    // own.
    static std::string kindName(int kind) {
        return SYSTEM_MSG::msgType(game::_SYS_TEXT_BUILD_STATE_, kind + 6);
    }
    // Builds the expected line from the name and the floor number. The leading break puts it on a
    // line of its own below the land's name.
    static std::string floorLine(int kind, int floor) {
        const std::array<std::string, 2> v{kindName(kind), std::to_string(floor)};
        return "\n" + SYSTEM_MSG::msgType(game::_SYS_TEXT_BUILD_STATE_, 6, v);
    }
};

TEST_F(LandInfoTest, TheBuildingLineFollowsTheKindAndFloor) {
    game::BuildData& t = tall();
    // If the texts weren't loaded, expected and actual lines could both be empty and the
    // comparisons would prove little.
    ASSERT_FALSE(kindName(game::BUILD_MALL).empty());  // the texts are loaded
    struct Case {
        int kind, floor, develop;
        std::string line;
    };
    // The "3" matches the days left that the loop writes into the land, and the card is the one at
    // index 2 of the table, as in the last row.
    const std::array<std::string, 2> dev{
        SYSTEM_MSG::msgType(game::_SYS_TEXT_CARD_NAME_, game::Constants::_DEVELOP_CARD_[2]), "3"};
    // A land without floors gives a single space, whatever its kind. A park and a gas station show
    // just their name, while a mall, a hotel and a research centre add the floor.
    for (const Case& c : {
             Case{game::BUILD_HOME, 0, -1, " "},
             Case{game::BUILD_PARK, 0, -1, " "},
             Case{game::BUILD_PARK, 1, -1, "\n" + kindName(game::BUILD_PARK)},
             Case{game::BUILD_GAS_STATION, 1, -1, "\n" + kindName(game::BUILD_GAS_STATION)},
             Case{game::BUILD_MALL, 3, -1, floorLine(game::BUILD_MALL, 3)},
             Case{game::BUILD_HOTEL, 5, -1, floorLine(game::BUILD_HOTEL, 5)},
             Case{game::BUILD_DEVELOP, 2, -1, floorLine(game::BUILD_DEVELOP, 2)},
             // A development running: its card and days left, no break of its own added.
             Case{game::BUILD_DEVELOP, 2, 2,
                  SYSTEM_MSG::msgType(game::_SYS_TEXT_LAND_INFO_, 2, dev)},
         }) {
        // The same land is used for all the rows, so every field the line depends on is written
        // again. A development id of -1 means none is running.
        t.buBuildingId = c.kind;
        t.buFloor = c.floor;
        t.buDevelopId = c.develop;
        t.buDevelopRound = 3;
        EXPECT_EQ(LandInfoView::buildingLine(t), c.line) << c.kind << " floor " << c.floor;
    }
    // The whole text: name, building line, worth and toll with thousands separators.
    game::BuildData& s = small();
    const std::array<std::string, 4> v{SYSTEM_MSG::msgType(game::_SYS_TEXT_LAND_NAME_, s.buLandId),
                                       " ", game::Game::numberCommaFormat(s.getTotalWorth()),
                                       game::Game::numberCommaFormat(s.getLandFee())};
    EXPECT_EQ(LandInfoView::landText(s), SYSTEM_MSG::msgType(game::_SYS_TEXT_LAND_INFO_, 0, v));
}

TEST_F(LandInfoTest, EachLineCountsItsOwnHalfWidthCharacters) {
    struct Case {
        std::string text;
        int lines, units;
    };
    // A line's units are its characters minus half of its half-width ones, rounded down: "大安 12"
    // gives 5 - 3 / 2 = 4. The widest line decides, and empty lines still count as lines. In the
    // two-line row the first gives 10 - 5 = 5 and the second 7; carrying the count over would make
    // the second 12 - 20 / 2 = 2.
    for (const Case& c : {
             Case{"", 1, 0},
             Case{"abcd", 1, 2},
             Case{"大安路", 1, 3},
             Case{"大安 12", 1, 4},  // 5 characters, 3 of them half-width
             // Ten half-width on each line, two full-width more on the second: 12 - 10 / 2.
             Case{"aaaaaaaaaa\n大安aaaaaaaaaa", 2, 7},
             Case{"a\n\nbb", 3, 1},
         })
        EXPECT_EQ(
            (std::array{LandInfoView::measure(c.text).lines, LandInfoView::measure(c.text).units}),
            (std::array{c.lines, c.units}))
            << c.text;
}

TEST_F(LandInfoTest, FiguresAndIconsAreNamedByTheirIds) {
    // 46 and its half, 23, are exact as floats, so the offsets can be compared without a
    // tolerance.
    const float cellH = 46;
    struct Case {
        int id, family, entry;
        float offset;
    };
    // The id range chooses both the text family and the shift: road icons move by a full cell,
    // road items stay in place and gods move by half a cell the other way. Icons come in separate
    // ranges, since 41 is entry 0 while 61 is entry 5.
    for (const Case& c : {Case{41, game::_SYS_TEXT_ROADICON_NAME_, 0, cellH},
                          Case{45, game::_SYS_TEXT_ROADICON_NAME_, 4, cellH},
                          Case{801, game::_SYS_TEXT_ROADITEM_NAME_, 0, 0},
                          Case{806, game::_SYS_TEXT_ROADITEM_NAME_, 5, 0},
                          Case{810, game::_SYS_TEXT_GOD_NAME_, 0, -cellH / 2},
                          Case{820, game::_SYS_TEXT_GOD_NAME_, 10, -cellH / 2},
                          Case{61, game::_SYS_TEXT_ROADICON_NAME_, 5, cellH}}) {
        EXPECT_EQ(LandInfoView::infoName(c.id), SYSTEM_MSG::msgType(c.family, c.entry)) << c.id;
        // Keeps the comparison above from passing on two empty texts.
        EXPECT_FALSE(LandInfoView::infoName(c.id).empty()) << c.id;
        EXPECT_EQ(LandInfoView::infoOffset(c.id, cellH), c.offset) << c.id;
    }
    // An icon whose entry would come out negative, and an unknown id far out: no text.
    EXPECT_EQ(LandInfoView::infoName(50), "");
    EXPECT_EQ(LandInfoView::infoName(-3), "");
    EXPECT_EQ(LandInfoView::infoName(5000), "");
}

TEST_F(LandInfoTest, AnUnownedLandShowsNoFaceAndTheBubbleFitsItsText) {
    LandInfoView* v = open();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->background, nullptr);
    ASSERT_NE(v->text, nullptr);
    // This is the least width of the bubble; short texts don't make it narrower.
    EXPECT_EQ(v->templateWidth, 150);
    game::BuildData& s = small();
    v->expireView(s);
    const std::string body = LandInfoView::landText(s);
    EXPECT_EQ(v->text->text(), body);
    EXPECT_FALSE(v->face->visible());
    EXPECT_FALSE(v->landup->visible());
    EXPECT_FALSE(v->sealed->visible());
    const LandInfoView::TextSize size = LandInfoView::measure(body);
    // The width grows by the font size less 5 for each unit of the widest line, and never falls
    // below 150.
    EXPECT_EQ(v->background->width(),
              std::max(150.0f, static_cast<float>(size.units) * (LandInfoView::kFontSize - 5)));
    // One font size per line, plus 30 for the margins: 15 below the text and 15 above.
    EXPECT_EQ(v->background->height(),
              static_cast<float>(size.lines) * LandInfoView::kFontSize + 30);
    // The bubble belongs to the board's container, so it shares the coordinates of the lands.
    EXPECT_TRUE(bg->scrollView().contain(*v->background));
    EXPECT_EQ(LandInfoView::delegates(), v);
}

TEST_F(LandInfoTest, AnOwnedHypedSealedTallLandStacksItsMarksBesideTheFace) {
    game::BuildData& t = tall();
    // Owner 4 shows the picture "player5_1", so the file number is the id plus one.
    t.buOwner = 4;
    t.buBuildingId = game::BUILD_MALL;
    t.buFloor = 3;
    t.hyping();
    t.seal();
    ASSERT_TRUE(t.isHyping());
    ASSERT_TRUE(t.isSealed());
    LandInfoView* v = open();
    ASSERT_NE(v, nullptr);
    v->expireView(t);
    ASSERT_TRUE(v->face->visible());
    EXPECT_TRUE(v->landup->visible());
    EXPECT_TRUE(v->sealed->visible());
    ASSERT_NE(v->face->element(), nullptr);
    EXPECT_EQ(v->face->element()->name, "player5_1@2x");
    // The face is laid out at half its image size, and the positions below use the halved values.
    const float faceH = v->face->height() * 0.5f;
    const float faceW = v->face->width() * 0.5f;
    // The height of the text block. The line count is asserted next, because all the positions
    // that follow build on it.
    const float g = 4 * LandInfoView::kFontSize;  // name, the mall's line, worth, toll
    ASSERT_EQ(LandInfoView::measure(v->text->text()).lines, 4);
    // From the bottom up: a margin of 15, the text, the face and another 15. The marks stand
    // beside the face and add no height of their own.
    EXPECT_EQ(v->background->height(), faceH + g + 30);
    const float markH = v->landup->height();
    const auto& up = v->landup->gameObject().localPosition;
    const auto& seal = v->sealed->gameObject().localPosition;
    EXPECT_FLOAT_EQ(up.x, faceW / 2 + 15);
    EXPECT_FLOAT_EQ(up.y, g + 15 + markH / 2);
    // Both marks share one column. The price-up mark sits at the bottom of the row and the seal
    // one mark height higher, so they don't overlap.
    EXPECT_FLOAT_EQ(seal.y, markH + g + 15 + markH / 2);  // above the price-up mark
    EXPECT_FLOAT_EQ(v->face->gameObject().localPosition.y, faceH / 2 + g + 15);
    // Two cells to the right of the tall land's ground sprite.
    const engine::GameObject* ground = t.imgLand.get();
    const float x0 = ground != nullptr ? ground->localPosition.x : 0;
    EXPECT_FLOAT_EQ(v->gameObject().localPosition.x, x0 + 2 * bg->mapsize.width);
}

TEST_F(LandInfoTest, AnUnownedSealedLandKeepsBothMarksInOnePlace) {
    game::BuildData& s = small();
    s.seal();
    LandInfoView* v = open();
    ASSERT_NE(v, nullptr);
    v->expireView(s);
    EXPECT_FALSE(v->face->visible());
    EXPECT_TRUE(v->sealed->visible());
    // The height is read from the price-up mark although this land isn't hyped: the row is one
    // mark high even when just the seal shows.
    const float markH = v->landup->height();
    const float g =
        static_cast<float>(LandInfoView::measure(v->text->text()).lines) * LandInfoView::kFontSize;
    EXPECT_EQ(v->background->height(), markH + g + 30);  // the mark's row
    // With no face and no price-up mark, the seal takes the lower place, centred at x = 0, instead
    // of the raised one it has in the previous test.
    EXPECT_FLOAT_EQ(v->sealed->gameObject().localPosition.y, g + 15 + markH / 2);
    EXPECT_FLOAT_EQ(v->sealed->gameObject().localPosition.x, 0);
}

TEST_F(LandInfoTest, TheNameBubbleStandsRightOfItsCellAndClosesByItself) {
    LandInfoView* v = open();
    ASSERT_NE(v, nullptr);
    // The text holds column, row and id. Id 801 is a road item with no vertical shift, so no
    // offset appears in the position checked below.
    v->expireViewInfo("4,6,801");
    EXPECT_EQ(v->text->text(), SYSTEM_MSG::msgType(game::_SYS_TEXT_ROADITEM_NAME_, 0));
    EXPECT_FALSE(v->face->visible());
    EXPECT_EQ(v->background->height(), LandInfoView::kFontSize + 30);
    EXPECT_FLOAT_EQ(v->text->gameObject().localPosition.y, v->background->height() / 2);
    const engine::GuiVec2 p = bg->getMapPosWithPoint({4, 6});
    EXPECT_FLOAT_EQ(v->gameObject().localPosition.x, p.x + bg->mapsize.width - 480);
    // Map positions grow downwards while the container's grow upwards, hence the subtraction. In x
    // the bubble moves one cell to the right, against two for a tall land.
    EXPECT_FLOAT_EQ(v->gameObject().localPosition.y, 320 - p.y);
    ASSERT_NE(bg->imgSelect, nullptr);
    // Shown by hand so that hiding it becomes visible as part of the closing.
    bg->imgSelect->setVisible(true);

    h->advance(1.0);
    EXPECT_EQ(LandInfoView::delegates(), v);
    // The timer fires between 1.0 and 1.4 s. From here on v must not be used, as the bubble may be
    // gone; the test goes through the delegate and the container instead.
    h->advance(0.4);
    EXPECT_EQ(LandInfoView::delegates(), nullptr);
    EXPECT_FALSE(bg->imgSelect->visible());
    // Clearing the delegate alone isn't enough: the object must also leave the container, or
    // closed bubbles would pile up there. Entries without an object are accepted.
    for (const auto& child : bg->scrollView().children) {
        const engine::GameObject* o = child.get();
        EXPECT_TRUE(o == nullptr || o->name() != "LandInfo");
    }
}

TEST_F(LandInfoTest, ABadInfoTextGivesAnEmptyBubble) {
    LandInfoView* v = open();
    ASSERT_NE(v, nullptr);
    v->expireViewInfo("4,6,50");  // an icon with no name
    EXPECT_EQ(v->text->text(), "");
    EXPECT_EQ(v->background->width(), 150);
    // Closes at once, without waiting for the timer, and frees the delegate so that a new bubble
    // can be opened below.
    v->exitView();
    EXPECT_EQ(LandInfoView::delegates(), nullptr);
    LandInfoView* w = open();
    ASSERT_NE(w, nullptr);
    // Text without the two commas can't be split into a cell and an id. It must end as an empty
    // bubble, not as a failure.
    w->expireViewInfo("garbage");
    EXPECT_EQ(w->text->text(), "");
}

}  // namespace
}  // namespace dialogtest
