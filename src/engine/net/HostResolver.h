#pragma once
// Asks whether a host name resolves, without blocking the main loop: start() begins a
// lookup, poll() answers once it has ended. The system resolver uses glibc's
// getaddrinfo_a (the C library runs the lookup on its own); tests inject a scripted one.

#include <memory>
#include <optional>
#include <string>

namespace engine {

class HostResolver {
public:
    virtual ~HostResolver() = default;
    virtual void start(const std::string& host) = 0;  // ends a lookup still running
    virtual std::optional<bool> poll() = 0;           // nothing while running; then resolved or not
    virtual void cancel() = 0;                        // forgets the running lookup
};

class SystemHostResolver final : public HostResolver {
public:
    SystemHostResolver();
    ~SystemHostResolver() override;
    SystemHostResolver(const SystemHostResolver&) = delete;
    SystemHostResolver& operator=(const SystemHostResolver&) = delete;

    void start(const std::string& host) override;
    std::optional<bool> poll() override;
    void cancel() override;

private:
    struct Lookup;
    static void release(std::unique_ptr<Lookup> lookup);  // cancels, or waits briefly for the end
    std::unique_ptr<Lookup> lookup_;
};

}  // namespace engine
