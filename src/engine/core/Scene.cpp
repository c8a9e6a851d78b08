/*
 * Owns the object tree and splits destruction in two: requestDestroy only marks and queues, and
 * flushDestroyed later runs the hooks and frees the memory, so a callback can ask for its own end
 * while it still runs. live_ and both queues hold plain pointers to things the tree owns, so a
 * pointer has to leave them before its target is freed. destroyAll repeats this path at teardown
 * and drops the hooks if objects keep appearing.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::~Scene() {
    destroyAll();
}

// The returned reference survives later additions: a growing vector moves the owning pointers, not
// the objects.
GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return ref;
}

GameObject* Scene::find(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->destroyRequested_) continue;
        if (r->name_ == name) return r.get();
        if (GameObject* d = r->findDescendant(name)) return d;
    }
    return nullptr;
}

Behaviour* Scene::findLive(std::string_view className) const {
    for (Behaviour* b : live_)
        if (b != nullptr && !b->destroyRequested() && className == b->className()) return b;
    return nullptr;
}

void Scene::registerBehaviour(Behaviour& b) {
    b.id_ = nextId_++;
    live_.push_back(&b);
}

void Scene::requestDestroy(Behaviour& b) {
    if (b.destroyRequested_) return;
    b.destroyRequested_ = true;
    pendingBehaviours_.push_back(&b);
}

void Scene::requestDestroy(GameObject& o) {
    if (o.destroyRequested_) return;
    o.destroyRequested_ = true;
    hierarchyChanged();
    pendingObjects_.push_back(&o);
}

// Children come before the object's own components, so a child's behaviours get their destroy
// hooks before its parent's.
void Scene::collectBehaviours(GameObject& o, std::vector<Behaviour*>& out) {
    for (auto& c : o.children_) collectBehaviours(*c, out);
    for (auto& b : o.components_) out.push_back(b.get());
}

void Scene::collectObjects(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.children_) collectObjects(*c, out);
}

namespace {
// How often an object's destruction collects its behaviours again because destroy hooks
// added new ones; past this the hooks would never stop.
constexpr int kDestroyPasses = 16;
}  // namespace

void Scene::destroyBehaviourNow(Behaviour& b) {
    if (b.destroyed_) return;
    // Set before the hooks run, so a nested attempt to destroy b returns at the check above.
    b.destroyed_ = true;
    b.destroyRequested_ = true;
    b.releaseRefs();
    Runtime& rt = runtime_;
    rt.dispatch([&b] {
        if (b.enabled_) {
            b.enabled_ = false;
            b.onDisable();
        }
        b.onDestroy();
    });
    tearDownWithoutHooks(b);
}

void Scene::tearDownWithoutHooks(Behaviour& b) {
    b.destroyed_ = true;
    b.destroyRequested_ = true;
    b.enabled_ = false;
    b.releaseRefs();
    // Timed calls and sequences must let go of b before the erase below frees it.
    runtime_.scheduler().cancelAll(b);
    runtime_.steps().stopAll(&b);
    auto slot = std::find(live_.begin(), live_.end(), &b);
    // Nulled rather than erased, because the runtime's passes hold indices into live_ during a
    // frame.
    if (slot != live_.end()) *slot = nullptr;
    std::erase(pendingBehaviours_, &b);  // a hook may have asked again
    auto& comps = b.object_->components_;
    auto it =
        std::find_if(comps.begin(), comps.end(), [&b](const auto& c) { return c.get() == &b; });
    if (it != comps.end()) comps.erase(it);  // deletes b
}

void Scene::destroyObjectNow(GameObject& o) {
    {
        std::vector<GameObject*> objects;
        collectObjects(o, objects);
        // The whole subtree as it stands is marked before the first hook runs, so hooks see all of
        // it as dying.
        for (GameObject* p : objects) {
            p->destroyRequested_ = true;
            p->releaseRefs();
        }
        hierarchyChanged();
    }
    // Destroy hooks may add behaviours or children to the dying object: repeat until empty.
    for (int pass = 0;; ++pass) {
        std::vector<Behaviour*> all;
        collectBehaviours(o, all);
        if (all.empty()) break;
        // Passes 0 to 15 run the hooks; behaviours still found at pass 16 are ended without them,
        // which bounds the loop.
        if (pass == kDestroyPasses) {
            contractViolation("destroying \"" + o.name_ +
                              "\": destroy hooks still add behaviours after " +
                              std::to_string(kDestroyPasses) + " passes; " +
                              std::to_string(all.size()) + " torn down without their hooks");
            for (Behaviour* b : all) tearDownWithoutHooks(*b);
            break;
        }
        for (Behaviour* b : all) destroyBehaviourNow(*b);
    }
    // Forget every queued request that points into this subtree, children a hook made too.
    std::vector<GameObject*> objects;
    collectObjects(o, objects);
    // The erase below frees these objects, and flushDestroyed would otherwise follow a dangling
    // pointer.
    std::erase_if(pendingObjects_, [&objects](GameObject* p) {
        return std::find(objects.begin(), objects.end(), p) != objects.end();
    });
    auto& from = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(from.begin(), from.end(), [&o](const auto& c) { return c.get() == &o; });
    if (it != from.end()) from.erase(it);  // deletes o and its children
}

void Scene::flushDestroyed() {
    // Destroy hooks run as callbacks, so leaveCallback can come back here in mid-flush; the outer
    // loop picks up what they queued.
    if (flushing_) return;
    flushing_ = true;
    while (!pendingBehaviours_.empty() || !pendingObjects_.empty()) {
        // Behaviours go first and the queues are read afresh each round, so a behaviour queued by
        // a hook is dealt with before the next queued object.
        if (!pendingBehaviours_.empty()) {
            Behaviour* b = pendingBehaviours_.front();
            pendingBehaviours_.erase(pendingBehaviours_.begin());
            destroyBehaviourNow(*b);
            continue;
        }
        GameObject* o = pendingObjects_.front();
        pendingObjects_.erase(pendingObjects_.begin());
        // Behaviours of this object queued on their own are handled by the object now.
        std::vector<Behaviour*> inside;
        collectBehaviours(*o, inside);
        std::erase_if(pendingBehaviours_, [&inside](Behaviour* b) {
            return std::find(inside.begin(), inside.end(), b) != inside.end();
        });
        // Walks up the parents of each queued object: with parent P and child C both queued and P
        // taken first, C leads to P and is dropped, since destroying P frees C too.
        std::erase_if(pendingObjects_, [o](GameObject* p) {
            for (GameObject* q = p; q != nullptr; q = q->parent_)
                if (q == o) return true;
            return false;
        });
        destroyObjectNow(*o);
    }
    flushing_ = false;
}

void Scene::compact() {
    std::erase(live_, nullptr);
}

void Scene::destroyAll() {
    for (auto& r : roots_) requestDestroy(*r);
    // At most eight rounds; each flushes, then marks the roots that destroy hooks created. Roots
    // already marked are not queued again.
    for (int guard = 0; guard < 8 && (!roots_.empty() || hasDeferred()); ++guard) {
        flushDestroyed();
        for (auto& r : roots_) requestDestroy(*r);  // objects made by destroy hooks
    }
    if (!roots_.empty()) {
        // Destroy hooks keep making objects: end the rest without hooks, so nothing the
        // scheduler, the step runner or a Ref knows outlives its memory.
        std::vector<Behaviour*> left;
        for (auto& r : roots_) collectBehaviours(*r, left);
        contractViolation("runtime teardown: destroy hooks keep making objects; " +
                          std::to_string(roots_.size()) + " objects and " +
                          std::to_string(left.size()) +
                          " behaviours torn down without their hooks");
        for (Behaviour* b : left) tearDownWithoutHooks(*b);
    }
    // The queues are emptied before the objects they may point to are freed.
    pendingBehaviours_.clear();
    pendingObjects_.clear();
    roots_.clear();
    compact();
}

}  // namespace engine
