#pragma once
// A second, raw SQLite connection to a preference database, for tests that look at or
// damage the file behind the stores' backs.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test {

class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    struct SealedRow {
        std::vector<unsigned char> name, nonce, ciphertext;
    };

    int exec(const std::string& sql);               // the result code; a failure is not fatal
    std::string firstText(const std::string& sql);  // first column of the first row
    std::vector<SealedRow> sealedRows();            // every row of the sealed table, by name
    void putSealed(const SealedRow& row);           // overwrites the row with row.name
    // Writes a plain row as given, bypassing the store (kind and value unchecked).
    void putPlainText(const std::string& key, const std::string& kind, const std::string& value);

    // Every byte of a file, or empty when it does not exist.
    static std::string fileBytes(const std::filesystem::path& file);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace test
