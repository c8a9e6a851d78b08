#pragma once
// Both preference stores over their one database, opened from a data folder, ready to hang
// on the runtime's services once open has succeeded:
//   if (auto stores = engine::Stores::open(rt.dataDir(), keyStrings, &error))
//       rt.services().set<engine::Stores>(std::move(stores));
// The folder holds prefs.db (with its -wal and -shm files while open) and install.key, and
// the copies kept of damaged or foreign files (prefs.db.corrupt[-N], prefs.db.foreign[-N],
// install.key.damaged[-N]; see PreferenceDatabase::open and InstallSecret). A prefs.db of a
// newer format makes open fail, with the reason, and is left untouched.
// A group of writes to either store commits atomically through transaction().

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "engine/store/PreferenceDatabase.h"
#include "engine/store/SealedStore.h"

namespace engine {

class Stores {
public:
    static constexpr const char* kDatabaseFile = "prefs.db";   // the preference database
    static constexpr const char* kSecretFile = "install.key";  // the install secret

    // Makes the folder when needed and opens both stores in it. Returns null when that
    // fails; the reason is logged as an error and, when error is given, written there.
    static std::unique_ptr<Stores> open(
        const std::filesystem::path& dataDir,
        std::vector<std::string> keyStrings = SealedStore::defaultKeyStrings(),
        std::string* error = nullptr);
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    PreferenceDatabase& database() { return *db_; }  // the shared file
    PrefStore& plain() { return plain_; }            // settings, save slots, buffers
    SealedStore& sealed() { return *sealed_; }       // owned items, progress, login state
    // Runs fn as one transaction over both stores (see PreferenceDatabase::transaction).
    bool transaction(const std::function<void()>& fn) { return db_->transaction(fn); }

private:
    Stores(std::unique_ptr<PreferenceDatabase> db, std::unique_ptr<SealedStore> sealed);

    std::unique_ptr<PreferenceDatabase> db_;  // declared first: the stores refer to it
    PrefStore plain_;
    std::unique_ptr<SealedStore> sealed_;
};

}  // namespace engine
