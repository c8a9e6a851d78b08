/*
 * Encrypts integers and strings and keeps them as rows of the shared PreferenceDatabase, with a
 * keyed hash in place of each key name. Opening a store hashes a secret file together with the key
 * strings into a master key, then derives from it one key for sealing values and one for hashing
 * names. A setter turns its value into bytes, and seal() encrypts and writes them; a getter goes
 * through unseal(), which finds the row by its hashed name, opens it and checks its kind before
 * converting. The store holds only a reference to the database, so its writes join whatever
 * transaction is open there.
 */
#include "engine/store/SealedStore.h"

#include <sodium.h>

#include <array>
#include <mutex>
#include <set>
#include <span>

#include "engine/core/Log.h"
#include "engine/store/InstallSecret.h"
#include "engine/store/ValueConversion.h"

namespace engine {
namespace {

static_assert(crypto_secretbox_KEYBYTES == 32 && crypto_kdf_KEYBYTES == 32);
// The same hash function makes the 32-byte master key and the 32-byte row names, so 32 must lie
// within the output sizes libsodium allows.
static_assert(crypto_generichash_BYTES_MIN <= 32 && crypto_generichash_BYTES_MAX >= 32);

constexpr std::size_t kNameBytes = std::tuple_size_v<PreferenceDatabase::Name>;
// In the plaintext, bytes 0 to 31 are the name hash, byte 32 is the kind and the payload starts at
// 33. A sealed integer is therefore 33 + 8 = 41 bytes, and its box is 57 with the 16-byte MAC.
constexpr std::size_t kHeaderBytes = kNameBytes + 1;  // name hash, then the kind byte
// Hashed into the master key, so changing this text changes both derived keys and existing rows no
// longer open.
constexpr const char* kDomain = "dalbrix sealed store v1";

// Keys whose value failed to open and were reported, by database file and key name, so
// that a damaged value is logged once per process however often it is read.
bool firstFailure(const std::filesystem::path& file, std::string_view key) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // The second member of insert's result is true only when the entry is new, which makes the
    // first caller the one that logs.
    return reported.insert(file.string() + '\n' + std::string(key)).second;
}

void hashUpdate(crypto_generichash_state& st, const void* p, std::size_t n) {
    crypto_generichash_update(&st, static_cast<const unsigned char*>(p), n);
}

// The eight little-endian bytes of v: the file's form of sealed integers and of the
// length prefixes of the key strings.
std::array<unsigned char, 8> littleEndian64(std::uint64_t v) {
    // Shifting instead of copying memory makes the result independent of the host's byte order:
    // 258 becomes 02 01 followed by six zero bytes.
    std::array<unsigned char, 8> bytes{};
    for (auto& b : bytes) {
        b = static_cast<unsigned char>(v & 0xff);
        v >>= 8;
    }
    return bytes;
}

// Opens a row's box with sealKey into plain (the name hash, kind byte and payload); false
// when it does not open or was sealed for another row's name.
bool openBox(const unsigned char* sealKey, std::span<const unsigned char> name,
             const SealedRow& row, std::vector<unsigned char>& plain) {
    const auto& box = row.ciphertext;
    // The size test comes before the subtraction below, which would wrap around for a short box.
    // The smallest box accepted is 16 + 33 = 49 bytes, so after a true result callers may read the
    // kind byte without another check.
    if (name.size() != kNameBytes || row.nonce.size() != crypto_secretbox_NONCEBYTES ||
        box.size() < crypto_secretbox_MACBYTES + kHeaderBytes)
        return false;
    plain.assign(box.size() - crypto_secretbox_MACBYTES, 0);
    const bool opened = crypto_secretbox_open_easy(plain.data(), box.data(), box.size(),
                                                   row.nonce.data(), sealKey) == 0;
    // The name inside must be this row's: a box moved from another row opens but lies.
    if (opened && sodium_memcmp(plain.data(), name.data(), kNameBytes) == 0) return true;
    // A failed open leaves nothing readable in plain; after a successful one, wiping it is the
    // caller's job.
    sodium_memzero(plain.data(), plain.size());
    return false;
}

}  // namespace

std::vector<std::string> SealedStore::defaultKeyStrings() {
    return {"Qv7nR2xe", "m4Lp9sTa", "Zk3wY8df", "h6Ub1cNo", "Tj5gE0ri"};
}

bool SealedStore::cryptoReady() {
    // The static runs sodium_init() once and remembers its result. libsodium must be started
    // before its other functions are used, and open() does not call this itself.
    static const int rc = sodium_init();  // 0 first time, 1 when already started
    return rc >= 0;
}

std::unique_ptr<SealedStore> SealedStore::open(PreferenceDatabase& db,
                                               const std::filesystem::path& secretFile,
                                               const std::vector<std::string>& keyStrings,
                                               std::string& error) {
    error.clear();
    if (keyStrings.size() != kKeyStringCount) {
        error = "the sealed store needs " + std::to_string(kKeyStringCount) + " key strings, got " +
                std::to_string(keyStrings.size());
        return nullptr;
    }
    for (const auto& s : keyStrings) {
        if (s.empty()) {
            error = "a key string of the sealed store is empty";
            return nullptr;
        }
    }
    auto secret = InstallSecret::load(secretFile, error);
    if (!secret) return nullptr;

    // Length prefixes keep ("ab", "c") and ("a", "bc") apart.
    unsigned char master[crypto_kdf_KEYBYTES];
    crypto_generichash_state st;
    // The secret is the hash key and the strings are its input, so the master key depends on both.
    crypto_generichash_init(&st, secret->bytes().data(), secret->bytes().size(), sizeof master);
    hashUpdate(st, kDomain, std::char_traits<char>::length(kDomain));
    // The order of the strings counts as well as their content: the same strings in another order
    // give another master key.
    for (const auto& s : keyStrings) {
        const auto len = littleEndian64(s.size());
        hashUpdate(st, len.data(), len.size());
        hashUpdate(st, s.data(), s.size());
    }
    crypto_generichash_final(&st, master, sizeof master);

    std::unique_ptr<SealedStore> store(new SealedStore(db));
    // The subkey numbers and eight-byte contexts keep the two keys independent. They are part of
    // the file's format, since changing either one makes stored rows unreadable or impossible to
    // find.
    crypto_kdf_derive_from_key(store->sealKey_, sizeof store->sealKey_, 1, "DlbxSeal", master);
    crypto_kdf_derive_from_key(store->nameKey_, sizeof store->nameKey_, 2, "DlbxName", master);
    sodium_memzero(master, sizeof master);
    sodium_memzero(&st, sizeof st);
    store->secretRenewed_ = secret->renewed();
    // Must follow the derivation above, because it tries the rows with sealKey_.
    store->reportUnreadable(*secret, secretFile);
    return store;
}

void SealedStore::reportUnreadable(const InstallSecret& secret,
                                   const std::filesystem::path& secretFile) {
    // Rows that do not open under these keys are never written or deleted here (their
    // names differ from every name these keys make), so the old secret brings them back.
    std::size_t rows = 0;
    std::vector<unsigned char> plain;
    db_.forEachSealed([&](std::span<const unsigned char> name, const SealedRow& row) {
        ++rows;
        // Only the success branch wipes, since openBox has already cleared what a failed attempt
        // decrypted.
        if (openBox(sealKey_, name, row, plain))
            sodium_memzero(plain.data(), plain.size());
        else
            ++unreadable_;
    });
    // A new secret alone does not prove a first run: a damaged secret set aside, or rows already
    // in the table, shows that an earlier install existed.
    firstRun_ = secret.renewed() && secret.keptAside().empty() && rows == 0;
    const std::string file = secretFile.string();
    const std::string count = std::to_string(unreadable_) + " of the " + std::to_string(rows) +
                              " sealed values (owned items, progress, login state)";
    const std::string restore = "; they are kept untouched, and putting the old " +
                                secretFile.filename().string() + " back restores them";
    std::string warning;
    // Tested first so that a damaged secret is reported as damaged and not as missing, as the next
    // branch would do for a renewed one.
    if (!secret.keptAside().empty()) {
        warning = "the install secret " + file + " was damaged (" +
                  std::to_string(secret.damagedBytes()) + " bytes); kept it as " +
                  secret.keptAside().string() + " and made a new one";
        if (unreadable_ > 0) warning += "; " + count + " cannot be opened with it" + restore;
    } else if (secret.renewed() && rows > 0) {
        warning = "the install secret " + file + " is missing, so a new one was made; " + count +
                  " cannot be opened with it" + restore;
    } else if (unreadable_ > 0) {
        const std::string why =
            " (it is not the one they were sealed with, the key strings changed, or they are "
            "damaged)";
        warning = count + " cannot be opened with the install secret " + file + why + restore;
    }
    if (!warning.empty()) logWarning("sealed store: " + warning);
}

SealedStore::~SealedStore() {
    sodium_memzero(sealKey_, sizeof sealKey_);
    sodium_memzero(nameKey_, sizeof nameKey_);
}

// The hash is deterministic, so the same key finds the same row again, and being keyed with
// nameKey_ it gives different names under a different secret.
PreferenceDatabase::Name SealedStore::nameOf(std::string_view key) const {
    PreferenceDatabase::Name name{};
    crypto_generichash(name.data(), name.size(), reinterpret_cast<const unsigned char*>(key.data()),
                       key.size(), nameKey_, sizeof nameKey_);
    return name;
}

bool SealedStore::seal(std::string_view key, Kind kind, std::string_view payload) {
    // Leaves room for the MAC and header so that the box itself stays within kMaxValueBytes:
    // 16777216 - 16 - 33 = 16777167 payload bytes.
    constexpr std::size_t kLimit =
        PreferenceDatabase::kMaxValueBytes - crypto_secretbox_MACBYTES - kHeaderBytes;
    if (payload.size() > kLimit) {
        logError("sealed store: cannot write \"" + std::string(key) + "\": the value is too long");
        return false;
    }
    const auto name = nameOf(key);
    std::vector<unsigned char> plain(kHeaderBytes + payload.size());
    // The name goes inside the box as well as in the row's name column, which lets openBox notice
    // a box copied to another row.
    std::copy(name.begin(), name.end(), plain.begin());
    plain[kNameBytes] = static_cast<unsigned char>(kind);
    std::copy(payload.begin(), payload.end(), plain.begin() + kHeaderBytes);

    unsigned char nonce[crypto_secretbox_NONCEBYTES];
    // secretbox must not see the same nonce twice under one key, so each write, even of an
    // unchanged value, draws a new one. It is stored beside the box because opening needs it.
    randombytes_buf(nonce, sizeof nonce);
    std::vector<unsigned char> box(plain.size() + crypto_secretbox_MACBYTES);
    crypto_secretbox_easy(box.data(), plain.data(), plain.size(), nonce, sealKey_);
    sodium_memzero(plain.data(), plain.size());
    // The database logs SQLite's reason but speaks only of a sealed row; the line here adds which
    // key it was.
    if (!db_.writeSealed(name, nonce, box)) {
        logError("sealed store: cannot write \"" + std::string(key) + "\"");
        return false;
    }
    return true;
}

std::optional<SealedStore::Opened> SealedStore::unseal(std::string_view key) const {
    const auto name = nameOf(key);
    const auto row = db_.readSealed(name);
    // An absent row is normal and gives no warning here.
    if (!row) return std::nullopt;
    std::optional<Opened> out;
    std::vector<unsigned char> plain;
    if (openBox(sealKey_, name, *row, plain)) {
        const unsigned char kind = plain[kNameBytes];
        const std::size_t n = plain.size() - kHeaderBytes;
        const unsigned char* p = plain.data() + kHeaderBytes;
        if (kind == static_cast<unsigned char>(Kind::Int) && n == 8) {
            std::uint64_t u = 0;
            // Reverses littleEndian64: 02 01 and six zeros give 2 + 256 = 258. Each byte is
            // widened to 64 bits before the shift, and the cast afterwards restores negative
            // numbers, so eight ff bytes read as -1.
            for (std::size_t i = 0; i < 8; ++i) u |= std::uint64_t{p[i]} << (8 * i);
            out = Opened{Kind::Int, static_cast<std::int64_t>(u), {}};
        } else if (kind == static_cast<unsigned char>(Kind::Text)) {
            out = Opened{Kind::Text, 0, std::string(reinterpret_cast<const char*>(p), n)};
        }
        sodium_memzero(plain.data(), plain.size());
    }
    // Covers a box that did not open and also one that opened with an unknown kind or an integer
    // that is not eight bytes long.
    if (!out && firstFailure(db_.file(), key))
        logWarning("sealed store: the value of \"" + std::string(key) +
                   "\" cannot be opened (damaged, moved, or sealed under another key); it reads "
                   "as absent");
    return out;
}

std::optional<std::int64_t> SealedStore::readInt(std::string_view key) const {
    const auto v = unseal(key);
    if (!v) return std::nullopt;
    if (v->kind == Kind::Int) return v->integer;
    return ValueConversion::textToInt64(v->text);
}

int SealedStore::getInt(std::string_view key, int def) const {
    const auto i = readInt(key);
    if (!i) return def;
    // A stored number that toInt32 does not convert yields def, just as an absent key does.
    return ValueConversion::toInt32(*i).value_or(def);
}

bool SealedStore::setInt(std::string_view key, int value) {
    // Stored in the 64-bit form, so getInt and getInt64 can both read what either setter wrote.
    return setInt64(key, value);
}

std::int64_t SealedStore::getInt64(std::string_view key, std::int64_t def) const {
    return readInt(key).value_or(def);
}

bool SealedStore::setInt64(std::string_view key, std::int64_t value) {
    const auto bytes = littleEndian64(static_cast<std::uint64_t>(value));
    return seal(key, Kind::Int,
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string SealedStore::getString(std::string_view key, std::string_view def) const {
    auto v = unseal(key);
    if (!v) return std::string(def);
    // Numbers read as decimal text, the counterpart of readInt converting text to a number.
    if (v->kind == Kind::Int) return std::to_string(v->integer);
    return std::move(v->text);
}

bool SealedStore::setString(std::string_view key, std::string_view value) {
    return seal(key, Kind::Text, value);
}

bool SealedStore::hasKey(std::string_view key) const {
    // Opens the value instead of only looking for the row, so a row that cannot be opened counts
    // as absent, in agreement with the getters.
    return unseal(key).has_value();
}

bool SealedStore::deleteKey(std::string_view key) {
    // Works on the hashed name without opening the value, so an unreadable row can be deleted too.
    // Deleting an absent key also returns true, since the statement completes without matching a
    // row.
    if (db_.deleteSealed(nameOf(key))) return true;
    logError("sealed store: cannot delete \"" + std::string(key) + "\"");
    return false;
}

}  // namespace engine
