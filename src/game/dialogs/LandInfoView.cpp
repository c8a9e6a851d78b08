/*
 * Fills, sizes and places a short-lived speech bubble on the board. create() builds it from the
 * template, whose onAwake() finds the child parts, and attaches the board; the bubble is then
 * filled by expireView() for a land or expireViewInfo() for a text record. Both let fitText() size
 * the background first, stack the children upward from the bubble's bottom edge, and end in
 * placeOnBoard(). onStart() schedules exitView(), which removes the bubble from the scroll
 * container or destroys it directly.
 */
#include "game/dialogs/LandInfoView.h"

#include <algorithm>
#include <array>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/SYSTEM_MSG.h"

namespace game {

LandInfoView* LandInfoView::instance_ = nullptr;

ENGINE_OPS(LandInfoView) {
    ops.add("exitView", &LandInfoView::exitView);
}

namespace {

constexpr float kMargin = 15;  // below the text and above the top row
// A small negative depth given to placed children, to keep them in front of the background.
constexpr float kInFront = -0.0001f;

// Null both for a missing child and for a child without a sprite, so a template lacking a mark
// still gives a working bubble.
engine::SpriteRenderer* spriteOf(engine::GameObject& root, const char* child) {
    engine::GameObject* obj = root.findChild(child);
    return obj != nullptr ? obj->getComponent<engine::SpriteRenderer>() : nullptr;
}

// The drawn height of a sprite: its height times its object's scale.
float drawnHeight(const engine::SpriteRenderer& s) {
    // The object's scale has to be included because the face is shown at half size: a sprite 100
    // high takes only 50 in the layout.
    return s.height() * s.gameObject().localScale.y;
}

float drawnWidth(const engine::SpriteRenderer& s) {
    return s.width() * s.gameObject().localScale.x;
}

void placeChild(engine::SpriteRenderable* s, float x, float y) {
    if (s != nullptr) s->gameObject().localPosition = {x, y, kInFront};
}

}  // namespace

void LandInfoView::registerClass(engine::Runtime& rt) {
    // create() comes through here each time, so the test keeps the class from being added twice.
    if (!rt.classes().has(kClassName)) rt.classes().add<LandInfoView>();
}

void LandInfoView::onAwake() {
    // The template makes the children before its custom components, so they are found here.
    engine::GameObject& root = gameObject();
    background = root.getComponent<engine::SpriteRenderer>();  // the SpriteBorder
    face = spriteOf(root, "face");
    landup = spriteOf(root, "landup");
    sealed = spriteOf(root, "sealed");
    if (engine::GameObject* t = root.findChild("text"))
        text = t->getComponent<engine::SpriteText>();
    // Read before fitText() first resizes the background; read later, the least width would follow
    // the last text instead of the template.
    if (background != nullptr) templateWidth = background->width();
    instance_ = this;
}

void LandInfoView::onStart() {
    instance_ = this;
    // The timed close uses the same exitView() as an early one, so both clean up in the same way.
    callLater(&LandInfoView::exitView, kShowSeconds);
}

void LandInfoView::onDestroy() {
    // A newer bubble may already have taken the pointer, and the end of an older one must not
    // clear it.
    if (instance_ == this) instance_ = nullptr;
}

LandInfoView* LandInfoView::create(BackGroundView& board) {
    // Must come before makeTemplate, which needs the class to be known to create the template's
    // component.
    registerClass(board.runtime());
    engine::GameObject* root = board.makeTemplate(kTemplate, nullptr);
    LandInfoView* view = root != nullptr ? root->getComponent<LandInfoView>() : nullptr;
    if (view == nullptr) {
        engine::logWarning("LandInfoView.create: the template LandInfo has no LandInfoView");
        // An object built without the component has nothing to close it later, so it is destroyed
        // at once.
        if (root != nullptr) root->destroy();
        return nullptr;
    }
    view->board = &board;
    return view;
}

// ---- texts ----

std::string LandInfoView::buildingLine(const BuildData& land) {
    const int kind = land.buBuildingId;
    switch (kind) {
        case BUILD_PARK:
        case BUILD_GAS_STATION:
            // At floor 0 nothing is built yet, so the line is the same single space as for a plain
            // home.
            if (land.buFloor == 0) return " ";
            return "\n" + SYSTEM_MSG::msgType(_SYS_TEXT_BUILD_STATE_, kind + 6);
        case BUILD_DEVELOP:
            // A valid card index gives a line with the card's name and its remaining entry,
            // buDevelopRound. An index outside the card list falls through and is described by
            // name and floor, like a mall or a hotel.
            if (land.buDevelopId >= 0 &&
                land.buDevelopId < static_cast<int>(Constants::_DEVELOP_CARD_.size())) {
                const std::array<std::string, 2> values{
                    SYSTEM_MSG::msgType(
                        _SYS_TEXT_CARD_NAME_,
                        Constants::_DEVELOP_CARD_[static_cast<std::size_t>(land.buDevelopId)]),
                    std::to_string(land.buDevelopRound)};
                return SYSTEM_MSG::msgType(_SYS_TEXT_LAND_INFO_, 2, values);
            }
            [[fallthrough]];
        case BUILD_MALL:
        case BUILD_HOTEL: {
            const std::array<std::string, 2> values{
                SYSTEM_MSG::msgType(_SYS_TEXT_BUILD_STATE_, kind + 6),
                std::to_string(land.buFloor)};
            // The leading break puts the building on a line of its own, which measure() then
            // counts towards the bubble's height.
            return "\n" + SYSTEM_MSG::msgType(_SYS_TEXT_BUILD_STATE_, 6, values);
        }
        default:  // BUILD_HOME
            return " ";
    }
}

std::string LandInfoView::landText(const BuildData& land) {
    const std::array<std::string, 4> values{
        SYSTEM_MSG::msgType(_SYS_TEXT_LAND_NAME_, land.buLandId), buildingLine(land),
        Game::numberCommaFormat(land.getTotalWorth()), Game::numberCommaFormat(land.getLandFee())};
    return SYSTEM_MSG::msgType(_SYS_TEXT_LAND_INFO_, 0, values);
}

std::string LandInfoView::infoName(int id) {
    int family = _SYS_TEXT_ROADICON_NAME_;
    // Each range is shifted to start at entry 0 of its text family: 43 gives road icon 2, 60 gives
    // road icon 4, 803 gives road item 2 and 812 gives god 2. The -1 that expireViewInfo() passes
    // for an unreadable id ends below 0 and gets no name.
    int entry = id - 56;
    if (id >= 41 && id <= 45) {
        entry = id - 41;
    } else if (id >= 801 && id <= 807) {
        family = _SYS_TEXT_ROADITEM_NAME_;
        entry = id - 801;
    } else if (id >= 810 && id <= 820) {
        family = _SYS_TEXT_GOD_NAME_;
        entry = id - 810;
    }
    // An id with no entry (an icon below 56 outside 41..45) has no name.
    if (entry < 0) return {};
    return SYSTEM_MSG::msgType(family, entry);
}

// With cells 46 high, id 803 gives 0, id 812 gives -23 (half a cell up) and id 60 gives 46 (a full
// cell down).
float LandInfoView::infoOffset(int id, float cellHeight) {
    if (id >= 801 && id <= 807) return 0;
    if (id >= 810 && id <= 820) return -cellHeight / 2;
    return cellHeight;
}

LandInfoView::TextSize LandInfoView::measure(std::string_view body) {
    // Starting at 1 unit means an empty text still measures one line of one unit.
    TextSize size{1, 0};
    int length = 0;  // characters of the line
    int half = 0;    // of them from space to "~"
    const auto endLine = [&] {
        // The halving is a whole-number division, so an odd count rounds the width up: "abc" is 3
        // - 1 = 2 units, and two letters followed by one wide character are 3 - 1 = 2 as well.
        size.units = std::max(size.units, length - half / 2);
        length = 0;
        half = 0;
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        const auto c = static_cast<unsigned char>(body[i]);
        // Only the first byte of a UTF-8 character is counted, so a three-byte character has
        // length 1.
        if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
        if (c == '\n') {
            endLine();
            ++size.lines;
            continue;
        }
        ++length;
        if (c >= 32 && c <= 126) ++half;
    }
    // The last line has no break after it and must be closed here, or its width would be lost.
    endLine();
    return size;
}

// ---- the bubble ----

float LandInfoView::fitText(const std::string& body, float topRow) {
    if (text != nullptr) text->setText(body);
    const TextSize size = measure(body);
    // Three lines give 81. With 10 units and no top row the background is then 10 * 22 = 220 wide,
    // or the template's width if that is larger, and 81 + 30 = 111 high.
    const float g = static_cast<float>(size.lines) * kFontSize;
    if (background != nullptr) {
        const float w = std::max(templateWidth, static_cast<float>(size.units) * (kFontSize - 5));
        background->setSize(w, topRow + g + 2 * kMargin);
    }
    return g;
}

void LandInfoView::placeOnBoard(float x, float y) {
    // The depth is kept and the position is set first, because the scroll view is given this same
    // position below.
    gameObject().localPosition = {x, y, gameObject().localPosition.z};
    if (BackGroundView* b = board.get(); b != nullptr && background != nullptr) {
        b->scrollView().addChild(*background);
        b->scrollView().setChildrenPosition(*background, gameObject().localPosition);
    }
}

void LandInfoView::expireView(const BuildData& land) {
    float topRow = 0;
    float d = 0;
    const bool owned = land.buOwner >= 0;
    if (face != nullptr) {
        face->setVisible(owned);
        if (owned) {
            const auto atlas = board.get() != nullptr ? board->loadAtlas("map_charicon_Atlas")
                                                      : engine::AtlasPtr();
            setSpriteImage(face->gameObject(), atlas,
                           "player" + std::to_string(land.buOwner + 1) + "_1@2x");
            // Set before the measuring below, since drawnHeight() and drawnWidth() read this
            // scale.
            face->gameObject().localScale = {0.5f, 0.5f, 1};
            topRow = drawnHeight(*face);
            // The marks' shift to the right: half the face plus a gap of 15, so that they stand
            // beside the face. Without an owner it stays 0 and they are centred.
            d = drawnWidth(*face) / 2 + 15;
        }
    }
    const bool hyped = land.isHyping();
    const bool isSealedLand = land.isSealed();
    if (landup != nullptr) landup->setVisible(hyped);
    if (sealed != nullptr) sealed->setVisible(isSealedLand);
    const float h = landup != nullptr ? drawnHeight(*landup) : 0;
    // With no face, a visible mark forms the top row and the bubble must make room for it.
    if (!owned && (hyped || isSealedLand)) topRow = h;

    const float g = fitText(landText(land), topRow);
    // Example with a face drawn 50 by 50 and three lines: g = 81, the bubble is 50 + 81 + 30 = 161
    // high, the text's middle is at 55.5, the face's at 25 + 81 + 15 = 121, and the marks stand at
    // x = 40.
    placeChild(text.get(), 0, g / 2 + kMargin);
    if (owned && face != nullptr) placeChild(face.get(), 0, topRow / 2 + g + kMargin);
    // On an owned land whose price-up mark is showing, the sealed mark moves up by one mark height
    // to sit above it; otherwise it takes the lower place itself.
    const float e = owned && hyped ? h : 0;
    placeChild(landup.get(), d, g + kMargin + h / 2);
    placeChild(sealed.get(), d, e + g + kMargin + h / 2);

    // Beside the land's ground sprite: one cell to the right, two for a tall land.
    const engine::GameObject* ground = land.imgLand.get();
    const engine::Vec3 at = ground != nullptr ? ground->localPosition : engine::Vec3{};
    const float cellW = board.get() != nullptr ? board->mapsize.width : 92;
    placeOnBoard(at.x + cellW * (land.buType == 1 ? 2.0f : 1.0f), at.y);
}

void LandInfoView::expireViewInfo(const std::string& infoStr) {
    // A name bubble has no marks, and they may be visible from the template or an earlier land.
    for (engine::SpriteRenderer* s : {face.get(), landup.get(), sealed.get()})
        if (s != nullptr) s->setVisible(false);
    const std::vector<std::string> fields = engine::splitAt(infoStr, ',');
    // The id is the last field, so extra fields may stand between: "5,7,a,803" gives x 5, y 7 and
    // id 803. With fewer than three fields all values are empty.
    const auto x = fields.size() >= 3 ? engine::parseWholeInt(fields[0]) : std::nullopt;
    const auto y = fields.size() >= 3 ? engine::parseWholeInt(fields[1]) : std::nullopt;
    const auto id = fields.size() >= 3 ? engine::parseWholeInt(fields.back()) : std::nullopt;
    if (!x || !y || !id) engine::logWarning("LandInfoView.expireViewInfo: bad info " + infoStr);
    // Bad input is logged but the bubble still opens: an unreadable coordinate counts as 0 and an
    // unreadable id gives an empty name.
    const int thing = id.value_or(-1);

    fitText(infoName(thing), 0);
    // Read after fitText() has set it: one line gives 27 + 30 = 57, so the text's middle is at
    // 28.5.
    const float height = background != nullptr ? background->height() : 0;
    placeChild(text.get(), 0, height / 2);

    BackGroundView* b = board.get();
    const CGSize cell = b != nullptr ? b->mapsize : CGSize{92, 46};
    const engine::GuiVec2 p = b != nullptr
                                  ? b->getMapPosWithPoint({static_cast<float>(x.value_or(0)),
                                                           static_cast<float>(y.value_or(0))})
                                  : engine::GuiVec2{};
    const engine::Vec3 at =
        vt3(p.x + cell.width, p.y + infoOffset(thing, cell.height), gameObject().localPosition.z);
    placeOnBoard(at.x, at.y);
}

void LandInfoView::exitView() {
    BackGroundView* b = board.get();
    if (b != nullptr && b->imgSelect != nullptr) b->imgSelect->setVisible(false);
    // Cleared before the object goes, so delegates() does not return a bubble that is being
    // destroyed.
    if (instance_ == this) instance_ = nullptr;
    // Exactly one branch destroys the object; the second serves a bubble that was never added to
    // the scroll view, or one whose board is gone.
    if (b != nullptr && background != nullptr && b->scrollView().contain(*background))
        b->scrollView().removeChild(*background);  // destroys the bubble's object
    else
        gameObject().destroy();
}

}  // namespace game
