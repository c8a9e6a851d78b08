#pragma once
// A scene object: a name, an active flag, a parent, children, a local position and scale,
// and behaviours. Objects are made and owned by the Scene; destruction is deferred. Keep
// one across frames as an ObjectRef (engine/core/Ref.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Scene;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

class GameObject : public RefTarget {
public:
    GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    bool activeSelf() const { return active_; }
    void setActive(bool on);
    bool activeInHierarchy() const;
    bool destroyRequested() const { return destroyRequested_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& createChild(std::string name);                // a new child, active, at the origin
    void setParent(GameObject* newParent);                    // keeps the local position
    GameObject* findChild(std::string_view name) const;       // direct child by name
    GameObject* findDescendant(std::string_view name) const;  // depth-first, self excluded

    Vec3 localPosition;          // relative to the parent
    Vec3 localScale{1, 1, 1};    // a negative x mirrors
    Vec3 worldPosition() const;  // through the parents' positions and scales
    Vec3 worldScale() const;

    // Adds a behaviour; its wake and enable hooks have run when this returns.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *p;
        attach(std::move(p));
        return ref;
    }
    template <class T>
    T* getComponent() const {  // the first behaviour that is a T (or derives from it)
        for (const auto& c : components_)
            if (!c->destroyRequested_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Behaviour* getComponent(std::string_view className) const;  // exact class name
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    void destroy();  // this object, its children and their behaviours, deferred
    Scene& scene() const { return *scene_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Behaviour> b);

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    // activeInHierarchy() as of the scene's hierarchy epoch activeEpoch_ (every frame asks
    // it of every behaviour's object; the answer changes only with the epoch).
    mutable std::uint64_t activeEpoch_ = 0;
    mutable bool activeCached_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace engine
