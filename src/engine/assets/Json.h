#pragma once
// JSON for stored records and packaged data. Values are nlohmann's ordered_json: objects
// keep their keys in insertion order, so the text written for the same value is always
// the same. Parsing bounds the input size and the nesting depth and never throws.
//
// The readers take an item in any of its text forms, because records were written by
// code that stored numbers as numbers or as strings and read them back through their
// text: jsonInt64(7), jsonInt64(7.0) and jsonInt64("7") are all 7. An item that has no
// reading of the asked kind gives the caller's default.
//
// Floating-point text: dump() writes a double as the shortest decimal that reads back to
// the same double ("0.1", "1e+100"), independent of the locale; a whole double keeps a
// ".0" ("7.0"); NaN and infinities are written as null. A float widened to double would
// be written with all of its binary noise ("0.6000000238418579"): floatToJson() stores
// the float's own shortest decimal instead, so 0.6f is written "0.6" and reads back as
// 0.6f.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using JsonValue = nlohmann::ordered_json;

// Bounds of one parse; input beyond them is refused with an error, not parsed.
struct JsonLimits {
    std::size_t maxBytes = 16u << 20;  // longest input text
    std::size_t maxDepth = 64;         // most arrays and objects open at once
};

// Parses one JSON text (a leading UTF-8 byte order mark is skipped). Nothing on empty,
// malformed, oversized or too deeply nested input, with the reason in `error` if given.
std::optional<JsonValue> parseJson(std::string_view text, std::string* error = nullptr,
                                   const JsonLimits& limits = {});

// Compact JSON text: no spaces, object keys in insertion order, strings as UTF-8 (bytes
// that are not valid UTF-8 are replaced by U+FFFD rather than throwing).
std::string dump(const JsonValue& value);

// A number holding the float's shortest decimal text (see above); null for NaN/infinity.
JsonValue floatToJson(float value);

// A whole number: an integer; a float, cut toward zero; a string of an optional sign and
// decimal digits. Out-of-range values clamp to the int64 range. Anything else is `def`.
std::int64_t jsonInt64(const JsonValue& value, std::int64_t def = 0);
// As jsonInt64, clamped to the int32 range.
int jsonInt(const JsonValue& value, int def = 0);
// A number; or a string holding a finite decimal number ("2.5", "-1e3"). Else `def`.
double jsonDouble(const JsonValue& value, double def = 0.0);
// true/false; the numbers 1 and 0; the strings "true"/"false" in any letter case ("True",
// "False") and "1"/"0". Anything else is `def`.
bool jsonBool(const JsonValue& value, bool def = false);
// The item's text form: a string as it is; an integer, or a whole double within the int64
// range, as decimal digits ("7", not "7.0"); another double as its shortest decimal; a
// boolean as "True" or "False"; null as ""; an array or object as its compact JSON.
std::string jsonText(const JsonValue& value);

}  // namespace engine
