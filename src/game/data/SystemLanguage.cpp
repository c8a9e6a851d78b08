/*
 * Works out the text language from an override or, without one, from the locale name in the
 * environment, which is normalised before its prefix is compared.
 */
#include "game/data/SystemLanguage.h"

#include <cstdlib>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"

namespace game {

namespace {

std::optional<SystemLanguage::Kind> g_override;

[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.SystemLanguage", [] { g_override.reset(); });
    return true;
}();

}  // namespace

SystemLanguage::Kind SystemLanguage::current() {
    if (g_override) return *g_override;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first non-empty variable decides, even when its language isn't known: LC_ALL=C gives
        // Other although LANG may name Japanese.
        if (value != nullptr && *value != '\0') return fromLocaleName(value);
    }
    return Other;
}

SystemLanguage::Kind SystemLanguage::fromLocaleName(std::string_view name) {
    std::string s;
    for (char c : name) {
        if (c == '.' || c == '@') break;  // codeset and modifier say nothing of the language
        // Lower case and underscores let one set of prefixes serve both spellings: "zh-Hant-TW"
        // becomes "zh_hant_tw".
        s.push_back(engine::toAsciiLower(c == '-' ? '_' : c));
    }
    auto starts = [&](std::string_view p) { return s.starts_with(p); };
    if (s == "zh" || starts("zh_")) {
        // Tested at the start only, so the script outranks the region: "zh_Hans_HK" is Simplified.
        if (starts("zh_tw") || starts("zh_hk") || starts("zh_mo") || starts("zh_hant"))
            return TraditionalChinese;
        return SimplifiedChinese;
    }
    if (s == "en" || starts("en_")) return English;
    if (s == "ja" || starts("ja_")) return Japanese;
    return Other;
}

void SystemLanguage::setOverride(std::optional<Kind> kind) {
    g_override = kind;
}

}  // namespace game
