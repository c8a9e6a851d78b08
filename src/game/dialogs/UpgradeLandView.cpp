/*
 * Turns an offer code into a price, a text line and pictures for one land, draws the dialog pass
 * by pass and settles the player's answer. create() leads to init(), which stores the offer and
 * the land's cell in fields that the later passes read. A button hit during a pass calls pressO()
 * or pressX(); a refusal for lack of money leaves the view open, and the other outcomes go through
 * endUpgradeEvent(). That method closes the view and chooses the follow-up from the seat's card,
 * its god and the land as it stands after the build.
 */
#include "game/dialogs/UpgradeLandView.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BuildData.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/dialogs/MainInfoView.h"
#include "game/map/MapCodes.h"
#include "game/players/Char.h"
#include "game/shell/ViewBase.h"

namespace game {

UpgradeLandView* UpgradeLandView::_UpgradeLandView = nullptr;

namespace {

// Runs during static initialisation and registers a reset that clears the instance pointer.
// Without it create() could call init() through a pointer left from before the reset.
[[maybe_unused]] const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("game.UpgradeLandView",
                                         [] { UpgradeLandView::_UpgradeLandView = nullptr; });
    return true;
}();

constexpr const char* kClick = "Effect 00003";

// The atlas of a map's land tiles and the suffix of their names.
struct TileAtlas {
    const char* atlas;
    const char* suffix;
    bool common;  // the common pack's atlas, looked up by the picture
};

// The last two groups share an atlas and an empty suffix and differ in the common flag alone,
// which decides whether choosePictures() also passes the picture's name to the atlas search.
TileAtlas tileAtlasFor(int level) {
    switch (level) {
        case _LEVEL_STAR_:
            return {"map_road_star_Atlas", "_star", false};
        case _LEVEL_QEL_:
        case _LEVEL_ZQK_:
        case _LEVEL_QEL5_IL_:
            return {"map_road_qel_Atlas", "_qel", false};
        case _LEVEL_WATER_:
            return {"map_road_water_Atlas", "_water", false};
        case _LEVEL_SEA_:
            return {"map_road_sea_Atlas", "_sea", false};
        case _LEVEL_EGYPT_:
            return {"map_road_egypt_Atlas", "_egypt", false};
        case _LEVEL_OAHU_:
        case _LEVEL_PARIS_:
        case _LEVEL_LONDON_:
        case _LEVEL_NIGHT_:
        case _LEVEL_HOTSPRING_:
        case _LEVEL_MIA_:
            return {"map_road_Atlas", "", false};
        default:
            return {"map_road_Atlas", "", true};
    }
}

}  // namespace

ENGINE_OPS(UpgradeLandView) {
    ops.add("pressO", &UpgradeLandView::pressO);
    ops.add("pressX", &UpgradeLandView::pressX);
}

void UpgradeLandView::create(int eventId, int whos) {
    if (_UpgradeLandView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        // onAwake() has to run inside addComponent(), since it sets the pointer that the init()
        // call below goes through.
        play->addComponent<UpgradeLandView>();
    }
    _UpgradeLandView->init(eventId, whos);
}

void UpgradeLandView::onAwake() {
    (void)kInstanceReset;
    image_folder = "landevent";
    _UpgradeLandView = this;
}

void UpgradeLandView::OnDestroy() {
    // The check keeps a late destroy of an old instance from clearing the pointer to a newer one.
    if (_UpgradeLandView == this) _UpgradeLandView = nullptr;
    BasicView::OnDestroy();
}

// ---- the offer ----

LandOffer UpgradeLandView::decodeOffer(int code, int buType) {
    // The remainder runs from 0 to 4, so floor 5 cannot be written directly and floor 0 needs the
    // correction below. Code 8 reads as kind 1, floor 3. Code 5 is kind 0, floor 5 on a small land
    // but kind 1, floor 0 on a tall one, and code 10 on a tall land is kind 1, floor 5. Code 0
    // stays kind 0, floor 0.
    LandOffer offer{code / 5, code % 5};
    if (offer.floor == 0) {
        // The top floor of a kind is written as the next kind at floor 0. On a tall land
        // kind 1 at floor 0 stays: it is the bare land, priced on the park's row.
        if (buType == 0 && offer.kind == 1)
            offer = {0, 5};
        else if (buType == 1 && offer.kind >= 2)
            offer = {offer.kind - 1, 5};
    }
    return offer;
}

int UpgradeLandView::offerCost(const LandOffer& offer, int landId) {
    // Kind 0 is priced by the land itself; the other kinds are priced by kind and floor, so landId
    // has no effect on them.
    return offer.kind == 0 ? MAPS_INFO::LandCost(landId, offer.floor)
                           : MAPS_INFO::TLandCost(offer.kind, offer.floor);
}

// Looks the land up by the cell init() stored, not by the board's present selection, so a
// selection that moves while the dialog is open does not change the land used here. The result is
// null without a controller or a board.
BuildData* UpgradeLandView::builddata() const {
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play ? play->board() : nullptr;
    return board ? board->getBuildData(landCell_) : nullptr;
}

void UpgradeLandView::init(int eventId, int whos) {
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play ? play->board() : nullptr;
    BuildData* land = board ? board->getBuildData(board->selectPoint) : nullptr;
    if (land == nullptr) {
        engine::logWarning("UpgradeLandView: no land at the selected cell");
        // The fields still describe the previous offer at this point, so a view that is showing it
        // is closed instead of staying up for another land.
        if (enabled()) exitViewWithAnimation(Transition::None);
        return;
    }
    landCell_ = board->selectPoint;
    _event_ = eventId;
    w = whos;
    const LandOffer offer = decodeOffer(eventId, land->buType);
    buildevent = offer.kind;
    floorevent = offer.floor;
    // Reset before the text below reads it, so a reopened kind screen starts on tile 0.
    _select_ = 0;
    // Every kind costs the same at floor 1, so the price holds for whichever kind the kind
    // screen then picks.
    cost = offerCost(offer, land->buLandId);
    price = Game::numberCommaFormat(cost);
    // Rows 0 to 4 of the build texts describe the five kinds, and the higher floors of
    // BUILD_DEVELOP follow at floor + 4: floor 2 reads row 6 and floor 5 reads row 9. Other offers
    // show the land's name.
    if (isKindScreen())
        info = SYSTEM_MSG::msgType(_SYS_TEXT_BUILD_, _select_);
    else if (buildevent == BUILD_DEVELOP && floorevent >= 2)
        info = SYSTEM_MSG::msgType(_SYS_TEXT_BUILD_, floorevent + 4);
    else
        info = SYSTEM_MSG::msgType(_SYS_TEXT_LAND_NAME_, land->buLandId);
    // Has to follow the assignments above, because it reads w and floorevent.
    choosePictures(*land, *board);
    setEnabled(true);
}

void UpgradeLandView::choosePictures(const BuildData& land, const BackGroundView& board) {
    const bool tall = land.buType == 1;
    const int colour = board.ownerColour(w);
    imageScale = tall ? 0.7f : 1.0f;
    const TileAtlas tiles = tileAtlasFor(board.gameLevel());
    // The number is the base for the land's size plus 1 plus the colour: on a small land of the
    // star map, colour 2 gives "map_", then MAP_B_BUILD_LAND + 3, then "_star@2x". The name must
    // be ready before the atlas search, which takes it for the common atlas.
    imagenameLand = "map_" +
                    std::to_string((tall ? MAP_T_BUILD_LAND : MAP_B_BUILD_LAND) + 1 + colour) +
                    tiles.suffix + "@2x";
    imagenameAtlas = ViewBase::findAtlas(
        runtime(), tiles.atlas, std::nullopt,
        tiles.common ? std::optional<std::string>(imagenameLand) : std::nullopt);
    // With a target floor the picture shows the building as it will be after the purchase. Tall
    // buildings take five pictures per kind, so kind 1 at floor 1 is MAP_T_BUILDING itself and
    // kind 2 at floor 1 is five further on. A small land starts at MAP_B_BUILDING for floor 1.
    if (floorevent >= 1) {
        const int number = tall ? MAP_T_BUILDING - 6 + land.buBuildingId * 5 + floorevent
                                : MAP_B_BUILDING - 1 + floorevent;
        imagenameBuild = "building_" + std::to_string(number) + "@2x";
        imagenameBuildAtlas =
            ViewBase::findAtlas(runtime(), "map_home_Atlas", std::nullopt, std::nullopt);
        position_build =
            tall ? BackGroundView::land_tall_build_pos : BackGroundView::land_build_pos;
    } else {
        // For bare land an icon in the seat's colour stands where the building would be.
        imagenameBuild = "building_" + std::to_string(MAP_BUILD_ICON + 1 + colour) + "@2x";
        imagenameBuildAtlas =
            ViewBase::findAtlas(runtime(), "map_charicon_Atlas", std::nullopt, std::nullopt);
        position_build = tall ? BackGroundView::land_onsale_pos : BackGroundView::land_build_pos;
    }
}

void UpgradeLandView::selectKind(int i) {
    if (i < 0 || i > 4) return;
    _select_ = i;
    // Gives kind i + 1 at floor 1: tile 0 makes code 6 and tile 4 makes code 26. It must change
    // together with buildevent, because pressO() uses buildevent for the free builds and hands
    // _event_ to the paid purchase.
    _event_ = i * 5 + 6;
    buildevent = i + 1;
    info = SYSTEM_MSG::msgType(_SYS_TEXT_BUILD_, i);
}

// ---- OK and close ----

void UpgradeLandView::pressO() {
    DialogPlay* play = DialogPlay::play;
    Char* seat = play ? play->getCurrChar() : nullptr;
    BuildData* land = builddata();
    // endUpgradeEvent() makes the same lookups, so in this case it closes the view and returns
    // without starting a follow-up.
    if (seat == nullptr || land == nullptr) {
        endUpgradeEvent(false);
        return;
    }
    // Tries the free builds in order, a helping god before the seat's card. Kind 0 skips them and
    // goes straight to payment, and so does an offer for which none of the branches applies.
    if (buildevent != 0) {
        const int god = seat->stickState();
        bool built = true;
        if (play->npcWorking() && (god == pGOD_ANGLE_S || god == pGOD_LUCK_L) &&
            land->buFloor == 0 && land->buType == 1) {
            land->buBuildingId = buildevent;  // the god builds it, free
            land->upgradeLand();
        } else if (seat->cardEventId == _CARD_BUILDUP_) {
            land->buBuildingId = buildevent;  // the builders raise it later
        } else if (seat->cardEventId == _CARD_ANGLE_) {
            land->buBuildingId = buildevent;
            land->upgradeLand();
        } else if (seat->cardEventId == _CARD_CHANGE_BUILD_) {
            land->changeBuildType(buildevent);
        } else {
            // No god or card covers this offer, so control falls through to the money check.
            built = false;
        }
        if (built) {
            endUpgradeEvent(true);
            playSound(kClick);
            return;
        }
    }
    // Having exactly the cost is enough. The return comes before any change to the land or the
    // turn, so OK can be pressed again.
    if (seat->money < cost) {
        SYSTEM_MSG::mylog("you don't have enough money!");
        playSound(kClick);
        // Say why nothing happened; the dialog stays open for the close button.
        showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_STR_, 13));
        return;
    }
    playSound("pay");
    // The board receives the raw code, not the decoded kind and floor.
    if (BackGroundView* board = play->board()) board->buyLand(_event_);
    endUpgradeEvent(true);
}

void UpgradeLandView::pressX() {
    playSound(kClick);
    endUpgradeEvent(false);
}

// Asked after the purchase, so the floor and isUpGradable() describe the land with its new
// building.
bool UpgradeLandView::godActsOnResult(const Char& seat, const BuildData& land) const {
    switch (seat.stickState()) {
        case pGOD_LUCK_S:
            // This god needs a building that can still rise, while pGOD_LUCK_L below also acts on
            // bare land.
            return land.buFloor > 0 && land.isUpGradable();
        case pGOD_LUCK_L:
            return land.buFloor == 0 || land.isUpGradable();
        case pGOD_UNLUCK_S:
            return land.buFloor > 0;
        case pGOD_UNLUCK_L:
            return true;
        case pGOD_ANGLE_S:
        case pGOD_DEVIEL_S:
            // For these two gods the controller decides; without a controller the answer is false.
            return DialogPlay::play && DialogPlay::play->checkNPCWork();
        default:
            return false;
    }
}

void UpgradeLandView::rowCheck(const BuildData& land) {
    // Used without a null check: endUpgradeEvent() has already returned if there is no controller.
    DialogPlay* play = DialogPlay::play;
    BackGroundView* board = play->board();
    if (board == nullptr) return;
    const auto same = static_cast<int>(board->caculateSequenceLand(land.buPos, true).lands.size());
    const int owner = land.buOwner;
    // The order gives a finished building priority over a street. With owner 2 and three lands in
    // the row, floor 5 announces entry 200 of the full-build family, floors 1 to 4 announce entry
    // 201 of the line family, and bare land announces its entry 200. Fewer than three lands below
    // floor 5 let the walk go on after 0.35 s.
    if (land.buFloor == 5) {
        playSound("Effect 00075");
        play->startSystemBoardEvent(_SYS_TEXT_FULL_BUILD_WORD_, owner * 100, owner, -1, {});
    } else if (same > 2 && land.buFloor > 0) {
        play->startSystemBoardEvent(_SYS_TEXT_LINE_BUILD_WORD_, owner * 100 + 1, owner, -1, {});
    } else if (same < 3) {
        board->callLater(&BackGroundView::goOnMove, 0.35);
    } else {
        play->startSystemBoardEvent(_SYS_TEXT_LINE_BUILD_WORD_, owner * 100, owner, -1, {});
    }
}

// Each path past the null checks must restart play in some way, by a board message, a timed call,
// the main bar or goOnMove(); a new branch without one would leave the turn standing.
void UpgradeLandView::endUpgradeEvent(bool buy) {
    DialogPlay* play = DialogPlay::play;
    if (play) play->setHappendEvent(_EVENT_NON_);
    exitViewWithAnimation(Transition::None);
    Char* seat = play ? play->getCurrChar() : nullptr;
    // Still reads landCell_ after the view's exit, so the exit must not free this component at
    // once.
    BuildData* land = builddata();
    BackGroundView* board = play ? play->board() : nullptr;
    if (seat == nullptr || land == nullptr || board == nullptr) return;
    // Evaluated after the build, so a centre chosen in this very dialog counts.
    const bool ownCentre = land->buOwner == seat->_id && land->buBuildingId == BUILD_DEVELOP;

    if (!buy) {
        if (seat->go_state != _DO_WALK_END) {
            // Opened by a card before the walk: the player has the bar again.
            if (MainInfoView* bar = MainInfoView::_MainInfoView) bar->openUserMainBar();
        } else if (play->checkNPCWork()) {
            // At the end of a walk a god with work to do comes before the seat's own centre, and
            // the centre before simply moving on.
            play->waitForSystemBoard(0.35, _SYS_TEXT_GOD_, seat->stickState(), -1, -1, {});
        } else if (ownCentre) {
            play->startDevelopEvent();
        } else {
            board->goOnMove();
        }
        return;
    }

    if (MainInfoView* bar = MainInfoView::_MainInfoView) bar->updateRound();
    const int card = seat->cardEventId;
    if (card == _CARD_CHANGE_BUILD_ || card == _CARD_ANGLE_) {
        // The card was used before the dice: the round starts again after the redraw.
        seat->throwCardId(card);
        // The redraw is queued at 0.175 s and the centre's event at 0.35 s, so the new picture is
        // up before that event opens.
        play->callPlayLater("waitForUpdateLandImage", 0.175);
        if (ownCentre)
            play->callPlayLater("startDevelopEvent", 0.35);
        else
            play->callPlayLater("startThisRound", 0.175);
        return;
    }
    // Here pressO() has set just the kind; the floors are left to the event started below, so no
    // redraw is queued.
    if (card == _CARD_BUILDUP_) {
        seat->throwCardId(card);
        play->startBuildManEvent();
        return;
    }
    play->callPlayLater("waitForUpdateLandImage", 0.175);
    if (play->npcWorking()) {
        // Cleared before the follow-up so that the god's help ends with this build. The message
        // entry is the seat's id times 100 plus the mood result, so seat 3 reads from 300 upwards.
        play->setNpcWorking(false);
        if (ownCentre)
            play->callPlayLater("startDevelopEvent", 0.35);
        else
            play->waitForSystemBoard(0.35, _SYS_TEXT_EVENT_WORD_,
                                     seat->_id * 100 + play->checkMoodEvent("godhelp"), seat->_id,
                                     -1, {});
    } else if (godActsOnResult(*seat, *land)) {
        play->waitForSystemBoard(0.35, _SYS_TEXT_GOD_, seat->stickState(), -1, -1, {});
    } else if (ownCentre) {
        play->callPlayLater("startDevelopEvent", 0.35);
    } else {
        // Reached when no card, god or centre claims the turn, which leaves the street check to
        // move the game on.
        rowCheck(*land);
    }
}

// ---- drawing ----

int UpgradeLandView::titleFrame(const BuildData& land) const {
    // Picks one of seven title frames: 0 for unowned land, 6 for owned tall land, and floor + 1
    // for an owned small land, so its floors 0 to 4 use frames 1 to 5.
    if (land.buOwner == -1) return 0;
    if (land.buType == 1) return 6;
    return land.buFloor + 1;
}

void UpgradeLandView::drawView() {
    if (isKindScreen())
        drawKindScreen();
    else
        drawUpgradeScreen();
}

void UpgradeLandView::drawKindScreen() {
    const Rect board = drawImage(480, 320, "chiose_build_board", TextAnchor::MiddleCenter);
    drawImage(board.x + board.width / 2, board.y + 30, "chiose_build_word",
              TextAnchor::UpperCenter);
    // Tiles stand 170 apart. The button is handled before the highlight is drawn, so a tapped tile
    // turns pink in the same pass, and the kind's picture comes last to stay on top of both
    // backgrounds.
    for (int i = 0; i < 5; ++i) {
        const float x = board.x + 30 + 170 * static_cast<float>(i);
        const float y = board.y + 204;
        if (Button(x, y, "chiose_grid_blue")) {
            playSound(kClick);
            selectKind(i);
        }
        if (i == _select_) drawImage(x, y, "chiose_grid_pink");
        drawFrameImage(x, y, "chiose_build", i, 5, 1);
    }
    Label(Rect{board.x + 60, board.y + 90, 780, 90}, info, Color::black(),
          TextAnchor::MiddleCenter);
    if (Button(board.x + board.width / 2, board.y + 370, "ok", TextAnchor::UpperCenter)) pressO();
    if (Button(board.xMax() - 15, board.y + 10, "exit", TextAnchor::UpperRight)) pressX();
}

void UpgradeLandView::drawUpgradeScreen() {
    const Rect board = drawImage(480, 320, "upgrade_board", TextAnchor::MiddleCenter);
    const float tx = board.x + 146, ty = board.y + 278;
    drawAtlasPicture(imagenameAtlas, imagenameLand, tx, ty, TextAnchor::UpperLeft, imageScale);
    // The building's offset is scaled along with the picture; on a tall land at 0.7 an offset of
    // 10 becomes 7, which keeps the building on its tile.
    drawAtlasPicture(imagenameBuildAtlas, imagenameBuild, tx + imageScale * position_build.x,
                     ty + imageScale * position_build.y, TextAnchor::UpperLeft, imageScale);
    // The land is looked up in each pass, and the title is left out when it cannot be found.
    if (const BuildData* land = builddata())
        drawFrameImage(board.x + 106, board.y + 50, "upgrade_word", titleFrame(*land), 1, 7);
    Label(Rect{board.x + 400, board.y + 140, 240, 80}, price, Color::black(),
          TextAnchor::MiddleLeft);
    Label(Rect{board.x + 310, board.y + 242, 330, 100}, info, Color::black(),
          TextAnchor::MiddleCenter);
    if (Button(board.x + 490, board.y + 350, "ok", TextAnchor::UpperCenter)) pressO();
    if (Button(board.xMax() - 15, board.y + 10, "exit", TextAnchor::UpperRight)) pressX();
}

}  // namespace game
