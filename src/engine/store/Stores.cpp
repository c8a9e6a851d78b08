/*
 * Opens the database first, then the sealed store on top of it, and hands both to one owner. The
 * first step that fails ends the open with null and its reason.
 */
#include "engine/store/Stores.h"

#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

Stores::Stores(std::unique_ptr<PreferenceDatabase> db, std::unique_ptr<SealedStore> sealed)
    : db_(std::move(db)), plain_(*db_), sealed_(std::move(sealed)) {}

std::unique_ptr<Stores> Stores::open(const std::filesystem::path& dataDir,
                                     std::vector<std::string> keyStrings, std::string* error) {
    std::string why;
    auto fail = [&](std::string text) -> std::unique_ptr<Stores> {
        logError("stores: " + text);
        if (error != nullptr) *error = std::move(text);
        return nullptr;
    };
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return fail("cannot make the data folder " + dataDir.string() + ": " + ec.message());

    auto db = PreferenceDatabase::open(dataDir / kDatabaseFile, why);
    if (!db) return fail(why);
    auto sealed = SealedStore::open(*db, dataDir / kSecretFile, keyStrings, why);
    if (!sealed) return fail(why);
    if (error != nullptr) error->clear();
    // Moving the pointer leaves the database object where it is, so the reference the sealed store
    // was opened with still holds.
    return std::unique_ptr<Stores>(new Stores(std::move(db), std::move(sealed)));
}

}  // namespace engine
