#pragma once
// RequestTransport: how the online component posts a form and hears the reply. The app
// posts through the engine's HTTP client (HttpTransport); unit tests put an in-memory
// transport on the runtime's services in its place (rt.services().set<RequestTransport>),
// and the integration tests use the real client against the loopback server.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Steps.h"
#include "engine/net/FormData.h"
#include "engine/net/HttpClient.h"

namespace engine {
class Runtime;
}

namespace game {

class RequestTransport {
public:
    virtual ~RequestTransport() = default;
    // Posts the form; the exchange's id (for cancel) and its result, delivered on the
    // main loop. `name` is what a log may show: never the address or the form.
    virtual engine::HttpExchange post(const std::string& name, const std::string& url,
                                      const engine::FormData& form) = 0;
    // Ends the exchange; its reply is never read.
    virtual void cancel(std::uint64_t id) = 0;

    // The transport of the runtime: the one on its services, or else one over its HTTP
    // client (made on first use); null without either.
    static RequestTransport* of(engine::Runtime& rt);
};

class HttpTransport final : public RequestTransport {
public:
    explicit HttpTransport(engine::HttpClient& http) : http_(http) {}
    engine::HttpExchange post(const std::string& name, const std::string& url,
                              const engine::FormData& form) override;
    void cancel(std::uint64_t id) override { http_.abort(id); }

private:
    engine::HttpClient& http_;
};

}  // namespace game
