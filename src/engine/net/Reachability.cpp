/*
 * Answers whether the game server can be reached by looking up the host in its base address. A new
 * base, or an answer gone stale, starts a lookup; the Input hook and the query itself both collect
 * its result through the same poll. While a repeat lookup runs, the previous answer stays in
 * force.
 */
#include "engine/net/Reachability.h"

#include <curl/curl.h>

namespace engine {

Reachability::Reachability(Runtime& rt, ReachabilityOptions options,
                           std::unique_ptr<HostResolver> resolver)
    : rt_(rt), options_(std::move(options)), resolver_(std::move(resolver)) {
    if (!resolver_) resolver_ = std::make_unique<SystemHostResolver>();
    // The hook captures this, so the destructor has to remove it.
    hook_ = rt_.addPhaseHook(Phase::Input, [this] { poll(); });
    setServerBase(options_.serverBase);
}

Reachability::~Reachability() {
    rt_.removePhaseHook(hook_);
    resolver_->cancel();
}

std::optional<std::string> Reachability::hostOf(const std::string& url) {
    if (url.empty()) return std::nullopt;
    CURLU* u = curl_url();
    if (u == nullptr) return std::nullopt;
    std::optional<std::string> out;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr) {
        std::string h = host;
        // Brackets go, as in "[::1]" to "::1", so the resolver gets a bare address.
        if (h.size() > 2 && h.front() == '[' && h.back() == ']')
            h = h.substr(1, h.size() - 2);  // IPv6
        if (!h.empty()) out = std::move(h);
    }
    curl_free(host);
    curl_url_cleanup(u);
    return out;
}

void Reachability::setServerBase(std::string base) {
    options_.serverBase = std::move(base);
    // Cancelled before the host changes, so an answer for the old one is not taken for the new.
    resolver_->cancel();
    looking_ = false;
    resolved_.reset();
    host_ = hostOf(options_.serverBase).value_or(std::string());
    if (!host_.empty()) startLookup();
}

void Reachability::startLookup() {
    resolver_->start(host_);
    looking_ = true;
    poll();  // a numeric address answers at once
}

void Reachability::poll() {
    if (!looking_) return;
    if (auto r = resolver_->poll()) {
        looking_ = false;
        resolved_ = *r;
        lastAnswer_ = rt_.clock().now();
    }
}

bool Reachability::isNetworkReachable() {
    switch (options_.mode) {
        case ReachabilityMode::ForceOnline:
            return true;
        case ReachabilityMode::ForceOffline:
            return false;
        case ReachabilityMode::Auto:
            break;
    }
    if (host_.empty()) return false;  // no server address, or one without a host
    poll();
    // With 30 s, an answer from second 100 is looked up again by the first query from second 130
    // on.
    if (!looking_ && resolved_ &&
        rt_.clock().now() - lastAnswer_ >= secondsToTicks(options_.recheckSeconds))
        startLookup();
    return resolved_.value_or(true);
}

}  // namespace engine
