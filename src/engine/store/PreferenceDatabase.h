#pragma once
// The one SQLite file behind both preference stores. It keeps two tables:
//   plain  (key TEXT PRIMARY KEY, kind TEXT, value)         the plain store's rows
//   sealed (name BLOB PRIMARY KEY, nonce BLOB, ciphertext BLOB)  the sealed store's rows
// The file runs in WAL mode with synchronous=FULL, so a committed write survives a crash
// and an interrupted one leaves no trace. Every write outside transaction() commits on
// its own; transaction() makes several writes, of both stores, one atomic commit. Keys and
// values are always bound as statement parameters, never spliced into SQL.
//
// Main thread only: the connection and its cached statements are not shared.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// How a plain row's value was written; the kind column holds "int", "float" or "text".
enum class PlainKind { Int, Float, Text };

// One row of the plain table as read or to be written. Only the member of its kind counts.
struct PlainValue {
    PlainKind kind = PlainKind::Int;  // which member holds the value
    std::int64_t integer = 0;         // Int
    double real = 0;                  // Float (written from a float, so it round-trips)
    std::string text;                 // Text
};

// One row of the sealed table: the nonce and the secretbox output, as stored.
struct SealedRow {
    std::vector<unsigned char> nonce;       // as written; its size is checked by the opener
    std::vector<unsigned char> ciphertext;  // MAC + sealed plaintext
};

class PreferenceDatabase {
public:
    // Longest text or blob the file may hold or hand out; bounds every read of the file.
    static constexpr int kMaxValueBytes = 16 * 1024 * 1024;
    // How long a write waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMs = 5000;
    // The file's format, in PRAGMA user_version; a later layout takes the next number.
    static constexpr int kSchemaVersion = 1;

    // Opens or creates the file. Nothing is written to a file before it is known to be ours:
    //  - not a database, or failing the quick integrity check: damaged;
    //  - our version number but other tables or columns: an unknown layout, treated as damage;
    //  - a database of another program (version 0 with tables of its own, or a negative one):
    //    foreign.
    // Each is kept aside under a name no earlier copy has (file + ".corrupt", ".corrupt-2",
    // ... or ".foreign", ".foreign-2", ..., its WAL beside it), one warning says so, and a
    // fresh file is made: lost settings are better than a game that cannot start. A file of
    // a newer format (user_version above ours) is refused untouched, with the reason in
    // error. Any other failure (unwritable folder, a lock held longer than busyTimeoutMs,
    // an I/O error) moves nothing and returns null with the reason in error.
    static std::unique_ptr<PreferenceDatabase> open(const std::filesystem::path& file,
                                                    std::string& error,
                                                    int busyTimeoutMs = kBusyTimeoutMs);
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    const std::filesystem::path& file() const { return file_; }  // the database file
    // Where the last open kept a damaged or foreign file, or empty when nothing was moved.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    // Runs fn as one transaction: every write inside it commits together or not at all.
    // A call inside another joins the outer one. An exception from fn rolls the whole
    // transaction back and is rethrown (an exception escaping a nested call dooms the
    // outer one even if the caller catches it). Returns true when the writes were
    // committed (for a nested call: when nothing has doomed the transaction so far);
    // false, with an error logged, when a write inside failed or the commit did. When the
    // transaction cannot begin (the file is locked too long), fn still runs once, its
    // writes are refused and the call returns false.
    bool transaction(const std::function<void()>& fn);
    bool inTransaction() const { return depth_ > 0; }  // inside transaction()

    // Plain table. Reads return nothing for an absent key, and also (with an error logged)
    // when the file cannot be read or the row is damaged. Writes return false on failure,
    // with an error logged.
    std::optional<PlainValue> readPlain(std::string_view key);
    bool writePlain(std::string_view key, const PlainValue& value);
    bool deletePlain(std::string_view key);

    // Sealed table, addressed by the keyed hash of the key name.
    using Name = std::array<unsigned char, 32>;
    std::optional<SealedRow> readSealed(const Name& name);
    bool writeSealed(const Name& name, std::span<const unsigned char> nonce,
                     std::span<const unsigned char> ciphertext);
    bool deleteSealed(const Name& name);
    // Calls fn with the name and row of every sealed row, in name order. False, with an
    // error logged, when the table cannot be read to the end.
    bool forEachSealed(
        const std::function<void(std::span<const unsigned char>, const SealedRow&)>& fn);

private:
    enum Sql { PlainGet, PlainPut, PlainDel, SealedGet, SealedPut, SealedDel, SqlCount };

    PreferenceDatabase(sqlite3* db, std::filesystem::path file);
    sqlite3_stmt* statement(Sql which);                      // prepared once, then reused
    bool runWrite(sqlite3_stmt* st, std::string_view what);  // steps a bound write
    bool exec(const char* sql, std::string_view what);       // a fixed statement
    void logFailure(std::string_view what);                  // "cannot <what>: <sqlite's reason>"
    void failWrite(std::string_view what);                   // logs; dooms an open transaction
    bool writable(std::string_view what);  // false once the open transaction is doomed
    void rollback();                       // ends the open transaction, if any

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::array<sqlite3_stmt*, SqlCount> cache_{};
    int depth_ = 0;        // nesting of transaction()
    bool doomed_ = false;  // the open transaction must roll back
};

}  // namespace engine
