#pragma once
// A cpp-httplib server on 127.0.0.1 and a port the system picks, run on its own thread for
// the length of a test, and a pump that runs frames until a condition holds or a real-time
// limit passes (exchanges move on real time, not on the virtual clock).

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "Harness.h"

namespace test {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }

    // Binds (the socket listens from here on, so no request is lost) and starts serving.
    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only ends a server that is running: wait for that, or it may never end.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        release = true;
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::atomic<bool> release{false};  // ends handlers that hold their reply back

    // A handler that holds its reply ("late") back for up to 3 s, or until release is set.
    httplib::Server::Handler heldReply() {
        return [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        };
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Runs frames until done() holds; false when `limit` of real time passes first.
inline bool pump(Harness& h, const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace test
