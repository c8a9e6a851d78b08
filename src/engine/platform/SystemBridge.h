#pragma once
// The bridge to the phone's system plug-in. Replies come back as engine messages
// (EngineMessage.h) to the scene object named in the call, on a later frame; a call may
// also get no reply at all, and nothing waits for one.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SystemBridge {
public:
    virtual ~SystemBridge() = default;
    // The device locale, as the message "getLocale" with its text.
    virtual void getLocale(const std::string& receiver) = 0;
    // The network time, as the message "getNetworkTime" with ms since 1970 as text.
    virtual void getNetworkTime(const std::string& receiver) = 0;
    virtual void addShortcut(const std::string& receiver) = 0;  // a home-screen shortcut
    virtual void callAlertDialog(const std::vector<std::string>& texts) = 0;
    // A runtime permission ("android.permission.WRITE_EXTERNAL_STORAGE"); the answer
    // comes on the main loop.
    virtual void requestPermission(const std::string& permission,
                                   std::function<void(bool granted)> answer) = 0;
};

}  // namespace engine
