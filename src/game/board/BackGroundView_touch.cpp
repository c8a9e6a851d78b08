// The board's camera and touch: the per-frame drag and follow, centring on a cell, and the
// taps on road, land and piece sprites.

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"

namespace game {

// Moves the board's camera from drags and from the moving piece, and turns a released tap on a
// sprite into a selection or an info panel. A drag changes only the container's contentOffset;
// onLateUpdate() then eases targetOffset towards it, or pins both to the piece or sweeper, and
// sets the camera from targetOffset. touchUp() picks a handler by the sprite's name, and the road
// and land handlers read the cell out of the brackets in that name. With no event running they
// open info; while a land is being chosen they set selectPoint and the marker, and the chosen card
// decides what may be confirmed.
void BackGroundView::onAwake() {
    // The board waits, disabled, until play starts (the root controller enables it).
    setEnabled(false);
}

// tapStep() runs before the drag tests, so taps are still stepped on frames where nothing is
// dragged. The frame of the press itself moves nothing; dragging starts with a later held frame.
void BackGroundView::onUpdate() {
    if (!play || !play->isPlayState() || !play->isReadyToPlay() || imgBG == nullptr) return;
    tapStep();
    const engine::PointerInput& p = runtime().input().pointer;
    if (!p.wentUp && !p.held) return;  // no drag going on or ending
    const engine::Camera* cam = camera();
    if (cam == nullptr || !play->isInfoBoardTop() || !userInteractionEnabled() || !scrollEnabled ||
        p.wentDown)
        return;
    const float s = cam->orthographicSize;
    const float W = imgBG->contentSize.width;
    const float H = imgBG->contentSize.height;
    Vector2& c = imgBG->contentOffset;
    // Release pulls the offset back into the tight range, 0 to W - 3s across and 0 to H - 1.5s
    // down. Only contentOffset jumps; the camera glides there because onLateUpdate() eases towards
    // it.
    if (p.wentUp) {
        c.x = c.x < 0 ? 0 : std::min(c.x, W - 3 * s);
        c.y = c.y < 0 ? 0 : std::min(c.y, H - 1.5f * s);
        return;
    }
    if (!p.held) return;
    const float screenH = static_cast<float>(std::max(1, cam->screenHeight()));
    const engine::Input& in = runtime().input();
    // Drag scales with the zoom and against the screen height: with s = 320 and a height of 640,
    // one axis unit gives 40 * 320 / 640 = 20 board units.
    const float dx = in.axisX() * 40 * s / screenH;
    const float dy = in.axisY() * 40 * s / screenH;
    // A move of at most one unit on both axes counts as jitter and is dropped.
    if (std::fabs(dx) <= 1 && std::fabs(dy) <= 1) return;
    const float u = c.x - dx;
    // While held, the view may overshoot the release range by s across and s / 2 down, which gives
    // the pull-back on release. The signs differ because offsets grow downwards while the world's
    // y grows upwards.
    c.x = u < -s ? -s : std::min(u, W - 2 * s);
    const float v = c.y + dy;
    c.y = v < -s / 2 ? -s / 2 : std::min(v, H - s);
}

// Runs after onUpdate(), so a drag made in this frame is already in contentOffset when the camera
// is placed.
void BackGroundView::onLateUpdate() {
    if (!play || !play->isPlayState() || !play->isReadyToPlay() || imgBG == nullptr) return;
    BoardSeat* seat = play->getCurrChar();
    if (seat == nullptr) return;
    Vector2& target = imgBG->targetOffset;
    Vector2& content = imgBG->contentOffset;
    const int state = seat->goState();
    engine::GameObject* sweep = play->sweeper();
    if ((state == _DO_DICE || state == _DO_WALK) && seat->piece() != nullptr) {
        const engine::Vec3 at = seat->piece()->worldPosition();
        const engine::SpriteRenderer* sprite = getSprite(*seat->piece());
        const float h = sprite ? sprite->height() : 0;
        target = {at.x, -at.y + 0.1f * h};
        // contentOffset is pinned too; otherwise the camera would drift back to the old drag
        // position once the piece stops.
        content = target;
    } else if (sweep != nullptr) {
        const engine::Vec3 at = sweep->worldPosition();
        target = {at.x, -at.y};
        content = target;
    } else {
        // Closes 18% of the gap per frame: a gap of 100 becomes 82, then 67.24. The step is per
        // frame, not per second.
        target.x += (content.x - target.x) * 0.18f;
        target.y += (content.y - target.y) * 0.18f;
    }
    if (engine::Camera* cam = camera()) {
        engine::GameObject& o = cam->gameObject();
        // The camera keeps its own z; only x and y follow the offset.
        o.localPosition = {target.x, -target.y, o.localPosition.z};
    }
}

// Centres the view on a cell at once. For a cell at (1000, 700), x = 1000 + 92 - 480 = 612 and y =
// 700 - 320 = 380, so waitForMove() gets "612,380". The lower limit on both axes is minus
// mapMinLand; there is no upper limit here.
void BackGroundView::moveScreenToPoint(CGPoint point) {
    currentPos = point;
    const engine::GuiVec2 pos = getMapPosWithPoint(point);
    const float sx = pos.x + 92 - 480;
    const float sy = 320 - pos.y;
    const float x = std::max(sx, -mapMinLand.x);
    const float y = sy > mapMinLand.y ? -mapMinLand.y : -sy;
    waitForMove(std::to_string(static_cast<int>(std::trunc(x))) + "," +
                std::to_string(static_cast<int>(std::trunc(y))));
}

// The point is taken by value, so the coroutine still has it after the caller has returned.
engine::Task<> BackGroundView::moveScreenToPoint(float timer, CGPoint point) {
    co_await engine::waitSeconds(static_cast<double>(timer));
    moveScreenToPoint(point);
}

void BackGroundView::moveScreenToPointForWait(float timer, CGPoint point) {
    startSteps(moveScreenToPoint(timer, point));
}

// Takes "x,y" in whole units. Text without a comma is logged and leaves the view alone; a part
// that is not a number reads as 0.
void BackGroundView::waitForMove(const std::string& to) {
    const auto comma = to.find(',');
    if (comma == std::string::npos) {
        engine::logWarning("waitForMove: \"" + to + "\" is not x,y");
        return;
    }
    const float x = static_cast<float>(std::atoi(to.substr(0, comma).c_str()));
    const float y = static_cast<float>(std::atoi(to.substr(comma + 1).c_str()));
    myUIScrollView& view = scrollView();
    view.contentOffset = {x, y};
    const BoardSeat* seat = play ? play->getCurrChar() : nullptr;
    const bool walking = seat && seat->goState() == _DO_WALK;
    // Setting both offsets makes the view jump instead of glide. During a walk or a sweep
    // targetOffset is left to onLateUpdate(), which is following the mover.
    if (!walking && !(play && play->sweeper())) view.targetOffset = view.contentOffset;
}

void BackGroundView::touchDown(engine::GameObject&) {}

// Acts on release only, and only when the info board is on top and input is enabled. Sprite names
// are therefore part of the contract: renaming a prefix cuts off its handler.
void BackGroundView::touchUp(engine::GameObject& obj) {
    engine::logInfo("---------- touchUp ---- obj.name : " + obj.name());
    if (!play || !play->isInfoBoardTop() || !userInteractionEnabled()) return;
    const std::string& name = obj.name();
    if (name.starts_with("imgRoad"))
        pressRoad(obj);
    else if (name.starts_with("imgLand"))
        pressLand(obj);
    else if (name.starts_with("imgChar"))
        pressChar(obj);
}

// For "imgRoad (12,7)" the brackets are at 8 and 13, so "12,7" is parsed. A name without a bracket
// pair gives no cell, and the callers then stop.
std::optional<CGPoint> BackGroundView::cellOfName(const std::string& name) {
    const auto open = name.find('(');
    const auto close = name.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    return CGPoint::parse(name.substr(open + 1, close - open - 1));
}

// An open info panel is closed first, even if the tap then leads nowhere.
void BackGroundView::pressRoad(engine::GameObject& sender) {
    engine::logInfo("--------------------- pressRoad ");
    if (!play) return;
    play->endLandInfo();
    const auto cell = cellOfName(sender.name());
    if (!cell) return;
    const int x = static_cast<int>(cell->x);
    const int y = static_cast<int>(cell->y);
    const int event = play->happendEvent();
    if (event == _EVENT_SELECT_LAND_) {
        BoardSeat* seat = play->getCurrChar();
        const int card = seat ? seat->chosenCard() : -1;
        const bool roadCard = card == _CARD_BARRIER_ || card == _CARD_BOMB_ ||
                              card == _CARD_SUPERMAN_ || card == _CARD_DORNEVAL_ ||
                              card == _CARD_LANDMINE_;
        // Only these five cards aim at a road, and cells with a road code above 100 are refused.
        if (!roadCard || map(LAYER_ROAD, x, y) > 100) return;
        if (imgSelect != nullptr) {
            imgSelect->gameObject().localScale = {0.5f, 0.5f, 1};
            const engine::Vec3 at{sender.localPosition.x, sender.localPosition.y, kSelectDepth};
            // A sprite in the container must be moved through it, because the container keeps its
            // own record of child positions.
            if (imgBG && imgBG->contain(*imgSelect))
                imgBG->setChildrenPosition(*imgSelect, at);
            else
                imgSelect->gameObject().localPosition = at;
            imgSelect->setVisible(true);
        }
        // Must be set before checkSelectLandIsEmpty(), which tests selectPoint.
        selectPoint = *cell;
        // These three cards put something on the cell, so confirming needs it empty, and the
        // preview sprite shows only then.
        if (card == _CARD_BARRIER_ || card == _CARD_BOMB_ || card == _CARD_LANDMINE_) {
            const bool empty = checkSelectLandIsEmpty();
            play->setConfirmEnabled(empty);
            if (engine::GameObject* ghost = play->imgPutNpc()) {
                if (engine::SpriteRenderer* s = getSprite(*ghost)) s->setVisible(empty);
                engine::logInfo(std::string("imgPutNpc ") + (empty ? "shown" : "hidden"));
                ghost->localPosition = {sender.localPosition.x, sender.localPosition.y, 0};
            }
        }
        return;
    }
    if (event != _EVENT_NON_) return;
    // A building-layer code above 800, a figure, comes first; otherwise the icon code is used if
    // above 40. Building 0 with icon 45 sends the cell text followed by ",45".
    int code = map(LAYER_BUILDING, x, y);
    if (code <= 800) {
        code = map(LAYER_ICON, x, y);
        if (code <= 40) return;
    }
    play->startRoadItemInfo(cell->ToString() + "," + std::to_string(code));
}

// Puts the marker on the land, full size for sprites wider than 184 and half size otherwise.
void BackGroundView::markLand(engine::GameObject& sender, const BuildData& land) {
    if (imgSelect != nullptr) {
        const engine::SpriteRenderer* s = getSprite(sender);
        const float scale = s && s->width() > 184 ? 1.0f : 0.5f;
        imgSelect->gameObject().localScale = {scale, scale, 1};
        const engine::Vec3 at{sender.localPosition.x, sender.localPosition.y, kSelectDepth};
        if (imgBG && imgBG->contain(*imgSelect))
            imgBG->setChildrenPosition(*imgSelect, at);
        else
            imgSelect->gameObject().localPosition = at;
        imgSelect->setVisible(true);
    }
    // The record's own cell is kept, not the tapped one, as a land can be found from a cell other
    // than buPos.
    selectPoint = land.buPos;
}

// Tells for the chosen card whether this land may be its target. A refused land is still marked,
// with confirm disabled; a card outside the list changes neither.
void BackGroundView::pressLand(engine::GameObject& sender) {
    if (!play) return;
    play->endLandInfo();
    const auto cell = cellOfName(sender.name());
    if (!cell) return;
    BuildData* land = getBuildData(*cell);
    if (land == nullptr) return;
    const int event = play->happendEvent();
    if (event == _EVENT_NON_) {
        markLand(sender, *land);
        play->startLandInfo(*land);
        return;
    }
    if (event != _EVENT_SELECT_LAND_) return;
    BoardSeat* seat = play->getCurrChar();
    if (seat == nullptr) return;
    const int me = seat->charId();
    // An owner of -1 means that nobody holds the land.
    const bool owned = land->buOwner != -1;
    const bool mine = land->buOwner == me;
    bool enable = false;
    switch (seat->chosenCard()) {
        case _CARD_SALE_:
            enable = owned && land->buType == 0;
            break;
        case _CARD_ANGLE_:
            enable = owned && land->isUpGradable();
            break;
        case _CARD_DEVIEL:
        case _CARD_MONSTER_:
        case _CARD_DESTROY_BUILD_:
            // Ownership does not matter here, only that at least one floor stands.
            enable = land->buFloor >= 1;
            break;
        case _CARD_HYPING_:
        case _CARD_T_SALE_:
            enable = owned;
            break;
        case _CARD_BUILDUP_:
            enable = mine && land->isUpGradable();
            break;
        case _CARD_NUCLEAR_:
            enable = true;
            break;
        case _CARD_SWITCH_LAND_:
        case _CARD_SWITCH_BUILD_: {
            // The land beside the seat's cell; with none the switch cannot be aimed.
            const CGPoint at = seat->seatCell();
            const BuildData* beside = getBuildData(static_cast<int>(at.x), static_cast<int>(at.y));
            // The target must belong to another seat and match the type of the land beside: type 1
            // beside and type 0 tapped leaves confirm disabled.
            enable = owned && !mine && beside != nullptr && land->buType == beside->buType;
            break;
        }
        case _CARD_SEAL_ROAD_:
            enable = owned && !mine;
            break;
        case _CARD_NON_:
            enable = (!owned || mine) && land->isUpGradable();
            break;
        default:
            return;
    }
    play->setConfirmEnabled(enable);
    markLand(sender, *land);
}

// The seat is found by comparing the piece's address, not by the number in its name.
void BackGroundView::pressChar(engine::GameObject& sender) {
    engine::logInfo("pressChar");
    if (!play) return;
    for (const int id : gamePlayTurnIds()) {
        BoardSeat* seat = play->getIdChar(id);
        if (seat && seat->piece() == &sender) seat->startDiceAnimation();
    }
}

// A cell is taken if a living seat on the street stands there or the building layer holds a code
// above 0. Without a play controller only the map counts.
bool BackGroundView::checkSelectLandIsEmpty() const {
    if (play) {
        for (const int id : gamePlayTurnIds()) {
            const BoardSeat* seat = play->getIdChar(id);
            if (seat && !seat->isDead() && seat->OnStreet() &&
                CGPoint::CGPointEqualToPoint(seat->seatCell(), selectPoint))
                return false;
        }
    }
    return map(LAYER_BUILDING, static_cast<int>(selectPoint.x), static_cast<int>(selectPoint.y)) <=
           0;
}

// Counts the ways out of a cell that really connect, with an exit on this side and the matching
// one on the neighbour. Neighbours off the board are skipped before the map is read.
int BackGroundView::roadDirections(CGPoint point) const {
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    const auto exits = roadExits(map(LAYER_ROAD, x, y));
    int n = 0;
    for (int d = 0; d < 4; ++d) {
        if (!exits[static_cast<std::size_t>(d)]) continue;
        const int nx = x + kDirDx[static_cast<std::size_t>(d)];
        const int ny = y + kDirDy[static_cast<std::size_t>(d)];
        if (nx < 0 || ny < 0 || nx >= Num0 || ny >= Num1) continue;
        // Opposite directions are two apart: 1 faces 3, and 3 faces (3 + 2) % 4 = 1.
        if (roadExits(map(LAYER_ROAD, nx, ny))[static_cast<std::size_t>((d + 2) % 4)]) ++n;
    }
    return n;
}

}  // namespace game
