#pragma once
// Hands an address to the desktop's browser: xdg-open is started with posix_spawnp and an
// argument list (the address is one argument, never shell text), and reaped without
// blocking once it ends. Only absolute http(s) addresses are accepted, so nothing can be
// read as an option of xdg-open. Tests replace the opener (StandinWebView takes one).

#include <sys/types.h>
#include <string>
#include <vector>

namespace backend {

class BrowserLauncher {
public:
    BrowserLauncher() = default;
    ~BrowserLauncher();  // reaps what has ended; the rest is left to run
    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;

    bool open(const std::string& url);  // false when refused or xdg-open cannot start
    void reap();                        // collects ended children; call now and then
    std::size_t running() const { return children_.size(); }

    static bool acceptable(const std::string& url);  // http(s)://, no control characters

private:
    std::vector<pid_t> children_;
};

}  // namespace backend
