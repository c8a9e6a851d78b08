/*
 * Runs GET and form POST exchanges on one curl multi handle, driven from the runtime's input
 * phase. start() sets up an Exchange and files it in exchanges_ by id; poll() lets curl work,
 * turns each finished transfer into an HttpResult and passes it to deliver(), which completes the
 * job and then runs the callback. Refused and aborted exchanges wait in early_ for the next
 * poll(), so no outcome is delivered from inside start() or abort().
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"

namespace engine {

// curl holds raw pointers to this object, its errbuf and its postBody, so it must stay at one
// address while the transfer lives; it is passed around by unique_ptr for that.
struct HttpClient::Exchange {
    std::uint64_t id = 0;
    std::string name;
    bool isFile = false;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    bool started = false;  // handed to curl (a refusal was logged when it was made)
    std::string postBody;  // curl reads it in place, so it lives here
    std::string body;
    char errbuf[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Job<HttpResult> job;
    std::function<void(const HttpResult&)> onDone;

    ~Exchange() {
        // The easy handle goes first because it still refers to the header list. It must already
        // be out of the multi handle by now.
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headers != nullptr) curl_slist_free_all(headers);
    }
};

namespace {

void globalInit() {
    // The static makes libcurl's global start run once per process, however many clients are
    // created.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done) logError("http: libcurl did not start");
}

long toMillis(double seconds) {
    // Written as a negation so that NaN also gives 0, which curl takes as no limit of ours. The
    // cap of a day, 86400000 ms, fits a 32-bit long.
    if (!(seconds > 0)) return 0;
    return static_cast<long>(std::min(seconds * 1000.0, 24.0 * 3600.0 * 1000.0));
}

HttpResult abortedResult() {
    HttpResult r;
    r.outcome = HttpOutcome::Aborted;
    r.error = "aborted";
    return r;
}

// The lower-cased scheme of a URL, or "" when it has none.
std::string schemeOf(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    const std::string_view s(url.data(), colon);
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    return asciiLower(s);
}

}  // namespace

HttpClient::HttpClient(Runtime& rt, HttpOptions options) : rt_(rt), options_(std::move(options)) {
    globalInit();
    multi_ = curl_multi_init();
    pollHook_ = rt_.addPhaseHook(Phase::Input, [this] { poll(); });
    // Results waiting in early_ count as pending too, since their jobs are not complete until the
    // next poll().
    pendingHook_ = rt_.addPendingSource([this] { return !exchanges_.empty() || !early_.empty(); });
}

// The hooks capture this, so they are removed first. Each easy handle then leaves the multi handle
// before it is cleaned up, and the multi handle goes last, the order libcurl asks for. Jobs are
// completed here, but onDone callbacks are not run.
HttpClient::~HttpClient() {
    rt_.removePhaseHook(pollHook_);
    rt_.removePendingSource(pendingHook_);
    for (auto& [id, ex] : exchanges_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), ex->easy);
        ex->job.complete(abortedResult());  // a sequence still waiting sees the end
    }
    exchanges_.clear();
    for (auto& f : early_) f.exchange->job.complete(f.result);
    early_.clear();
    if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpExchange HttpClient::post(std::string name, std::string url, FormData form) {
    HttpRequest r;
    r.name = std::move(name);
    r.url = std::move(url);
    r.method = HttpMethod::Post;
    r.form = std::move(form);
    return start(std::move(r));
}

HttpExchange HttpClient::get(std::string name, std::string url) {
    HttpRequest r;
    r.name = std::move(name);
    r.url = std::move(url);
    return start(std::move(r));
}

HttpExchange HttpClient::start(HttpRequest request) {
    auto ex = std::make_unique<Exchange>();
    ex->id = nextId_++;
    ex->name = request.name.empty() ? std::string("request") : request.name;
    ex->maxBytes = request.maxBytes > 0 ? request.maxBytes : options_.maxBytes;
    ex->onDone = std::move(request.onDone);
    HttpExchange handle{ex->id, ex->job};

    // Ends a start() that cannot go on. The exchange moves to early_, so ex must not be used
    // afterwards; the caller still gets a normal handle, and the reason arrives with the next
    // poll().
    auto refuse = [&](std::string why) {
        logWarning("http " + ex->name + ": " + why);
        HttpResult r;
        r.error = std::move(why);
        early_.push_back({std::move(ex), std::move(r), true});
        return handle;
    };

    const std::string scheme = schemeOf(request.url);
    ex->isFile = scheme == "file";
    // A file address needs the request's own allowFile; http and https need no such permission.
    if (scheme != "http" && scheme != "https" && !(ex->isFile && request.allowFile))
        return refuse("unsupported address");
    if (request.method == HttpMethod::Post && ex->isFile) return refuse("cannot post to a file");
    if (multi_ == nullptr) return refuse("the HTTP client did not start");

    ex->easy = curl_easy_init();
    if (ex->easy == nullptr) return refuse("out of memory");
    CURL* e = ex->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, ex->isFile ? "file" : "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS,
                     ex->isFile ? CURLPROTO_FILE : (CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // Redirects are not followed, so a 301 reply ends as an HttpError in resultOf().
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl check that the certificate names the host, on top of the chain check
    // above.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caBundle.c_str());
    curl_easy_setopt(
        e, CURLOPT_TIMEOUT_MS,
        toMillis(request.timeoutSeconds > 0 ? request.timeoutSeconds : options_.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMillis(options_.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, ex->errbuf);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpClient::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, ex.get());
    // Lets poll() get from a finished easy handle back to its Exchange.
    curl_easy_setopt(e, CURLOPT_PRIVATE, ex.get());
    // This stops a transfer whose size is announced as too large; onWrite() counts the bytes for
    // those whose size is not known beforehand.
    if (ex->maxBytes > 0)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ex->maxBytes));
    if (request.method == HttpMethod::Post) {
        // Encoded into the Exchange because CURLOPT_POSTFIELDS keeps the pointer and makes no
        // copy; a local string would be gone before curl sends it.
        ex->postBody = request.form.encode();
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, ex->postBody.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(ex->postBody.size()));
        ex->headers =
            curl_slist_append(ex->headers, "Content-Type: application/x-www-form-urlencoded");
        ex->headers = curl_slist_append(ex->headers, "Expect:");  // no 100-continue round trip
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, ex->headers);
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK)
        return refuse("cannot start the exchange");
    ex->started = true;
    exchanges_.emplace(ex->id, std::move(ex));
    return handle;
}

std::size_t HttpClient::onWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const std::size_t n = size * count;
    // With maxBytes at 100 and 90 bytes held, a chunk of 20 is refused whole. A maxBytes of 0
    // means no limit.
    if (ex->maxBytes > 0 && ex->body.size() + n > ex->maxBytes) {
        ex->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    ex->body.append(data, n);
    return n;
}

// The job ends as aborted at the next poll(), and the false stored with it keeps onDone from
// running. Returns false for an id that has already finished, was refused or was aborted before.
bool HttpClient::abort(std::uint64_t id) {
    auto it = exchanges_.find(id);
    if (it == exchanges_.end()) return false;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    early_.push_back({std::move(it->second), abortedResult(), false});
    exchanges_.erase(it);
    return true;
}

void HttpClient::abortAll() {
    while (!exchanges_.empty()) abort(exchanges_.begin()->first);
}

// Covers only exchanges curl is working on; one waiting in early_ is no longer in flight.
bool HttpClient::isInFlight(std::uint64_t id) const {
    return exchanges_.count(id) > 0;
}

HttpResult HttpClient::resultOf(Exchange& ex, int code) const {
    HttpResult r;
    const auto c = static_cast<CURLcode>(code);
    if (c == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(ex.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        // Moves the body out, so this may be called only once per exchange.
        r.body = std::move(ex.body);
        // A file transfer has no HTTP status, so curl's own success is enough for it.
        if (ex.isFile || (status >= 200 && status < 300)) {
            r.outcome = HttpOutcome::Ok;
        } else {
            r.outcome = HttpOutcome::HttpError;
            r.error = "HTTP " + std::to_string(status);
        }
        return r;
    }
    r.outcome = HttpOutcome::NetworkError;
    // Checked before curl's own message, which for a stop made by onWrite() would speak only of a
    // failed write.
    if (ex.tooLarge || c == CURLE_FILESIZE_EXCEEDED) {
        r.error = "reply larger than " + std::to_string(ex.maxBytes) + " bytes";
    } else if (ex.errbuf[0] != '\0') {
        r.error = ex.errbuf;
    } else {
        r.error = curl_easy_strerror(c);
    }
    return r;
}

void HttpClient::poll() {
    std::vector<Finished> done;
    // Taken out before anything else, so exchanges refused or aborted by callbacks during
    // deliver() gather in early_ for the next poll().
    done.swap(early_);
    if (!exchanges_.empty()) {
        auto* multi = static_cast<CURLM*>(multi_);
        if (options_.pollWaitMillis > 0)
            curl_multi_poll(multi, nullptr, 0, options_.pollWaitMillis, nullptr);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Exchange* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before the handle is removed, because removing it invalidates msg.
            const int code = static_cast<int>(msg->data.result);
            curl_multi_remove_handle(multi, msg->easy_handle);
            if (raw == nullptr) continue;
            auto it = exchanges_.find(raw->id);
            if (it == exchanges_.end()) continue;
            Finished f;
            // The result is built while the exchange still owns its easy handle, which resultOf()
            // asks for the status.
            f.result = resultOf(*it->second, code);
            f.exchange = std::move(it->second);
            exchanges_.erase(it);
            done.push_back(std::move(f));
        }
    }
    deliver(done);
}

void HttpClient::deliver(std::vector<Finished>& done) {
    // Callbacks may start or abort exchanges; the list is ours alone by now.
    for (auto& f : done) {
        if (!f.result.ok() && f.result.outcome != HttpOutcome::Aborted && f.exchange->started)
            logWarning("http " + f.exchange->name + ": " + f.result.error);
        // The job completes before the callback runs, and it completes for aborted exchanges too.
        f.exchange->job.complete(f.result);
        if (f.callback && f.exchange->onDone) {
            auto cb = std::move(f.exchange->onDone);
            rt_.dispatch([&] { cb(f.result); });
        }
    }
}

}  // namespace engine
