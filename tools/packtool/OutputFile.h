#pragma once
// The tool's outputs (pack files, the checksum table, the header) are replaced only when
// their bytes change, so that what depends on an unchanged output is not rebuilt.

#include <filesystem>
#include <string>
#include <string_view>

namespace packtool {

class OutputFile {
public:
    // Writes `bytes` to `file` through a temporary file and a rename, making its folder;
    // leaves a file that already holds exactly these bytes alone. False with the reason in
    // `error`.
    static bool writeIfChanged(const std::filesystem::path& file, std::string_view bytes,
                               std::string& error);
};

}  // namespace packtool
