// The display name's bound: at most 64 bytes, cut between UTF-8 characters so that a
// Chinese or Japanese name stays valid text; an empty one is "Player".

#include <gtest/gtest.h>

#include <string>

#include "app/AppConfig.h"

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(AppConfigDisplayName, KeptWhole64BytesCutBetweenCharacters) {
    const std::string da = "\xE5\xA4\xA7";        // three bytes
    const std::string eAcute = "\xC3\xA9";        // two bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
    struct Case {
        const char* what;
        std::string value;
        std::string want;
    };
    const Case cases[] = {
        {"empty", "", "Player"},
        {"short", "Ann", "Ann"},
        {"64 ASCII letters", repeat("a", 64), repeat("a", 64)},
        {"70 ASCII letters", repeat("b", 70), repeat("b", 64)},
        {"21 three-byte characters (63 bytes)", repeat(da, 21), repeat(da, 21)},
        {"30 three-byte characters", repeat(da, 30), repeat(da, 21)},
        {"63 letters and a two-byte character", repeat("c", 63) + eAcute, repeat("c", 63)},
        {"62 letters and a two-byte character", repeat("c", 62) + eAcute, repeat("c", 62) + eAcute},
        {"61 letters and a four-byte character", repeat("d", 61) + smile, repeat("d", 61)},
        {"16 four-byte characters and more", repeat(smile, 17), repeat(smile, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::AppConfig config;
        ASSERT_TRUE(config.set("display_name", c.value));
        EXPECT_EQ(config.displayName, c.want);
        EXPECT_LE(config.displayName.size(), 64u);
    }
}

}  // namespace
