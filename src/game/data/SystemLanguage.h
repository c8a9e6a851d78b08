#pragma once
// The device's language, for the first choice of the text language. Off Android it comes
// from the environment: the first non-empty of LC_ALL, LC_MESSAGES and LANG. zh_TW, zh_HK,
// zh_MO and zh_Hant are Traditional Chinese, any other zh Simplified Chinese, en* English,
// ja* Japanese. Headless runs and tests set it with setOverride.

#include <optional>
#include <string_view>

namespace game {

class SystemLanguage {
public:
    SystemLanguage() = delete;

    enum Kind { Other, TraditionalChinese, SimplifiedChinese, English, Japanese };

    static Kind current();                              // the override, else the environment
    static Kind fromLocaleName(std::string_view name);  // "zh_TW.UTF-8" -> TraditionalChinese
    static void setOverride(std::optional<Kind> kind);  // reset with every runtime
};

}  // namespace game
