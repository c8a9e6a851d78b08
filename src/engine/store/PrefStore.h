#pragma once
// The plain preference store: settings, save slots, upload buffers. Values are kept in
// the clear in the plain table of the preference database, with the kind they were
// written as.
//
// An absent key reads as the caller's default and is never an error. A key written as one
// kind and read as another converts as ValueConversion.h describes (an int reads as a
// float, a numeric text as an int, anything as text); a value that does not convert reads
// as the default. A bool is the integer 1 or 0 and reads true only when the stored value
// is the integer exactly 1: 0, 2, -1, the float 1.0 or the text "1" all read false, and
// only an absent key reads as the default.
//
// Setters and deleteKey return false, with an error logged, when the file cannot be
// written; inside PreferenceDatabase::transaction() such a failure rolls the group back.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/PreferenceDatabase.h"

namespace engine {

class PrefStore {
public:
    explicit PrefStore(PreferenceDatabase& db) : db_(db) {}

    int getInt(std::string_view key, int def = 0) const;  // 32 bits; a wider value reads def
    bool setInt(std::string_view key, int value);
    std::int64_t getInt64(std::string_view key, std::int64_t def = 0) const;
    bool setInt64(std::string_view key, std::int64_t value);
    float getFloat(std::string_view key, float def = 0.0f) const;
    bool setFloat(std::string_view key, float value);  // NaN is refused (false)
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool setString(std::string_view key, std::string_view value);
    bool getBool(std::string_view key, bool def = false) const;  // true only for the int 1
    bool setBool(std::string_view key, bool value);              // writes the int 1 or 0
    bool hasKey(std::string_view key) const;  // a readable value is stored under key
    bool deleteKey(std::string_view key);     // true also when the key was absent

    PreferenceDatabase& database() const { return db_; }  // for transaction()

private:
    PreferenceDatabase& db_;
};

}  // namespace engine
