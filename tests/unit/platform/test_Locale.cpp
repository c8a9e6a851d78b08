/*
 * Checks how a POSIX locale name is cut down to language and region, and which environment
 * variable supplies it. Names without a language, or with characters that do not belong in one,
 * become empty.
 */
#include "engine/platform/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Locale, NormalisesPosixNames) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (auto c : {Case{"zh_TW.UTF-8", "zh_TW"}, Case{"en_US.UTF-8@euro", "en_US"},
                   Case{"ja_JP", "ja_JP"}, Case{"en", "en"}, Case{"C", ""}, Case{"C.UTF-8", ""},
                   Case{"POSIX", ""}, Case{"", ""}, Case{"zh TW", ""}, Case{"a&b=c", ""}})
        EXPECT_EQ(engine::normaliseLocale(c.in), c.out) << c.in;
}

TEST(Locale, ReadsTheEnvironmentInPosixOrder) {
    // Each step sets a stronger variable while the weaker ones stay set, so the result shows
    // precedence.
    setenv("LANG", "ja_JP.UTF-8", 1);
    unsetenv("LC_MESSAGES");
    unsetenv("LC_ALL");
    EXPECT_EQ(engine::localeFromEnvironment(), "ja_JP");
    setenv("LC_MESSAGES", "en_GB.UTF-8", 1);
    EXPECT_EQ(engine::localeFromEnvironment(), "en_GB");
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(engine::localeFromEnvironment(), "zh_TW");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(engine::localeFromEnvironment(),
              "");  // the first set one wins, even when it says nothing
    // The environment belongs to the whole process, so later tests would inherit these values.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    EXPECT_EQ(engine::localeFromEnvironment(), "");
}

}  // namespace
