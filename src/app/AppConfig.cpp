/*
 * Turns setting text into an AppConfig, checking each value before it is stored. load() starts
 * from the defaults, passes the config file's text to read(), then goes through the environment
 * variables. Both paths end in set(), so a file line and a variable meet the same checks, and the
 * later one wins. set() and the helpers above it report a refusal as returned text, empty meaning
 * success; read() and load() add the place and log it. sealedKeys alone goes round set() and is
 * copied as it is.
 */
#include "AppConfig.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Utf8.h"

namespace app {
namespace {

// read() compares set()'s answer with this text to tell an unknown key from a bad value, and then
// leaves the key out of the warning. Return this constant for that case, not a reworded message.
constexpr std::string_view kUnknownSetting = "unknown setting";

// Explicit ASCII ranges, so the answer depends neither on the locale nor on whether char is
// signed.
bool isHostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// A host as an address names it: a name or IPv4 address, or an IPv6 address in brackets.
// `inner` gets the host without its brackets (as the web view compares hosts).
std::string hostProblem(std::string_view host, std::string* inner = nullptr) {
    if (host.empty()) return "no host";
    if (host.size() > AppConfig::kMaxHostBytes)
        return "a host of " + std::to_string(host.size()) + " bytes (at most " +
               std::to_string(AppConfig::kMaxHostBytes) + ")";
    // For "[::1]" v6 becomes "::1". The size test comes first so that host.size() - 2 cannot wrap.
    if (host.front() == '[') {
        if (host.size() < 2 || host.back() != ']') return "a bracketed host that does not close";
        const std::string_view v6 = host.substr(1, host.size() - 2);
        if (v6.empty()) return "an empty bracketed host";
        // Checks characters only, not the grouping: hex digits, ':' and the '.' of an embedded
        // IPv4 tail, as in ::ffff:10.0.0.1. A zone suffix is refused for its '%'.
        for (const char c : v6)
            if (engine::hexDigitValue(c) < 0 && c != ':' && c != '.')
                return "a bracketed host that is not an IPv6 address";
        // `inner` is written on success only; after a refusal it holds what it held before.
        if (inner != nullptr) *inner = std::string(v6);
        return {};
    }
    for (const char c : host)
        if (!isHostNameChar(c)) return "a host with a character that no host name has";
    if (inner != nullptr) *inner = std::string(host);
    return {};
}

// http:// or https://, a host, an optional port, then an optional path; printable ASCII
// without blanks throughout, and at most kMaxUrlBytes.
std::string urlProblem(std::string_view url) {
    if (url.size() > AppConfig::kMaxUrlBytes)
        return "an address of " + std::to_string(url.size()) + " bytes (at most " +
               std::to_string(AppConfig::kMaxUrlBytes) + ")";
    for (const char c : url) {
        // Unsigned, so that bytes from 0x80 up compare as large numbers instead of negative ones.
        // The range refuses control characters and DEL too.
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F) return "an address with a blank or a non-ASCII byte";
    }
    const std::size_t colon = url.find("://");
    const std::string scheme =
        colon == std::string_view::npos ? std::string() : engine::asciiLower(url.substr(0, colon));
    // This also stops an address without "://", whose scheme was left empty. Past this line colon
    // is a real position, so colon + 3 stays within url.
    if (scheme != "http" && scheme != "https") return "not an http:// or https:// address";
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    std::string_view host = authority;
    std::string_view port;
    // Brackets are handled before the search for a port colon, because an IPv6 address has colons
    // of its own. "[::1]:8080" splits into host "[::1]" and port "8080".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "a bracketed host that does not close";
        host = authority.substr(0, close + 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return "text after the bracketed host";
        if (!rest.empty()) port = rest.substr(1);
        // An empty `port` means "none given" further down, so a lone ':' has to be refused here.
        if (rest == ":") return "an empty port";
    } else if (const std::size_t c = authority.rfind(':'); c != std::string_view::npos) {
        // Splits at the last colon. An IPv6 address without brackets does not get through: "::1"
        // gives host ":", which hostProblem() refuses.
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
        if (port.empty()) return "an empty port";
    }
    if (std::string why = hostProblem(host); !why.empty()) return why;
    if (!port.empty()) {
        const auto n = port.front() == '-' ? std::nullopt : engine::parseWholeInt(port);
        if (!n || *n < 1 || *n > 65535) return "a port that is not a number from 1 to 65535";
    }
    return {};
}

// A length of 0 marks a bad sequence; returning at once also keeps the loop from standing still on
// it. Empty text passes.
bool isUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = engine::utf8SequenceLength(s, pos);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

// At most maxBytes of s, cut between characters: a byte cut could split a character of a
// Chinese or Japanese name and leave text that is no longer UTF-8.
std::string utf8Head(std::string_view s, std::size_t maxBytes) {
    // `cut` grows by whole characters only. With a limit of 64, 21 three-byte characters make 63
    // bytes; the next would make 66, so the result has 63.
    std::size_t cut = 0;
    for (const std::string_view c : engine::utf8Characters(s)) {
        if (cut + c.size() > maxBytes) break;
        cut += c.size();
    }
    return std::string(s.substr(0, cut));
}

}  // namespace

// Each branch finishes its checks before it assigns, which is what leaves a setting untouched on
// refusal. Keys match exactly, case included. Values are not trimmed here: read() trims its own,
// while a variable with a blank around an address is refused.
std::string AppConfig::set(std::string_view key, std::string_view value) {
    if (key == "fan_page" || key == "privacy_page") {
        // The customer-service box's links; empty: the button opens nothing.
        if (!value.empty())
            if (std::string why = urlProblem(value); !why.empty()) return why;
        (key == "fan_page" ? fanPage : privacyPage) = std::string(value);
    } else if (key == "game_server" || key == "file_server" || key == "store_page") {
        // Empty is no server: offline (no store page: the update prompt's button does nothing).
        if (!value.empty())
            if (std::string why = urlProblem(value); !why.empty()) return why;
        (key == "game_server"   ? gameServer
         : key == "file_server" ? fileServer
                                : storePage) = std::string(value);
    } else if (key == "web_hosts") {
        const std::vector<std::string> parts =
            engine::splitAt(value, ',', engine::SplitParts::Trimmed);
        if (parts.size() > kMaxWebHosts)
            return std::to_string(parts.size()) + " hosts (at most " +
                   std::to_string(kMaxWebHosts) + ")";
        // Hosts gather in a local list that replaces webHosts only once every one has passed, so
        // one bad host leaves the old list whole.
        std::vector<std::string> hosts;
        for (const std::string& part : parts) {
            std::string host;
            // Earlier hosts were all added, so hosts.size() + 1 is the failing one's place,
            // counted from 1. `host` comes back without brackets.
            if (std::string why = hostProblem(part, &host); !why.empty())
                return "host " + std::to_string(hosts.size() + 1) + ": " + why;
            hosts.push_back(std::move(host));
        }
        webHosts = std::move(hosts);
    } else if (key == "display_name") {
        // Checked before the cut, since utf8Head() walks the text character by character.
        if (!isUtf8(value)) return "a name that is not UTF-8 text";
        // An empty name brings back "Player", even over a name from the file. A long name is cut
        // and still counts as applied, so no warning follows.
        displayName = value.empty() ? "Player" : utf8Head(value, kMaxDisplayNameBytes);
    } else if (key == "testing") {
        if (value != "0" && value != "1") return "expected 0 or 1";
        testing = value == "1" ? 1 : 0;
    } else if (key == "adverts") {
        // The comma expression assigns and then returns the empty "applied" text. An empty value
        // matches neither list and is refused, unlike an empty address, which clears its setting.
        for (const char* yes : {"1", "true", "on", "yes"})
            if (engine::equalsNoCase(value, yes)) return advertsAvailable = true, std::string();
        for (const char* no : {"0", "false", "off", "no"})
            if (engine::equalsNoCase(value, no)) return advertsAvailable = false, std::string();
        return "expected true or false (1/0, on/off, yes/no)";
    } else {
        return std::string(kUnknownSetting);
    }
    return {};
}

// Null when the variable is not set. The text belongs to the environment, so a caller must copy
// what it keeps, as load() does.
const char* AppConfig::processEnvironment(const char* name) {
    return std::getenv(name);
}

// A variable that is set but empty counts as not set. With neither usable the path is empty, which
// load() takes as "no file".
std::filesystem::path AppConfig::defaultFile() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && *x != '\0')
        return std::filesystem::path(x) / "dalbrix" / "config";
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0')
        return std::filesystem::path(h) / ".config" / "dalbrix" / "config";
    return {};
}

void AppConfig::read(std::string_view text, const std::string& where) {
    std::string_view rest = text;
    // n counts blank and comment lines too, so the logged numbers match the file and those lines
    // use up kMaxLines. A final newline leaves `rest` empty and adds no line.
    for (int n = 1; !rest.empty(); ++n) {
        if (n > kMaxLines) {
            engine::logWarning(where + ": lines after the " + std::to_string(kMaxLines) +
                               "th are ignored");
            return;
        }
        const std::size_t end = rest.find('\n');
        const std::string_view line = engine::trimBlanks(rest.substr(0, end));
        // The last line needs its own case: npos + 1 wraps to 0 and would hand back the same text
        // again.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::string at = where + ":" + std::to_string(n) + ": ";
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            engine::logWarning(at + "not a \"key = value\" line; ignored");
            continue;
        }
        const std::string_view key = engine::trimBlanks(line.substr(0, eq));
        // A key given twice ends with its last good value, as each set() overwrites the one
        // before.
        if (std::string why = set(key, engine::trimBlanks(line.substr(eq + 1))); !why.empty())
            engine::logWarning(at + (why == kUnknownSetting ? why : std::string(key) + ": " + why) +
                               "; ignored");
    }
}

AppConfig AppConfig::load(const std::filesystem::path& file, const Environment& env) {
    AppConfig c;
    std::error_code ec;
    // symlink_status() does not follow links, so a dangling link counts as present and its failed
    // read is logged. Only a path that is not there at all is passed over silently.
    if (!file.empty() &&
        std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) {
        const std::string where = "config " + file.string();
        std::string text;
        std::string error;
        if (engine::readFileBounded(file, kMaxFileBytes, text, error))
            c.read(text, where);
        else
            engine::logWarning(where + ": not read: " + error);
    }
    const std::pair<const char*, const char*> vars[] = {{"DALBRIX_GAME_SERVER", "game_server"},
                                                        {"DALBRIX_FILE_SERVER", "file_server"},
                                                        {"DALBRIX_STORE_PAGE", "store_page"},
                                                        {"DALBRIX_WEB_HOSTS", "web_hosts"},
                                                        {"DALBRIX_DISPLAY_NAME", "display_name"},
                                                        {"DALBRIX_ADVERTS", "adverts"},
                                                        {"DALBRIX_FAN_PAGE", "fan_page"},
                                                        {"DALBRIX_PRIVACY_PAGE", "privacy_page"},
                                                        {"DALBRIX_TESTING", "testing"}};
    // Runs after the file so that variables win. Null means not set, but an empty variable is
    // applied: an empty DALBRIX_GAME_SERVER clears the file's server.
    for (const auto& [var, key] : vars)
        if (const char* v = env(var); v != nullptr)
            if (std::string why = c.set(key, v); !why.empty())
                engine::logWarning(std::string(var) + ": " + why + "; ignored");
    // No set() key exists for this one, so a config file cannot supply it.
    if (const char* v = env("DALBRIX_SEALED_KEYS"); v != nullptr) c.sealedKeys = v;
    return c;
}

}  // namespace app
