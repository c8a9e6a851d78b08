#pragma once
// The online component's transport without a socket: every post is kept (name, form, the
// exchange and the clock's time when given a runtime) and stays open until the test replies
// to it; a cancelled post ends as aborted, as the HTTP client ends it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/FormData.h"
#include "game/online/RequestTransport.h"

namespace onlinetest {

class RecordingTransport final : public game::RequestTransport {
public:
    struct Sent {
        std::string name;
        engine::FormData form;
        engine::HttpExchange ex;
        double at = 0;  // the runtime clock's seconds at the post (0 without a runtime)
    };
    explicit RecordingTransport(engine::Runtime* rt = nullptr) : rt_(rt) {}

    engine::HttpExchange post(const std::string& name, const std::string&,
                              const engine::FormData& form) override {
        engine::HttpExchange ex;
        ex.id = ++next_;
        sent.push_back({name, form, ex, rt_ != nullptr ? rt_->clock().seconds() : 0.0});
        return ex;
    }
    void cancel(std::uint64_t id) override {
        for (Sent& s : sent)
            if (s.ex.id == id && !s.ex.result.done())
                s.ex.result.complete(
                    engine::HttpResult{engine::HttpOutcome::Aborted, 0, "", "aborted"});
    }
    // Answers post i with a 200 and the body.
    void reply(std::size_t i, const std::string& body) {
        engine::HttpResult r;
        r.outcome = engine::HttpOutcome::Ok;
        r.status = 200;
        r.body = body;
        sent.at(i).ex.result.complete(r);
    }

    std::vector<Sent> sent;

private:
    engine::Runtime* rt_;
    std::uint64_t next_ = 0;
};

}  // namespace onlinetest
