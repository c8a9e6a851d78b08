/*
 * Finds a text table for the current language, reads it within size and line limits, and cuts it
 * into lines, parts or blocks. Loading looks in the language's folder first and then in the shared
 * text folder; an empty result means neither gave a usable table.
 */
#include "game/data/TextTable.h"

#include "engine/assets/ResourceTree.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/GameData.h"

namespace game {

std::string_view TextTable::languageFolder(int language) {
    switch (language) {
        case LANGUAGE_EN:
            return "en.lproj/";
        case LANGUAGE_CH:
            return "zh-Hans-CN.lproj/";
        case LANGUAGE_JP:
            return "ja.lproj/";
        // Any other value lands here, so there is a folder to try even before a language has been
        // chosen.
        default:
            return "zh-Hant-TW.lproj/";
    }
}

int TextTable::currentLanguage() {
    const GameData* gd = GameData::current();
    return gd != nullptr ? gd->language : LANGUAGE_NON;
}

std::optional<std::string> TextTable::readResource(std::string_view path) {
    engine::Runtime* rt = engine::Runtime::current();
    const engine::ResourceTree* tree =
        rt != nullptr ? rt->services().find<engine::ResourceTree>() : nullptr;
    // A file that doesn't exist is an ordinary case, because readTable probes the language folder
    // first, so it isn't logged.
    if (tree == nullptr || !tree->exists(path)) return std::nullopt;
    auto text = tree->readText(path);
    if (!text) {
        engine::logError("text table " + std::string(path) +
                         " cannot be read: " + tree->lastError());
        return std::nullopt;
    }
    if (text->size() > kMaxTableBytes) {
        engine::logError("text table " + std::string(path) + " is larger than " +
                         std::to_string(kMaxTableBytes) + " bytes; it is not read");
        return std::nullopt;
    }
    // Starts at 1 to agree with splitLines, which also counts the text after the last newline:
    // "a\nb\n" is three lines, the last one empty.
    std::size_t lines = 1;
    for (char c : *text) lines += c == '\n' ? 1u : 0u;
    if (lines > kMaxLines) {
        engine::logError("text table " + std::string(path) + " has more than " +
                         std::to_string(kMaxLines) + " lines; it is not read");
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> TextTable::readTable(std::string_view name, int language) {
    std::string path = "text/";
    path += languageFolder(language);
    path += name;
    // The shared table also stands in when the language's own file exists but was refused by
    // readResource.
    if (auto text = readResource(path)) return text;
    return readResource("text/" + std::string(name));
}

std::optional<TextTable::Lines> TextTable::loadTextfile(std::string_view name) {
    auto text = readTable(name, currentLanguage());
    if (!text) return std::nullopt;
    return splitLines(*text);
}

std::optional<TextTable::Lines> TextTable::loadTextfile(std::string_view name,
                                                        std::string_view separator) {
    auto text = readTable(name, currentLanguage());
    if (!text) return std::nullopt;
    return splitAt(*text, separator);
}

TextTable::Lines TextTable::splitLines(std::string_view text) {
    return splitAt(text, "\n");
}

TextTable::Lines TextTable::splitAt(std::string_view text, std::string_view separator) {
    Lines parts;
    // An empty separator would be found at every position without moving start on, so the text is
    // returned whole.
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        // Empty parts are kept, which preserves positions: "a,,b" cut at "," gives "a", "" and
        // "b".
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

TextTable::Blocks TextTable::toBlocks(const Lines& lines) {
    Blocks blocks;
    Lines current;
    for (const std::string& line : lines) {
        if (line.starts_with("//")) {
            // Lines starting with "//" divide blocks and are dropped themselves. Several in a row,
            // or one at the top, add no empty block.
            if (!current.empty()) blocks.push_back(std::move(current));
            // A moved-from vector has no promised content, so it is cleared before reuse.
            current.clear();
        } else {
            current.push_back(line);
        }
    }
    // The last block is added even when empty, so the result has at least one block: "a", "//"
    // gives a block with "a" and an empty one.
    blocks.push_back(std::move(current));
    return blocks;
}

}  // namespace game
