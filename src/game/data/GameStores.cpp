/*
 * Looks up the stores service of the current runtime afresh on each call, so no pointer is kept
 * here from one runtime to the next. The plain and sealed accessors share one lookup, which logs
 * the first miss.
 */
#include "game/data/GameStores.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {

// Set by the first failed find(), so that later misses stay quiet until the static reset clears
// it.
bool g_reportedMissing = false;

[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.GameStores", [] { g_reportedMissing = false; });
    return true;
}();

}  // namespace

engine::Stores* GameStores::find() {
    engine::Runtime* rt = engine::Runtime::current();
    engine::Stores* stores = rt != nullptr ? rt->services().find<engine::Stores>() : nullptr;
    if (stores == nullptr && !g_reportedMissing) {
        g_reportedMissing = true;
        engine::logError(
            "game data: the preference stores are not open; settings and owned items are not kept");
    }
    return stores;
}

engine::PrefStore* GameStores::plain() {
    engine::Stores* s = find();
    return s != nullptr ? &s->plain() : nullptr;
}

engine::SealedStore* GameStores::sealed() {
    engine::Stores* s = find();
    return s != nullptr ? &s->sealed() : nullptr;
}

void GameStores::transaction(const std::function<void()>& fn) {
    engine::Runtime* rt = engine::Runtime::current();
    // Looked up here and not through find(), so a missing service logs nothing; fn still runs,
    // only without a transaction around it.
    engine::Stores* stores = rt != nullptr ? rt->services().find<engine::Stores>() : nullptr;
    if (stores != nullptr) {
        stores->transaction(fn);
    } else {
        fn();
    }
}

}  // namespace game
