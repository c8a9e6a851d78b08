/*
 * Forwards each system request to the platform's bridge, looked up afresh on every call so that no
 * pointer is kept between calls.
 */
#include "game/shell/SystemObserver.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

namespace {

// The runtime, its Platform service or that service's bridge may be missing; each case gives null.
// The pointer is borrowed from the Platform, so callers must not delete it.
engine::SystemBridge* bridge() {
    engine::Runtime* rt = engine::Runtime::current();
    engine::Platform* p = rt != nullptr ? rt->services().find<engine::Platform>() : nullptr;
    return p != nullptr ? p->bridge.get() : nullptr;
}

}  // namespace

void SystemObserver::getLocale(const std::string& classname) {
    if (auto* b = bridge()) b->getLocale(classname);
}

void SystemObserver::getNetworkTime(const std::string& classname) {
    if (auto* b = bridge()) b->getNetworkTime(classname);
}

void SystemObserver::addShortcut(const std::string& classname) {
    if (auto* b = bridge()) b->addShortcut(classname);
}

void SystemObserver::CallAlertDialog(const std::vector<std::string>& array) {
    if (auto* b = bridge()) b->callAlertDialog(array);
}

}  // namespace game
