// Fuzz target of the server record's decoder: the input is the text of a "Record" member.
// Whatever it holds, the decode ends; a record it accepts holds only owned-item keys of the
// known prefixes, each with a whole count in decimal, and decoding the same list again
// gives the same record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "engine/core/Runtime.h"
#include "game/online/Globals.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Runtime rt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded()) return 0;
    const auto record = game::Globals::decodeRecordsFrServerFormat(list);
    if (!list.is_array()) check(!record);
    if (!record) return 0;
    for (const auto& [key, value] : *record) {
        check(key.rfind("owned", 0) == 0);
        check(!value.empty() && value.find_first_not_of("0123456789") == std::string::npos);
    }
    check(game::Globals::decodeRecordsFrServerFormat(list) == record);
    return 0;
}
