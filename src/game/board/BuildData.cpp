/*
 * Carries out the changes a land can go through and keeps its toll, pictures and board entries in
 * line with them. The stored toll is a derived value: changes of owner, kind, floor or hype
 * recompute it, and the price index is applied only when the fee is asked for. Tearing down,
 * losing and swapping also redraw the land, while buying, building up and changing the kind leave
 * the redraw to the caller. Seal, hype and development entries sit in the board's tables under the
 * cell text. A saved record has to pass checkRecord before loadData takes it.
 */
#include "game/board/BuildData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/board/RecordValues.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/MAPS_INFO.h"
#include "game/map/MapCodes.h"

namespace game {

namespace {

// Sums and products of money are made in 64 bits and clamped here, so 2000000000 doubled becomes
// 2147483647 instead of overflowing.
int saturate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::string with2x(std::string name) {
    if (!name.ends_with("@2x")) name += "@2x";
    return name;
}

}  // namespace

BuildData::BuildData(BackGroundView& board, CGPoint position, int landId)
    : buLandId(landId), buPos(position), board_(&board) {
    initFloorFee();
}

void BuildData::setBuildLandHorizontalProperty() {
    buDir = 1;
}

// A tall land starts with kind 1, the same number as its type. degradeBuild and destroyBuild rely
// on that when they reset the kind by copying buType.
void BuildData::setTallBuildLandHorizontalProperty() {
    buType = 1;
    buBuildingId = BUILD_PARK;
    buDir = 1;
}

void BuildData::setTallBuildLandVerticalProperty() {
    buType = 1;
    buBuildingId = BUILD_PARK;
    buDir = 0;
}

int BuildData::priceIndex() const {
    return MAPS_INFO::govPriceIndex();
}

int BuildData::roundCount() const {
    return board_->gameRoundCount();
}

// The base code means unowned, so owner colours are shifted by one: colour 0 gives base + 1,
// colour 2 gives base + 3.
int BuildData::groundCode() const {
    return (buType == 1 ? MAP_T_BUILD_LAND : MAP_B_BUILD_LAND) +
           (buOwner == -1 ? 0 : board_->ownerColour(buOwner) + 1);
}

// ---- prices ----

int BuildData::getBuyPay(int buildingid, int floor) const {
    // A tall land is priced by the kind asked for, a small one by its own land number, where
    // buildingid plays no part.
    if (buType == 1) return MAPS_INFO::TLandCost(buildingid, floor);
    if (buType == 0) return MAPS_INFO::LandCost(buLandId, floor);
    return 10000000;
}

// An unowned land asks the price of the floor it has, an owned one that of the next: at floor 2 it
// asks for floor 3. Whether that floor exists is for isUpGradable to say.
int BuildData::getUpgradePay() const {
    return buOwner == -1 ? getBuyPay(buBuildingId, buFloor) : getBuyPay(buBuildingId, buFloor + 1);
}

int BuildData::getTotalWorth() const {
    std::int64_t sum = 0;
    // Floor 0 is the land itself, so a land at floor 2 adds up three prices.
    for (int f = 0; f <= buFloor; ++f) sum += getBuyPay(buBuildingId, f);
    return saturate(sum);
}

int BuildData::getLandFee() const {
    return saturate(static_cast<std::int64_t>(buFee) * priceIndex());
}

// A price of 0 or less marks the end of a kind's row. Small lands are tested against the row of
// kind 0 here, although their prices come from LandCost.
bool BuildData::isUpGradable() const {
    return (buType == 0 || buType == 1) && MAPS_INFO::TLandCost(buBuildingId, buFloor + 1) > 0;
}

void BuildData::initFloorFee() {
    if (buOwner == -1) {
        buFee = 0;
        return;
    }
    buFee = buType == 1 ? MAPS_INFO::TLandFee(buBuildingId, buFloor)
                        : MAPS_INFO::LandFee(buLandId, buFloor);
    // The doubling starts from the table value fetched just above, so repeated calls while hyped
    // never double twice.
    if (isHyping()) buFee = saturate(static_cast<std::int64_t>(buFee) * 2);
}

// ---- changes ----

void BuildData::upgradeLand(int who) {
    // Buying and building are separate calls: the first sets the owner and leaves the floor alone.
    // On an owned land `who` is not looked at, and the floor goes up whoever is named.
    if (buOwner == -1) {
        if (who == -1) return;
        buOwner = who;
        board_->writeMap(LAYER_ROAD, static_cast<int>(buPos.x), static_cast<int>(buPos.y),
                         groundCode());
    } else if (isUpGradable()) {
        ++buFloor;
    } else {
        engine::logInfo("floor explode!! over 5 floors");
    }
    initFloorFee();
}

// On an unowned land this passes -1 and changes nothing.
void BuildData::upgradeLand() {
    upgradeLand(buOwner);
}

void BuildData::degradeBuild() {
    if (buFloor == 0) return;
    --buFloor;
    if (buFloor == 0) {
        // Guests and development are dealt with while the kind still says what stood here; the
        // reset below wipes that out.
        if (buBuildingId == BUILD_HOTEL) checkReleaseHotel();
        if (buBuildingId == BUILD_DEVELOP) endDevelop();
        buBuildingId = buType;  // BUILD_HOME for a small land, BUILD_PARK for a tall one
    }
    initFloorFee();
    updateLandBuildImage(false);
}

void BuildData::degradeLand() {
    // From floor 2, two calls bring the land to floor 0 and the third takes it from its owner.
    if (buFloor > 0)
        degradeBuild();
    else
        landLost();
}

void BuildData::destroyBuild() {
    if (buBuildingId == BUILD_HOTEL) checkReleaseHotel();
    if (buBuildingId == BUILD_DEVELOP) endDevelop();
    buBuildingId = buType;
    buFloor = 0;
    initFloorFee();
    // The ground tile depends on the owner, so it needs redrawing only when landLost has just
    // cleared it.
    updateLandBuildImage(buOwner == -1);
}

void BuildData::landLost() {
    // The owner goes first: destroyBuild then computes a toll of 0 and redraws the ground as
    // unowned.
    buOwner = -1;
    destroyBuild();
}

void BuildData::changeOwner(int who) {
    if (who == -1 || who == buOwner) return;
    buOwner = who;
    initFloorFee();
    updateLandBuildImage(true);
}

void BuildData::changeBuildType(int newBuildType) {
    if (buBuildingId == BUILD_DEVELOP) endDevelop();
    // Taken before the floor is lowered below, or the old height would be lost.
    buBsTopFloor = std::max(buBsTopFloor, buFloor);
    buBuildingId = newBuildType;
    if (buFloor > 0) {
        // Steps down to the highest floor the new kind has a price for: from floor 5, a kind
        // priced up to 3 ends at 3. If no floor from 1 up has a price, the floor stays.
        for (int f = buFloor; f >= 1; --f) {
            if (MAPS_INFO::TLandCost(newBuildType, f) > 0) {
                buFloor = f;
                break;
            }
        }
    }
    initFloorFee();
}

void BuildData::switchBuilding(BuildData& other) {
    // Small lands use kind 0 and tall ones 1 to 5, so a swap across types would leave a kind that
    // does not fit its land.
    if (buType != other.buType || &other == this) return;
    if (board_->presenter) board_->presenter->playSound("destiny");
    std::swap(buBuildingId, other.buBuildingId);
    std::swap(buFloor, other.buFloor);
    // A development belongs to a development centre: it ends on the land that no longer is one.
    for (BuildData* land : {this, &other})
        if (land->buBuildingId != BUILD_DEVELOP && land->buDevelopId != -1) land->endDevelop();
    initFloorFee();
    other.initFloorFee();
    // The owners stay put, so neither ground tile changes.
    updateLandBuildImage(false);
    other.updateLandBuildImage(false);
}

void BuildData::switchLand(BuildData& other) {
    if (buType != other.buType || &other == this) return;
    if (board_->presenter) board_->presenter->playSound("destiny");
    std::swap(buOwner, other.buOwner);
    // The tolls follow the new owners: a land that changes hands to or from nobody would
    // otherwise keep the fee of its old state.
    initFloorFee();
    other.initFloorFee();
    updateLandBuildImage(true);
    other.updateLandBuildImage(true);
}

// ---- seal, hype, development ----

void BuildData::seal() {
    endSeal();
    // Made on day 12, the entry holds 17. isSealed only asks whether an entry exists, so the seal
    // lasts until endSeal removes it, whatever the day.
    board_->SealedBuilding[key()] = roundCount() + 5;
    initFloorFee();
}

void BuildData::endSeal() {
    board_->SealedBuilding.erase(key());
    initFloorFee();
}

bool BuildData::isSealed() const {
    return board_->SealedBuilding.count(key()) != 0;
}

void BuildData::hyping() {
    endHyping();
    if (buOwner == -1) return;
    // The entry must be in the table before the toll is recomputed, since isHyping looks it up
    // there. The day is kept as text, unlike the seal's number.
    board_->HypingBuilding[key()] = std::to_string(roundCount() + 5);
    initFloorFee();
}

void BuildData::endHyping() {
    // Erased before the recompute, or the toll would come out doubled again.
    board_->HypingBuilding.erase(key());
    initFloorFee();
}

bool BuildData::isHyping() const {
    return board_->HypingBuilding.count(key()) != 0;
}

void BuildData::develop(int developid) {
    const auto days = Constants::tableEntry(Constants::_CARD_DEVELOP_DAYS_, developid);
    if (!days) {
        engine::logWarning("develop: no development " + std::to_string(developid));
        return;
    }
    // Marks today as counted, so the starting day does not use up one of the development's days.
    // The flag has to be cleared from outside for the next day to count.
    thisRoundChecked = true;
    buDevelopId = developid;
    buDevelopRound = *days;
    board_->DevelopingBuilding[key()] = std::to_string(buDevelopRound);
}

bool BuildData::checkDevelopIsFinished() {
    // The flag lets one count through until it is cleared again. A development of 3 days answers
    // false, false, then true on the counted days; ending it is left to finishDevelop.
    if (thisRoundChecked) return false;
    thisRoundChecked = true;
    if (buBuildingId != BUILD_DEVELOP) return false;
    --buDevelopRound;
    return buDevelopRound <= 0;
}

void BuildData::finishDevelop() {
    // The card is looked up before endDevelop clears the id it depends on. With no seat found for
    // the owner, the development ends without a card.
    const auto card = Constants::tableEntry(Constants::_DEVELOP_CARD_, buDevelopId);
    BoardSeat* owner = board_->play ? board_->play->getIdChar(buOwner) : nullptr;
    if (card && owner) owner->buyCard(*card);
    endDevelop();
}

void BuildData::endDevelop() {
    buDevelopId = -1;
    buDevelopRound = -1;
    board_->DevelopingBuilding.erase(key());
}

void BuildData::checkReleaseHotel() {
    if (!board_->play) return;
    for (const int charId : board_->gamePlayTurnIds()) {
        BoardSeat* seat = board_->play->getIdChar(charId);
        if (!seat || seat->inHotelDays() < 1) continue;
        // A guest belongs to this hotel when the board finds this very record at the seat's cell;
        // guests of other hotels stay where they are.
        if (board_->getBuildData(seat->seatCell()) != this) continue;
        seat->zeroStateCount(BoardSeat::pINHOTEL);
        seat->setPieceVisible(true);
    }
}

// ---- pictures ----

LandPicture BuildData::groundPicture() const {
    LandPicture pic;
    std::string name = "map_" + std::to_string(groundCode());
    pic.atlas = "map_road_Atlas";
    pic.load = AtlasLoad::Origin;
    // The map picks the suffix and the atlas: code 101 on _LEVEL_WATER_ becomes "map_101_water@2x"
    // from map_road_water_Atlas. The levels that only break use the plain built-in tiles, and maps
    // not listed take the plain name from the graphics pack.
    switch (board_->gameLevel()) {
        case _LEVEL_STAR_:
            name += "_star";
            pic.atlas = "map_road_star_Atlas";
            break;
        case _LEVEL_QEL_:
        case _LEVEL_ZQK_:
        case _LEVEL_QEL5_IL_:
            name += "_qel";
            pic.atlas = "map_road_qel_Atlas";
            break;
        case _LEVEL_WATER_:
            name += "_water";
            pic.atlas = "map_road_water_Atlas";
            break;
        case _LEVEL_SEA_:
            name += "_sea";
            pic.atlas = "map_road_sea_Atlas";
            break;
        case _LEVEL_EGYPT_:
            name += "_egypt";
            pic.atlas = "map_road_egypt_Atlas";
            break;
        case _LEVEL_OAHU_:
        case _LEVEL_PARIS_:
        case _LEVEL_LONDON_:
        case _LEVEL_NIGHT_:
        case _LEVEL_MIA_:
            break;
        default:
            pic.load = AtlasLoad::Normal;
            break;
    }
    pic.picture = with2x(name);
    pic.spriteName = "imgLand (" + key() + ")";
    return pic;
}

LandPicture BuildData::buildingPicture() const {
    LandPicture pic;
    pic.spriteName = "imgBuild (" + key() + ")";
    pic.load = AtlasLoad::Plain;
    if (buOwner != -1 && buFloor > 0) {
        // Each tall kind has five pictures in a row: kind 1 floor 1 gives -6 + 5 + 1 = 0, the
        // first number, and kind 2 floor 3 gives -6 + 10 + 3 = 7 after it. Small lands count from
        // floor 1 as their first number.
        const int number = buType == 1 ? MAP_T_BUILDING - 6 + buBuildingId * 5 + buFloor
                                       : MAP_B_BUILDING - 1 + buFloor;
        const std::string name = "building_" + std::to_string(number);
        pic.atlas = "map_home_Atlas";
        pic.picture = name + "@2x";
        if (buDir == 1) {
            // The left-right road shows the building's other side: its own picture when the
            // atlas has one, else the same picture mirrored.
            const std::string other = name + "_2@2x";
            if (board_->presenter && board_->presenter->atlasHolds(pic.atlas, pic.load, other))
                pic.picture = other;
            else
                pic.mirrored = true;
        }
        pic.offset =
            buType == 1 ? BackGroundView::land_tall_build_pos : BackGroundView::land_build_pos;
        return pic;
    }
    std::string name =
        "building_" +
        std::to_string(MAP_BUILD_ICON + (buOwner == -1 ? 0 : board_->ownerColour(buOwner) + 1));
    // Only the unowned sign has a second picture for this facing; an owner's flag is the same both
    // ways.
    if (buOwner == -1 && buDir == 1) name += "_2";
    pic.atlas = "map_charicon_Atlas";
    pic.picture = with2x(name);
    pic.offset = buType == 1 ? BackGroundView::land_onsale_pos : BackGroundView::land_build_pos;
    return pic;
}

void BuildData::updateLandBuildImage(bool updateLand) {
    BoardPresenter* presenter = board_->presenter;
    // The ground comes first because the building is placed relative to its tile. The map code is
    // written even without a presenter, so the board's data stays right when nothing is drawn.
    if (updateLand) {
        if (presenter) presenter->showGround(*this, groundPicture());
        board_->writeMap(LAYER_ROAD, static_cast<int>(buPos.x), static_cast<int>(buPos.y),
                         groundCode());
    }
    if (presenter) presenter->showBuilding(*this, buildingPicture());
}

// ---- save record ----

engine::JsonValue BuildData::saveData() const {
    // The order is the record's format: checkRecord and loadData read the values by position.
    return engine::JsonValue::array({buOwner, buBuildingId, buFloor, buFee, buBsTopFloor,
                                     buDevelopId, buDevelopRound, thisRoundChecked});
}

bool BuildData::checkRecord(const engine::JsonValue& list, std::string* why) {
    const auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    // Items after the eighth are ignored.
    if (!list.is_array() || list.size() < 8) return fail("a land record is a list of eight values");
    static const char* const names[] = {"owner",     "kind",        "floor",           "fee",
                                        "top floor", "development", "development days"};
    int v[7] = {};
    for (std::size_t i = 0; i < 7; ++i) {
        const auto n = recordInt(list[i]);
        if (!n) return fail(std::string("land record ") + names[i] + " is not a whole number");
        v[i] = *n;
    }
    if (!recordBool(list[7])) return fail("land record flag is not true or false");
    // These values index the price, fee and development tables later on.
    if (v[0] < -1 || v[0] >= Constants::_MAX_CHAR_)
        return fail("land record owner " + std::to_string(v[0]) + " is not -1 or a character");
    if (v[1] < 0 || v[1] > 5)
        return fail("land record kind " + std::to_string(v[1]) + " is not 0 to 5");
    if (v[2] < 0 || v[2] > 5)
        return fail("land record floor " + std::to_string(v[2]) + " is not 0 to 5");
    if (v[5] < -1 || v[5] > 4)
        return fail("land record development " + std::to_string(v[5]) + " is not -1 to 4");
    return true;
}

// The toll is restored as saved, not recomputed, so a doubled one comes back doubled. Nothing is
// drawn and neither the map nor the board's tables are written here.
void BuildData::loadData(const engine::JsonValue& list) {
    buOwner = recordInt(list[0]).value_or(-1);
    buBuildingId = recordInt(list[1]).value_or(0);
    buFloor = recordInt(list[2]).value_or(0);
    buFee = recordInt(list[3]).value_or(0);
    buBsTopFloor = recordInt(list[4]).value_or(0);
    buDevelopId = recordInt(list[5]).value_or(-1);
    buDevelopRound = recordInt(list[6]).value_or(0);
    thisRoundChecked = recordBool(list[7]).value_or(false);
}

std::string BuildData::stringValue() const {
    return "builddata: (" + key() + ") type:" + std::to_string(buType) +
           " buildid:" + std::to_string(buBuildingId) + " floor:" + std::to_string(buFloor) +
           " fee:" + std::to_string(buFee) + " owner:" + std::to_string(buOwner);
}

}  // namespace game
