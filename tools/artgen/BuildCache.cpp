/*
 * Hashes texts and files, and keeps the records of a build in a line-based text file. Loading
 * reads the lines in sequence: an entry line opens a record and the lines after it fill that
 * record until the next entry line, which is the order saving writes them in. Both hash functions
 * run the same byte loop, so a file and a string with the same bytes get the same hash.
 */
#include "BuildCache.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/FileWrite.h"

namespace artgen {

namespace {

// A digit short of FNV's published offset basis; any fixed start hashes as well.
constexpr std::uint64_t kFnvStart = 1469598103934665603ull;

// Passing an earlier result as h continues that hash, so the data may arrive in pieces.
std::uint64_t fnv(const char* data, std::size_t n, std::uint64_t h = kFnvStart) {
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t h) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

std::string BuildCache::hash(const std::string& text) {
    return hex(fnv(text.data(), text.size()));
}

std::string BuildCache::hashFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::uint64_t h = kFnvStart;
    char buf[1 << 16];
    // The last read usually falls short and sets the fail state, yet gcount() still counts its
    // bytes; testing the stream alone would drop them.
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        h = fnv(buf, static_cast<std::size_t>(in.gcount()), h);
    return hex(h);
}

void BuildCache::load(const std::filesystem::path& file) {
    records_.clear();
    std::ifstream in(file);
    if (!in) return;
    std::string line;
    CacheRecord* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "entry") {
            std::string key;
            // The rest of the line is the key, so it may contain spaces; a definition key in a dep
            // line may not.
            std::getline(words >> std::ws, key);
            // Elements of a std::map stay in place when others are added, so this pointer holds
            // until the records are cleared.
            current = &records_[key];
        } else if (current == nullptr) {
            records_.clear();  // not a file of ours: start afresh
            return;
        } else if (kind == "own") {
            words >> current->own;
        } else if (kind == "dep") {
            std::string def, h;
            words >> def >> h;
            current->deps[def] = h;
        } else if (kind == "out") {
            std::string root, path;
            words >> root;
            std::getline(words >> std::ws, path);
            current->outputs.push_back(
                {root == "packs" ? OutputRoot::Packs : OutputRoot::Resources, path, ""});
        }
    }
}

bool BuildCache::save(const std::filesystem::path& file) const {
    std::ostringstream out;
    for (const auto& [key, r] : records_) {
        out << "entry " << key << "\nown " << r.own << "\n";
        for (const auto& [d, h] : r.deps) out << "dep " << d << " " << h << "\n";
        for (const auto& o : r.outputs)
            out << "out " << (o.root == OutputRoot::Packs ? "packs" : "resources") << " " << o.path
                << "\n";
    }
    std::string error;
    return engine::writeFileAtomically(file, out.str(), error,
                                       {.makeFolders = true, .durable = false});
}

const CacheRecord* BuildCache::find(const std::string& key) const {
    auto it = records_.find(key);
    return it == records_.end() ? nullptr : &it->second;
}

}  // namespace artgen
