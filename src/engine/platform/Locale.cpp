/*
 * Reads the locale variables and cuts the chosen one to its plain name.
 */
#include "engine/platform/Locale.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

std::string normaliseLocale(std::string_view s) {
    s = s.substr(0, s.find_first_of(".@"));
    if (s.empty() || s == "C" || s == "POSIX" || s.size() > 32) return {};
    const bool ok = std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
    return ok ? std::string(s) : std::string();
}

std::string localeFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The first non-empty variable decides even when it normalises to nothing: LC_ALL=C gives
        // "" though LANG is "zh_TW.UTF-8".
        if (v != nullptr && *v != '\0') return normaliseLocale(v);
    }
    return {};
}

}  // namespace engine
