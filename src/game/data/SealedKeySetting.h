#pragma once
// The five key strings of the sealed store are a setting, not a constant of the game: the
// environment variable DALBRIX_SEALED_KEYS may hold five non-empty strings joined by ",";
// otherwise the build's configured defaults (engine::SealedStore::defaultKeyStrings) apply.
// Stored items open only under the same five strings, so they must stay the same across
// versions that share stored data. The strings are never logged. They only deter casual
// edits: the per-install secret beside the database is what the sealing key is made of.

#include <string>
#include <string_view>
#include <vector>

namespace game {

class SealedKeySetting {
public:
    SealedKeySetting() = delete;

    static constexpr const char* kEnvironmentVariable = "DALBRIX_SEALED_KEYS";

    static std::vector<std::string> keyStrings();  // the setting, or the defaults (warned)
    // Five non-empty strings from "a,b,c,d,e", or empty for any other text.
    static std::vector<std::string> parse(std::string_view text);
};

}  // namespace game
