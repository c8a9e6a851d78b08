#pragma once
// OfferWallObserver: the offer-wall plug-in of the Android side. It has no caller in this
// edition and off Android every call returns at once. The application identifier and the
// secret key are the caller's settings, passed in: this build holds no key of its own.

#include <string>

namespace game {

class OfferWallObserver {
public:
    static void init(const std::string& applicationId, const std::string& secretKey,
                     const std::string& receiver);
    static void refreshPoints();
    static void showOfferWall();
};

}  // namespace game
