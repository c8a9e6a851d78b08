// Fuzz target of the gift text: the input is a "Gift" text as the server sends it. Whatever
// it holds, the parse ends; the items it accepts are at most kMaxItems, each of a known item
// id with a count of 1..kMaxCount, and each has a picture form.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/Runtime.h"
#include "game/online/GiftText.h"

using fuzz::check;
using game::GiftText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::Runtime rt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto items = GiftText::parse(text);
    if (!items) return 0;
    check(items->size() <= GiftText::kMaxItems);
    check(text.empty() == items->empty());
    for (const GiftText::Item& item : *items) {
        check(GiftText::knownItemId(item.id));
        check(item.count >= 1 && item.count <= GiftText::kMaxCount);
        check(!GiftText::pictureOf(item.id).empty());
    }
    check(GiftText::parse(text) == items);
    return 0;
}
