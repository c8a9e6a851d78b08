/*
 * Stateless conversions between integers, reals and text. A number that cannot be represented
 * comes back as nullopt, which leaves the default to the caller. Text goes through from_chars and
 * to_chars, which ignore the locale, so the decimal point is always a dot.
 */
#include "engine/store/ValueConversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

std::optional<std::int64_t> ValueConversion::textToInt64(std::string_view text) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Without p != end a numeric prefix would pass: "12a" would read as 12 and "1.5" as 1.
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::optional<double> ValueConversion::textToReal(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars also accepts "inf" and "nan", so the finite test has to turn them away.
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int32_t> ValueConversion::toInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> ValueConversion::realToInt64(double value) {
    // 2^63 is exact as a double; the range is half-open because 2^63 itself does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value)) return std::nullopt;
    const double t = std::trunc(value);
    // -2^63 itself passes, being the lowest int64.
    if (t < -kLimit || t >= kLimit) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

std::optional<float> ValueConversion::realToFloat(double value) {
    if (std::isnan(value)) return std::nullopt;
    if (std::isfinite(value) &&
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;  // converting it would be undefined
    return static_cast<float>(value);
}

std::string ValueConversion::floatToText(float value) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminator, so p marks where the text ends.
    if (ec != std::errc()) return {};
    return std::string(buf, p);
}

}  // namespace engine
