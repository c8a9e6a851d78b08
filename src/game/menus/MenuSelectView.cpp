/*
 * Offers four choices and a way back. Most taps become a state change on the root controller; the
 * shop opens its own view and resume runs as a coroutine. Each opening goes through expireView,
 * which reads save slot 0, and drawView then works from the flags it left. Resuming reads the
 * records first, switches the state and raises the curtain, waits, and then hands the records to
 * the live play controller.
 */
#include "game/menus/MenuSelectView.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/board/BackGroundView.h"
#include "game/data/SaveSlot.h"
#include "game/menus/LoadingView.h"
#include "game/menus/PlayLaunch.h"
#include "game/shell/RootViewController.h"
#include "game/shop/StoreView.h"

namespace game {

MenuSelectView* MenuSelectView::_MenuSelectView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.MenuSelectView",
                                         [] { MenuSelectView::_MenuSelectView = nullptr; });
    return true;
}();

RootViewController* root() {
    return RootViewController::shareDelegate;
}
}  // namespace

ENGINE_OPS(MenuSelectView) {
    ops.add("loadGame", &MenuSelectView::startLoadGame);
}

void MenuSelectView::create() {
    (void)kReset;
    if (_MenuSelectView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<MenuSelectView>();
    }
    // onAwake sets the pointer, so this second test covers both a view just added and one that was
    // there already.
    if (_MenuSelectView != nullptr) _MenuSelectView->expireView();
}

void MenuSelectView::onAwake() {
    _MenuSelectView = this;
    image_folder = "menu";
    backgroundSrc = "menu_bg";
    defaultTransition = Transition::None;
}

void MenuSelectView::expireView() {
    existData = false;
    dataRewardable = true;
    if (root() != nullptr && root()->gamedata) {
        const SlotSummary s = root()->gamedata->loadGameInfo(0);
        existData = s.state == SlotSummary::State::Ready;
        // The game id is element 1 and the map id element 4, hence the need for five elements. A
        // value that is not an integer is skipped: dataRewardable then stays true and contiMapid
        // keeps what an earlier opening left.
        if (existData && s.info.is_array() && s.info.size() > 4) {
            const auto& id = s.info[1];
            const auto& map = s.info[4];
            if (map.is_number_integer()) contiMapid = map.get<int>();
            if (id.is_number_integer())
                dataRewardable = root()->gamedata->isRewardableGameID(id.get<int>());
        }
    }
    isLoading = false;
    setEnabled(true);
}

void MenuSelectView::startLoadGame() {
    startSteps(loadGame());
}

engine::Task<> MenuSelectView::loadGame() {
    if (isLoading || root() == nullptr || !root()->gamedata) {
        engine::NextFrame frame = engine::nextFrame();
        co_await frame;
        co_return;
    }
    auto* launch = dynamic_cast<PlayLaunch*>(runtime().scene().findLive("ViewPlay"));
    if (launch == nullptr) {
        engine::logWarning("no play controller: the saved game cannot be resumed");
        co_return;
    }
    std::optional<engine::JsonValue> records = root()->gamedata->loadGame(0);
    // Leaving before isLoading is set lets the player tap resume again after a failed read. Once
    // set, it stays so until expireView clears it.
    if (!records) co_return;
    isLoading = true;
    root()->gamedata->contiGameId = 0;
    if (auto* board = dynamic_cast<BackGroundView*>(runtime().scene().findLive("BackGroundView")))
        board->initGameState();
    root()->setState(PLAY);
    LoadingView::create();
    // This view is closed by now; its steps go on.
    engine::WaitSeconds wait = engine::waitSeconds(0.75);
    co_await wait;
    // Looked up again because the controller found before the wait may be gone by now. The records
    // are a local of the coroutine, so they outlive the wait.
    if (auto* again = dynamic_cast<PlayLaunch*>(runtime().scene().findLive("ViewPlay")))
        again->initLoadGame(*records);
}

void MenuSelectView::drawView() {
    if (Button(170, 162, "menu_play")) {
        playSound("Effect 00002");
        if (root() != nullptr) root()->setState(SELECT);
    }
    if (Button(520, 162, "menu_resume", existData)) {
        playSound("Effect 00002");
        startLoadGame();
    }
    // Drawn after the resume button and at the same place, so it lies over it; the tap was already
    // handled above, so the game can still be resumed.
    if (!dataRewardable) drawImage(520, 162, "load_btn1");
    if (Button(170, 380, "menu_load")) {
        playSound("Effect 00002");
        if (root() != nullptr) root()->setState(LOADGAME);
    }
    if (Button(520, 380, "menu_store")) {
        playSound("Effect 00002");
        StoreView::create(10000);
    }
    if (Button(0, 0, "menu_back")) OnPressKeyBack();
}

void MenuSelectView::OnPressKeyBack() {
    playSound("Effect 00002");
    if (root() != nullptr) root()->setState(MENU);
}

void MenuSelectView::OnDestroy() {
    // Only the view that the pointer names clears it, so a newer view stays registered when an
    // older one goes.
    if (_MenuSelectView == this) _MenuSelectView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
