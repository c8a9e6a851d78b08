#pragma once
// CRC-32 as zlib computes it (the IEEE 802.3 polynomial, reflected, initial and final
// value 0xFFFFFFFF): the checksum of a graphics pack file exactly as served. Its text
// form, the pack tag, is eight lower-case hexadecimal digits.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes);
std::uint32_t crc32Of(std::string_view bytes);
// Continues a checksum over more bytes (start with 0).
std::uint32_t crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes);

std::string crcTag(std::uint32_t crc);  // "0a1b2c3d"
// Reads 1 to 8 hexadecimal digits, either case, as an unsigned 32-bit number; nothing for
// anything else (empty, other characters, more digits).
std::optional<std::uint32_t> parseCrcTag(std::string_view tag);

}  // namespace engine
