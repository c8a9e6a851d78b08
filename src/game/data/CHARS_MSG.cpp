/*
 * Holds character texts in one static map, filled by the load calls and read by lookups that
 * return pointers into it. Those pointers survive the loading of further characters, because
 * std::map does not move its elements, but not deleteSelf or loadFromIDs, which discard the map.
 */
#include "game/data/CHARS_MSG.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

std::optional<std::map<std::string, TextTable::Blocks>> CHARS_MSG::_CHARS_MSG;

namespace {

// Initialised for its side effect: the reset is registered during static initialisation, before
// any text is loaded through this file's callers in main.
[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.CHARS_MSG", [] { CHARS_MSG::deleteSelf(); });
    return true;
}();

constexpr int kHidingBlock = 15;  // block of the texts of characters not in play

}  // namespace

void CHARS_MSG::loadFromIDs(std::span<const int> ids) {
    _CHARS_MSG.emplace();
    for (int id : ids) loadFromID(id);
}

void CHARS_MSG::loadFromID(int id) {
    if (!_CHARS_MSG) _CHARS_MSG.emplace();
    const std::string key = std::to_string(id);
    if (_CHARS_MSG->contains(key)) return;
    // Id 0 reads "Char1String" but is stored under "0". The sum is done in long long so that the
    // largest int does not overflow.
    const std::string name = "Char" + std::to_string(static_cast<long long>(id) + 1) + "String";
    TextTable::Blocks blocks;
    if (auto lines = TextTable::loadTextfile(name)) {
        blocks = TextTable::toBlocks(*lines);
    } else {
        engine::logError("the character text table " + name +
                         " is missing; its texts read as empty");
    }
    _CHARS_MSG->emplace(key, std::move(blocks));
}

void CHARS_MSG::deleteSelf() {
    _CHARS_MSG.reset();
}

const TextTable::Lines* CHARS_MSG::arrayWithCharID(int id, int block) {
    if (!_CHARS_MSG) _CHARS_MSG.emplace();
    auto it = _CHARS_MSG->find(std::to_string(id));
    if (it != _CHARS_MSG->end()) {
        if (block >= 0 && block < static_cast<int>(it->second.size()))
            return &it->second[static_cast<std::size_t>(block)];
        engine::logInfo("allCharString out of array's range");
        return nullptr;
    }
    // Only this block triggers a load, yet the whole table is then kept: block 3 of an unloaded
    // character gives null, but can be found once block 15 has been asked for.
    if (block == kHidingBlock) {
        loadFromID(id);
        // loadFromID stores an entry even when the table is missing, so at() finds the key.
        const TextTable::Blocks& blocks = _CHARS_MSG->at(std::to_string(id));
        if (blocks.size() > static_cast<std::size_t>(kHidingBlock)) return &blocks[kHidingBlock];
    }
    engine::logInfo("allCharString out of array's range #2");
    return nullptr;
}

const std::string* CHARS_MSG::stringWithCharID(int id, int block, int line) {
    const TextTable::Lines* lines = arrayWithCharID(id, block);
    if (lines == nullptr) return nullptr;
    if (line >= 0 && line < static_cast<int>(lines->size()))
        return &(*lines)[static_cast<std::size_t>(line)];
    engine::logInfo("allCharString out of array's range");
    return nullptr;
}

}  // namespace game
