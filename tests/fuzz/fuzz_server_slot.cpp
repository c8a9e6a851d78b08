// Fuzz target of the server's save-slot text decoder: the input is one "data_0N" text.
// Whatever it holds, the decode ends; a slot it accepts passes the save-slot check in the
// current layout and has a game id from -1 to 9.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/Runtime.h"
#include "game/data/SaveSlot.h"
#include "game/data/SaveSlotVersion.h"
#include "game/online/Globals.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Runtime rt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto slot = game::Globals::decodeServerSlot(text, &why);
    if (!slot) {
        check(!why.empty());
        return 0;
    }
    check(game::SaveSlot::check(slot->list));
    check(game::slotVersionOf(slot->list) == game::kCurrentSlotVersion);
    check(slot->gameId >= -1 && slot->gameId <= game::SaveSlot::kMaxGameId);
    return 0;
}
