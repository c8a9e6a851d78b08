#pragma once
// Behaviour classes by name: views and components are found and added by their class name
// ("openView(typeName)", mini-games opened from a text).

#include <functional>
#include <map>

#include <string>
#include <string_view>
#include "engine/core/GameObject.h"

namespace engine {

class Behaviour;
class GameObject;

class ClassRegistry {
public:
    using Factory = std::function<Behaviour&(GameObject&)>;

    template <class T>
    void add() {
        add(T::kClassName,
            [](GameObject& o) -> Behaviour& { return o.template addComponent<T>(); });
    }
    // A name registered twice is a contract violation; the first registration stays.
    void add(std::string name, Factory factory);
    bool has(std::string_view name) const;
    // Adds a new behaviour of that class to `on`; null (a contract violation) when unknown.
    Behaviour* create(std::string_view name, GameObject& on) const;
    // The behaviour of that class on `on`, adding one when there is none.
    Behaviour* findOrCreate(std::string_view name, GameObject& on) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
