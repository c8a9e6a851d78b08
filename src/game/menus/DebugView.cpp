/*
 * Draws a grid of test buttons over the running game and applies each press directly to the game
 * data or to the seat whose turn it is, then asks the board to redraw the part concerned.
 * DebugSwitch watches the typed text and opens the panel through DebugView::create. Both install
 * and create test for a development run, so neither relies on the other for that. The actions look
 * up the game data and the seat afresh on each press and do nothing when these are missing.
 */
#include "game/menus/DebugView.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

// The one panel, set in onAwake; DebugSwitch also reads it to see whether the panel is open.
DebugView* DebugView::_staticView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.DebugView",
                                         [] { DebugView::_staticView = nullptr; });
    return true;
}();

// A borrowed pointer, null when there is no root controller or no game data. Callers must test it
// and should not keep it.
GameData* gamedata() {
    RootViewController* root = RootViewController::shareDelegate;
    return root != nullptr ? root->gamedata.get() : nullptr;
}

// Matched by index with the actions and amounts arrays in drawView, so a new button needs an entry
// at the same place in all three.
constexpr std::array<const char*, 6> kMoneyButtons{"cash+1W", "cash-1W",   "bank+1W",
                                                   "bank-1W", "cash+100W", "bank+100W"};
}  // namespace

ENGINE_OPS(DebugView) {}
ENGINE_OPS(DebugSwitch) {}

bool DebugView::developerRun(engine::Runtime& rt) {
    // Without a platform service the run counts as an ordinary one and the panel stays away.
    const auto* platform = rt.services().find<engine::Platform>();
    return platform != nullptr && platform->facts.isEditor;
}

void DebugView::create() {
    (void)kReset;
    engine::Runtime* rt = engine::Runtime::current();
    // Tested here as well as in DebugSwitch::install, so a call from elsewhere cannot open the
    // panel in an ordinary run.
    if (rt == nullptr || !developerRun(*rt)) return;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<DebugView>();
    }
    if (_staticView != nullptr) _staticView->expireView();
}

void DebugView::onAwake() {
    _staticView = this;
    backgroundSrc = "00";
    defaultTransition = Transition::None;
}

void DebugView::OnDestroy() {
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

// ---- The actions -----------------------------------------------------------------------------

Char* DebugView::currentSeat() const {
    // Goes from turn to seat in two steps: whosTurn is an index into playTurnIds, and the id found
    // there is matched against the Char components. With playTurnIds {3, 1} and whosTurn 1 it
    // looks for the seat whose _id is 1.
    const GameData* gd = gamedata();
    engine::GameObject* play = playObject();
    if (gd == nullptr || play == nullptr || gd->whosTurn < 0 ||
        gd->whosTurn >= static_cast<int>(gd->playTurnIds.size()))
        return nullptr;
    const int id = gd->playTurnIds[static_cast<std::size_t>(gd->whosTurn)];
    // A seat already marked for destruction can still be among the components, so it is skipped.
    for (const auto& c : play->components())
        if (auto* seat = dynamic_cast<Char*>(c.get());
            seat != nullptr && !seat->destroyRequested() && seat->_id == id)
            return seat;
    return nullptr;
}

void DebugView::refreshBoard(const char* op) {
    // The board is found by class name and the operation called by its name, so a misspelt name
    // shows up only in the log. The change to the data stands even if no board answers.
    engine::Behaviour* board = runtime().scene().findLive("MainInfoView");
    if (board == nullptr || !board->callNow(op))
        engine::logInfo("developer panel: no board to refresh");
}

void DebugView::toggleAI() {
    Char* seat = currentSeat();
    if (seat == nullptr) return;
    // The two flags move together. A seat using the computer goes back to the player; one that
    // does not is switched over unless isRealAI holds, in which case it is left as it is.
    if (seat->useAI) {
        seat->isAI = false;
        seat->useAI = false;
    } else if (!seat->isRealAI()) {
        seat->isAI = true;
        seat->useAI = true;
    }
    refreshBoard("updateCharInfo");
}

void DebugView::addDay() {
    GameData* gd = gamedata();
    if (gd == nullptr) return;
    // A day is one step of roundCount but one step of round for each entry in the turn order: with
    // four ids, roundCount grows by 1 and round by 4. Changing only one would put the two counters
    // out of step.
    gd->roundCount += 1;
    gd->round += static_cast<int>(gd->playTurnIds.size());
    refreshBoard("updateRound");
}

void DebugView::giveCard(int cardId) {
    Char* seat = currentSeat();
    const GameData* gd = gamedata();
    if (seat == nullptr || gd == nullptr) return;
    // A full hand ignores the press, which keeps the seat within cardMax.
    if (static_cast<int>(seat->allCards.size()) >= gd->cardMax) return;
    seat->allCards.push_back(cardId);
    refreshBoard("updateCharInfo");
}

void DebugView::changeCash(int amount) {
    Char* seat = currentSeat();
    if (seat == nullptr) return;
    // The sum is made first and then held at zero: 4,000 in cash less 10,000 leaves 0, not a debt.
    seat->money = std::max(0, Game::plusInt(seat->money, amount));
    refreshBoard("updateCharInfo");
}

void DebugView::changeBank(int amount) {
    Char* seat = currentSeat();
    if (seat == nullptr) return;
    // The deposit follows the same rule as the cash, with its own floor at zero.
    seat->bank = std::max(0, Game::plusInt(seat->bank, amount));
    refreshBoard("updateCharInfo");
}

// ---- Drawing ---------------------------------------------------------------------------------

bool DebugView::gridButton(int index, const std::string& label) {
    // Fills downwards, then starts a new column. Index 12 with 11 rows is column 1, row 1, so x =
    // 10 + 112 = 122 and y = 10 + 52 = 62.
    const float x = 10 + static_cast<float>(index / kPerColumn) * (kButtonW + 2);
    const float y = 10 + static_cast<float>(index % kPerColumn) * (kButtonH + 2);
    const Rect r{x, y, kButtonW, kButtonH};
    fillRect(r, Color{0.15f, 0.12f, 0.25f, 0.8f});
    BorderLabel(r, label, TextAnchor::MiddleCenter, Color::white(), Color::black(), 2);
    // The button is given only its rectangle; its look comes from the fill and label drawn just
    // before.
    return Button(r);
}

void DebugView::drawView() {
    // Each call takes the next grid place whether or not it is pressed, so a press does not shift
    // the buttons after it.
    int i = 0;
    if (gridButton(i++, "use AI")) toggleAI();
    if (gridButton(i++, "Add day")) addDay();
    for (const int card : Constants::_USEFUL_CARD_)
        if (gridButton(i++, SYSTEM_MSG::msgType(_SYS_TEXT_CARD_NAME_, card))) giveCard(card);
    // Read across with the labels: entry 4, "cash+100W", pairs changeCash with 1,000,000, and
    // entry 5 pairs changeBank with the same amount.
    const std::array<void (DebugView::*)(int), 6> actions{
        &DebugView::changeCash, &DebugView::changeCash, &DebugView::changeBank,
        &DebugView::changeBank, &DebugView::changeCash, &DebugView::changeBank};
    constexpr std::array<int, 6> amounts{10'000, -10'000, 10'000, -10'000, 1'000'000, 1'000'000};
    for (std::size_t k = 0; k < kMoneyButtons.size(); ++k)
        if (gridButton(i++, kMoneyButtons[k])) (this->*actions[k])(amounts[k]);
    // Placed from the bottom right corner, not from the grid, so the number of cards does not move
    // it.
    const Rect exit{static_cast<float>(fullscreenWidth) - kButtonW - 10,
                    static_cast<float>(screenHeight) - kButtonH - 10, kButtonW, kButtonH};
    fillRect(exit, Color{0.6f, 0.1f, 0.1f, 0.8f});
    BorderLabel(exit, "exit", TextAnchor::MiddleCenter, Color::white(), Color::black(), 2);
    if (Button(exit)) exitView();
}

// ---- The switch's key ------------------------------------------------------------------------

void DebugSwitch::install(engine::Runtime& rt) {
    if (!DebugView::developerRun(rt)) return;
    // The object's name marks the watcher as installed, so a second call adds nothing.
    if (rt.scene().find(kObjectName) != nullptr) return;
    rt.scene().createObject(kObjectName).addComponent<DebugSwitch>();
}

void DebugSwitch::onUpdate() {
    // Looks for the typed character, not a key code, so it follows the keyboard layout.
    if (runtime().input().text.find('`') == std::string::npos) return;
    RootViewController* root = RootViewController::shareDelegate;
    if (root == nullptr || root->nowState != PLAY) return;
    // Only an enabled panel blocks the key; one that exists but is disabled is shown again by
    // create.
    if (DebugView::_staticView != nullptr && DebugView::_staticView->enabled()) return;
    DebugView::create();
}

}  // namespace game
