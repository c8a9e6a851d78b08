#pragma once
// The conversions both stores apply when a key is read as another kind than it was
// written, kept in one place so that the plain and the sealed store agree:
//   int   read as int64: the value; as int: the value when it fits 32 bits, else the
//         default (never wrapped); as float: the nearest float; as text: decimal digits.
//   float read as int or int64: truncated toward zero when it fits, else the default;
//         as text: the shortest text that reads back as the same float ("0.6", "1e+20").
//   text  read as int or int64: the number when the whole text is a decimal integer
//         ("-12"; no spaces, no "+", no fraction) that fits, else the default; as float:
//         the number when the whole text is a finite decimal number ("0.375", "2e3").
// None of these ever fails loudly: a value that does not convert reads as the default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ValueConversion {
public:
    // The whole text as a decimal integer, or nothing.
    static std::optional<std::int64_t> textToInt64(std::string_view text);
    // The whole text as a finite decimal number, or nothing.
    static std::optional<double> textToReal(std::string_view text);
    // The value when it fits 32 bits, or nothing.
    static std::optional<std::int32_t> toInt32(std::int64_t value);
    // A finite value truncated toward zero when it fits 64 bits, or nothing.
    static std::optional<std::int64_t> realToInt64(double value);
    // A value as a float when it is in float range (infinities pass), or nothing.
    static std::optional<float> realToFloat(double value);
    // The shortest text that reads back as the same float.
    static std::string floatToText(float value);
};

}  // namespace engine
