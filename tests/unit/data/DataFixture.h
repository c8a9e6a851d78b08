#pragma once
// A test of the data layer: a fresh runtime (through test::Harness) whose resource tree is a
// temporary folder the test writes tables into, the preference stores open in the
// harness's data folder, and recording fakes of the neighbours the data layer calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Harness.h"
#include "engine/assets/Json.h"
#include "game/data/DiceItemBoard.h"
#include "game/data/SaveMigration.h"
#include "game/data/ShopLists.h"
#include "game/data/ViewStatics.h"

namespace datatest {

// Records what the game record writes into the view framework's statics.
class FakeViewStatics : public game::ViewStatics {
public:
    void setSoundVol(float v) override { soundVol = v; }
    void setMusicVol(float v) override { musicVol = v; }
    void setIsSound(bool on) override { isSound = on; }
    void setLanguage(int l) override { language = l; }
    void setMusicId(int id) override { musicIds.push_back(id); }

    std::optional<float> soundVol;
    std::optional<float> musicVol;
    std::optional<bool> isSound;
    std::optional<int> language;
    std::vector<int> musicIds;  // every track handed over, in order
};

class FakeDiceItemBoard : public game::DiceItemBoard {
public:
    void setDiceItems(int o, int e) override {
        diceo = o;
        dicee = e;
        ++calls;
    }
    int diceo = -1;
    int dicee = -1;
    int calls = 0;
};

// A migration that notes when it ran and what the stores held then, and writes "data_ver".
class FakeMigration : public game::SaveMigration {
public:
    void migrate(game::GameData& gd, const std::string& storedVersion) override;

    int calls = 0;
    std::string version;                  // the stored version it was handed
    std::optional<std::string> markSeen;  // the plain version mark at that moment
    bool slot0SeenPresent = false;        // "saveGameId[0]" existed at that moment
    bool tokenSeenPresent = false;        // the sealed "ownedToken" existed at that moment
    int musicIdSeen = -1;                 // the record's musicId at that moment
};

class FakeShopLists : public game::ShopLists {
public:
    bool SIDUpDownloadable() const override { return signedIn; }
    const engine::JsonValue* shoplist() const override { return shop ? &*shop : nullptr; }
    const std::vector<std::string>* suitlist() const override { return suits ? &*suits : nullptr; }

    bool signedIn = false;
    std::optional<engine::JsonValue> shop;
    std::optional<std::vector<std::string>> suits;
};

class DataTest : public ::testing::Test {
protected:
    DataTest();
    ~DataTest() override;

    test::Harness& h() { return *harness_; }
    engine::Stores& stores();
    engine::PrefStore& plain() { return stores().plain(); }
    engine::SealedStore& sealed();
    const std::filesystem::path& resourceDir() const { return resources_.path(); }

    // Writes a resource file (path under the resource tree, e.g. "text/String").
    void writeResource(std::string_view path, std::string_view text);

    // Registers the fakes as runtime services; each returns the fake it registered.
    FakeViewStatics& installViewStatics();
    FakeDiceItemBoard& installDiceItemBoard();
    FakeMigration& installMigration();
    FakeShopLists& installShopLists();

private:
    test::TempDir resources_;
    std::unique_ptr<test::Harness> harness_;
};

}  // namespace datatest
