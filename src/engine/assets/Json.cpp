/*
 * Parses JSON text into values, writes values back as text, and reads single items leniently as
 * whole numbers, doubles, booleans or text. parseJson checks the size first, then the nesting, and
 * hands the text to the nlohmann parser only when both are within bounds; the parser's exceptions
 * end there as an error text. jsonInt64 and jsonInt share readInt64, whose empty result means "no
 * such reading" and lets them put in the caller's default. No state is kept between calls.
 */
#include "engine/assets/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <system_error>

#include "engine/core/TextUtil.h"

namespace engine {
namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;  // 2^63, the first double past int64

// The deepest nesting of arrays and objects in `text`, stopping as soon as it passes
// `limit` (then the offset of the bracket that passed it is in `where`). Brackets inside
// strings do not count. The parser itself does not recurse, but dump() and every walk over
// the value do, so the bound is enforced before parsing.
bool depthWithin(std::string_view text, std::size_t limit, std::size_t& where) {
    // A depth equal to the limit is accepted. With a limit of 2, "[[1]]" passes, while "[[[" stops
    // at the third bracket with where = 2.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped byte cannot end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                where = i;
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is skipped so that the unsigned counter cannot
            // wrap round; the parser then rejects the text.
            --depth;
        }
    }
    return true;
}

// Casting a double outside the int64 range is undefined, so both ends are tested first. INT64_MAX
// has no exact double, which is why the upper test uses 2^63 with >=. NaN fails both tests and
// would reach the cast, so callers must rule it out.
std::int64_t clampToInt64(double d) {
    if (d >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (d <= -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);  // cuts toward zero
}

// An optional sign and at least one decimal digit, nothing else; saturates when too long.
std::optional<std::int64_t> parseWholeText(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches a lone sign as well as empty text.
    if (s.empty()) return std::nullopt;
    // Accumulate toward the sign so that INT64_MIN itself is reachable.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t v = 0;
    bool saturated = false;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        // Once the value is saturated, the loop goes on only to check the remaining characters:
        // twenty nines clamp, but twenty nines followed by "x" have no reading.
        if (saturated) continue;
        const int digit = c - '0';
        if (negative) {
            // Tests before multiplying, because signed overflow is undefined. With v =
            // -922337203685477580, digit 8 gives a bound equal to v and yields INT64_MIN exactly;
            // digit 9 moves the bound to -922337203685477579, so v is below it and clamps.
            if (v < (kMin + digit) / 10) {
                v = kMin;
                saturated = true;
            } else {
                v = v * 10 - digit;
            }
        } else {
            if (v > (kMax - digit) / 10) {
                v = kMax;
                saturated = true;
            } else {
                v = v * 10 + digit;
            }
        }
    }
    return v;
}

std::optional<std::int64_t> readInt64(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::number_integer:
            return value.get<std::int64_t>();
        // The parser stores non-negative integers as unsigned, so a plain 7 from parsed text comes
        // through here.
        case JsonValue::value_t::number_unsigned: {
            const auto u = value.get<std::uint64_t>();
            constexpr auto kMax =
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            return u > kMax ? std::numeric_limits<std::int64_t>::max()
                            : static_cast<std::int64_t>(u);
        }
        case JsonValue::value_t::number_float: {
            const double d = value.get<double>();
            if (std::isnan(d)) return std::nullopt;
            return clampToInt64(d);
        }
        // Strings are stricter than numbers: the number 2.5 is cut to 2, but the string "2.5" has
        // no whole reading.
        case JsonValue::value_t::string:
            return parseWholeText(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

// Shortest decimal text that reads back to the same double (locale-independent).
std::string shortestText(double d) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // r.ec needs no test. to_chars writes no terminator, hence the length taken from r.ptr.
    std::array<char, 64> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), d);
    return std::string(buf.data(), r.ptr);
}

}  // namespace

std::optional<JsonValue> parseJson(std::string_view text, std::string* error,
                                   const JsonLimits& limits) {
    auto fail = [error](std::string reason) -> std::optional<JsonValue> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (text.size() > limits.maxBytes) {
        return fail("JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                    std::to_string(limits.maxBytes));
    }
    std::size_t where = 0;
    if (!depthWithin(text, limits.maxDepth, where)) {
        return fail("JSON nested deeper than " + std::to_string(limits.maxDepth) +
                    " levels (at byte " + std::to_string(where) + ")");
    }
    try {
        JsonValue value = JsonValue::parse(text.begin(), text.end());
        // Cleared on success so that a string reused between calls does not keep an earlier
        // reason.
        if (error) error->clear();
        return value;
    } catch (const std::exception& e) {
        return fail(e.what());  // nlohmann's message names the line and column
    }
}

std::string dump(const JsonValue& value) {
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

JsonValue floatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    std::array<char, 64> buf{};
    // The call must get the float itself: 0.1f gives "0.1" here, whereas widened to double first
    // it would give "0.10000000149011612".
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    double d = 0.0;
    std::from_chars(buf.data(), r.ptr, d);
    return d;
}

std::int64_t jsonInt64(const JsonValue& value, std::int64_t def) {
    return readInt64(value).value_or(def);
}

int jsonInt(const JsonValue& value, int def) {
    const auto v = readInt64(value);
    // The default covers only items without a reading; an oversized one clamps, so 3000000000
    // gives 2147483647 and not def.
    if (!v) return def;
    if (*v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (*v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(*v);
}

double jsonDouble(const JsonValue& value, double def) {
    // Numbers are returned as they are; the finite check below applies to strings only.
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return def;
    std::string_view s = value.get_ref<const std::string&>();
    // from_chars takes no '+', and would take "inf" and "nan", which are not decimals.
    if (s.starts_with('+') && !s.starts_with("+-")) s.remove_prefix(1);
    double d = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    // The whole string must be used up, so "2.5kg" gives def, as do "" and the out-of-range
    // "1e999". "+-1" keeps its plus sign above and fails here instead of reading as -1.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(d)) return def;
    return d;
}

bool jsonBool(const JsonValue& value, bool def) {
    switch (value.type()) {
        case JsonValue::value_t::boolean:
            return value.get<bool>();
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
        case JsonValue::value_t::number_float: {
            // One comparison serves 1 and 1.0 alike, and no other integer rounds to 0 or 1 as a
            // double. A 2 gives def, not true.
            const double d = value.get<double>();
            if (d == 1.0) return true;
            if (d == 0.0) return false;
            return def;
        }
        case JsonValue::value_t::string: {
            const std::string& s = value.get_ref<const std::string&>();
            if (s == "1" || equalsNoCase(s, "true")) return true;
            if (s == "0" || equalsNoCase(s, "false")) return false;
            return def;
        }
        default:
            return def;
    }
}

std::string jsonText(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::string:
            return value.get<std::string>();
        case JsonValue::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case JsonValue::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case JsonValue::value_t::number_float: {
            const double d = value.get<double>();
            // The range test keeps the cast defined. 7.0 becomes "7", while 1e300 is whole but too
            // large and goes on to shortestText as "1e+300".
            if (std::isfinite(d) && std::trunc(d) == d && d < kTwoTo63 && d >= -kTwoTo63) {
                return std::to_string(static_cast<std::int64_t>(d));
            }
            return shortestText(d);
        }
        case JsonValue::value_t::boolean:
            // jsonBool ignores letter case, so this text reads back as the same boolean.
            return value.get<bool>() ? "True" : "False";
        case JsonValue::value_t::null:
        case JsonValue::value_t::discarded:
            return {};
        default:
            return dump(value);
    }
}

}  // namespace engine
