// Fuzz target of the save-slot reader: the input is the stored text of a slot. Whatever it
// holds, the layout is told and the repairs end; a slot the check accepts is of the current
// layout and no repair touches it; a slot readable() gives back passes the check, is of the
// current layout and stays as it is when brought up to date again; the summary is Ready
// with its nine positions exactly when the slot is readable, and Damaged with a reason
// otherwise. Each input gets a fresh runtime (the costume repair reads the worn costumes).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/assets/Json.h"
#include "engine/core/Runtime.h"
#include "game/data/SaveSlot.h"
#include "game/data/SaveSlotVersion.h"
#include "game/data/SlotMigration.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Runtime rt;
    const auto parsed = engine::parseJson(text);
    if (!parsed) return 0;
    const engine::JsonValue& slot = *parsed;

    const game::SaveSlotVersion layout = game::slotVersionOf(slot);
    check(layout >= game::SLV_BASE && layout <= game::kCurrentSlotVersion);
    std::string error;
    if (game::SaveSlot::check(slot, &error)) {
        check(layout == game::kCurrentSlotVersion);
        engine::JsonValue copy = slot;
        check(game::SlotMigration::toCurrent(copy) == game::kCurrentSlotVersion && copy == slot);
    } else {
        check(!error.empty());
    }

    engine::JsonValue repaired = slot;
    check(game::SlotMigration::toCurrent(repaired) == layout);

    error.clear();
    const auto current = game::SaveSlot::readable(slot, &error);
    const game::SlotSummary summary = game::SaveSlot::summary(slot);
    if (current) {
        check(error.empty() && *current == repaired);
        check(game::SaveSlot::check(*current));
        check(game::slotVersionOf(*current) == game::kCurrentSlotVersion);
        engine::JsonValue again = *current;
        check(game::SlotMigration::toCurrent(again) == game::kCurrentSlotVersion &&
              again == *current);
        check(summary.state == game::SlotSummary::State::Ready && summary.info.size() == 9);
    } else {
        check(!error.empty());
        check(summary.state == game::SlotSummary::State::Damaged && !summary.error.empty());
    }
    return 0;
}
