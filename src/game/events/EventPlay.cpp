#include "game/events/EventPlay.h"

#include "engine/core/Runtime.h"

namespace game {

// Set by the play controller when it wakes; every runtime starts without one.
EventPlay* EventPlay::play = nullptr;

namespace {
[[maybe_unused]] const bool kPlayReset = [] {
    engine::Runtime::registerStaticReset("game.EventPlay.play", [] { EventPlay::play = nullptr; });
    return true;
}();
}  // namespace

}  // namespace game
