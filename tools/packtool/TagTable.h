#pragma once
// The checksum table of a pack build: for every pack, in the game's list order, its tag
// (CRC-32 of the pack file as served, eight hex digits) and size. The game takes its
// built-in pack tags from here, so new art never needs a hand edit. Written twice:
//   a C++ header   generated::kPackTags, generated::kDefaultPackBase, ...
//   a JSON file    {"dataVersion":"7.0","folder":"GP_v7_0","base":"file:///.../",
//                   "served":"/abs/path/GP_v7_0",
//                   "packs":[{"name":"basicmap","tag":"0a1b2c3d","file":"basicmap.pack",
//                             "bytes":1234}, ...]}

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace packtool {

class TagTable {
public:
    struct Entry {
        std::string pack;
        std::uint32_t crc = 0;
        std::uint64_t bytes = 0;
    };

    std::string dataVersion;       // "7.0"
    std::string folder;            // "GP_v7_0"
    std::string base;              // the default pack address, ending in "/"
    std::filesystem::path served;  // the staged folder of pack files
    std::string extension = ".pack";
    std::vector<Entry> entries;  // in the game's list order

    bool writeJson(const std::filesystem::path& file, std::string& error) const;
    bool writeHeader(const std::filesystem::path& file, std::string& error) const;

    // A file:// URL of an absolute folder, ending in "/", with unsafe bytes percent-encoded.
    static std::string fileUrl(const std::filesystem::path& folder);
};

}  // namespace packtool
