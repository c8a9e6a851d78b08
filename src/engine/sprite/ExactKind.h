#pragma once
// Exact kind queries. getComponent<T>() also finds classes derived from T; some rules need
// the exact class instead (the board's sprite container takes a sprite, but not a game
// class derived from one).

#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

// True when b is a T and not a class derived from T.
template <class T>
bool isExactly(const Behaviour& b) {
    return typeid(b) == typeid(T);
}

// The first live behaviour of `o` whose class is exactly T; null when none.
template <class T>
T* getExactComponent(const GameObject& o) {
    for (const auto& c : o.components()) {
        const Behaviour& b = *c;
        if (!b.destroyRequested() && typeid(b) == typeid(T)) return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace engine
