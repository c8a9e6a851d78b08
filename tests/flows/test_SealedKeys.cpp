// The app's sealed store opens under the key strings of the DALBRIX_SEALED_KEYS setting,
// and under the build's own when the setting holds none or not five; the strings are
// never logged.

#include <gtest/gtest.h>

#include <string>

#include "Harness_app.h"
#include "app/AppConfig.h"
#include "app/Boot.h"
#include "engine/store/SealedStore.h"
#include "engine/store/Stores.h"
#include "game/data/GameStores.h"

namespace {

constexpr const char* kKeys = "key-one-1,key-two-2,key-three-3,key-four-4,key-five-5";

// What a second opening of the data folder under `keys` reads of the value just stored.
int probeUnder(const test::Harness& h, std::vector<std::string> keys) {
    auto stores = engine::Stores::open(h.dataDir(), std::move(keys));
    return stores ? stores->sealed().getInt("probe", -1) : -2;
}

TEST(SealedKeys, TheSettingComesFromTheEnvironmentOnly) {
    const app::AppConfig c = app::AppConfig::load("", [](const char* name) -> const char* {
        return std::string(name) == "DALBRIX_SEALED_KEYS" ? kKeys : nullptr;
    });
    EXPECT_EQ(c.sealedKeys, kKeys);
    app::AppConfig file;
    EXPECT_FALSE(file.set("sealed_keys", kKeys).empty()) << "not a config file setting";
}

TEST(SealedKeys, TheAppOpensItsSealedStoreUnderTheSetting) {
    test::BootApp boot;
    boot.config.sealedKeys = kKeys;
    test::Harness h(boot);
    ASSERT_TRUE(game::GameStores::sealed()->setInt("probe", 7));
    EXPECT_EQ(probeUnder(h, app::sealedKeyStrings(boot.config)), 7);
    EXPECT_EQ(probeUnder(h, engine::SealedStore::defaultKeyStrings()), -1)
        << "the built-in strings do not open it";
}

TEST(SealedKeys, ASettingOfOtherThanFiveStringsFallsBackToTheBuildsOwn) {
    test::BootApp boot;
    boot.config.sealedKeys = "secret-part,only-two";
    test::Harness h(boot);
    ASSERT_TRUE(game::GameStores::sealed()->setInt("probe", 9));
    EXPECT_EQ(probeUnder(h, engine::SealedStore::defaultKeyStrings()), 9);
    EXPECT_TRUE(h.log().contains("does not hold five key strings"));
    EXPECT_FALSE(h.log().contains("secret-part"));
}

}  // namespace
