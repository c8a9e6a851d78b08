#include "game/play/ViewPlay.h"

#include <memory>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"
#include "game/data/SlotParts.h"
#include "game/menus/LoadingView.h"
#include "game/players/CharSeatParts.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"

namespace game {

ViewPlay* ViewPlay::delegates = nullptr;
BackGroundView* ViewPlay::imgBG = nullptr;

namespace {
const bool kStaticsReset = [] {
    engine::Runtime::registerStaticReset("game.ViewPlay", [] {
        ViewPlay::delegates = nullptr;
        ViewPlay::imgBG = nullptr;
    });
    return true;
}();

// The board record of a save slot over the board view. A record is loaded over the map of
// its level; when the board refuses it, the board read before is put back as it was, so a
// refused slot changes nothing.
class BoardViewRecord : public BoardRecord {
public:
    engine::JsonValue saveBoard() const override {
        const BackGroundView* board = ViewPlay::imgBG;
        return board != nullptr ? board->saveData() : engine::JsonValue::array();
    }

    bool loadBoard(int level, const engine::JsonValue& record) override {
        BackGroundView* board = ViewPlay::imgBG;
        GameData* gd = GameData::current();
        if (board == nullptr || gd == nullptr) return false;
        const LEVEL_ID before = gd->level;
        const bool hadMap = board->Num0 > 0;
        const engine::JsonValue kept = hadMap ? board->saveData() : engine::JsonValue();
        gd->level = static_cast<LEVEL_ID>(level);
        if (board->readMapData() && board->loadData(record)) return true;
        gd->level = before;
        if (!hadMap || !board->readMapData() || !board->loadData(kept)) board->initGameState();
        return false;
    }
};
}  // namespace

// Each part of the turn flow registers the operations it is called by name through.
ENGINE_OPS(ViewPlay) {
    ViewPlay::addSetupOps(ops);
    ViewPlay::addRoundOps(ops);
    ViewPlay::addBoardOps(ops);
    ViewPlay::addDialogOps(ops);
    ViewPlay::addSquareDialogOps(ops);
    ViewPlay::addCardOps(ops);
}

void ViewPlay::onAwake() {
    delegates = this;
    DialogPlay::play = this;
    EventPlay::play = this;
    engine::GameObject& obj = gameObject();
    BasicView::setPlayObject(&obj);
    // The information board comes first: every sound relay of the root controller plays
    // through it. Where its class is not registered (bare tests) the turn flow runs
    // without it.
    if (runtime().classes().has("MainInfoView") && obj.getComponent("MainInfoView") == nullptr)
        runtime().classes().create("MainInfoView", obj);
    BackGroundView* board = obj.getComponent<BackGroundView>();
    if (board == nullptr) board = &obj.addComponent<BackGroundView>();
    imgBG = board;
    boardRef_ = board;
    board->play = this;
    registerSlotParts();
}

void ViewPlay::onStart() {
    ViewBase::onStart();
    RootViewController* root = RootViewController::shareDelegate;
    if (root != nullptr) MyAppStore::create(root->gameObject());
    // Full-screen mode is the window's own setting here; nothing to switch off.
    if (root != nullptr) root->wakeupAd();
    LoadingView::create();
    if (imgBG != nullptr) imgBG->setEnabled(true);
    if (root != nullptr) root->RequestInterstitial();
}

void ViewPlay::onDestroy() {
    // When the play object goes, its board may be gone before the controller: the static
    // pointer is only trusted while the board still lives.
    BackGroundView* board = boardRef_.get();
    if (imgBG == board || board == nullptr) imgBG = board;
    clearAllChar();
    removeSlotParts();
    if (board != nullptr && board->play == this) board->play = nullptr;
    if (delegates == this) delegates = nullptr;
    if (DialogPlay::play == this) DialogPlay::play = nullptr;
    if (EventPlay::play == this) EventPlay::play = nullptr;
}

void ViewPlay::registerSlotParts() {
    engine::Services& services = runtime().services();
    services.set<SeatRecords>(std::make_unique<CharSeatRecords>(*this));
    services.set<PlaySeats>(std::make_unique<CharPlaySeats>(*this));
    services.set<BoardRecord>(std::make_unique<BoardViewRecord>());
}

void ViewPlay::removeSlotParts() {
    engine::Services& services = runtime().services();
    services.remove<SeatRecords>();
    services.remove<PlaySeats>();
    services.remove<BoardRecord>();
}

}  // namespace game
