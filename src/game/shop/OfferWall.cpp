/*
 * Keeps the offer wall as a service of a runtime, wrapped in a private struct, so current() finds
 * it through whichever runtime is current.
 */
#include "game/shop/OfferWall.h"

#include "engine/core/Runtime.h"

namespace game {

namespace {

struct OfferWallService {
    std::unique_ptr<OfferWall> wall;
};

}  // namespace

void OfferWall::install(engine::Runtime& rt, std::unique_ptr<OfferWall> wall) {
    auto s = std::make_unique<OfferWallService>();
    s->wall = std::move(wall);
    rt.services().set<OfferWallService>(std::move(s));
}

void OfferWall::uninstall(engine::Runtime& rt) {
    rt.services().remove<OfferWallService>();
}

OfferWall* OfferWall::current() {
    engine::Runtime* rt = engine::Runtime::current();
    // Null without a current runtime or before install(), so callers have to test the result.
    OfferWallService* s = rt != nullptr ? rt->services().find<OfferWallService>() : nullptr;
    return s != nullptr ? s->wall.get() : nullptr;
}

}  // namespace game
