#pragma once
// The HTTP client: libcurl's multi interface, polled once per frame from the runtime's
// Input phase, with no threads of ours. An exchange is a GET or a URL-encoded form POST;
// its result is delivered on the main loop, never inside the call that started it: as a
// Job an awaiting step sequence resumes on, and through an optional callback.
//
//   auto ex = http.post("checkLogin", urlBase + "checkLogin", form);
//   engine::HttpResult r = co_await ex.result;   // inside a step sequence
//   if (!r.ok()) log(r.error);                   // a network error or an HTTP error status
//
// Network errors (no connection, a time-out, a reply cut short) and HTTP error statuses
// are both failures (ok() false) with an error text: curl's message for the first
// ("Couldn't connect to server", "Timeout was reached", ...), "HTTP <status>" for the
// second, whose body is kept. http and https only, with TLS certificate and host checks
// on; file:// only for a request that asks for it (graphics packs). Redirects are not
// followed. Bodies are bounded (a larger reply fails).
//
// The log shows a request by its name only: never its URL, form, tokens or account ids.
// While anything is in flight the runtime counts the client as pending (the test
// watchdog). Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Steps.h"
#include "engine/net/FormData.h"

namespace engine {

enum class HttpMethod { Get, Post };

enum class HttpOutcome {
    Ok,            // a 2xx reply (or a file read in full)
    NetworkError,  // no reply, or no whole reply
    HttpError,     // a reply with a status outside 2xx
    Aborted,       // abort() or the client's destruction ended it
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::NetworkError;
    long status = 0;    // the HTTP status; 0 without a reply and for file://
    std::string body;   // the reply body (also of an HTTP error)
    std::string error;  // what went wrong; empty when ok
    bool ok() const { return outcome == HttpOutcome::Ok; }
};

struct HttpRequest {
    std::string name;  // what the log shows: the request name, never its data
    std::string url;
    HttpMethod method = HttpMethod::Get;
    FormData form;                                  // the body of a POST
    double timeoutSeconds = 0;                      // whole exchange; 0 takes the client's default
    std::size_t maxBytes = 0;                       // largest body; 0 takes the client's default
    bool allowFile = false;                         // accept file:// (graphics packs only)
    std::function<void(const HttpResult&)> onDone;  // optional; on the main loop, not after abort
};

// What start() hands back: the exchange's id (for abort) and its result.
struct HttpExchange {
    std::uint64_t id = 0;    // 0 for none
    Job<HttpResult> result;  // completes on the main loop, also when aborted
};

struct HttpOptions {
    double timeoutSeconds = 35;         // back-stop above the game's own 30 s time-out
    double connectTimeoutSeconds = 15;  // to open the connection
    std::size_t maxBytes = 16u << 20;   // largest reply body
    // While exchanges are in flight, each poll may wait this long for socket activity.
    // 0 in a window; a headless run sets a few ms so that its virtual clock does not race
    // ahead of a real server (a loopback reply then arrives within a few frames).
    int pollWaitMillis = 0;
    std::string userAgent = "dalbrix";
    std::string caBundle;  // a CA file; empty: the system's store
};

class HttpClient {
public:
    explicit HttpClient(Runtime& rt, HttpOptions options = {});
    ~HttpClient();  // aborts what is in flight
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpExchange start(HttpRequest request);
    HttpExchange post(std::string name, std::string url, FormData form);  // a form POST
    HttpExchange get(std::string name, std::string url);                  // a GET

    // Ends an exchange at once: its reply, if one comes, is never read; its job completes
    // as Aborted on the next frame; its callback is not called. False when not in flight.
    bool abort(std::uint64_t id);
    void abortAll();
    bool isInFlight(std::uint64_t id) const;
    std::size_t inFlight() const { return exchanges_.size(); }

    // Moves the transfers on and delivers what has ended. The Input phase calls it once a
    // frame; results are delivered from here only.
    void poll();

    const HttpOptions& options() const { return options_; }
    void setPollWaitMillis(int ms) { options_.pollWaitMillis = ms; }

private:
    struct Exchange;
    struct Finished {
        std::unique_ptr<Exchange> exchange;
        HttpResult result;
        bool callback = true;
    };
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user);
    HttpResult resultOf(Exchange& ex, int code) const;
    void deliver(std::vector<Finished>& done);

    Runtime& rt_;
    HttpOptions options_;
    void* multi_ = nullptr;  // CURLM*
    std::map<std::uint64_t, std::unique_ptr<Exchange>> exchanges_;
    std::vector<Finished> early_;  // refused or aborted, delivered at the next poll
    std::uint64_t nextId_ = 1;
    Runtime::HookId pollHook_ = 0;
    Runtime::HookId pendingHook_ = 0;
};

}  // namespace engine
