// Fuzz target of the shop list's decoder: the input is the text of a "getStoreList" reply.
// Whatever it holds, the decode ends; a list it accepts holds only catalogue ids, each entry
// with "StartTime" and "EndTime" as whole decimal numbers and without "ItemID", at most the
// bounded number of entries, a costume list of the list's own "SC-" items, and the same
// input decodes to the same list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "engine/core/Runtime.h"
#include "game/online/Globals.h"

using fuzz::check;

namespace {
bool wholeText(const engine::JsonValue& v) {
    if (!v.is_string()) return false;
    std::string t = v.get<std::string>();
    if (!t.empty() && t.front() == '-') t.erase(0, 1);
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Runtime rt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded()) return 0;
    constexpr std::int64_t kNow = 1767254400000;
    const auto list = game::Globals::decodeShopList(reply, kNow);
    if (!list) return 0;
    check(list->items.is_object());
    check(list->items.size() <= game::Globals::kMaxShopEntries);
    for (const auto& [id, entry] : list->items.items()) {
        check(game::Globals::knownItemId(id));
        check(entry.is_object() && !entry.contains("ItemID"));
        check(wholeText(entry.at("StartTime")) && wholeText(entry.at("EndTime")));
    }
    for (const std::string& suit : list->suits) check(list->items.contains("SC-" + suit));
    const auto again = game::Globals::decodeShopList(reply, kNow);
    check(again && again->items == list->items && again->suits == list->suits);
    return 0;
}
