#pragma once
// AnalyticsObserver: the analytics plug-in of the Android side. It has no caller in this
// edition and off Android every call returns at once; this build carries no analytics.

#include <cstdint>
#include <string>

namespace game {

class AnalyticsObserver {
public:
    static void init();
    static void start();
    static void stop();
    static void sendEvent(const std::string& category, const std::string& action,
                          const std::string& label, std::int64_t value);
};

}  // namespace game
