/*
 * Checks how a locale name is turned into a language kind, then how the current language is picked
 * from three environment variables with an override above them. The second test changes the
 * variables of the whole process, so it records them first and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Harness.h"
#include "game/data/SystemLanguage.h"

using game::SystemLanguage;

TEST(SystemLanguage, LocaleNames) {
    struct Case {
        const char* name;
        SystemLanguage::Kind kind;
    };
    // For Chinese the region or script decides, and a bare "zh" counts as Simplified. "enx" must
    // give Other, so matching the first two letters is not enough.
    for (const Case& c : {Case{"zh_TW.UTF-8", SystemLanguage::TraditionalChinese},
                          {"zh_HK", SystemLanguage::TraditionalChinese},
                          {"zh-Hant", SystemLanguage::TraditionalChinese},
                          {"zh_CN.UTF-8", SystemLanguage::SimplifiedChinese},
                          {"zh_SG", SystemLanguage::SimplifiedChinese},
                          {"zh", SystemLanguage::SimplifiedChinese},
                          {"en_GB.UTF-8", SystemLanguage::English},
                          {"en", SystemLanguage::English},
                          {"ja_JP.eucJP", SystemLanguage::Japanese},
                          {"de_DE@euro", SystemLanguage::Other},
                          {"C", SystemLanguage::Other},
                          {"POSIX", SystemLanguage::Other},
                          {"", SystemLanguage::Other},
                          {"enx", SystemLanguage::Other}})
        EXPECT_EQ(SystemLanguage::fromLocaleName(c.name), c.kind) << c.name;
}

TEST(SystemLanguage, TheEnvironmentInOrderUnlessOverridden) {
    test::Harness h(test::HarnessOptions{.openStores = false});
    const char* saved[3];
    const char* vars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Holds copies because a later setenv may invalidate the pointers from getenv; afterwards
    // those pointers serve only as a null check.
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(vars[i]);
        if (saved[i] != nullptr) keep[i] = saved[i];
    }
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(SystemLanguage::current(), SystemLanguage::Japanese);  // an empty LC_ALL is skipped
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(SystemLanguage::current(), SystemLanguage::TraditionalChinese);
    // The override beats LC_ALL, and clearing it brings the environment's answer back.
    SystemLanguage::setOverride(SystemLanguage::English);
    EXPECT_EQ(SystemLanguage::current(), SystemLanguage::English);
    SystemLanguage::setOverride(std::nullopt);
    EXPECT_EQ(SystemLanguage::current(), SystemLanguage::TraditionalChinese);
    // A variable that was unset is removed rather than set to empty text.
    for (int i = 0; i < 3; ++i) {
        if (saved[i] != nullptr)
            setenv(vars[i], keep[i].c_str(), 1);
        else
            unsetenv(vars[i]);
    }
}
