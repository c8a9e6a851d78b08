/*
 * Holds two static text tables and answers lookups in them, passing map names on to MAPS_INFO and
 * character lines to CHARS_MSG. loadFromFile fills both stores and deleteSelf drops them, also
 * through the runtime's static reset. The family number picks the source, with blockCount as the
 * border between system and character blocks, so before a load the non-negative families other
 * than the map ones go to CHARS_MSG. Pointers from msgsType into the system blocks last until that
 * store is reloaded or dropped.
 */
#include "game/data/SYSTEM_MSG.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/CHARS_MSG.h"
#include "game/data/Game.h"
#include "game/data/MAPS_INFO.h"

namespace game {

std::optional<TextTable::Blocks> SYSTEM_MSG::_SYSTEM_MSG;
std::optional<TextTable::Lines> SYSTEM_MSG::_CHAR_INFO;

namespace {

// The flag exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.SYSTEM_MSG", [] { SYSTEM_MSG::deleteSelf(); });
    return true;
}();

const std::string* lineAt(const TextTable::Lines& lines, long long index) {
    if (index < 0 || index >= static_cast<long long>(lines.size())) return nullptr;
    return &lines[static_cast<std::size_t>(index)];
}

constexpr std::string_view kNoValue = "\xEF\xBC\x9F";  // the full-width question mark

}  // namespace

void SYSTEM_MSG::loadFromFile() {
    // Emplacing first drops the old texts, so a failed load leaves an empty store and not stale
    // blocks.
    _SYSTEM_MSG.emplace();
    if (auto lines = TextTable::loadTextfile("String")) {
        *_SYSTEM_MSG = TextTable::toBlocks(*lines);
    } else {
        engine::logError("the system text table String is missing; system texts read as empty");
    }
    loadFromCharFile();
}

void SYSTEM_MSG::loadFromCharFile() {
    _CHAR_INFO.emplace();
    if (auto lines = TextTable::loadTextfile("CharInfo")) {
        *_CHAR_INFO = std::move(*lines);
    } else {
        engine::logError("the character table CharInfo is missing; profiles read as empty");
    }
}

void SYSTEM_MSG::deleteSelf() {
    _SYSTEM_MSG.reset();
    _CHAR_INFO.reset();
}

void SYSTEM_MSG::mylog(std::string_view) {}

int SYSTEM_MSG::blockCount() {
    return _SYSTEM_MSG ? static_cast<int>(_SYSTEM_MSG->size()) : 0;
}

std::string SYSTEM_MSG::msgType(int family, int entry, std::span<const std::string> values) {
    std::optional<std::string> text;
    // The map families are tested before the block count, so blocks of "String" with the same
    // numbers cannot hide them.
    if (family == _SYS_TEXT_HOLIDAY_NAME_) {
        text = MAPS_INFO::HOLIDAY_NAME(entry);
    } else if (family == _SYS_TEXT_STOCK_NAME_) {
        text = MAPS_INFO::STOCK_NAME(entry);
    } else if (family == _SYS_TEXT_LAND_NAME_) {
        text = MAPS_INFO::LAND_NAME(entry);
    } else if (family >= 0 && family < blockCount()) {
        if (const std::string* line =
                lineAt((*_SYSTEM_MSG)[static_cast<std::size_t>(family)], entry))
            text = *line;
    } else if (family >= 0) {
        if (const std::string* line =
                CHARS_MSG::stringWithCharID(entry / 100, family - 38, entry % 100))
            text = *line;
    }
    if (!text) {
        engine::logInfo("msgType out of range");
        return {};
    }
    return Game::combine(*text, values);
}

const TextTable::Lines* SYSTEM_MSG::msgsType(int code) {
    if (code >= 350000 && code <= 359999) return MAPS_INFO::LAND_NAME();
    if (code >= 360000 && code <= 369999) return MAPS_INFO::STOCK_NAME();
    if (code >= 370000 && code <= 379999) return MAPS_INFO::HOLIDAY_NAME();
    if (code < 0) return nullptr;
    const int family = code / 10000;
    if (family < blockCount()) return &(*_SYSTEM_MSG)[static_cast<std::size_t>(family)];
    // Code 401200 gives family 40, so block 2 of character 12.
    return CHARS_MSG::arrayWithCharID((code % 10000) / 100, family - 38);
}

std::string SYSTEM_MSG::charintro(int charId) {
    if (!_CHAR_INFO || charId < 0) return {};  // a negative id would read the header
    const std::string* line = lineAt(*_CHAR_INFO, 13LL * charId + 15);
    return line != nullptr ? *line : std::string();
}

std::string SYSTEM_MSG::charsound(int charId) {
    if (!_CHAR_INFO || charId < 0) return {};
    const std::string* line = lineAt(*_CHAR_INFO, 13LL * charId + 25);
    return line != nullptr ? *line : std::string();
}

std::string SYSTEM_MSG::charinfo(int charId) {
    std::string info;
    if (!_CHAR_INFO || charId < 0) return info;
    for (int i = 3; i <= 11; ++i) {
        const std::string* label = lineAt(*_CHAR_INFO, i);
        const std::string* value = lineAt(*_CHAR_INFO, 13LL * charId + 13 + i);
        if (label == nullptr || value == nullptr || *value == kNoValue) continue;
        info += *label;
        info += *value;
        info += (i == 3 || i == 5 || i == 7) ? "   " : "\n";
    }
    return info;
}

}  // namespace game
