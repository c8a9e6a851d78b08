#pragma once
// Network reachability as the game asks for it (isNetworkReachable): offline when no
// server address is set or its host does not resolve. A lookup runs in the background
// (HostResolver) when the address is set and again when the last answer is older than
// recheckSeconds of game time; until the first lookup has ended the answer is "reachable",
// so that a slow resolver does not send a start-up flow down its offline road (a request
// that then fails is reported by the HTTP client like any other). A mode setting forces
// either answer, for tests and for playing offline.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Ticks.h"
#include "engine/net/HostResolver.h"

namespace engine {

enum class ReachabilityMode {
    Auto,          // by the server address and its lookup
    ForceOnline,   // always reachable
    ForceOffline,  // never reachable
};

struct ReachabilityOptions {
    std::string serverBase;  // the game server's base address; empty: offline
    ReachabilityMode mode = ReachabilityMode::Auto;
    double recheckSeconds = 30;  // game seconds before an answer is looked up again
};

class Reachability {
public:
    // A null resolver takes the system's.
    explicit Reachability(Runtime& rt, ReachabilityOptions options = {},
                          std::unique_ptr<HostResolver> resolver = nullptr);
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // The answer now; may start a new lookup when the last one is stale.
    bool isNetworkReachable();

    void setMode(ReachabilityMode mode) { options_.mode = mode; }
    ReachabilityMode mode() const { return options_.mode; }
    void setServerBase(std::string base);  // starts a lookup of its host
    const std::string& serverBase() const { return options_.serverBase; }
    const std::string& host() const { return host_; }  // "" when the base has none

    // The host of a URL ("http://127.0.0.1:8080/x/" gives "127.0.0.1"); nothing when the
    // URL does not parse or has no host.
    static std::optional<std::string> hostOf(const std::string& url);

private:
    void startLookup();
    void poll();

    Runtime& rt_;
    ReachabilityOptions options_;
    std::unique_ptr<HostResolver> resolver_;
    std::string host_;
    bool looking_ = false;
    std::optional<bool> resolved_;  // the last lookup's answer
    Ticks lastAnswer_ = 0;          // game time of that answer
    Runtime::HookId hook_ = 0;
};

}  // namespace engine
