#pragma once
// OfferWall: the offer-wall service the shop's free-coins button reaches. No platform of
// this build has one (the desktop build installs none, so the button only plays its
// sound); tests install a scripted one. The account's user id is handed only to a service
// and never logged.

#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace game {

class OfferWall {
public:
    virtual ~OfferWall() = default;
    virtual bool isConnected() const = 0;                           // the service is open
    virtual bool connect() = 0;                                     // opens it; whether it opened
    virtual void setUserId(const std::string& userId) = 0;          // the account the coins go to
    virtual void requestContent(const std::string& placement) = 0;  // load a placement
    virtual bool isContentReady(const std::string& placement) const = 0;  // loaded?
    virtual void show(const std::string& placement) = 0;                  // show a loaded placement

    // The service of the runtime, or none (the desktop build).
    static void install(engine::Runtime& rt, std::unique_ptr<OfferWall> wall);
    static void uninstall(engine::Runtime& rt);
    static OfferWall* current();
};

}  // namespace game
