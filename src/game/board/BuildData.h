#pragma once
// One buyable land of the board: a small land of one cell, or a tall-building land whose
// building covers 2 x 2 cells. The board makes one for every land cell when it reads the
// map and keeps it for the whole game. The record holds who owns the land, which building
// stands on it and how high, the toll it charges and a development that may run on it;
// it prices itself from the rule tables and the map's price rows, changes itself when
// land is bought, built up, torn down, lost, given away or swapped, keeps the board's
// seal, hype and development tables (keyed by the land's cell text) in step, chooses its
// two pictures, and writes and reads its save record.
//
// The record reaches the rest of the game through its board: the grid and the tables,
// the game state (day, price index, map, seats in play), the play controller's seats and
// the board's presenter, which draws the chosen pictures when there is one.

#include <optional>
#include <string>

#include "engine/assets/Json.h"
#include "engine/core/Ref.h"
#include "game/board/BoardPresenter.h"
#include "game/data/CGPoint.h"

namespace engine {
class GameObject;
}

namespace game {

class BackGroundView;

class BuildData {
public:
    // An unowned small land of kind 0 and floor 0 facing the up-down road, with no
    // development, at `position` with the land number `landId`.
    BuildData(BackGroundView& board, CGPoint position, int landId);
    BuildData(const BuildData&) = delete;
    BuildData& operator=(const BuildData&) = delete;

    int buOwner = -1;            // character id of the owner, -1 unowned
    int buType = 0;              // 0 small land, 1 tall land
    int buBuildingId = 0;        // BUILD_ID: always 0 on a small land, 1..5 on a tall one
    int buFloor = 0;             // 0..5; 0 is bare land
    int buDir = 0;               // 1 faces the road below it, 0 the road on its right
    int buLandId = 0;            // layer 4 - 561, the row of the map's price table
    int buFee = 0;               // toll before the price index; doubled while hyped
    int buBsTopFloor = 0;        // highest floor at a change of kind; saved, read by nothing else
    int buDevelopId = -1;        // running development 0..4, -1 none
    int buDevelopRound = 0;      // days of the development still to run; -1 after one ends
    CGPoint buPos;               // the land's cell (a tall land's marked cell)
    engine::ObjectRef imgLand;   // ground tile, made by the presenter (null once destroyed)
    engine::ObjectRef imgBuild;  // building, sign or flag, made by the presenter
    bool thisRoundChecked = false;  // the development was started or counted today

    // The three "property" setters the board's map scan applies.
    void setBuildLandHorizontalProperty();      // facing 1
    void setTallBuildLandHorizontalProperty();  // tall, kind 1, facing 1
    void setTallBuildLandVerticalProperty();    // tall, kind 1, facing 0

    // ---- prices (the price index applied where the tables say so) ----
    int getBuyPay(int buildingid,
                  int floor) const;  // one step of a kind; 10000000 for another type
    int getUpgradePay() const;       // the next floor, or the land itself when unowned
    int getTotalWorth() const;       // every step up to the current floor
    int getLandFee() const;          // buFee x the price index
    bool isUpGradable() const;       // the kind's row has a price one floor up
    void initFloorFee();             // recomputes buFee

    // ---- changes ----
    void upgradeLand(int who);  // an unowned land becomes who's, or an owned one gains a floor
    void upgradeLand();         // the same for the current owner
    void degradeBuild();        // one floor less; at 0 the kind returns to the type
    void degradeLand();         // a floor less, or the land lost when it has none
    void destroyBuild();        // back to bare land of the type's kind
    void landLost();            // unowned and bare
    void changeOwner(int who);  // ignored for -1 and the current owner
    void changeBuildType(int newBuildType);
    void switchBuilding(BuildData& other);  // exchanges kind and floor (same type only)
    void switchLand(BuildData& other);      // exchanges the owners (same type only)

    // ---- seal, hype, development ----
    void seal();  // sealed until the day roundCount + 5
    void endSeal();
    bool isSealed() const;
    void hyping();  // doubles the fee until roundCount + 5; unowned lands stay unhyped
    void endHyping();
    bool isHyping() const;
    void develop(int developid);    // starts development 0..4
    bool checkDevelopIsFinished();  // counts a day off once a day; true when none remain
    void finishDevelop();           // the owner receives the development's card
    void endDevelop();
    void checkReleaseHotel();       // guests of this land leave the hotel
    void checkReleaseFeedback() {}  // does nothing; nothing calls it

    // ---- pictures ----
    // Chooses the ground tile (with `updateLand`, also writing the land's code into layer 0)
    // and the building, sign or flag, and hands them to the board's presenter.
    void updateLandBuildImage(bool updateLand);
    LandPicture groundPicture() const;    // the ground tile of the current owner and map
    LandPicture buildingPicture() const;  // what stands on the land now

    // ---- save record ----
    // [buOwner, buBuildingId, buFloor, buFee, buBsTopFloor, buDevelopId, buDevelopRound,
    //  thisRoundChecked]
    engine::JsonValue saveData() const;
    // A record loadData accepts: eight items, whole numbers in range (owner -1 or a character
    // 0..41, kind 0..5, floor 0..5, development -1..4) and a flag. `why` receives the reason.
    static bool checkRecord(const engine::JsonValue& list, std::string* why);
    // Restores the eight values of a record checked by checkRecord; type, facing, number
    // and cell stay as the map scan set them.
    void loadData(const engine::JsonValue& list);
    std::string stringValue() const;  // the debug text

    std::string key() const { return buPos.ToString(); }  // the cell text of the board's tables
    BackGroundView& board() const { return *board_; }

private:
    int priceIndex() const;
    int roundCount() const;
    int groundCode() const;  // the road-layer code of the land's kind and owner

    BackGroundView* board_;
};

}  // namespace game
