/*
 * Builds and tears down the runtime that data tests run in, and supplies the fakes they register
 * as services. A test writes its tables into a temporary resource folder, installs the fakes it
 * needs, runs game code, then reads the fakes through the references it got back.
 */
#include "DataFixture.h"

#include <fstream>
#include <stdexcept>

#include "game/data/GameData.h"
#include "game/data/SystemLanguage.h"

namespace datatest {

// Notes the state of the stores first and writes the data version last, so the notes show what the
// caller left. markSeen stays empty when the mark is absent.
void FakeMigration::migrate(game::GameData& gd, const std::string& storedVersion) {
    ++calls;
    version = storedVersion;
    engine::Stores& s = engine::Runtime::current()->services().get<engine::Stores>();
    if (s.plain().hasKey(game::GameData::kVersionMarkKey))
        markSeen = s.plain().getString(game::GameData::kVersionMarkKey);
    slot0SeenPresent = s.plain().hasKey(game::GameData::saveSlotKey(0));
    tokenSeenPresent = s.sealed().hasKey("ownedToken");
    musicIdSeen = gd.musicId;
    s.sealed().setString(game::GameData::kDataVersionKey, game::GameData::versionName());
}

DataTest::DataTest() {
    test::HarnessOptions options;
    // Members are built before this body runs, so the folder path is ready for the harness.
    options.resourceDir = resources_.path();
    harness_ = std::make_unique<test::Harness>(options);
    // Tests choose the device language; the developer's environment must not leak in.
    game::SystemLanguage::setOverride(game::SystemLanguage::Other);
}

// Ends the runtime while the resource folder object still exists.
DataTest::~DataTest() {
    harness_.reset();
}

engine::Stores& DataTest::stores() {
    engine::Stores* s = harness_->rt().services().find<engine::Stores>();
    if (s == nullptr) throw std::runtime_error("the test stores are not open");
    return *s;
}

engine::SealedStore& DataTest::sealed() {
    engine::SealedStore* s = &stores().sealed();
    if (s == nullptr) throw std::runtime_error("the sealed store is not open");
    return *s;
}

void DataTest::writeResource(std::string_view path, std::string_view text) {
    const std::filesystem::path file = resources_.path() / std::filesystem::path(std::string(path));
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as given on every platform.
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

FakeViewStatics& DataTest::installViewStatics() {
    auto fake = std::make_unique<FakeViewStatics>();
    // Taken before the move, which leaves the pointer null; the reference lives as long as the
    // registered service.
    FakeViewStatics& ref = *fake;
    h().rt().services().set<game::ViewStatics>(std::move(fake));
    return ref;
}

FakeDiceItemBoard& DataTest::installDiceItemBoard() {
    auto fake = std::make_unique<FakeDiceItemBoard>();
    FakeDiceItemBoard& ref = *fake;
    h().rt().services().set<game::DiceItemBoard>(std::move(fake));
    return ref;
}

FakeMigration& DataTest::installMigration() {
    auto fake = std::make_unique<FakeMigration>();
    FakeMigration& ref = *fake;
    h().rt().services().set<game::SaveMigration>(std::move(fake));
    return ref;
}

FakeShopLists& DataTest::installShopLists() {
    auto fake = std::make_unique<FakeShopLists>();
    FakeShopLists& ref = *fake;
    h().rt().services().set<game::ShopLists>(std::move(fake));
    return ref;
}

}  // namespace datatest
