#pragma once
// The system texts and the character profiles, and the lookups every subsystem calls:
// msgType for one entry with its slots filled, msgsType for a whole family.
//
// Families 0 to 34 are the blocks of "String"; 35, 36 and 37 are the current map's land,
// stock and holiday names (MAPS_INFO); from the number of blocks of "String" on, a family is
// a character family: block family - 38 of character entry / 100, line entry % 100.
//
// A missing table is logged once when it is loaded and then reads as empty, so every lookup
// gives "" (msgType) or null (the list lookups) instead of failing.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/TextTable.h"

namespace game {

class SYSTEM_MSG {
public:
    SYSTEM_MSG() = default;

    static std::optional<TextTable::Blocks> _SYSTEM_MSG;  // "String" in blocks
    static std::optional<TextTable::Lines> _CHAR_INFO;    // the lines of "CharInfo"

    // Empties the system texts, fills them from "String" and then loads "CharInfo".
    static void loadFromFile();
    static void loadFromCharFile();            // _CHAR_INFO = the lines of "CharInfo"
    static void deleteSelf();                  // empties both stores and drops them
    static void mylog(std::string_view text);  // a debug hook that drops what it is given

    // The entry's text with its slots filled by the values; never fails, "" when missing
    // (with the debug line "msgType out of range").
    static std::string msgType(int family, int entry, std::span<const std::string> values = {});
    // A whole family by code: 350000 to 379999 are the map lists; otherwise family =
    // code / 10000, a character block being (38 + block) x 10000 + id x 100. Null when none.
    static const TextTable::Lines* msgsType(int code);

    static std::string charintro(int charId);  // line 13 x id + 15 of "CharInfo"; "" when none
    static std::string charsound(int charId);  // line 13 x id + 25; "" when none
    // The nine labelled profile fields; a field whose value is the full-width "？" is left
    // out with its label. Three blanks follow fields 3, 5 and 7, a line feed the others.
    static std::string charinfo(int charId);

    static int blockCount();  // blocks read from "String" (0 before a load)
};

}  // namespace game
