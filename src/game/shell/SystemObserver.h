#pragma once
// SystemObserver: the phone's system plug-in, reached through the platform's system
// bridge (engine::SystemBridge). Replies come as engine messages to the scene object named
// in the call (getLocale, getNetworkTime), on a later frame or never; nothing waits for
// one. Without a bridge (a run with no platform services) every call does nothing.

#include <string>
#include <vector>

namespace game {

class SystemObserver {
public:
    static void getLocale(const std::string& classname);       // reply getLocale
    static void getNetworkTime(const std::string& classname);  // reply getNetworkTime
    static void addShortcut(const std::string& classname);     // no reply expected
    static void CallAlertDialog(const std::vector<std::string>& array);
};

}  // namespace game
