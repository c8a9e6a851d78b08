// The area effects of the play controller: the square of cells a blast covers, who and
// which lands are in it, the fires it starts; the raising and pulling down of a land or of
// a whole street with its blink, the owners' reactions and the hand-back to the pending
// queue.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Steps.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/map/MapCodes.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

namespace {

// Both ends count as inside the range: burnCells widens its square when the road-layer code under
// the blast centre is anywhere from 161 to 203.
constexpr int kTallLandFirst = 161;  // layer-0 codes of a tall land's marked cell
constexpr int kTallLandLast = 203;

// Drops the fraction towards zero, so 3.9 gives cell 3 and -0.5 gives cell 0. Positions are
// compared only after this cut, because a figure's or land's float coordinates need not match
// exactly.
int cellOf(float v) {
    return static_cast<int>(v);
}

bool isFateKind(int kind) {
    return kind == _EVENT_NEWS_ || kind == _EVENT_DESTINY_;
}

// True when the cell lies on the land itself: a small land's cell, or one of the four
// cells of a tall land's footprint (a road cell beside a land is not on it).
bool cellOnLand(const BuildData& land, int x, int y) {
    // buPos marks one cell of the footprint and buDir tells on which side the second column lies;
    // the second row is the one before buPos. With buPos (10, 20) and buDir 0 the land covers x 9
    // to 10 and y 19 to 20; with any other buDir it covers x 10 to 11.
    const int px = cellOf(land.buPos.x), py = cellOf(land.buPos.y);
    if (land.buType == 0) return x == px && y == py;
    const int left = land.buDir != 0 ? px : px - 1;
    const int top = py - 1;
    return x >= left && x < left + 2 && y >= top && y < top + 2;
}

// Queues the owner's reaction to a news or destiny result once per owner.
void queueOwnerReaction(ViewPlay& play, std::set<int>& done, int owner, const char* outcome) {
    // insert reports false for an owner already in the set, so the caller must pass the same set
    // for all lands of one event. A negative owner means nobody holds the land, and it never
    // enters the set.
    if (owner < 0 || !done.insert(owner).second) return;
    ViewPlay::PendingRecord record;
    record.event = "destiny";
    record.eventId = outcome;
    record.toCharId = owner;
    play.addTempBuffer(record.dump());
}

// The highest floor of a building kind: from 5 down, the first whose price is not 0.
int topFloorOf(int kind) {
    // Searching from the top finds the highest priced floor even if a lower one has no price. A
    // kind without any price gives 0, which makes the raising loop in doUpgrade stop before its
    // first step.
    for (int f = BackGroundView::_MAX_T_FLOOR_; f >= 1; --f)
        if (MAPS_INFO::TLandCost(kind, f) != 0) return f;
    return 0;
}

}  // namespace

// ---- the blast square ----

std::vector<CGPoint> ViewPlay::burnCells(CGPoint boomPos, int range) const {
    // An ordinary centre gets a square of range cells a side: range 3 at (10, 10) covers 9 to 11
    // both ways. On a tall land's marked cell the side grows by one and the columns shift right by
    // one, so the same call covers x 9 to 12 and y 8 to 11, one cell all round the footprint x 10
    // to 11, y 9 to 10. A range of 0 or less gives no cells.
    std::vector<CGPoint> cells;
    if (range <= 0) return cells;
    const int px = cellOf(boomPos.x), py = cellOf(boomPos.y);
    const int code = imgBG != nullptr ? imgBG->map(LAYER_ROAD, px, py) : 0;
    const bool tall = code >= kTallLandFirst && code <= kTallLandLast;
    const int side = tall ? range + 1 : range;
    const int shift = tall ? 1 : 0;
    const int y0 = py - side / 2;
    const int x0 = px - side / 2 + shift;
    for (int row = 0; row < side; ++row) {
        for (int c = 0; c < side; ++c) {
            const int x = x0 + c, y = y0 + row;
            // Only negative coordinates are dropped; the far edges of the map are not tested here,
            // so callers must cope with cells that hold nothing.
            if (x < 0 || y < 0) continue;
            cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    return cells;
}

// Gives the burnCells square as text, row by row in the same order, and logs it in one line. The
// two checks below parse these texts back into cells, so ToString and CGPoint::parse must keep to
// one format.
std::vector<std::string> ViewPlay::getBurnRange(CGPoint boomPos, int range) {
    std::vector<std::string> texts;
    std::string joined;
    for (const CGPoint& c : burnCells(boomPos, range)) {
        texts.push_back(c.ToString());
        if (!joined.empty()) joined += "},{";
        joined += texts.back();
    }
    engine::logInfo("burnArr : " + joined);
    return texts;
}

// Returns character ids, not seat numbers, ordered by the first blast cell that hits each one and
// then by seat. Without game data there are no seats and the result is empty.
std::vector<int> ViewPlay::checkAnyOneHurt(CGPoint cell, int range) {
    std::vector<int> hurt;
    const GameData* gd = GameData::current();
    const int seats = gd != nullptr ? gd->totalPlayers : 0;
    for (const std::string& text : getBurnRange(cell, range)) {
        const std::optional<CGPoint> at = CGPoint::parse(text);
        if (!at) continue;
        for (int i = 0; i < seats; ++i) {
            Char* seat = getChar(i);
            if (seat == nullptr || seat->isDead()) continue;
            // A figure that is off the street is still hit while it has hotel days left; any other
            // absence from the street protects it.
            if (!seat->OnStreet() && seat->inHotelDays() <= 0) continue;
            if (std::find(hurt.begin(), hurt.end(), seat->_id) != hurt.end()) continue;
            if (cellOf(seat->currPos.x) == cellOf(at->x) &&
                cellOf(seat->currPos.y) == cellOf(at->y))
                hurt.push_back(seat->_id);
        }
    }
    return hurt;
}

std::vector<BuildData*> ViewPlay::checkAnyHouseBurn(CGPoint cell, int range) {
    std::vector<BuildData*> lands;
    if (imgBG == nullptr) return lands;
    for (const std::string& text : getBurnRange(cell, range)) {
        const std::optional<CGPoint> at = CGPoint::parse(text);
        if (!at) continue;
        const int x = cellOf(at->x), y = cellOf(at->y);
        BuildData* land = imgBG->getBuildData(x, y);
        // The board can answer with a land for a cell that merely lies beside it, so the footprint
        // is tested as well. Without this test a blast on the road alone would list the
        // neighbouring land.
        if (land == nullptr || !cellOnLand(*land, x, y)) continue;
        // A tall land can be met through up to four of its cells but must be listed once, or
        // callers would treat it as several lands.
        if (std::find(lands.begin(), lands.end(), land) == lands.end()) lands.push_back(land);
    }
    return lands;
}

// ---- raising and pulling down a land or a street ----

std::vector<CGPoint> ViewPlay::areaCells(BuildData& land, bool wholeStreet) const {
    // Starts from the single land and replaces it only when the street lookup finds something, so
    // the result is never built from an empty list.
    std::vector<BuildData*> lands{&land};
    if (wholeStreet && imgBG != nullptr) {
        std::vector<BuildData*> street = imgBG->caculateSequenceLand(land.buPos, false).lands;
        if (!street.empty()) lands = std::move(street);
    }
    return landCells(lands);
}

// Looks the lands up afresh from their cells, which lets the timed steps carry cells across their
// waits instead of pointers. Cells without a land are skipped. Duplicates are not removed: two
// cells of one land would return it twice, so the list should hold one cell per land.
std::vector<BuildData*> ViewPlay::landsAt(const std::vector<CGPoint>& cells) const {
    std::vector<BuildData*> lands;
    if (imgBG == nullptr) return lands;
    for (const CGPoint& c : cells)
        if (BuildData* land = imgBG->getBuildData(c)) lands.push_back(land);
    return lands;
}

// The cells are fixed here, before the first wait. A floor of 1 raises each land by one upgrade;
// any other value raises it as far as its building kind allows.
void ViewPlay::startUpgradeEvent(BuildData& land, int kind, int eventId, int floor,
                                 bool wholeStreet) {
    startSteps(
        areaEventSteps(true, land.buPos, areaCells(land, wholeStreet), kind, eventId, floor));
}

// Here floor selects the kind of damage, as the switch in doDestroy reads it, and is not a number
// of floors to remove.
void ViewPlay::startDestroyEvent(BuildData& land, int kind, int eventId, int floor,
                                 bool wholeStreet) {
    startSteps(
        areaEventSteps(false, land.buPos, areaCells(land, wholeStreet), kind, eventId, floor));
}

// The camera on the land, the blink of the lands concerned, then the change itself.
engine::Task<> ViewPlay::areaEventSteps(bool upgrade, CGPoint at, std::vector<CGPoint> cells,
                                        int kind, int eventId, int floor) {
    // The waits add up before anything changes: 0.175 + 0.6 + 0.25 = 1.025 seconds for an upgrade
    // and 0.35 + 0.6 + 0.25 = 1.2 for a destruction. The final step is started on its own, not
    // awaited, so this sequence ends while the change is still pending. The cells are held by
    // value because the caller has returned by then.
    if (imgBG != nullptr) imgBG->moveScreenToPoint(at);
    co_await engine::waitSeconds(upgrade ? 0.175 : 0.35);
    shineShouldPayLand(landsAt(cells));
    co_await engine::waitSeconds(0.6);
    constexpr float kWait = 0.25f;
    if (upgrade)
        startSteps(doUpgrade(kWait, kind, eventId, floor, cells));
    else
        startSteps(doDestroy(kWait, kind, eventId, floor, cells));
}

engine::Task<> ViewPlay::doUpgrade(float waittime, int kind, int eventId, int floor,
                                   std::vector<CGPoint> cells) {
    if (waittime > 0) co_await engine::waitSeconds(static_cast<double>(waittime));
    const bool fate = isFateKind(kind);
    // The buffer is emptied before the loop, so after a news or destiny result it holds only the
    // reactions queued below. Emptying it later would lose them.
    if (fate) tempBufferArr_ = std::vector<std::string>();
    std::set<int> owners;
    bool topFloor = false;
    for (BuildData* land : landsAt(cells)) {
        if (land->buOwner < 0 || !land->isUpGradable()) continue;
        if (floor == 1) {
            land->upgradeLand(-1);
        } else {
            // Two limits end the loop: the top priced floor of the building kind and the land's
            // own isUpGradable. Both are tested again after each upgrade, since the upgrade
            // changes the floor.
            const int top = topFloorOf(land->buBuildingId);
            while (land->buFloor < top && land->isUpGradable()) land->upgradeLand(-1);
        }
        land->updateLandBuildImage(false);
        // Only noted here, so that several lands reaching the full height in one event play the
        // sound once after the loop.
        if (land->buFloor == BackGroundView::_MAX_FLOOR_) topFloor = true;
        if (fate) queueOwnerReaction(*this, owners, land->buOwner, "luck_max");
    }
    if (topFloor) playSound("Effect 00075");
    co_await engine::waitSeconds(0.4);
    endAreaEvent(kind, eventId, floor, cells);
}

engine::Task<> ViewPlay::doDestroy(float waittime, int kind, int eventId, int floor,
                                   std::vector<CGPoint> cells) {
    if (waittime > 0) co_await engine::waitSeconds(static_cast<double>(waittime));
    const bool fate = isFateKind(kind);
    if (fate) tempBufferArr_ = std::vector<std::string>();
    std::set<int> owners;
    for (BuildData* land : landsAt(cells)) {
        if (land->buOwner < 0) continue;
        // Owner and floor are read before the damage because the change may alter either. The
        // reaction belongs to whoever held the land beforehand.
        const int owner = land->buOwner;
        const int before = land->buFloor;
        // The values are codes: 0 degrades the land, 1 degrades the building, 5 destroys the
        // building and -1 takes the land from its owner. Any other value changes nothing, yet the
        // sound and the hand-back still follow.
        switch (floor) {
            case 0:
                land->degradeLand();
                break;
            case 1:
                land->degradeBuild();
                break;
            case 5:
                land->destroyBuild();
                break;
            case -1:
                land->landLost();
                break;
            default:
                break;
        }
        // A land that was left as it was brings no reaction, so an owner is upset only by a real
        // change of floor or ownership.
        if (fate && (land->buOwner != owner || land->buFloor != before))
            queueOwnerReaction(*this, owners, owner, "badluck_max");
    }
    playSound("Effect 00100");
    co_await engine::waitSeconds(0.4);
    endAreaEvent(kind, eventId, floor, cells);
}

// Both raising and pulling down finish here. Exactly one continuation is started: the development
// event, the full-building line, or the pending queue.
void ViewPlay::endAreaEvent(int kind, int cardId, int, const std::vector<CGPoint>& cells) {
    updateCharNumberInfoImage();
    if (kind == _EVENT_CARD_USE_ && cardId == _CARD_ANGLE_) {
        Char* seat = getCurrChar();
        for (BuildData* land : landsAt(cells)) {
            // Only lands of the character on turn can open a follow-up. The first match returns,
            // so later lands are not looked at and the queue is not resumed from here.
            if (seat == nullptr || land->buOwner != seat->_id) continue;
            if (land->buBuildingId == BUILD_DEVELOP) {
                // The pending records are dropped because the development event takes over the
                // flow in place of the queue.
                tempBufferArr_.clear();
                // The development centre opens for the land at the selected cell.
                if (imgBG != nullptr) imgBG->selectPoint = land->buPos;
                startDevelopEvent();
                return;
            }
            if (land->buFloor == BackGroundView::_MAX_FLOOR_) {
                tempBufferArr_.clear();
                // The entry packs speaker and line as id * 100 + line; the line is 0 here, so
                // character 3 gives 300.
                startSystemBoardEvent(_SYS_TEXT_FULL_BUILD_WORD_, seat->_id * 100, seat->_id, {});
                return;
            }
        }
    }
    goOnBufferEvent();
}

}  // namespace game
