// Fuzz target of the "consumeItem" reply's checks: the input is the text of a reply, read
// against a fixed set of uses sent. Whatever it holds, the check ends; the items it accepts
// name only uses that were sent, never record more uses than were sent, and hold counts
// within their store's bound.

#include <cstddef>
#include <cstdint>
#include <map>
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
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded()) return 0;
    const std::map<std::string, long long, std::less<>> sent = {
        {"C-26", 2}, {"C-42", 1}, {"TL-DO", 1}, {"TL-DE", 3}};
    const auto items = game::Globals::decodeConsumeReply(reply, sent);
    if (!reply.is_object()) check(!items);
    if (!items) return 0;
    for (const auto& item : *items) {
        const auto it = sent.find(item.itemid);
        check(it != sent.end());
        check(item.uses >= 0 && item.uses <= it->second);
        check(item.count >= 0 && item.count <= game::Globals::ownedBound(item.itemid));
    }
    return 0;
}
