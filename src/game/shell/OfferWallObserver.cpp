#include "game/shell/OfferWallObserver.h"

namespace game {

// Off Android there is no plug-in to call; the key is never kept or logged.
void OfferWallObserver::init(const std::string&, const std::string&, const std::string&) {}
void OfferWallObserver::refreshPoints() {}
void OfferWallObserver::showOfferWall() {}

}  // namespace game
