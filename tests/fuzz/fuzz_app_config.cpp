// Fuzz target of the app's config reader: any text applies only values that pass their
// checks, so whatever the file holds, the settings keep their promises: server addresses
// empty or http(s) and bounded, at most 64 bounded hosts, a display name of valid UTF-8
// within 64 bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "app/AppConfig.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Utf8.h"

namespace {

using fuzz::check;

bool serverOk(const std::string& url) {
    if (url.empty()) return true;
    const std::string lower = engine::asciiLower(url.substr(0, 8));
    return url.size() <= app::AppConfig::kMaxUrlBytes &&
           (lower.starts_with("http://") || lower.starts_with("https://"));
}

bool validUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = engine::utf8SequenceLength(s, pos);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    if (size > app::AppConfig::kMaxFileBytes) return 0;  // load() reads no more
    app::AppConfig c;
    c.read(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    check(serverOk(c.gameServer));
    check(serverOk(c.fileServer));
    check(c.webHosts.size() <= app::AppConfig::kMaxWebHosts);
    for (const std::string& h : c.webHosts)
        check(!h.empty() && h.size() <= app::AppConfig::kMaxHostBytes &&
              h.find_first_of(" ,/@[]") == std::string::npos);
    check(!c.displayName.empty() && c.displayName.size() <= app::AppConfig::kMaxDisplayNameBytes &&
          validUtf8(c.displayName));
    return 0;
}
