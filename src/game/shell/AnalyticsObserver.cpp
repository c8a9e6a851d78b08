#include "game/shell/AnalyticsObserver.h"

namespace game {

// Off Android there is no plug-in to call.
void AnalyticsObserver::init() {}
void AnalyticsObserver::start() {}
void AnalyticsObserver::stop() {}
void AnalyticsObserver::sendEvent(const std::string&, const std::string&, const std::string&,
                                  std::int64_t) {}

}  // namespace game
