/*
 * Chooses the sealed store's key strings at run time. keyStrings() treats an unset and an empty
 * variable alike and falls back silently, while a value that parse() refuses also falls back but
 * logs a warning naming the variable, not its content.
 */
#include "game/data/SealedKeySetting.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/store/SealedStore.h"
#include "game/data/TextTable.h"

namespace game {

std::vector<std::string> SealedKeySetting::keyStrings() {
    const char* value = std::getenv(kEnvironmentVariable);
    if (value == nullptr || *value == '\0') return engine::SealedStore::defaultKeyStrings();
    std::vector<std::string> keys = parse(value);
    if (keys.empty()) {
        engine::logWarning(std::string(kEnvironmentVariable) +
                           " does not hold five key strings; the built-in setting is used");
        return engine::SealedStore::defaultKeyStrings();
    }
    return keys;
}

std::vector<std::string> SealedKeySetting::parse(std::string_view text) {
    std::vector<std::string> keys = TextTable::splitAt(text, ",");
    // The count is tested first, so four or six pieces are refused outright.
    if (keys.size() != engine::SealedStore::kKeyStringCount) return {};
    for (const std::string& k : keys)
        if (k.empty()) return {};
    return keys;
}

}  // namespace game
