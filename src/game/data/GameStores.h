#pragma once
// Where the data layer finds the preference stores: the engine::Stores service of the live
// runtime. Without a runtime or without the service every read gives its default and every
// write is dropped, with one error logged per runtime, so a missing store never crashes.

#include <functional>

#include "engine/store/Stores.h"

namespace game {

class GameStores {
public:
    GameStores() = delete;

    static engine::Stores* find();         // the service, or null (logged once)
    static engine::PrefStore* plain();     // the plain store, or null
    static engine::SealedStore* sealed();  // the sealed store, or null
    // Runs fn as one transaction of both stores, or plainly when there are none.
    static void transaction(const std::function<void()>& fn);
};

}  // namespace game
