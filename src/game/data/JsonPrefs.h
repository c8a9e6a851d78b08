#pragma once
// Lists stored as JSON text under a key of the plain preference store, and the readers that
// turn a decoded list back into values. A record is written as one flat list in a fixed
// order and read back with a Cursor in the same order; a cursor past the end gives 0, false,
// "" or nothing, so a record written with fewer trailing items still reads.
//
// Items are read through their text form: a whole number reads back as "7", a bool as
// "True". Save slots can come from the server, so an item of the wrong kind never throws:
// it reads as the default and marks the cursor damaged(), which the slot loader checks to
// show the slot as damaged instead of loading it.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Json.h"

namespace game {

class JsonPrefs {
public:
    JsonPrefs() = delete;

    // A forward reader over one list (which must outlive it), positioned before the first item.
    class Cursor {
    public:
        explicit Cursor(const engine::JsonValue& list);  // a non-list reads as an empty list
        explicit Cursor(const engine::JsonValue* list);  // null reads as an empty list
        Cursor(engine::JsonValue&&) = delete;            // the list would die first

        bool damaged() const { return damaged_; }  // some item had the wrong kind
        std::size_t remaining() const;             // items not read yet

    private:
        friend class JsonPrefs;
        const engine::JsonValue* next();  // the next item and advance, or null at the end
        void markDamaged() { damaged_ = true; }

        const engine::JsonValue* list_ = nullptr;
        std::size_t pos_ = 0;
        bool damaged_ = false;
    };

    // Stores the list's JSON text under the plain key.
    static void SetArrayList(std::string_view key, const engine::JsonValue& list);
    // The list under the plain key; nothing when absent or when the text is not a JSON list.
    static std::optional<engine::JsonValue> GetArrayList(std::string_view key);
    // The same for a table (a JSON object).
    static void SetHashtable(std::string_view key, const engine::JsonValue& table);
    static std::optional<engine::JsonValue> GetHashtable(std::string_view key);

    // A new list of the same whole numbers, ready to be written.
    static engine::JsonValue ConvertArray(std::span<const int> ints);
    // One int per item, each item's text form parsed as a 32-bit integer. An item that is not
    // one reads 0 and sets *damaged when given.
    static std::vector<int> ConvertIntArray(const engine::JsonValue& list, bool* damaged = nullptr);

    static int NextInt(Cursor& c);             // 0 past the end
    static bool NextBool(Cursor& c);           // "True"/"False" in any case; false past the end
    static std::string NextString(Cursor& c);  // the text form ("" for null); "" past the end
    static const engine::JsonValue* NextArray(Cursor& c);  // a nested list; null past the end
    static std::optional<std::vector<int>> NextIntArray(Cursor& c);  // nothing past the end

    // The whole text as a 32-bit integer the way the readers take it: optional blanks around
    // an optional sign and decimal digits.
    static std::optional<int> parseInt(std::string_view text);
    // "True" or "False" in any letter case, blanks around allowed.
    static std::optional<bool> parseBool(std::string_view text);
};

}  // namespace game
