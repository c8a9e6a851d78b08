/*
 * Turns numbers, stored texts and layout names into the forms the game displays, along with a few
 * small list and arithmetic helpers. The message functions share one path: slash-n marks become
 * line breaks first, then fillTemplate puts values in place of the bracketed parts. Nothing is
 * kept between calls; randWash alone depends on the current runtime, whose random numbers it uses
 * up. Odd input mostly yields a fallback, such as an empty table or the upper left corner.
 */
#include "game/data/Game.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/TextTable.h"

namespace game {

namespace {

// Expects digits only, since a sign would be counted as one; numberCommaFormat adds it afterwards.
// For "1234567" lead is 1, so commas go before positions 1 and 4: "1,234,567".
std::string groupThousands(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i % 3) == lead) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

// The value comes before its key: [5, "a", 6, "b"] becomes {"a": 5, "b": 6}. A repeated key keeps
// the later value.
engine::JsonValue Game::hashFromPairs(const engine::JsonValue& valueKeyPairs) {
    engine::JsonValue table = engine::JsonValue::object();
    if (!valueKeyPairs.is_array()) return table;
    const std::size_t n = valueKeyPairs.size();
    // Written as i + 1 < n because n - 1 would wrap around for an empty array.
    for (std::size_t i = 0; i + 1 < n; i += 2)
        table[engine::jsonText(valueKeyPairs[i + 1])] = valueKeyPairs[i];
    if (n % 2 != 0) engine::logWarning("Game.hashWithObjects: the last value has no key");
    return table;
}

// Shows at most two decimals without trailing zeros: 1234.5 is 123450 hundredths, so whole is
// 1234, rest is 50 and the result "1,234.5". From 1e15 on, decimals are dropped.
std::string Game::numberCommaFormat(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    const double magnitude = std::fabs(number);
    std::string whole;
    std::string fraction;
    if (magnitude < 1e15) {
        // Whole hundredths keep the rounding exact for every amount the game shows.
        const long long cents = std::llround(magnitude * 100.0);
        whole = std::to_string(cents / 100);
        const long long rest = cents % 100;
        if (rest != 0) {
            fraction = std::to_string(rest);
            // Restores the zero that to_string loses: 5 hundredths must read "05", not "5".
            if (rest < 10) fraction = "0" + fraction;
            if (fraction.back() == '0') fraction.pop_back();
        }
        // Returns before the sign is added, so -0.001 gives "0" and not "-0".
        if (cents == 0) return "0";
    } else {
        // The largest double has 309 digits, which fits.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", magnitude);
        whole = buf;
    }
    std::string out = number < 0 ? "-" : "";
    out += groupThousands(whole);
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::vector<std::string> Game::intToStringList(std::span<const int> ints) {
    std::vector<std::string> out;
    out.reserve(ints.size());
    for (int v : ints) out.push_back(std::to_string(v));
    return out;
}

std::string Game::intToString(std::span<const int> ints) {
    std::string out;
    for (std::size_t i = 0; i < ints.size(); ++i) {
        if (i != 0) out += ",";
        out += std::to_string(ints[i]);
    }
    return out;
}

// Adds in 64 bits and clamps to the 32-bit limits, so 2147483647 + 1 stays 2147483647 instead of
// overflowing.
std::int32_t Game::plusInt(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

std::string Game::replaceLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// A value goes in at each closing bracket, and the text between brackets is dropped. Values are
// used in order; a bracket pair without one leaves nothing, and surplus values are ignored.
// Inserted values are not scanned again, so brackets inside them survive.
std::string Game::fillTemplate(std::string_view templ, std::span<const std::string> values) {
    std::string out;
    out.reserve(templ.size());
    std::size_t next = 0;
    bool skipping = false;
    for (char c : templ) {
        if (c == '[') {
            skipping = true;
        } else if (c == ']') {
            if (next < values.size()) out += values[next];
            ++next;
            skipping = false;
        } else if (!skipping) {
            out.push_back(c);
        }
    }
    return out;
}

// Handles a text that carries its own values: "Pay [a] to [b]//50/Bob" gives "Pay 50 to Bob".
// Without a double slash the brackets stay as they are.
std::string Game::parseSysString(std::string_view text) {
    const std::string s = replaceLineBreaks(text);
    const std::size_t first = s.find("//");
    if (first == std::string::npos) return s;
    const std::size_t last = s.rfind("//");
    const std::vector<std::string> values =
        TextTable::splitAt(std::string_view(s).substr(last + 2), "/");
    return fillTemplate(std::string_view(s).substr(0, first), values);
}

std::string Game::combine(std::string_view templ, std::span<const std::string> values) {
    std::vector<std::string> filled;
    filled.reserve(values.size());
    // Converted before filling, so a slash in the template and an n starting a value cannot join
    // into a line break.
    for (const std::string& v : values) filled.push_back(replaceLineBreaks(v));
    return fillTemplate(replaceLineBreaks(templ), filled);
}

// Returns 0 to size - 1 in random order, empty for size 0 or less, and in ascending order when
// there is no runtime.
std::vector<int> Game::randWash(int size) {
    std::vector<int> order;
    if (size <= 0) return order;
    order.resize(static_cast<std::size_t>(size));
    std::iota(order.begin(), order.end(), 0);
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return order;
    // Fisher-Yates: the same uniform distribution as drawing until every value appeared.
    for (int i = size - 1; i > 0; --i) {
        // The bound is i + 1 so that an element may also stay where it is.
        const int j = rt->random().logic.belowInt(i + 1);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

// Needs the full name; "arc_tl" and unknown names both end at UpperLeft.
engine::TextAnchor Game::toTextAnchor_from(std::string_view name) {
    using engine::TextAnchor;
    if (name == "arc_tc") return TextAnchor::UpperCenter;
    if (name == "arc_tr") return TextAnchor::UpperRight;
    if (name == "arc_cl") return TextAnchor::MiddleLeft;
    if (name == "arc_cc") return TextAnchor::MiddleCenter;
    if (name == "arc_cr") return TextAnchor::MiddleRight;
    if (name == "arc_bl") return TextAnchor::LowerLeft;
    if (name == "arc_bc") return TextAnchor::LowerCenter;
    if (name == "arc_br") return TextAnchor::LowerRight;
    return TextAnchor::UpperLeft;
}

// Looks only at the last two letters, unlike toTextAnchor_from. Bottom means y = height: "arc_bc"
// in 200 by 100 gives (100, 100).
CGPoint Game::arc_origin(std::string_view name, float width, float height) {
    // With fewer than two letters the subtraction below would wrap and substr would throw.
    if (name.size() < 2) return {};
    const std::string_view tail = name.substr(name.size() - 2);
    const float w2 = width / 2.0f;
    const float h2 = height / 2.0f;
    if (tail == "tc") return {w2, 0};
    if (tail == "tr") return {width, 0};
    if (tail == "cl") return {0, h2};
    if (tail == "cc") return {w2, h2};
    if (tail == "cr") return {width, h2};
    if (tail == "bl") return {0, height};
    if (tail == "bc") return {w2, height};
    if (tail == "br") return {width, height};
    return {};
}

// Keeps the first point and joins the next two parts: "1.2.3" becomes "1.23". Parts after the
// third are dropped, and the result is still text.
std::string Game::stringToFloat(std::string_view text) {
    const std::vector<std::string> parts = TextTable::splitAt(text, ".");
    if (parts.size() < 3) return std::string(text);
    return parts[0] + "." + parts[1] + parts[2];
}

}  // namespace game
