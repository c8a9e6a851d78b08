/*
 * Opens its own SQLite connection, keeps it for the life of the object and runs its row queries as
 * statements that are prepared, stepped and finalized within one call. Results are copied out, so
 * they stay valid after the connection closes. Failures in the sealed and plain row helpers become
 * test failures, while exec and firstText pass them on as a result code or an empty string.
 */
#include "RawDb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

namespace test {
namespace {

std::vector<unsigned char> blob(sqlite3_stmt* st, int i) {
    // SQLite returns a null pointer for an empty blob as well as for NULL, and both become an
    // empty vector. The bytes are copied because the pointer is only good until the next step or
    // finalize.
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
    const int n = sqlite3_column_bytes(st, i);
    return p == nullptr ? std::vector<unsigned char>{} : std::vector<unsigned char>(p, p + n);
}

}  // namespace

RawDb::RawDb(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "raw open " << file;
    // Waits up to 2000 ms for a lock held by another connection, such as an open store, before
    // giving up with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
}

RawDb::~RawDb() {
    sqlite3_close(db_);
}

int RawDb::exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

std::string RawDb::firstText(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    // A failed query, no row and a NULL value all end as an empty string; a test that must tell
    // them apart needs a query with a non-empty answer.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(st, 0);
        if (t != nullptr) out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return out;
}

std::vector<RawDb::SealedRow> RawDb::sealedRows() {
    std::vector<SealedRow> rows;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT name, nonce, ciphertext FROM sealed ORDER BY name",
                                 -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) rows.push_back({blob(st, 0), blob(st, 1), blob(st, 2)});
    sqlite3_finalize(st);
    return rows;
}

void RawDb::putSealed(const SealedRow& row) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db_, "UPDATE sealed SET nonce = ?2, ciphertext = ?3 WHERE name = ?1", -1,
                           &st, nullptr),
        SQLITE_OK);
    // The null destructor argument means SQLite does not copy the bytes, so row must stay alive
    // until the statement is finalized.
    sqlite3_bind_blob(st, 1, row.name.data(), static_cast<int>(row.name.size()), nullptr);
    sqlite3_bind_blob(st, 2, row.nonce.data(), static_cast<int>(row.nonce.size()), nullptr);
    sqlite3_bind_blob(st, 3, row.ciphertext.data(), static_cast<int>(row.ciphertext.size()),
                      nullptr);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // An UPDATE that matches no name still ends in SQLITE_DONE, so the change count is what shows
    // that the row existed.
    EXPECT_EQ(sqlite3_changes(db_), 1);
    sqlite3_finalize(st);
}

void RawDb::putPlainText(const std::string& key, const std::string& kind,
                         const std::string& value) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  db_, "INSERT OR REPLACE INTO plain (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                  &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), nullptr);
    sqlite3_bind_text(st, 2, kind.c_str(), static_cast<int>(kind.size()), nullptr);
    sqlite3_bind_text(st, 3, value.c_str(), static_cast<int>(value.size()), nullptr);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(st);
}

std::string RawDb::fileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    std::string bytes(size, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cuts the buffer to what was really read, in case the file shrank after its size was taken or
    // could not be opened.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace test
