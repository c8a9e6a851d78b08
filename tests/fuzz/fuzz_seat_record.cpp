// Fuzz target of the seat record: the input is read as JSON and, when it is a list, checked
// as the record of the character its first entry names (or character 0). An accepted record
// loads into a fresh seat whose values are all in range (facing, state, counters, running
// list, cards), writes a record the check accepts again, and that record loads back to
// the same record. A refused one changes nothing and says why.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/assets/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/board/RecordValues.h"
#include "game/players/Char.h"

namespace {

using fuzz::check;

void checkRanges(const game::Char& s) {
    check(s.direction >= 0 && s.direction <= 3);
    check(s.char_state == game::NORMAL || s.char_state == game::DIED);
    for (const int c : s.stateCount) check(c >= 0);
    for (std::size_t i = 0; i < s.stateVec.size(); ++i) {
        const int c = s.stateVec[i];
        check(c >= 0 && c < game::Char::kStateCount);
        check(s.stateCount[static_cast<std::size_t>(c)] > 0);
        check(std::count(s.stateVec.begin(), s.stateVec.end(), c) == 1);
    }
    for (std::size_t i = 0; i < s.stateCount.size(); ++i)
        if (s.stateCount[i] > 0)
            check(std::count(s.stateVec.begin(), s.stateVec.end(), static_cast<int>(i)) == 1);
    for (const int c : s.allCards) check(c >= 0 && c <= game::_CARD_FILLCARD_);
    check(s.friendWithId >= -1 && s.friendWithId < 42);
    check(s.thisRoundChecked >= 0 && s.thisRoundChecked <= 2);
    check(s.diceNum >= 1 && s.diceNum <= 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::parseJson(text);
    if (!parsed || !parsed->is_array()) return 0;
    const engine::JsonValue& record = *parsed;
    int id = 0;
    if (!record.empty())
        if (const auto n = game::recordInt(record[0]); n && *n >= 0 && *n < 42) id = *n;

    engine::Runtime rt;
    engine::GameObject& play = rt.scene().createObject("play");
    game::Char& seat = game::Char::initWithId(play, id, nullptr);
    const engine::JsonValue fresh = seat.saveData();
    std::string why;
    if (!game::Char::checkRecord(id, record, &why)) {
        check(!why.empty());
        check(!seat.loadData(record));
        check(seat.saveData() == fresh);
        return 0;
    }
    check(seat.loadData(record));
    checkRanges(seat);
    const engine::JsonValue written = seat.saveData();
    check(game::Char::checkRecord(id, written, nullptr));
    game::Char& again = game::Char::initWithId(play, id, nullptr);
    check(again.loadData(written));
    check(again.saveData() == written);
    return 0;
}
