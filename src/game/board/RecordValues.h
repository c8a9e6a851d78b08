#pragma once
// Strict readers of the items of a stored board record. The records were written as whole
// numbers, or as their decimal texts, and are read through their text; anything else in a
// slot (a fraction, a word, a list where a number belongs) marks the slot as damaged.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/Json.h"

namespace game {

// A whole number stored as a number or as decimal text ("7", "-1"); nothing otherwise.
inline std::optional<int> recordInt(const engine::JsonValue& v) {
    if (!v.is_number() && !v.is_string()) return std::nullopt;
    const std::string text = engine::jsonText(v);
    int out = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, out);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return out;
}

// A flag stored as a boolean, 1/0 or "True"/"False"; nothing otherwise.
inline std::optional<bool> recordBool(const engine::JsonValue& v) {
    const bool a = engine::jsonBool(v, false);
    const bool b = engine::jsonBool(v, true);
    if (a != b) return std::nullopt;  // the reader fell back on its default: not a flag
    return a;
}

}  // namespace game
