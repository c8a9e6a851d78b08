#pragma once
// GiftText: the server's text of a gift (the daily awards, a "Gift" reply): entries joined
// by ",", each "<item id>x<count>" or a bare item id for one. An item id is one of the
// catalogue's forms: "UC-"/"VH-" + character, "SC-" + costume letter + "-" + character,
// "M-" + map, "C-" + card, "TL-DO"/"TL-DE" (optionally "-" + pack size), "R" (coins),
// "R-" + one letter (a gift box) or "R-" + a coin amount. Outside input: parse checks it
// whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GiftText {
public:
    GiftText() = delete;

    struct Item {
        std::string id;
        long long count = 1;
        bool operator==(const Item&) const = default;
    };

    static constexpr std::size_t kMaxItems = 16;
    static constexpr long long kMaxCount = 1'000'000;

    // The items of a gift text ("" gives none); nothing when any entry is not a known id
    // with a count of 1..kMaxCount, or when there are more than kMaxItems entries.
    static std::optional<std::vector<Item>> parse(std::string_view text);
    // Whether an item id has one of the catalogue's forms.
    static bool knownItemId(std::string_view id);
    // The picture form of an item ("R-" + letter lower-cased for a box, "R" for coins, the
    // id itself otherwise; "TL-DO-10" shows as "TL-DO").
    static std::string pictureOf(std::string_view id);
};

}  // namespace game
