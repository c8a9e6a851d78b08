/*
 * Checks that a comma-separated setting yields five key strings or nothing, and that the
 * environment variable is used only while it parses.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/store/SealedStore.h"
#include "game/data/SealedKeySetting.h"

using game::SealedKeySetting;

TEST(SealedKeySetting, FiveNonEmptyStringsOrNothing) {
    EXPECT_EQ(SealedKeySetting::parse("a,bb,ccc,dddd,eeeee"),
              (std::vector<std::string>{"a", "bb", "ccc", "dddd", "eeeee"}));
    // Too few, too many, an empty middle part and a trailing comma: "a,b,c,d," has five parts, but
    // the last is empty.
    for (const char* bad : {"", "a,b,c,d", "a,b,c,d,e,f", "a,,c,d,e", "a,b,c,d,"})
        EXPECT_TRUE(SealedKeySetting::parse(bad).empty()) << bad;
}

TEST(SealedKeySetting, TheEnvironmentOverridesTheBuildsSetting) {
    const char* var = SealedKeySetting::kEnvironmentVariable;
    unsetenv(var);
    EXPECT_EQ(SealedKeySetting::keyStrings(), engine::SealedStore::defaultKeyStrings());
    setenv(var, "k1k1k1k1,k2k2k2k2,k3k3k3k3,k4k4k4k4,k5k5k5k5", 1);
    EXPECT_EQ(SealedKeySetting::keyStrings().front(), "k1k1k1k1");
    {
        engine::LogCapture log;
        setenv(var, "secretpart,only-two", 1);
        EXPECT_EQ(SealedKeySetting::keyStrings(), engine::SealedStore::defaultKeyStrings());
        EXPECT_TRUE(log.contains("does not hold five key strings"));
        EXPECT_FALSE(log.contains("secretpart"));  // never the value
    }
    // The variable belongs to the whole process, so leaving it set would reach later tests.
    unsetenv(var);
}
