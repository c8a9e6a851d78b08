#pragma once
// The sealed preference store: owned items, progress, pack records, the login state.
// Each value lives in the sealed table of the preference database, sealed with
// crypto_secretbox (a fresh random nonce on every write) under a key derived from the
// per-install secret (InstallSecret) and the five configured key strings:
//   master  = keyed BLAKE2b (crypto_generichash) of the length-prefixed key strings,
//             keyed with the install secret
//   sealKey = crypto_kdf_derive_from_key(master, id 1, "DlbxSeal")  seals the values
//   nameKey = crypto_kdf_derive_from_key(master, id 2, "DlbxName")  hashes the key names
// A row is addressed by the keyed hash of its key name, so names never reach the file in
// the clear. The sealed plaintext starts with that name hash and a kind byte, so a
// ciphertext copied onto another key's row fails to open.
//
// A value that fails to open (tampered, sealed under other key strings or another
// secret, moved from another row) reads as absent: the default. It is logged once per key
// per process as a warning that names the key but never the value. Values sealed under
// other key strings are not even found, since the name hashes differ. Kind conversions
// (an int read as text, a numeric text read as an int) follow ValueConversion.h.
//
// At open, every row of the sealed table is tried: when some do not open (a lost, damaged
// or other install secret, other key strings), one warning says how many, and whether the
// secret was missing or damaged (a first run with an empty table says nothing). Such rows
// are never written or deleted by this store, since their names differ from every name its
// keys make, so putting the old secret back restores them.
//
// Setters and deleteKey return false, with an error logged, when the file cannot be
// written. No secret, key or value is ever logged. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/PreferenceDatabase.h"

namespace engine {

class InstallSecret;

class SealedStore {
public:
    static constexpr std::size_t kKeyStringCount = 5;  // the configured key strings

    // Five strings of eight characters: the build's default setting of the key strings.
    static std::vector<std::string> defaultKeyStrings();
    // Starts libsodium once for the process; false when it cannot start.
    static bool cryptoReady();

    // Loads (or makes) the install secret at secretFile and derives the keys. Returns null
    // with the reason in error when the secret cannot be had or the key strings are not
    // five non-empty strings.
    static std::unique_ptr<SealedStore> open(PreferenceDatabase& db,
                                             const std::filesystem::path& secretFile,
                                             const std::vector<std::string>& keyStrings,
                                             std::string& error);
    ~SealedStore();  // wipes the keys
    SealedStore(const SealedStore&) = delete;
    SealedStore& operator=(const SealedStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;  // 32 bits; a wider value reads def
    bool setInt(std::string_view key, int value);
    std::int64_t getInt64(std::string_view key, std::int64_t def = 0) const;
    bool setInt64(std::string_view key, std::int64_t value);
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;  // a value under key opens
    bool deleteKey(std::string_view key);     // true also when the key was absent

    // True when this open made a new install secret (first run, or the old one was
    // missing or damaged): nothing sealed before can be read.
    bool secretRenewed() const { return secretRenewed_; }
    // True when this open made the first secret of an empty store: nothing was lost.
    bool firstRun() const { return firstRun_; }
    // Rows of the sealed table that did not open under these keys at open (sealed under a
    // lost or other secret, other key strings, or damaged). They are kept as they are.
    std::size_t unreadableAtOpen() const { return unreadable_; }
    PreferenceDatabase& database() const { return db_; }  // for transaction()

private:
    enum class Kind : unsigned char { Int = 1, Text = 2 };
    struct Opened {
        Kind kind = Kind::Int;
        std::int64_t integer = 0;
        std::string text;
    };

    explicit SealedStore(PreferenceDatabase& db) : db_(db) {}
    PreferenceDatabase::Name nameOf(std::string_view key) const;  // keyed hash of the name
    std::optional<Opened> unseal(std::string_view key) const;     // the value, if it opens
    bool seal(std::string_view key, Kind kind, std::string_view payload);
    std::optional<std::int64_t> readInt(std::string_view key) const;
    // Counts the rows these keys cannot open and says, in one warning, what became of the
    // secret and of them.
    void reportUnreadable(const InstallSecret& secret, const std::filesystem::path& secretFile);

    PreferenceDatabase& db_;
    unsigned char sealKey_[32] = {};
    unsigned char nameKey_[32] = {};
    bool secretRenewed_ = false;
    bool firstRun_ = false;
    std::size_t unreadable_ = 0;
};

}  // namespace engine
