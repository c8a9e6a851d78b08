#pragma once
// What the last build made, so the next one redraws only what changed. For each entry it
// keeps a hash of the entry's own text (with the tool's build and the palette), the hash of
// every definition its drawing actually used (components, presets, tables, found while
// drawing, so a component chosen by a computed name counts too) and the files it wrote.
// An entry is drawn again when any of those hashes differ or one of its files is missing.
//
// The file is plain text, one record per entry:
//   entry <key>
//   own <hash>
//   dep <definition> <hash>
//   out <root> <path>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "OutputPlan.h"

namespace artgen {

struct CacheRecord {
    std::string own;
    std::map<std::string, std::string> deps;  // definition key -> hash
    std::vector<OutputFile> outputs;
};

class BuildCache {
public:
    static std::string hash(const std::string& text);  // 16 hex digits (FNV-1a, 64 bits)
    static std::string hashFile(const std::filesystem::path& file);  // "" when unreadable

    // A missing or unreadable file is an empty cache (everything is drawn).
    void load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;

    const CacheRecord* find(const std::string& key) const;
    void put(const std::string& key, CacheRecord record) { records_[key] = std::move(record); }
    const std::map<std::string, CacheRecord>& records() const { return records_; }

private:
    std::map<std::string, CacheRecord> records_;
};

}  // namespace artgen
