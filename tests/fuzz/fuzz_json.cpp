// Fuzz target of the JSON reader: any bytes either parse or give an error text; a parsed
// value survives every reader and a cursor over each of its lists, and its dump parses
// back to an equal value.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/assets/Json.h"
#include "engine/assets/JsonCursor.h"

namespace {

using fuzz::check;

// Reading an item through its text form must agree with reading it directly.
void readItem(const engine::JsonValue& v) {
    const std::int64_t i64 = engine::jsonInt64(v, 0);
    const int i32 = engine::jsonInt(v, 0);
    check(i32 == (i64 > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                  : i64 < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                          : static_cast<int>(i64)));
    const double d = engine::jsonDouble(v, 0.0);
    const bool b = engine::jsonBool(v, false);
    const engine::JsonValue text(engine::jsonText(v));
    if (v.is_number_integer()) check(engine::jsonInt64(text, 0) == i64);
    if (v.is_number_float()) check(engine::jsonDouble(text, 0.0) == d);
    if (v.is_boolean()) check(engine::jsonBool(text, !b) == b);
}

void walk(const engine::JsonValue& v) {
    readItem(v);
    if (v.is_object()) {
        for (const auto& item : v) walk(item);  // the values, in insertion order
    } else if (v.is_array()) {
        for (const auto& item : v) walk(item);
        // A cursor yields every item once, then only defaults.
        engine::JsonCursor c(v);
        std::size_t n = 0;
        while (!c.atEnd()) {
            check(c.remaining() == v.size() - n);
            switch (n++ % 7) {
                case 0:
                    (void)c.nextInt();
                    break;
                case 1:
                    (void)c.nextInt64();
                    break;
                case 2:
                    (void)c.nextFloat();
                    break;
                case 3:
                    (void)c.nextDouble();
                    break;
                case 4:
                    (void)c.nextBool();
                    break;
                case 5:
                    (void)c.nextText();
                    break;
                default:
                    check(c.nextValue() != nullptr);
                    break;
            }
        }
        check(n == v.size());
        check(c.nextInt() == 0 && c.nextInt64() == 0 && !c.nextBool() && c.nextText().empty() &&
              c.nextValue() == nullptr && c.remaining() == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxDepth = 32;
    std::string error;
    const auto value = engine::parseJson(text, &error, limits);
    if (!value) {
        check(!error.empty());
        return 0;
    }
    walk(*value);
    // A dump may be longer than its input ("1e5" becomes "100000.0"), not deeper.
    engine::JsonLimits again = limits;
    again.maxBytes = std::numeric_limits<std::size_t>::max();
    const std::string out = engine::dump(*value);
    const auto back = engine::parseJson(out, &error, again);
    check(back.has_value() && *back == *value && engine::dump(*back) == out);
    return 0;
}
