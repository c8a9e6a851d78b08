#pragma once
// The board of the running game: one component on the play object, reached everywhere as
// the play controller's `imgBG`. Its data side, here, reads the chosen map into a grid of
// five layers of cell codes, keeps the land list (`BuildData`), the figure list (`NPC`)
// and four tables keyed by a cell's text, offers reading and writing of single cells and
// searches over the grid, builds the streets and computes tolls, carries out a purchase,
// and saves and restores the board. Drawing, the camera and the walk are the view side.
//
// Cell access is bounded in full: a cell outside the grid (x < 0 or >= width, y < 0 or
// >= height, or a layer the file lacks) reads 0 and writes nothing, each with its log line.
// (No caller relies on reading across a row end through the linear index.)
//
// The view side draws the board as sprites under the play object's orthographic camera
// (_view.cpp: projection, depth, the board picture, the pieces), follows the walker and
// takes drags and taps (_touch.cpp), and walks the current seat cell by cell raising the
// cells' events (_walk.cpp). It is the land record's presenter unless another is set.
//
// The source files: BackGroundView_map.cpp (grid, searches, figures), _lands.cpp (lands,
// streets, tolls, purchase), _save.cpp (the board record), _view.cpp, _touch.cpp, _walk.cpp.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiTypes.h"
#include "engine/sprite/Atlas.h"
#include "game/board/BoardPresenter.h"
#include "game/board/BuildData.h"
#include "game/data/CGPoint.h"
#include "game/data/CGSize.h"
#include "game/shell/ViewBase.h"

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
}

namespace game {

class BoardPlay;
class BoardSeat;
class NPC;
class myUIScrollView;

// The street of a land: its lands (all, or those of one owner) and its length in cells.
struct SequenceLand {
    std::vector<BuildData*> lands;  // in street order
    int length = 0;                 // counted whether or not each land is listed; 0: no land
};

class BackGroundView : public ViewBase, public BoardPresenter {
    ENGINE_BEHAVIOUR(BackGroundView, ViewBase)

    BackGroundView();
    ~BackGroundView() override;

    // ---- the data model ----
    std::map<std::string, int> SealedBuilding;              // land cell -> day the seal ends
    std::map<std::string, std::string> FeedbackRound;       // kept and saved; nothing adds to it
    std::map<std::string, std::string> DevelopingBuilding;  // centre cell -> development days
    std::map<std::string, std::string> HypingBuilding;      // land cell -> day the hype ends
    std::vector<std::vector<std::int32_t>> mapData;         // NumL layers of Num0 x Num1 codes
    std::vector<std::unique_ptr<BuildData>> unBuildData;    // the lands in row-scan order
    std::vector<engine::Ref<NPC>> npcData;                  // the figures in placing order; a
                                                            // destroyed one reads null, skipped
    int Num0 = 0;                                           // width in cells
    int Num1 = 0;                                           // height in cells
    int NumL = 0;                                           // layers read
    CGPoint currentPos;                                     // the cell of the camera and the walk
    CGPoint selectPoint;                                    // the cell of the pending action
    CGSize mapsize{92, 46};                                 // projection step per cell
    int originCharHeight = 210;                             // a tenth of it lifts the pieces

    static constexpr int _MAP_BYTE_NUMS_ = 2;      // bytes a cell
    static constexpr int _MAX_MAP_0 = 220;         // codes below it are road-layer pictures
    static constexpr int _MAX_FLOOR_ = 5;          // top floor of a small land
    static constexpr int _MAX_T_FLOOR_ = 5;        // top floor of a tall land
    static constexpr int _MAX_BUILDING_TYPE_ = 6;  // building kinds
    static constexpr int _MAX_STATE_COUNT_ = 27;   // a seat's turn counters
    // Offsets of the pictures on a cell (design space, y down).
    static constexpr CGPoint land_mark_pos{-120, -430};  // landmarks
    static constexpr CGPoint land_view_pos{0, -144};     // scenery
    static constexpr CGPoint land_onsale_pos{120, -80};  // a tall land's sign or flag
    static constexpr CGPoint land_build_pos{24, -130};   // a small land's building, sign or flag
    static constexpr CGPoint land_tall_build_pos{50, -130};  // a tall land's building
    static constexpr CGPoint land_maphouse_pos{-30, -190};   // the buildings of squares
    static constexpr float npc_pos = 0.0f;                   // used nowhere
    static constexpr float depth_delta = 0.001f;             // the depth step of one priority

    // ---- neighbours (set by the play controller; tests install fakes) ----
    BoardPlay* play = nullptr;            // seats and the money display; null: none
    BoardPresenter* presenter = nullptr;  // land pictures and sounds; null: nothing is drawn

    // ---- the grid ----
    // Reads the map of the current level ("textmap/" + its word) and builds the land list.
    // False, logged, with an empty board, when the file is missing, malformed, or not a
    // board of five layers with cells: the game must not start on it.
    bool readMapData();
    // The same from the bytes of a map file.
    bool readMapBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // The code of a cell, or 0 (logged "map --- out of map's size l x y") outside the grid.
    int map(int l, int x, int y) const;
    // Stores a code; outside the grid it only logs "writeMap --- out of map's size".
    void writeMap(int l, int x, int y, int newid);
    // Every cell of every layer holding the code, as [layer, x, y], by layer, then y, then x.
    std::vector<std::array<int, 3>> searchMapForId(int mapid) const;
    // The cell texts of the road cells free for a new figure: a road shape (codes 2 to 26),
    // no picture or figure in layer 2, and no seat of the game that is on the street there.
    std::vector<std::string> searchEmptyRoad() const;

    // ---- figures ----
    void useLandmine(CGPoint point);             // places a landmine (806) from the card
    void useBomb(CGPoint point);                 // places a road bomb (802)
    void useBarrier(CGPoint point);              // places a barrier (801)
    std::vector<NPC*> getNPCs(int npcid) const;  // every figure with that id, in list order
    std::vector<NPC*> getNPCsAt(CGPoint point) const;
    NPC* getNPC(int npcid, CGPoint point) const;  // the first with that id on that cell, or null
    NPC* getNPC(int npcid) const;                 // the first with that id; nothing calls it
    int searchNextMapId(int maplayer, int x, int y) const;  // always -1; nothing calls it
    engine::GameObject* getMapImage(CGPoint point) const;   // always none; nothing calls it
    void loadLandMarkData() {}                              // does nothing; nothing calls it
    // The figures of a new game: gods up to the map's count (no bad god before day 32), a
    // treasure and a gift, and from day 32 a dog, each on a random free road cell.
    void loadNPCData();
    // An object of a stored template (under `parent`, or a root), atlases by the board's
    // lookup; null (logged) without the template.
    engine::GameObject* makeTemplate(const std::string& name, engine::GameObject* parent);

    // ---- lands, streets and tolls ----
    void loadBuildData();  // rebuilds the land list from the grid, in row-scan order
    // The land a cell stands for: a land road cell's land, a land's own cell, or any cell
    // of a tall land's footprint. Null for none.
    BuildData* getBuildData(int x, int y) const;
    BuildData* getBuildData(CGPoint pos) const;               // the cell cut toward zero
    BuildData* getBuildData(engine::GuiVec2 pos) const;       // the same from a vector
    std::vector<BuildData*> getBuilds(int buildingId) const;  // lands of a kind; nothing calls it
    std::vector<BuildData*> searchLandsForOwner(int who) const;  // -1: the unowned lands
    int checkOwnedLand(int owner) const;
    // The street of the land at landPos, its lands filtered to those whose layer-0 code is
    // 102 + the owner's colour unless owner is -2; a tall land is a street of one. Empty for
    // no land.
    SequenceLand caculateSequenceLand(CGPoint landPos, int owner) const;
    // The same for the land's own owner (doCmp), or for all its lands.
    SequenceLand caculateSequenceLand(CGPoint landPos, bool doCmp) const;
    // The toll of the land at landPos: its owner's fees on the street, x 0.8 for two or
    // more, x 2 more for the whole street; 0 for no land or an unowned one.
    int caculateLandFees(CGPoint landPos) const;
    // Buys, for the current seat, the land at selectPoint or one floor of it: offer code
    // kind x 5 + target floor, the top floor of a kind reading back as that kind.
    void buyLand(int eventId);

    // ---- the board record ----
    // [land records, figure records, FeedbackRound, HypingBuilding, DevelopingBuilding,
    //  SealedBuilding (JSON texts), the map stamp [level, width, height, lands, signature]].
    engine::JsonValue saveData() const;
    // Restores a board record over the map just read. Older forms are accepted (tables as
    // lists, four or five items, no stamp). Nothing changes, and false is returned (logged),
    // for a record of another map (its stamp, or a land count that differs) or a damaged one.
    bool loadData(const engine::JsonValue& mydata);
    // Empties the board between games: the seats' pictures, the figures, the tables, the
    // lands and the layers.
    void initGameState();
    // A text that changes with the map's size and lands (cells, kinds, numbers).
    std::string landSignature() const;

    // ---- the view: projection, depth, the board picture (_view.cpp) ----
    engine::GuiVec2 mapMinLand{0, 0};  // bounds of the picture; the minimum is its origin
    engine::GuiVec2 mapMaxLand{0, 0};
    engine::Ref<myUIScrollView> imgBG;              // the sprite container "scrollview"
    engine::Ref<engine::SpriteRenderer> imgSelect;  // the selection marker
    bool enableLoad = true;                         // cleared once the picture is built
    bool enableSectionMap = true;                   // the background is built from tiles
    int mapSectionX = 0;
    int mapSectionY = 0;
    bool scrollEnabled = false;  // the board may be dragged (the action bar switches it)
    static constexpr float kSelectDepth = 301.00003f;  // the selection marker's depth
    static constexpr float kBackgroundDepth = 401.0f;
    static constexpr float kCameraDepth = -10.0f;    // more than 0.3 before the ghost figure
    static constexpr float kMinStepSeconds = 0.05f;  // the shortest walk tick

    // The projected point of a cell: X = 92 (x - y + w - 1) - min x, Y = 46 (x + y) - min y.
    engine::GuiVec2 getMapPosWithPoint(CGPoint point) const;
    // The depth of a sprite of layer l on cell (x, y) with a priority, in single precision.
    static float mapDepth(int l, int x, int y, int priorty);
    // Builds the board picture of the grid read (and its lands and figures).
    void loadMapImage();
    // Makes, places and shows or hides the pieces of the living seats.
    void loadCharImage();
    // The picture (with its suffix) and atlas of a road shape on the current map.
    std::pair<std::string, std::string> getRoadImageName(int mapid);
    // Puts a sprite on a cell (pieces 21 higher and in front of what stands there), with a
    // tween of animtime seconds once play is ready.
    void moveImageView(engine::GameObject& img, CGPoint point, float animtime);
    // The same with the time of whoever moves: the walker's step, 0.5 s otherwise.
    void moveImageView(engine::GameObject& img, CGPoint point);
    // The board's camera (on the play object), or null.
    engine::Camera* camera() const;
    // The board's sprite container, made on first use.
    myUIScrollView& scrollView();
    // Adds a sprite to the container at the picture point (x, y) and depth z.
    void placeSprite(engine::SpriteRenderer& sprite, float x, float y, float z);
    // Atlas lookups by kind (the view base's three), for the land record and the figures.
    engine::AtlasPtr atlasFor(const std::string& atlas, AtlasLoad load, const std::string& pic);

    // BoardPresenter: the land record's pictures through the sprite kit.
    bool atlasHolds(const std::string& atlas, AtlasLoad load, const std::string& picture) override;
    void showGround(BuildData& land, const LandPicture& pic) override;
    void showBuilding(BuildData& land, const LandPicture& pic) override;
    void playSound(const std::string& name) override;

    // ---- camera and board touch (_touch.cpp) ----
    // Makes a cell the focus cell and centres the view on it.
    void moveScreenToPoint(CGPoint point);
    engine::Task<> moveScreenToPoint(float timer, CGPoint point);
    void moveScreenToPointForWait(float timer, CGPoint point);
    void waitForMove(const std::string& to);  // the content offset from "x,y"
    void touchDown(engine::GameObject& obj) override;
    void touchUp(engine::GameObject& obj) override;
    void pressRoad(engine::GameObject& sender);
    void pressLand(engine::GameObject& sender);
    void pressChar(engine::GameObject& sender);
    bool checkSelectLandIsEmpty() const;
    // The ways out of a road cell: neighbours whose road pictures join it.
    int roadDirections(CGPoint point) const;

    // ---- walking and square events (_walk.cpp) ----
    void startWalking();
    void checkWalkDirection();
    void walk();
    bool checkForMapEvent();
    bool checkLandsOwner(CGPoint landPos);
    void pauseWalking();
    void stopWalking();
    void goOnMove();
    void endOfWalking();
    BoardSeat* walker() const;  // the current seat, or null
    float stepTime() const;     // the walker's step time, at least kMinStepSeconds

    // ---- the game state the board reads ----
    // The colour of a land's owner (a character id): its seat's turn position 0..5, which
    // picks the owned land codes (102 + colour, 162 + colour) and the flag (222 + colour).
    // A character with no seat in the game is logged and drawn in colour 0.
    int ownerColour(int owner) const;
    int gameLevel() const;
    int gameRoundCount() const;
    std::vector<int> gamePlayTurnIds() const;

protected:
    void onAwake() override;
    void onUpdate() override;      // the tap step and dragging
    void onLateUpdate() override;  // following and easing, after the tweens

private:
    bool inGrid(int l, int x, int y) const {  // a cell of a layer that was read
        return l >= 0 && l < NumL && x >= 0 && y >= 0 && x < Num0 && y < Num1;
    }
    std::size_t cellIndex(int x, int y) const {  // x + y * Num0 of a cell inside the grid
        return static_cast<std::size_t>(x) +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(Num0);
    }
    void clearGrid();
    NPC& placeFigure(int npcid, CGPoint point);
    void markLand(engine::GameObject& sender, const BuildData& land);
    static std::optional<CGPoint> cellOfName(const std::string& name);
    void loadCellImage(int l, int x, int y);
    void loadBackground();
    bool wasDown_ = false;  // the finger was down on the previous frame
    // camera()'s look-up among the play object's behaviours, kept while their number stays.
    mutable engine::Ref<engine::Camera> ownCamera_;
    mutable std::size_t ownCameraLookedAt_ = SIZE_MAX;
};

}  // namespace game
