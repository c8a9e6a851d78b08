#include "AppConfig.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Utf8.h"

namespace app {
namespace {

std::string trim(const std::string& s) { return std::string(engine::trimBlanks(s)); }

// At most maxBytes of s, cut between characters: a byte cut could split a character of a
// Chinese or Japanese name and leave text that is no longer UTF-8.
std::string utf8Head(const std::string& s, std::size_t maxBytes) {
    std::size_t cut = 0;
    for (const std::string_view c : engine::utf8Characters(s)) {
        if (cut + c.size() > maxBytes) break;
        cut += c.size();
    }
    return s.substr(0, cut);
}

}  // namespace

bool AppConfig::set(const std::string& key, const std::string& value) {
    if (key == "game_server") {
        gameServer = value;
    } else if (key == "file_server") {
        fileServer = value;
    } else if (key == "web_hosts") {
        webHosts = engine::splitAt(value, ',', engine::SplitParts::Trimmed);
    } else if (key == "display_name") {
        displayName = value.empty() ? "Player" : utf8Head(value, 64);
    } else if (key == "adverts") {
        advertsAvailable = value == "1" || value == "true" || value == "on";
    } else {
        return false;
    }
    return true;
}

std::filesystem::path AppConfig::defaultFile() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && *x != '\0')
        return std::filesystem::path(x) / "dalbrix" / "config";
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0')
        return std::filesystem::path(h) / ".config" / "dalbrix" / "config";
    return {};
}

AppConfig AppConfig::load(const std::filesystem::path& file) {
    AppConfig c;
    if (!file.empty()) {
        std::ifstream in(file);
        std::string line;
        int n = 0;
        while (in && std::getline(in, line) && n < 1000) {
            ++n;
            line = trim(line);
            if (line.empty() || line[0] == '#') continue;
            const auto eq = line.find('=');
            if (eq == std::string::npos || !c.set(trim(line.substr(0, eq)), trim(line.substr(eq + 1))))
                engine::logWarning("config " + file.string() + ":" + std::to_string(n) + ": unrecognized setting");
        }
    }
    const std::pair<const char*, const char*> env[] = {{"DALBRIX_GAME_SERVER", "game_server"},
                                                       {"DALBRIX_FILE_SERVER", "file_server"},
                                                       {"DALBRIX_WEB_HOSTS", "web_hosts"},
                                                       {"DALBRIX_DISPLAY_NAME", "display_name"},
                                                       {"DALBRIX_ADVERTS", "adverts"}};
    for (const auto& [var, key] : env)
        if (const char* v = std::getenv(var); v != nullptr) c.set(key, v);
    return c;
}

}  // namespace app
