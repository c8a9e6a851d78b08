// Fuzz target of the event list's decoder: the input is the text of an "EventList" member.
// Whatever it holds, the decode ends; a table it accepts has "EVENT-" keys, each once, whose
// map sets carry only days 1..31 and god figures 810..820, and the running events' ids and
// date checks answer without fault.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "engine/core/Runtime.h"
#include "game/online/Activity.h"

using fuzz::check;
using game::Activity;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Runtime rt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded()) return 0;
    const auto table = Activity::decodeEventList(list);
    if (!list.is_array()) check(!table);
    if (!table) return 0;
    check(table->size() <= Activity::kMaxEvents);
    std::set<std::string> keys;
    for (const auto& [key, event] : *table) {
        check(key.rfind("EVENT-", 0) == 0 && key.size() > 6);
        check(keys.insert(key).second);
        check(event.is_object() && !event.contains("EventID") && !event.contains("MapSets"));
        for (const auto& [k, v] : event.items()) {
            if (k.rfind("MAP-", 0) != 0) continue;
            if (v.contains("GenerateDay"))
                for (const auto& day : v["GenerateDay"])
                    check(Activity::wholeIn(day, 1, 31).has_value());
            if (v.contains("Gods"))
                for (const auto& god : v["Gods"])
                    check(Activity::wholeIn(god, 810, 820).has_value());
        }
    }
    Activity::gameActivityList = *table;
    (void)Activity::collect_event_id();
    (void)Activity::collect_event_time_valid();
    (void)Activity::stick_event_id();
    (void)Activity::describeEvents(*table);
    check(Activity::decodeEventList(list)->size() == table->size());
    return 0;
}
