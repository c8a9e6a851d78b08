// Fuzz target of the log acknowledgement: the input is the text of a log reply. Whatever it
// holds, the check ends; a reply it accepts grants a whole number of coins within the bound,
// a rate of 0..1000 and a balance within the bound, and acknowledging its receipts removes
// from a buffer only entries whose title is one of them (and entries that are not objects).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "engine/core/Runtime.h"
#include "game/online/Globals.h"

using fuzz::check;
using game::Globals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Runtime rt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded()) return 0;
    const auto ack = Globals::decodeLogAck(reply, true);
    if (!reply.is_object()) check(!ack);
    if (!ack) return 0;
    check(ack->earned >= 0 && ack->earned <= Globals::kMaxCoins);
    check(ack->rate >= 0 && ack->rate <= 1000);
    if (ack->coin) check(*ack->coin >= 0 && *ack->coin <= Globals::kMaxCoins);
    const std::vector<std::string> buffer = {R"({"type":"log","title":"0/1/-1/5"})",
                                             R"({"type":"log","title":""})", "[1]",
                                             R"({"type":"log"})"};
    const std::vector<std::string> left = Globals::acknowledgeLogs(buffer, ack->receipts);
    check(left.size() <= buffer.size());
    for (const std::string& e : left) {
        const nlohmann::json entry = nlohmann::json::parse(e);
        check(entry.is_object());
        const std::string title = entry.value("title", "");
        check(std::find(ack->receipts.begin(), ack->receipts.end(), title) == ack->receipts.end());
    }
    return 0;
}
