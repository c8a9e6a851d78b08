#pragma once
// The system plug-in off the phone: every call does nothing, except that the locale is
// answered from the environment (Locale.h) as the engine message "getLocale" on the next
// frame (no message when the environment names no locale), and a permission is granted.

#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/MainLoopQueue.h"
#include "engine/platform/SystemBridge.h"

namespace backend {

class StandinSystemBridge final : public engine::SystemBridge {
public:
    // The locale answered (installStandins gives the environment's).
    explicit StandinSystemBridge(engine::Runtime& rt, std::string locale);

    void getLocale(const std::string& receiver) override;
    void getNetworkTime(const std::string&) override {}
    void addShortcut(const std::string&) override {}
    void callAlertDialog(const std::vector<std::string>&) override {}
    void requestPermission(const std::string& permission,
                           std::function<void(bool)> answer) override;

    const std::string& locale() const { return locale_; }

private:
    engine::Runtime& rt_;
    engine::MainLoopQueue queue_;
    std::string locale_;
};

}  // namespace backend
