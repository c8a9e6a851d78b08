#pragma once
// How the packaged text tables are found and read. A table named N is looked for first at
// "text/" + language folder + N and then at "text/" + N. Its text is split into lines at
// every line feed only (a carriage return stays in its line); an empty line is an empty
// entry, and a final line feed yields a last, empty line.
//
// The block format of the multi-part tables ("String", "Char<n>String"): lines are
// collected into blocks; a line starting with "//" closes the current block and is dropped;
// a closing line whose block is empty adds no block; after the last line the block being
// collected is added too, even when empty.
//
// Tables are outside input: one larger than kMaxTableBytes or with more than kMaxLines lines
// is refused with an error and reads as missing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"

namespace game {

class TextTable {
public:
    TextTable() = delete;

    using Lines = std::vector<std::string>;
    using Blocks = std::vector<Lines>;

    static constexpr std::size_t kMaxTableBytes = 4u << 20;  // largest table read
    static constexpr std::size_t kMaxLines = 100000;         // most lines of one table

    // "en.lproj/", "zh-Hans-CN.lproj/", "ja.lproj/", and "zh-Hant-TW.lproj/" for any other.
    static std::string_view languageFolder(int language);
    // The language of the game record (LANGUAGE_NON when there is none).
    static int currentLanguage();

    // The lines of table name in the current language, falling back to the plain folder;
    // nothing when neither holds it (or it is refused).
    static std::optional<Lines> loadTextfile(std::string_view name);
    // The same lookup split at separator instead of at line feeds.
    static std::optional<Lines> loadTextfile(std::string_view name, std::string_view separator);
    // The same lookup in an explicit language.
    static std::optional<std::string> readTable(std::string_view name, int language);
    // The text of a resource path, bounded as above; nothing when missing or refused.
    static std::optional<std::string> readResource(std::string_view path);

    static Lines splitLines(std::string_view text);  // at '\n' only
    static Lines splitAt(std::string_view text, std::string_view separator);
    static Blocks toBlocks(const Lines& lines);  // the block format
};

}  // namespace game
