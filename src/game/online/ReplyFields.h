#pragma once
// Readers of single reply members, shared by the online flows. Each reads one member and
// never throws: a missing member, or one of another type, has its own answer. Works on both
// JSON types of the tree (nlohmann::json and the ordered engine::JsonValue).

#include <cstdint>
#include <optional>
#include <string>

namespace game::field {

// A text, or a whole number in decimal; nothing for any other value.
template <class Json>
std::optional<std::string> textOrWhole(const Json& v) {
    if (v.is_string()) return v.template get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.template get<std::int64_t>());
    return std::nullopt;
}

// A member's text; "" when the object lacks it or it is not a text.
template <class Json, class Key>
std::string text(const Json& obj, const Key& key) {
    return obj.is_object() && obj.contains(key) && obj[key].is_string()
               ? obj[key].template get<std::string>()
               : std::string();
}

// A member's text or whole number in decimal (an id); "" for anything else.
template <class Json, class Key>
std::string id(const Json& obj, const Key& key) {
    if (!obj.is_object() || !obj.contains(key)) return {};
    return textOrWhole(obj[key]).value_or("");
}

}  // namespace game::field
