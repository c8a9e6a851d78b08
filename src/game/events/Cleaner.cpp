/*
 * Sweeps a sprite along a list of road cells taken once at the start, sending away the figures it
 * meets. startClear handles one cell and queues itself again until the countdown in cleanStep runs
 * out or the list does, then endCleaner restarts the round. The walk speed serves as both the
 * length of each move and the wait before the next, so the two stay in step.
 */
#include "game/events/Cleaner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/NPC.h"
#include "game/data/GameData.h"
#include "game/events/EventFrame.h"

namespace game {

Cleaner* Cleaner::_Cleaner = nullptr;

namespace {
// Registered during static initialisation, so a runtime reset of statics also drops this pointer
// and no instance from before the reset stays reachable.
[[maybe_unused]] const bool kReset = [] {
    engine::Runtime::registerStaticReset("game.Cleaner", [] { Cleaner::_Cleaner = nullptr; });
    return true;
}();

double walkSpeed() {
    const GameData* gd = GameData::current();
    return static_cast<double>(gd != nullptr ? gd->walkSpeed : GameData::kDefaultWalkSpeed);
}
}  // namespace

ENGINE_OPS(Cleaner) {
    ops.add("startClear", &Cleaner::startClear);
    ops.add("endCleaner", &Cleaner::endCleaner);
}

void Cleaner::create() {
    if (Cleaner* c = EventFrame::begin(_Cleaner)) c->expireView();
}

void Cleaner::expireView() {
    BackGroundView* bg = board();
    Char* current = currentSeat();
    cleanStep = kCells;
    nowPos = current != nullptr ? current->currPos : CGPoint{};
    // Without a current seat the list is empty, and the first startClear then goes straight to its
    // short-road ending.
    next20Arr =
        current != nullptr ? current->checkForNextStep(kCells, true) : std::vector<NextStep>{};
    sprite = makeSprite("cleaner");
    engine::SpriteRenderer* s = sprite ? getSprite(*sprite) : nullptr;
    if (bg != nullptr && s != nullptr) {
        const engine::GuiVec2 p = bg->getMapPosWithPoint(nowPos);
        const int x = static_cast<int>(nowPos.x), y = static_cast<int>(nowPos.y);
        bg->placeSprite(*s, std::trunc(p.x + 92), std::trunc(p.y),
                        BackGroundView::mapDepth(2, x, y, 0));
    }
    sound("cleaner");
    startClear();
    setEnabled(true);
}

void Cleaner::startClear() {
    // The countdown turned into a list index: cleanStep 10 gives 0 and cleanStep 1 gives 9. On a
    // road of 6 cells the seventh call has index 6 and ends the sweep.
    const auto index = static_cast<std::size_t>(kCells - cleanStep);
    // Drops any step still queued, so two chains cannot advance the sweep at once.
    cancelPending();
    if (index >= next20Arr.size()) {
        // The road ahead was shorter than the sweep: it ends where the road did.
        engine::logWarning("Cleaner: no cell " + std::to_string(index) + " ahead");
        cleanStep = 0;
        callLater(&Cleaner::endCleaner, walkSpeed());
        return;
    }
    const NextStep& step = next20Arr[index];
    nowPos = CGPoint(static_cast<float>(step.x), static_cast<float>(step.y));
    static constexpr const char* kClips[] = {"cleaner_a", "cleaner_b", "cleaner_c", "cleaner_d"};
    // The facing is clamped to 0 to 3 to keep the lookup inside the four clip names.
    playClip(sprite.get(), kClips[static_cast<std::size_t>(std::clamp(step.facing, 0, 3))]);
    BackGroundView* bg = board();
    if (bg != nullptr) {
        // One cell a walk-speed interval: the move takes the interval.
        if (sprite) bg->moveImageView(*sprite, nowPos, static_cast<float>(walkSpeed()));
        for (NPC* figure : bg->getNPCsAt(nowPos)) figure->goAwayAnimation(step.facing);
    }
    // Counted down before the test, so the tenth cell leaves 0 and queues the end, which still
    // waits one interval for that last move to finish.
    cleanStep -= 1;
    if (cleanStep <= 0)
        callLater(&Cleaner::endCleaner, walkSpeed());
    else
        callLater(&Cleaner::startClear, walkSpeed());
}

void Cleaner::endCleaner() {
    exitView();
    if (play() != nullptr) play()->startThisRound();
}

void Cleaner::onAwake() {
    _Cleaner = this;
}

void Cleaner::onDestroy() {
    if (_Cleaner == this) _Cleaner = nullptr;
    BackGroundView* bg = spriteBoard();
    BoardEvent::onDestroy();  // the sprite leaves the container
    // The seat is looked up only when there is a board, so the null test on current below also
    // guards the use of bg. The board itself is fetched before the base teardown.
    Char* current = bg != nullptr ? currentSeat() : nullptr;
    if (current != nullptr) bg->moveScreenToPoint(current->currPos);
}

}  // namespace game
