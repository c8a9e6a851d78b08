#pragma once
// Whole-file reads bounded in size, for files that may come from outside (resources, packs
// in the cache, the tools' sources, tables and command-line inputs).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Reads the whole of `file`, at most maxBytes, into `out`. The bound is checked while
// reading too, in case the file grows after its size was taken. False with the reason in
// `error` ("cannot stat: ...", "N bytes, over the limit of M", ...) when the file is
// missing, not a regular file, too large or unreadable.
bool readFileBounded(const std::filesystem::path& file, std::uint64_t maxBytes,
                     std::vector<std::uint8_t>& out, std::string& error);
bool readFileBounded(const std::filesystem::path& file, std::uint64_t maxBytes, std::string& out,
                     std::string& error);  // as above, as text

}  // namespace engine
