/*
 * Keeps the object tree and answers questions about it: lookups, world transforms and the active
 * state. A child is owned by its parent's list and a root by the scene's, and setParent moves
 * ownership between those lists. setParent and setActive report to the scene, whose hierarchy
 * epoch tells activeInHierarchy when its cached answer is stale. Searches pass over objects and
 * behaviours whose destruction was requested, since these can still be in the lists.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::~GameObject() = default;

// Walks up the parents only when the epoch has moved; each ancestor asked caches its own answer
// too, so siblings share that work.
bool GameObject::activeInHierarchy() const {
    const std::uint64_t epoch = scene_->hierarchyEpoch();
    if (activeEpoch_ != epoch) {
        activeCached_ =
            active_ && !destroyRequested_ && (parent_ == nullptr || parent_->activeInHierarchy());
        activeEpoch_ = epoch;
    }
    return activeCached_;
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    scene_->hierarchyChanged();
}

GameObject& GameObject::createChild(std::string name) {
    return scene_->createObject(std::move(name), this);
}

void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p != nullptr; p = p->parent_)
        if (p == this) return;  // would make a cycle
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& c) { return c.get() == this; });
    if (it == from.end()) return;
    // Takes ownership before the erase, which would otherwise destroy this object in the middle of
    // its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));
    scene_->hierarchyChanged();
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (!c->destroyRequested_ && c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->destroyRequested_) continue;
        if (c->name_ == name) return c.get();
        if (GameObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

Vec3 GameObject::worldScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
        s.z *= p->localScale.z;
    }
    return s;
}

// Works outward from the parent: local x 2 under a parent at x 10 with scale 3 gives 10 + 2 * 3 =
// 16, which the next ancestor scales and shifts in turn.
Vec3 GameObject::worldPosition() const {
    Vec3 w = localPosition;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        w.x = p->localPosition.x + w.x * p->localScale.x;
        w.y = p->localPosition.y + w.y * p->localScale.y;
        w.z = p->localPosition.z + w.z * p->localScale.z;
    }
    return w;
}

Behaviour* GameObject::getComponent(std::string_view className) const {
    for (const auto& c : components_)
        if (!c->destroyRequested_ && className == c->className()) return c.get();
    return nullptr;
}

void GameObject::destroy() {
    if (destroyRequested_) return;
    Runtime& rt = scene_->runtime();
    scene_->requestDestroy(*this);
    // Within a callback the flush is left for later, so the running code does not lose its object
    // here.
    if (rt.callbackDepth() == 0) scene_->flushDestroyed();
}

void GameObject::attach(std::unique_ptr<Behaviour> b) {
    Behaviour& ref = *b;
    ref.object_ = this;
    ref.runtime_ = &scene_->runtime();
    components_.push_back(std::move(b));
    scene_->registerBehaviour(ref);
    scene_->runtime().dispatch([&ref] {
        // onAwake may disable or destroy the behaviour, so both flags are read after it.
        ref.onAwake();
        if (ref.enabled_ && !ref.destroyRequested_) ref.onEnable();
    });
}

}  // namespace engine
