/*
 * Finds an object by name and calls the named operation on its behaviours, reporting whether one
 * accepted it.
 */
#include "engine/platform/EngineMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

bool sendEngineMessage(Scene& scene, std::string_view objectName, std::string_view op,
                       const std::string& arg) {
    GameObject* obj = scene.find(objectName);
    bool taken = false;
    if (obj != nullptr) {
        // Copy the list: an operation may add or remove behaviours.
        std::vector<Behaviour*> targets;
        // A behaviour already asked to be destroyed gets no message.
        for (const auto& b : obj->components())
            if (!b->destroyRequested() && b->ops().find(op) != nullptr) targets.push_back(b.get());
        // The call stands left of ||, so later targets still run after one has taken it.
        for (Behaviour* b : targets) taken = b->callNow(op, arg) || taken;
    }
    if (!taken)
        logWarning("message " + std::string(op) + " to " + std::string(objectName) +
                   " has no receiver");
    return taken;
}

}  // namespace engine
