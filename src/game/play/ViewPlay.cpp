#include "game/play/ViewPlay.h"

#include "engine/core/Runtime.h"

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
}  // namespace

// Each part of the turn flow registers the operations it is called by name through.
ENGINE_OPS(ViewPlay) {
    ViewPlay::addSetupOps(ops);
    ViewPlay::addRoundOps(ops);
    ViewPlay::addBoardOps(ops);
}

void ViewPlay::onAwake() {
    delegates = this;
}

void ViewPlay::onStart() {}

void ViewPlay::onDestroy() {
    if (delegates == this) delegates = nullptr;
}

}  // namespace game
