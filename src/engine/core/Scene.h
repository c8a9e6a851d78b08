#pragma once
// The scene: root objects, every live behaviour in creation order, and the queue of
// deferred destructions.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Runtime;

class Scene {
public:
    explicit Scene(Runtime& rt) : runtime_(rt) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject* find(std::string_view name) const;  // first object of that name, depth-first
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Behaviours in creation order; slots of destroyed ones are null until the frame ends.
    const std::vector<Behaviour*>& behaviours() const { return live_; }

    // Moves on whenever an object is activated or deactivated, moved to another parent or
    // marked for destruction, so GameObject::activeInHierarchy can keep its answer.
    std::uint64_t hierarchyEpoch() const { return hierarchyEpoch_; }
    void hierarchyChanged() { ++hierarchyEpoch_; }

    // The first behaviour, in creation order, whose class name is exactly `className` (a
    // subclass does not count) and that is not being destroyed; null when there is none.
    Behaviour* findLive(std::string_view className) const;

    void requestDestroy(Behaviour& b);
    void requestDestroy(GameObject& o);
    bool hasDeferred() const { return !pendingBehaviours_.empty() || !pendingObjects_.empty(); }
    void flushDestroyed();  // runs the queued destructions (the runtime calls it)
    void compact();         // drops the null slots (end of frame)
    void destroyAll();      // every object, with hooks (runtime teardown)

    Runtime& runtime() const { return runtime_; }

private:
    friend class GameObject;
    void registerBehaviour(Behaviour& b);
    void destroyBehaviourNow(Behaviour& b);
    void destroyObjectNow(GameObject& o);
    // Ends a behaviour without its hooks: the last resort when destroy hooks never stop
    // adding behaviours. Its refs, calls, sequences and scene slot go as in a destroy.
    void tearDownWithoutHooks(Behaviour& b);
    void collectBehaviours(GameObject& o, std::vector<Behaviour*>& out);
    static void collectObjects(GameObject& o, std::vector<GameObject*>& out);

    Runtime& runtime_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> live_;
    std::uint64_t hierarchyEpoch_ = 1;  // GameObject::activeEpoch_ starts behind it
    std::uint64_t nextId_ = 1;
    std::vector<Behaviour*> pendingBehaviours_;
    std::vector<GameObject*> pendingObjects_;
    bool flushing_ = false;
};

}  // namespace engine
