#include "engine/net/HostResolver.h"

#include <netdb.h>
#include <sys/socket.h>

#include <ctime>

#include "engine/core/Log.h"

namespace engine {

struct SystemHostResolver::Lookup {
    std::string host;  // ar_name points into it while the lookup runs
    addrinfo hints{};
    gaicb request{};
    bool done = false;
    bool resolved = false;

    ~Lookup() {
        if (request.ar_result != nullptr) freeaddrinfo(request.ar_result);
    }
};

SystemHostResolver::SystemHostResolver() = default;
SystemHostResolver::~SystemHostResolver() {
    cancel();
}

void SystemHostResolver::release(std::unique_ptr<Lookup> lookup) {
    if (!lookup || lookup->done) return;
    if (gai_cancel(&lookup->request) == EAI_NOTCANCELED) {
        // The C library still writes into the request: wait a little for it to end, and
        // rather leak this small block than free memory it is writing to.
        const gaicb* list[] = {&lookup->request};
        timespec wait{2, 0};
        gai_suspend(list, 1, &wait);
        if (gai_error(&lookup->request) == EAI_INPROGRESS) {
            logWarning("host lookup did not end; its request is left behind");
            (void)lookup.release();
        }
    }
}

void SystemHostResolver::start(const std::string& host) {
    cancel();
    auto l = std::make_unique<Lookup>();
    l->host = host;
    l->hints.ai_family = AF_UNSPEC;
    l->hints.ai_socktype = SOCK_STREAM;
    l->request.ar_name = l->host.c_str();
    l->request.ar_request = &l->hints;
    gaicb* list[] = {&l->request};
    if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) {
        l->done = true;
        l->resolved = false;
    }
    lookup_ = std::move(l);
}

std::optional<bool> SystemHostResolver::poll() {
    if (!lookup_) return std::nullopt;
    if (!lookup_->done) {
        const int rc = gai_error(&lookup_->request);
        if (rc == EAI_INPROGRESS) return std::nullopt;
        lookup_->done = true;
        lookup_->resolved = rc == 0 && lookup_->request.ar_result != nullptr;
    }
    return lookup_->resolved;
}

void SystemHostResolver::cancel() {
    release(std::move(lookup_));
}

}  // namespace engine
