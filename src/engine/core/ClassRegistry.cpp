/*
 * Maps class names to factories that add a behaviour to a given object, so a class can be chosen
 * by text at run time. findOrCreate asks the object first and turns to the factories only when it
 * finds nothing there, so a repeated call need not add a second behaviour.
 */
#include "engine/core/ClassRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void ClassRegistry::add(std::string name, Factory factory) {
    if (factories_.find(name) != factories_.end()) {
        contractViolation("the behaviour class \"" + name + "\" is registered twice");
        return;
    }
    factories_.emplace(std::move(name), std::move(factory));
}

bool ClassRegistry::has(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    return factories_.find(name) != factories_.end();
}

Behaviour* ClassRegistry::create(std::string_view name, GameObject& on) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        contractViolation("no behaviour class named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return &it->second(on);
}

Behaviour* ClassRegistry::findOrCreate(std::string_view name, GameObject& on) const {
    if (Behaviour* b = on.getComponent(name)) return b;
    return create(name, on);
}

}  // namespace engine
