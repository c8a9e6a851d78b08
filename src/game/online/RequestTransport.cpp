/*
 * Gives the online code a way to post forms, by default one that forwards to the engine's HTTP
 * client.
 */
#include "game/online/RequestTransport.h"

#include "engine/core/Runtime.h"

namespace game {

engine::HttpExchange HttpTransport::post(const std::string& name, const std::string& url,
                                         const engine::FormData& form) {
    return http_.post(name, url, form);
}

RequestTransport* RequestTransport::of(engine::Runtime& rt) {
    // A transport already on the services wins; one made below is stored there, so later calls
    // find it here.
    if (auto* t = rt.services().find<RequestTransport>()) return t;
    auto* http = rt.services().find<engine::HttpClient>();
    if (http == nullptr) return nullptr;
    std::unique_ptr<RequestTransport> made = std::make_unique<HttpTransport>(*http);
    return &rt.services().set<RequestTransport>(std::move(made));
}

}  // namespace game
