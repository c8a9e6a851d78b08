#include "engine/store/PreferenceDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/KeptCopy.h"

namespace engine {
namespace {

constexpr const char* kPrefix = "preference store: ";
constexpr int kSchemaVersion = PreferenceDatabase::kSchemaVersion;

// Indexed by PreferenceDatabase::Sql.
constexpr const char* kStatements[] = {
    "SELECT kind, value FROM plain WHERE key = ?1",
    "INSERT INTO plain (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "DELETE FROM plain WHERE key = ?1",
    "SELECT nonce, ciphertext FROM sealed WHERE name = ?1",
    "INSERT INTO sealed (name, nonce, ciphertext) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (name) DO UPDATE SET nonce = excluded.nonce, ciphertext = excluded.ciphertext",
    "DELETE FROM sealed WHERE name = ?1",
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS plain ("
    " key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS sealed ("
    " name BLOB PRIMARY KEY NOT NULL, nonce BLOB NOT NULL, ciphertext BLOB NOT NULL)"
    " WITHOUT ROWID;";

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Resets a cached statement and drops its bindings when the use ends, so that no read
// keeps a read transaction open and no bound buffer is referenced later.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* st) : st_(st) {}
    ~StatementUse() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* st_;
};

// The destructor argument nullptr is SQLITE_STATIC: the buffers outlive the step.
int bindText(sqlite3_stmt* st, int i, std::string_view text) {
    return sqlite3_bind_text64(st, i, text.empty() ? "" : text.data(), text.size(), nullptr,
                               SQLITE_UTF8);
}

int bindBlob(sqlite3_stmt* st, int i, std::span<const unsigned char> bytes) {
    if (bytes.empty()) return sqlite3_bind_zeroblob(st, i, 0);  // a null pointer would bind NULL
    return sqlite3_bind_blob64(st, i, bytes.data(), bytes.size(), nullptr);
}

std::vector<unsigned char> columnBlob(sqlite3_stmt* st, int i) {
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
    const int n = sqlite3_column_bytes(st, i);
    if (p == nullptr || n <= 0) return {};
    return std::vector<unsigned char>(p, p + n);
}

const char* kindName(PlainKind kind) {
    switch (kind) {
        case PlainKind::Int:
            return "int";
        case PlainKind::Float:
            return "float";
        case PlainKind::Text:
            return "text";
    }
    return "int";
}

// What an attempt to open the file found.
enum class Found {
    Usable,         // our layout, or a new empty file now given it
    Damaged,        // not a database, or it fails the integrity check
    UnknownLayout,  // our version number, but the tables are not ours
    Foreign,        // a database of another program
    Newer,          // our file, written by a newer version of the game
    Failed,         // anything else (a lock, an I/O error): the file is not at fault
};

// One configured connection with its statements prepared, or why there is none.
struct Attempt {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, std::size(kStatements)> statements{};
    Found found = Found::Failed;
    std::string error;
};

// Runs one statement that answers a single text row (a pragma) and returns its code.
int firstText(sqlite3* db, const char* sql, std::string& out, std::string& message) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(st, 0);
            out = t != nullptr ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) message = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc;
}

// One column as a table of ours declares it.
struct Column {
    const char* name;
    const char* type;
    int notNull;
    int primaryKey;
};

struct Table {
    const char* name;
    std::array<Column, 3> columns;
};

constexpr Table kTables[] = {
    {"plain", {{{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 0, 0}}}},
    {"sealed", {{{"name", "BLOB", 1, 1}, {"nonce", "BLOB", 1, 0}, {"ciphertext", "BLOB", 1, 0}}}},
};

// Compares the stored tables with ours. Returns the SQLite code of the reading; on
// SQLITE_OK, problem is empty when the layout is ours and says what differs otherwise.
int checkLayout(sqlite3* db, std::string& problem, std::string& message) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid", -1, &st,
        nullptr);
    for (const Table& table : kTables) {
        if (rc != SQLITE_OK) break;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, table.name, -1, nullptr);
        std::string seen;
        bool same = true;
        std::size_t n = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* name = sqlite3_column_text(st, 0);
            const auto* type = sqlite3_column_text(st, 1);
            const std::string columnName =
                name != nullptr ? reinterpret_cast<const char*>(name) : "";
            const std::string columnType =
                type != nullptr ? reinterpret_cast<const char*>(type) : "";
            if (!seen.empty()) seen += ", ";
            seen += columnName + (columnType.empty() ? "" : " " + columnType);
            if (n >= table.columns.size()) {
                same = false;
            } else {
                const Column& want = table.columns[n];
                same = same && columnName == want.name && columnType == want.type &&
                       sqlite3_column_int(st, 2) == want.notNull &&
                       sqlite3_column_int(st, 3) == want.primaryKey;
            }
            ++n;
        }
        if (rc != SQLITE_DONE) break;
        rc = SQLITE_OK;
        if (n == 0) {
            problem = std::string("no table ") + table.name;
            break;
        }
        if (!same || n != table.columns.size()) {
            problem = std::string("the table ") + table.name + " has the columns (" + seen + ")";
            break;
        }
    }
    if (rc != SQLITE_OK) message = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc;
}

void closeAttempt(Attempt& a) {
    for (sqlite3_stmt*& st : a.statements) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    sqlite3_close_v2(a.db);
    a.db = nullptr;
}

// Opens the file and decides what it is. Nothing is written before the file is known to be
// ours (or a new empty one): a newer file, a foreign one or a damaged one is left as it is.
Attempt attemptOpen(const std::filesystem::path& file, int busyTimeoutMs) {
    Attempt a;
    int rc =
        sqlite3_open_v2(file.c_str(), &a.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code, const std::string& what, const std::string& message) {
        a.found = isCorruption(code) ? Found::Damaged : Found::Failed;
        a.error = what + ": " + message;
        closeAttempt(a);
        return std::move(a);
    };
    auto refuse = [&](Found found, std::string why) {
        a.found = found;
        a.error = std::move(why);
        closeAttempt(a);
        return std::move(a);
    };
    if (rc != SQLITE_OK)
        return fail(rc, "open", a.db != nullptr ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, busyTimeoutMs);
    sqlite3_limit(a.db, SQLITE_LIMIT_LENGTH, PreferenceDatabase::kMaxValueBytes);

    std::string out, message;
    if ((rc = firstText(a.db, "PRAGMA quick_check", out, message)) != SQLITE_OK)
        return fail(rc, "check the file", message);
    if (out != "ok") return refuse(Found::Damaged, "integrity check: " + out);
    if ((rc = firstText(a.db, "PRAGMA user_version", out, message)) != SQLITE_OK)
        return fail(rc, "read the schema version", message);
    const std::string version = out;
    if (version != "0" && version != std::to_string(kSchemaVersion)) {
        // A positive number is a later format of ours; anything else is no format of ours.
        if (!version.empty() && version[0] != '-') return refuse(Found::Newer, "format " + version);
        return refuse(Found::Foreign, "schema version " + version);
    }
    bool empty = false;
    if (version == "0") {
        if ((rc = firstText(a.db, "SELECT count(*) FROM sqlite_master", out, message)) != SQLITE_OK)
            return fail(rc, "read the schema", message);
        if (out != "0") return refuse(Found::Foreign, "it holds tables of another program");
        empty = true;
    } else {
        std::string problem;
        if ((rc = checkLayout(a.db, problem, message)) != SQLITE_OK)
            return fail(rc, "read the schema", message);
        if (!problem.empty()) return refuse(Found::UnknownLayout, problem);
    }

    if ((rc = firstText(a.db, "PRAGMA journal_mode = WAL", out, message)) != SQLITE_OK)
        return fail(rc, "set the journal mode", message);
    if (out != "wal")  // still atomic with a rollback journal, only slower
        logWarning(std::string(kPrefix) + file.string() + " cannot use WAL; keeps journal mode " +
                   out);
    if ((rc = firstText(a.db, "PRAGMA synchronous = FULL", out, message)) != SQLITE_OK)
        return fail(rc, "set synchronous mode", message);
    if (empty) {
        // The tables and the version number come together: a crash leaves an empty file.
        char* err = nullptr;
        const std::string sql = std::string("BEGIN IMMEDIATE;") + kSchema +
                                "PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                                "; COMMIT;";
        rc = sqlite3_exec(a.db, sql.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            message = err != nullptr ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            if (sqlite3_get_autocommit(a.db) == 0)
                sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, "create the tables", message);
        }
    }
    for (std::size_t i = 0; i < a.statements.size(); ++i) {
        rc = sqlite3_prepare_v3(a.db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT,
                                &a.statements[i], nullptr);
        if ((rc & 0xff) == SQLITE_ERROR)  // a layout the check above did not tell apart
            return refuse(Found::UnknownLayout, sqlite3_errmsg(a.db));
        if (rc != SQLITE_OK) return fail(rc, "prepare a statement", sqlite3_errmsg(a.db));
    }
    a.found = Found::Usable;
    return a;
}

bool exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

// Sets a damaged or foreign database and its journals aside under a name no earlier copy
// has; returns the new name, or empty with error set when it could not.
std::filesystem::path moveAside(const std::filesystem::path& file, const char* suffix,
                                std::string& error) {
    const std::string base = file.string();
    const auto target = keepCopy(file, suffix, false, error, {"-wal", "-journal"});
    if (target.empty()) return {};
    // A stale WAL would be replayed onto the fresh file, so it goes with the file.
    for (const char* journal : {"-wal", "-journal"}) {
        if (!exists(base + journal)) continue;
        if (!moveWithoutReplacing(base + journal, target.string() + journal)) {
            error =
                std::string("cannot move its ") + journal + " file aside: " + std::strerror(errno);
            return {};
        }
    }
    std::error_code ec;
    std::filesystem::remove(base + "-shm", ec);  // derived from the WAL; rebuilt on open
    return target;
}

// What the warning says a set-aside file was.
std::string setAsideReason(const Attempt& a) {
    switch (a.found) {
        case Found::UnknownLayout:
            return "has an unknown layout (" + a.error + ")";
        case Found::Foreign:
            return "is not a preference file of this game (" + a.error + ")";
        default:
            return "is damaged (" + a.error + ")";
    }
}

}  // namespace

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::open(const std::filesystem::path& file,
                                                             std::string& error,
                                                             int busyTimeoutMs) {
    error.clear();
    Attempt a = attemptOpen(file, busyTimeoutMs);
    std::filesystem::path aside;
    if (a.found == Found::Damaged || a.found == Found::UnknownLayout || a.found == Found::Foreign) {
        const std::string reason = setAsideReason(a);
        std::string moveError;
        aside = moveAside(file, a.found == Found::Foreign ? ".foreign" : ".corrupt", moveError);
        if (aside.empty()) {
            error = "the preference database " + file.string() + " " + reason + " and " + moveError;
            return nullptr;
        }
        logWarning(std::string(kPrefix) + file.string() + " " + reason + "; kept it as " +
                   aside.string() + " and started with fresh settings");
        a = attemptOpen(file, busyTimeoutMs);
    }
    if (a.found == Found::Newer) {
        error = "the preference database " + file.string() +
                " was written by a newer version of the game (" + a.error +
                "; this one reads format " + std::to_string(kSchemaVersion) +
                "); it is left untouched: run the newer version, or move the file away to start "
                "with fresh settings";
        return nullptr;
    }
    if (a.found != Found::Usable) {
        error = "cannot open the preference database " + file.string() + " (" + a.error + ")";
        return nullptr;
    }
    std::unique_ptr<PreferenceDatabase> db(new PreferenceDatabase(a.db, file));
    db->movedAside_ = aside;
    db->cache_ = a.statements;
    return db;
}

PreferenceDatabase::PreferenceDatabase(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)) {}

PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* st : cache_) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
}

sqlite3_stmt* PreferenceDatabase::statement(Sql which) {
    return cache_[static_cast<std::size_t>(which)];
}

void PreferenceDatabase::logFailure(std::string_view what) {
    logError(std::string(kPrefix) + "cannot " + std::string(what) + ": " + sqlite3_errmsg(db_));
}

void PreferenceDatabase::failWrite(std::string_view what) {
    logFailure(what);
    if (depth_ > 0) doomed_ = true;
}

bool PreferenceDatabase::runWrite(sqlite3_stmt* st, std::string_view what) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return true;
    failWrite(what);
    return false;
}

bool PreferenceDatabase::exec(const char* sql, std::string_view what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    logFailure(what);
    return false;
}

void PreferenceDatabase::rollback() {
    // Some failures (a full disk, an I/O error) already ended the transaction.
    if (sqlite3_get_autocommit(db_) == 0) exec("ROLLBACK", "roll back a transaction");
}

bool PreferenceDatabase::writable(std::string_view what) {
    if (depth_ == 0) return true;
    if (!doomed_ && sqlite3_get_autocommit(db_) != 0) {
        // The transaction ended under us: a write now would commit on its own and tear
        // the group, so the rest of the group is refused.
        logError(std::string(kPrefix) + "cannot " + std::string(what) +
                 ": the transaction was ended by an earlier failure");
        doomed_ = true;
    }
    return !doomed_;
}

bool PreferenceDatabase::transaction(const std::function<void()>& fn) {
    if (depth_ > 0) {
        ++depth_;
        try {
            fn();
        } catch (...) {
            --depth_;
            doomed_ = true;
            throw;
        }
        --depth_;
        return !doomed_;
    }
    // IMMEDIATE takes the write lock up front, so the commit cannot lose a race.
    // When it cannot begin, fn still runs once, but its writes are refused.
    const bool begun = exec("BEGIN IMMEDIATE", "begin a transaction");
    depth_ = 1;
    doomed_ = !begun;
    try {
        fn();
    } catch (...) {
        depth_ = 0;
        doomed_ = false;
        rollback();
        throw;
    }
    depth_ = 0;
    if (doomed_) {
        doomed_ = false;
        rollback();
        if (begun)
            logWarning(std::string(kPrefix) + "a transaction was rolled back after a failed write");
        return false;
    }
    if (!exec("COMMIT", "commit a transaction")) {
        rollback();
        return false;
    }
    return true;
}

std::optional<PlainValue> PreferenceDatabase::readPlain(std::string_view key) {
    sqlite3_stmt* st = statement(PlainGet);
    StatementUse use(st);
    if (bindText(st, 1, key) != SQLITE_OK) {
        logFailure("read \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        logFailure("read \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    const auto* k = sqlite3_column_text(st, 0);
    const std::string_view kind = k != nullptr ? reinterpret_cast<const char*>(k) : "";
    const int type = sqlite3_column_type(st, 1);
    PlainValue v;
    if (kind == "int" && type == SQLITE_INTEGER) {
        v.kind = PlainKind::Int;
        v.integer = sqlite3_column_int64(st, 1);
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        v.kind = PlainKind::Float;
        v.real = sqlite3_column_double(st, 1);
    } else if (kind == "text" && type == SQLITE_TEXT) {
        v.kind = PlainKind::Text;
        const auto* t = sqlite3_column_text(st, 1);
        const int n = sqlite3_column_bytes(st, 1);
        if (t != nullptr && n > 0)
            v.text.assign(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n));
    } else {
        logError(std::string(kPrefix) + "the row of \"" + std::string(key) +
                 "\" is damaged; reading it as absent");
        return std::nullopt;
    }
    return v;
}

bool PreferenceDatabase::writePlain(std::string_view key, const PlainValue& value) {
    const std::string what = "write \"" + std::string(key) + "\"";
    if (!writable(what)) return false;
    if (value.kind == PlainKind::Float && std::isnan(value.real)) {
        // SQLite would store NaN as NULL, which reads back as nothing.
        logError(std::string(kPrefix) + "cannot " + what + ": not a number");
        if (depth_ > 0) doomed_ = true;
        return false;
    }
    sqlite3_stmt* st = statement(PlainPut);
    StatementUse use(st);
    int rc = bindText(st, 1, key);
    if (rc == SQLITE_OK) rc = bindText(st, 2, kindName(value.kind));
    if (rc == SQLITE_OK) {
        switch (value.kind) {
            case PlainKind::Int:
                rc = sqlite3_bind_int64(st, 3, value.integer);
                break;
            case PlainKind::Float:
                rc = sqlite3_bind_double(st, 3, value.real);
                break;
            case PlainKind::Text:
                rc = bindText(st, 3, value.text);
                break;
        }
    }
    if (rc != SQLITE_OK) {
        failWrite(what);
        return false;
    }
    return runWrite(st, what);
}

bool PreferenceDatabase::deletePlain(std::string_view key) {
    const std::string what = "delete \"" + std::string(key) + "\"";
    if (!writable(what)) return false;
    sqlite3_stmt* st = statement(PlainDel);
    StatementUse use(st);
    if (bindText(st, 1, key) != SQLITE_OK) {
        failWrite(what);
        return false;
    }
    return runWrite(st, what);
}

std::optional<SealedRow> PreferenceDatabase::readSealed(const Name& name) {
    sqlite3_stmt* st = statement(SealedGet);
    StatementUse use(st);
    if (bindBlob(st, 1, name) != SQLITE_OK) {
        logFailure("read a sealed row");
        return std::nullopt;
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        logFailure("read a sealed row");
        return std::nullopt;
    }
    return SealedRow{columnBlob(st, 0), columnBlob(st, 1)};
}

bool PreferenceDatabase::writeSealed(const Name& name, std::span<const unsigned char> nonce,
                                     std::span<const unsigned char> ciphertext) {
    const std::string_view what = "write a sealed row";
    if (!writable(what)) return false;
    sqlite3_stmt* st = statement(SealedPut);
    StatementUse use(st);
    int rc = bindBlob(st, 1, name);
    if (rc == SQLITE_OK) rc = bindBlob(st, 2, nonce);
    if (rc == SQLITE_OK) rc = bindBlob(st, 3, ciphertext);
    if (rc != SQLITE_OK) {
        failWrite(what);
        return false;
    }
    return runWrite(st, what);
}

bool PreferenceDatabase::forEachSealed(
    const std::function<void(std::span<const unsigned char>, const SealedRow&)>& fn) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name, nonce, ciphertext FROM sealed ORDER BY name", -1,
                                &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto name = columnBlob(st, 0);
        fn(name, SealedRow{columnBlob(st, 1), columnBlob(st, 2)});
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) logFailure("read the sealed table");
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool PreferenceDatabase::deleteSealed(const Name& name) {
    const std::string_view what = "delete a sealed row";
    if (!writable(what)) return false;
    sqlite3_stmt* st = statement(SealedDel);
    StatementUse use(st);
    if (bindBlob(st, 1, name) != SQLITE_OK) {
        failWrite(what);
        return false;
    }
    return runWrite(st, what);
}

}  // namespace engine
