#pragma once
// Whole-file reads and atomic writes for the tool's inputs and outputs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

class FileIO {
public:
    static constexpr std::uintmax_t kMaxRead = 256u << 20;  // no single input is larger

    // The file's bytes; nothing when it is missing, unreadable or larger than `maxBytes`.
    static std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& file,
                                                         std::uintmax_t maxBytes = kMaxRead);
    static std::optional<std::string> readText(const std::filesystem::path& file,
                                               std::uintmax_t maxBytes = kMaxRead);
    // Writes through a temporary file renamed into place, making parent folders; throws
    // std::runtime_error on failure.
    static void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
};

}  // namespace artgen
