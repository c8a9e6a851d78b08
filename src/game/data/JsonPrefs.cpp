/*
 * Writes JSON lists and tables as text into the plain store and reads them back, checking the
 * outer shape before a caller sees the value. A caller then walks a list with a Cursor, where each
 * Next call takes one item, converts it through its text form and moves on. Reading must follow
 * the order of writing, since items carry no names. Running out of items gives a default without
 * marking damage, while an unreadable number, bool or nested list marks the cursor.
 */
#include "game/data/JsonPrefs.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "game/data/GameStores.h"

namespace game {

namespace {

// The casts to unsigned char are needed because isspace is undefined for negative char values,
// which bytes of UTF-8 text can be.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0)
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0)
        s.remove_suffix(1);
    return s;
}

std::optional<engine::JsonValue> readJson(std::string_view key, bool wantList) {
    engine::PrefStore* prefs = GameStores::plain();
    if (prefs == nullptr) return std::nullopt;
    const std::string text = prefs->getString(key);
    // An empty record counts as absent and so gives no warning, unlike text that fails to parse.
    if (text.empty()) return std::nullopt;
    std::string error;
    auto value = engine::parseJson(text, &error);
    if (!value) {
        engine::logWarning("JsonPrefs: the record under " + std::string(key) +
                           " is not JSON: " + error);
        return std::nullopt;
    }
    if (wantList ? !value->is_array() : !value->is_object()) {
        engine::logWarning("JsonPrefs: the record under " + std::string(key) +
                           " has the wrong shape");
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Anything but a list becomes a null list_, which remaining() reports as 0 items, so the readers
// need no check of their own.
JsonPrefs::Cursor::Cursor(const engine::JsonValue& list)
    : list_(list.is_array() ? &list : nullptr) {}

JsonPrefs::Cursor::Cursor(const engine::JsonValue* list)
    : list_(list != nullptr && list->is_array() ? list : nullptr) {}

std::size_t JsonPrefs::Cursor::remaining() const {
    if (list_ == nullptr) return 0;
    return pos_ < list_->size() ? list_->size() - pos_ : 0;
}

const engine::JsonValue* JsonPrefs::Cursor::next() {
    if (remaining() == 0) return nullptr;
    // The pointer refers into the caller's list and is valid only while that list lives unchanged.
    return &(*list_)[pos_++];
}

void JsonPrefs::SetArrayList(std::string_view key, const engine::JsonValue& list) {
    if (engine::PrefStore* prefs = GameStores::plain()) prefs->setString(key, engine::dump(list));
}

std::optional<engine::JsonValue> JsonPrefs::GetArrayList(std::string_view key) {
    return readJson(key, true);
}

void JsonPrefs::SetHashtable(std::string_view key, const engine::JsonValue& table) {
    if (engine::PrefStore* prefs = GameStores::plain()) prefs->setString(key, engine::dump(table));
}

std::optional<engine::JsonValue> JsonPrefs::GetHashtable(std::string_view key) {
    return readJson(key, false);
}

engine::JsonValue JsonPrefs::ConvertArray(std::span<const int> ints) {
    engine::JsonValue list = engine::JsonValue::array();
    for (int v : ints) list.push_back(v);
    return list;
}

std::vector<int> JsonPrefs::ConvertIntArray(const engine::JsonValue& list, bool* damaged) {
    std::vector<int> out;
    if (!list.is_array()) {
        if (damaged != nullptr) *damaged = true;
        return out;
    }
    out.reserve(list.size());
    for (const engine::JsonValue& item : list) {
        const auto v = parseInt(engine::jsonText(item));
        if (!v && damaged != nullptr) *damaged = true;
        // A bad item still takes its place as 0, so the later values keep their positions: "4",
        // "x", "6" gives 4, 0, 6.
        out.push_back(v.value_or(0));
    }
    return out;
}

int JsonPrefs::NextInt(Cursor& c) {
    const engine::JsonValue* item = c.next();
    // The end of the list is not damage: a shorter record simply reads as defaults from here on.
    if (item == nullptr) return 0;
    const auto v = parseInt(engine::jsonText(*item));
    if (!v) c.markDamaged();
    return v.value_or(0);
}

bool JsonPrefs::NextBool(Cursor& c) {
    const engine::JsonValue* item = c.next();
    if (item == nullptr) return false;
    const auto v = parseBool(engine::jsonText(*item));
    if (!v) c.markDamaged();
    return v.value_or(false);
}

std::string JsonPrefs::NextString(Cursor& c) {
    const engine::JsonValue* item = c.next();
    return item == nullptr ? std::string() : engine::jsonText(*item);
}

const engine::JsonValue* JsonPrefs::NextArray(Cursor& c) {
    const engine::JsonValue* item = c.next();
    if (item == nullptr) return nullptr;
    if (!item->is_array()) {
        c.markDamaged();
        return nullptr;
    }
    return item;
}

std::optional<std::vector<int>> JsonPrefs::NextIntArray(Cursor& c) {
    const engine::JsonValue* item = c.next();
    if (item == nullptr) return std::nullopt;
    if (!item->is_array()) {
        c.markDamaged();
        return std::nullopt;
    }
    bool damaged = false;
    // One bad number inside marks the whole cursor, yet the list is still returned with 0 in that
    // place.
    std::vector<int> ints = ConvertIntArray(*item, &damaged);
    if (damaged) c.markDamaged();
    return ints;
}

std::optional<int> JsonPrefs::parseInt(std::string_view text) {
    std::string_view s = trimBlanks(text);
    // from_chars takes a minus sign but no plus, so a leading plus is dropped first. "+7" reads as
    // 7; "+-7" keeps its plus and is refused, as is a lone "+".
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::int32_t v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // Both checks are needed: ec catches text without digits and values beyond 32 bits, such as
    // 2147483648, while p != end catches trailing characters, as in "7.0" or "7x".
    if (ec != std::errc{} || p != end) return std::nullopt;
    return v;
}

std::optional<bool> JsonPrefs::parseBool(std::string_view text) {
    const std::string_view s = trimBlanks(text);
    if (engine::equalsNoCase(s, "true")) return true;
    if (engine::equalsNoCase(s, "false")) return false;
    return std::nullopt;
}

}  // namespace game
