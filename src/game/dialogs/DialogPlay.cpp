#include "game/dialogs/DialogPlay.h"

#include "engine/core/Runtime.h"

namespace game {

// Set by the play controller when it wakes; every runtime starts without one.
DialogPlay* DialogPlay::play = nullptr;

namespace {
[[maybe_unused]] const bool kPlayReset = [] {
    engine::Runtime::registerStaticReset("game.DialogPlay.play",
                                         [] { DialogPlay::play = nullptr; });
    return true;
}();
}  // namespace

}  // namespace game
