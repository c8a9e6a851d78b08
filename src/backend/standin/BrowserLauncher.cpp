/*
 * Starts xdg-open as a child process for an accepted address and keeps its pid until reap finds
 * that it has ended.
 */
#include "backend/standin/BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/core/Log.h"

extern char** environ;

namespace backend {

BrowserLauncher::~BrowserLauncher() {
    reap();
}

bool BrowserLauncher::acceptable(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    // Refuses spaces, control characters and DEL. The cast keeps UTF-8 bytes above 0x7F from
    // comparing as negative where char is signed.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x21 || u == 0x7F;
    });
}

bool BrowserLauncher::open(const std::string& url) {
    reap();
    if (!acceptable(url)) return false;
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine::logWarning("web view: cannot start the system browser");
        return false;
    }
    children_.push_back(pid);
    return true;
}

void BrowserLauncher::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // waitpid gives 0 only while the child still runs; its pid or -1 drops it from the list.
        return waitpid(pid, &status, WNOHANG) != 0;  // ended (or not ours any more)
    });
}

}  // namespace backend
