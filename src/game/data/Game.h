#pragma once
// Static utilities the whole game uses: list and table builders in the argument style of
// the dialogs and the message box, number and list formatting, the template filler behind
// every system text with values, saturating addition for money, a random permutation,
// anchor-name lookups for laid-out images and a version-text repair.
//
// Template filling: "/n" becomes a line break, and each bracketed slot "[...]" is replaced
// by the next value (the text inside the brackets is dropped; a "]" without "[" also takes
// a value). `combine` takes the values as a list and never splits them again, so a value
// holding "/" (a date "2012/1/1", a name) fills exactly one slot. `parseSysString` reads
// the stored joined form "template//v1/v2", in which "/" does separate values; use it only
// where such a joined text is really stored. A slot with no value left is filled with "".

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/gui/GuiTypes.h"
#include "game/data/CGPoint.h"

namespace game {

class Game {
public:
    Game() = delete;  // static operations only

    // A list holding the given values in order (JSON items: numbers, texts, bools, lists).
    template <class... Args>
    static engine::JsonValue arrayWithObjects(Args&&... values) {
        engine::JsonValue list = engine::JsonValue::array();
        (list.push_back(engine::JsonValue(std::forward<Args>(values))), ...);
        return list;
    }
    // A table from value-then-key pairs: table[key] = value, a later pair replacing an earlier
    // one. Keys are taken by their text form; a last value without a key is dropped (logged).
    template <class... Args>
    static engine::JsonValue hashWithObjects(Args&&... valueKeyPairs) {
        return hashFromPairs(arrayWithObjects(std::forward<Args>(valueKeyPairs)...));
    }
    // The same table from a list of value-then-key items.
    static engine::JsonValue hashFromPairs(const engine::JsonValue& valueKeyPairs);

    // The number with thousands separators and at most two decimals, rounded half away from
    // zero: 1234567.891 gives "1,234,567.89", 1000 gives "1,000", 0.5 gives "0.5".
    static std::string numberCommaFormat(double number);
    static std::vector<std::string> intToStringList(std::span<const int> ints);  // decimal texts
    static std::string intToString(std::span<const int> ints);  // joined by ","; "" for none
    // a + b saturated to the int32 range in both directions (money never wraps).
    static std::int32_t plusInt(std::int32_t a, std::int32_t b);

    // Fills a stored joined text: "/n" becomes a line break; without "//" that is all.
    // Otherwise the part before the first "//" is the template and the part after the last
    // "//", split at "/", the values.
    static std::string parseSysString(std::string_view text);
    // Fills the template's slots with the values, in order.
    static std::string combine(std::string_view templ, std::span<const std::string> values = {});

    // A uniformly random order of 0 .. size - 1 (empty for size <= 0), from the logic stream.
    static std::vector<int> randWash(int size);

    // The text anchor of an anchor name ("arc_tc" .. "arc_br"); upper left for any other.
    static engine::TextAnchor toTextAnchor_from(std::string_view name);
    // The offset of the anchor named by the last two letters of name inside a box.
    static CGPoint arc_origin(std::string_view name, float width, float height);

    // Repairs a number text with two dots (a version): "1.2.3" gives "1.23", "1.2.3.4" also
    // "1.23"; a text with fewer than two dots comes back unchanged.
    static std::string stringToFloat(std::string_view text);

    // ---- the card draw pile and rematch opponents (Game_cards.cpp) ----
    // The pile is GameData::cardBufferArr, top first; the seats are the registered PlaySeats.
    struct NoRepeatCards {
        std::vector<int> kept;                  // exactly the size asked for
        std::optional<std::vector<int>> other;  // every card drawn, without addback
    };
    // A new shuffled pile: each card's copies (card 33 only with character 12 owned), less
    // the cards in the seats' hands.
    static void washCardBuffer();
    static int getCard();  // the top card (rebuilding an empty pile); -1 if none
    static void removeBufferCard(int cardid);  // the first copy, if any
    // size cards with at most 1 copy of each (2 above size 5); with addback the other cards
    // drawn go back on top in draw order. Stops short only when even a new pile is empty.
    static NoRepeatCards getNoRepeatCards(int size, bool addback);
    // New computer opponents for a rematch, with their costumes stored.
    static void changeRandAI();

    // The slot filler shared by combine and parseSysString.
    static std::string fillTemplate(std::string_view templ, std::span<const std::string> values);
    static std::string replaceLineBreaks(std::string_view text);  // "/n" -> "\n"
};

}  // namespace game
