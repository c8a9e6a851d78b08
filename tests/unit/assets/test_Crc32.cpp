/*
 * Checks the checksum against known values, whole and in two parts, and then its text tag in both
 * directions.
 */
#include "engine/assets/Crc32.h"

#include <gtest/gtest.h>

namespace {

TEST(Crc32, MatchesTheIeeeCheckValues) {
    EXPECT_EQ(engine::crc32Of(std::string_view("123456789")),
              0xCBF43926u);  // the standard check value
    EXPECT_EQ(engine::crc32Of(std::string_view("")), 0u);
    const std::string_view s = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(engine::crc32Of(s), 0x414FA339u);
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    // The running value starts at 0 and is passed on: 10 bytes, then the other 33, must give the
    // same result as all 43 at once.
    const auto first = engine::crc32Update(0, {p, 10});
    EXPECT_EQ(engine::crc32Update(first, {p + 10, s.size() - 10}), 0x414FA339u);
}

TEST(Crc32, TagsReadAndWriteAsEightHexDigits) {
    EXPECT_EQ(engine::crcTag(0xCBF43926u), "cbf43926");
    // Writing pads to eight digits, while reading also takes fewer, in either case.
    EXPECT_EQ(engine::crcTag(0x1Au), "0000001a");
    EXPECT_EQ(engine::parseCrcTag("c0ffee42"), 0xC0FFEE42u);
    EXPECT_EQ(engine::parseCrcTag("C0FFEE42"), 0xC0FFEE42u);
    EXPECT_EQ(engine::parseCrcTag("ff"), 0xFFu);
    EXPECT_EQ(engine::parseCrcTag("0"), 0u);
    for (const char* bad : {"", "123456789", "12 4", "0x12", "g0", "-1"})
        EXPECT_EQ(engine::parseCrcTag(bad), std::nullopt) << bad;
}

}  // namespace
