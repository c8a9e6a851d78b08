/*
 * Computes zlib checksums and converts them to and from their hexadecimal tag. Both crc32Of()
 * forms end in crc32Update() with a start of 0, so a checksum taken in pieces equals one taken
 * whole.
 */
#include "engine/assets/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "engine/core/TextUtil.h"

namespace engine {

std::uint32_t crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    uLong c = crc;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    // Empty input returns crc unchanged; zlib's crc32 given a null pointer would answer 0 instead.
    while (left > 0) {  // zlib takes a uInt length
        const auto n =
            static_cast<uInt>(std::min<std::size_t>(left, std::numeric_limits<uInt>::max()));
        c = crc32(c, p, n);
        p += n;
        left -= n;
    }
    return static_cast<std::uint32_t>(c);
}

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
    return crc32Update(0, bytes);
}

std::uint32_t crc32Of(std::string_view bytes) {
    return crc32Of(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string crcTag(std::uint32_t crc) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(8, '0');
    // Filled from the right, so leading zeros stay: 0xABC gives 00000abc.
    for (int i = 7; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = kHex[crc & 0xF];
        crc >>= 4;
    }
    return s;
}

std::optional<std::uint32_t> parseCrcTag(std::string_view tag) {
    if (tag.empty() || tag.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : tag) {
        const int d = hexDigitValue(c);
        if (d < 0) return std::nullopt;
        // Eight digits at most, so the shift loses no bits; 1F goes 1, then 31.
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

}  // namespace engine
