/*
 * Reads gift texts, comma-separated item ids each with an optional "x" and count, and maps ids to
 * picture names. parse splits the text and passes each id to knownItemId, so one unknown id or bad
 * count refuses the whole text. Map and card ids must also be in the lists of MyAppStore.
 */
#include "game/online/GiftText.h"

#include <algorithm>
#include <charconv>

#include "game/data/MyAppStore.h"

namespace game {

namespace {

// At most 12 digits, so the value always fits and from_chars cannot overflow. Empty text and signs
// are refused.
std::optional<long long> digitsIn(std::string_view t, long long lo, long long hi) {
    if (t.empty() || t.size() > 12 || t.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

template <class List>
bool listed(const List& list, long long v) {
    return std::find(list.begin(), list.end(), static_cast<int>(v)) != list.end();
}

bool character(std::string_view t) {
    return digitsIn(t, 0, 41).has_value();
}

}  // namespace

bool GiftText::knownItemId(std::string_view id) {
    if (id == "R" || id == "TL-DO" || id == "TL-DE") return true;
    if (id.starts_with("TL-DO-") || id.starts_with("TL-DE-"))
        return digitsIn(id.substr(6), 1, 100).has_value();
    if (id.starts_with("UC-") || id.starts_with("VH-")) return character(id.substr(3));
    if (id.starts_with("SC-")) {
        // The rest is a letter A to G, a dash and a number from 0 to 41, as in "SC-B-12".
        const std::string_view rest = id.substr(3);
        return rest.size() >= 3 && rest[0] >= 'A' && rest[0] <= 'G' && rest[1] == '-' &&
               character(rest.substr(2));
    }
    if (id.starts_with("M-")) {
        const auto map = digitsIn(id.substr(2), 0, 27);
        return map && listed(MyAppStore::getMapsForPlay(), *map);
    }
    if (id.starts_with("C-")) {
        const auto card = digitsIn(id.substr(2), 0, 47);
        return card && listed(MyAppStore::getCardsForSale(), *card);
    }
    if (id.starts_with("R-")) {
        const std::string_view rest = id.substr(2);
        // A single character must be a letter; anything longer must be a number, as in "R-50".
        if (rest.size() == 1)
            return (rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z');
        return digitsIn(rest, 1, 100'000'000).has_value();
    }
    return false;
}

std::optional<std::vector<GiftText::Item>> GiftText::parse(std::string_view text) {
    std::vector<Item> items;
    // Empty text is a valid gift with no items, unlike nullopt for a bad one.
    if (text.empty()) return items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view entry =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        if (items.size() == kMaxItems) return std::nullopt;
        Item item;
        // The last x starts a count only if nothing but digits follows. "TL-DO-5x3" is "TL-DO-5"
        // three times, "R-x" stays a plain id, and "R-xx2" is "R-x" twice.
        const std::size_t x = entry.rfind('x');
        if (x != std::string_view::npos && x + 1 < entry.size() &&
            entry.find_first_not_of("0123456789", x + 1) == std::string_view::npos) {
            const auto count = digitsIn(entry.substr(x + 1), 1, kMaxCount);
            if (!count) return std::nullopt;
            item.id = std::string(entry.substr(0, x));
            item.count = *count;
        } else {
            item.id = std::string(entry);
        }
        // This also refuses the empty entry left by a doubled or trailing comma.
        if (!knownItemId(item.id)) return std::nullopt;
        items.push_back(std::move(item));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

std::string GiftText::pictureOf(std::string_view id) {
    // Letter ids keep their own picture, in lower case: "R-Q" gives "R-q". This must come before
    // the general "R" test, which turns "R-50" into "R".
    if (id.starts_with("R-") && id.size() == 3 &&
        ((id[2] >= 'A' && id[2] <= 'Z') || (id[2] >= 'a' && id[2] <= 'z'))) {
        std::string out(id);
        if (out[2] >= 'A' && out[2] <= 'Z') out[2] = static_cast<char>(out[2] - 'A' + 'a');
        return out;
    }
    if (id.starts_with("R")) return "R";
    if (id.starts_with("TL-DO")) return "TL-DO";
    if (id.starts_with("TL-DE")) return "TL-DE";
    return std::string(id);
}

}  // namespace game
