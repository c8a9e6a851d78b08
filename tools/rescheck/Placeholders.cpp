/*
 * Scans an entry once, counting slots and line breaks and noting what would upset the text filler.
 * The counts are returned for a malformed entry too, so only `error` tells the two cases apart.
 */
#include "Placeholders.h"

namespace rescheck {

Placeholders Placeholders::of(std::string_view entry, std::optional<std::string>* error) {
    Placeholders p;
    std::optional<std::string> problem;
    // Keeps the first problem only; later ones are often just its consequences.
    const auto fail = [&](std::string why) {
        if (!problem) problem = std::move(why);
    };
    if (entry.find("//") != std::string_view::npos)
        fail("holds \"//\", which the text filler reads as the end of the entry");
    if (!entry.empty() && entry.back() == '/')
        fail("ends with \"/\", which the text filler joins into \"//\" and cuts the entry short");

    bool open = false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        // Breaks inside a slot count as well: "[a/nb]" gives one break and one slot.
        if (c == '/' && i + 1 < entry.size() && entry[i + 1] == 'n') {
            ++p.breaks;
        } else if (c == '[') {
            if (open) fail("opens a \"[\" slot inside another one");
            open = true;
        } else if (c == ']') {
            if (!open) fail("has a \"]\" without its \"[\"; every \"]\" takes a value");
            open = false;
            ++p.slots;
        }
    }
    if (open) fail("has a \"[\" slot that is never closed; the rest of the entry would vanish");
    // Also written when all is well, which clears a message left from an earlier call.
    if (error) *error = problem;
    return p;
}

std::string Placeholders::describe() const {
    std::string s = std::to_string(slots) + (slots == 1 ? " slot" : " slots");
    s += " and " + std::to_string(breaks) + (breaks == 1 ? " line break" : " line breaks");
    return s;
}

}  // namespace rescheck
