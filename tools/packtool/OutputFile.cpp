#include "OutputFile.h"

#include <fstream>
#include <system_error>

#include "engine/core/FileRead.h"

namespace packtool {
namespace fs = std::filesystem;

bool OutputFile::writeIfChanged(const fs::path& file, std::string_view bytes, std::string& error) {
    std::string old, ignored;
    // A file larger than the new bytes fails the bounded read, and so differs.
    if (engine::readFileBounded(file, bytes.size(), old, ignored) && old == bytes) return true;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = tmp.string() + ": cannot write";
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace packtool
