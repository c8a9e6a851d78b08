#pragma once
// The texts of each character: table "Char" + (id + 1) + "String" in the block format,
// 16 blocks that are the families 38 to 53, kept under the id's decimal text.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/data/TextTable.h"

namespace game {

class CHARS_MSG {
public:
    CHARS_MSG() = default;

    static std::optional<std::map<std::string, TextTable::Blocks>> _CHARS_MSG;

    // Empties the table, then loads each id in order.
    static void loadFromIDs(std::span<const int> ids);
    // Loads one character unless it is already held. A missing table is logged once and kept
    // as an empty entry, so later lookups neither read nor log it again.
    static void loadFromID(int id);
    static void deleteSelf();

    // Block 0 to 15 of the character, or null. Block 15 (the hiding words) of a character
    // that is not loaded is loaded on demand.
    static const TextTable::Lines* arrayWithCharID(int id, int block);
    // One line of a block, or null.
    static const std::string* stringWithCharID(int id, int block, int line);
};

}  // namespace game
