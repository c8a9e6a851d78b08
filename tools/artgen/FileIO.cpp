#include "FileIO.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/FileRead.h"

namespace artgen {

namespace fs = std::filesystem;

std::optional<std::vector<std::uint8_t>> FileIO::read(const fs::path& file,
                                                      std::uintmax_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    std::string error;  // the callers name the file and the bound themselves
    if (!engine::readFileBounded(file, maxBytes, bytes, error)) return std::nullopt;
    return bytes;
}

std::optional<std::string> FileIO::readText(const fs::path& file, std::uintmax_t maxBytes) {
    std::string text;
    std::string error;
    if (!engine::readFileBounded(file, maxBytes, text, error)) return std::nullopt;
    return text;
}

void FileIO::write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + ".artgen-tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + tmp.string());
    const std::size_t put = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    const bool ok = std::fclose(f) == 0 && put == bytes.size();
    if (!ok) {
        fs::remove(tmp, ec);
        throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, file, ec);
    if (ec) throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
}

}  // namespace artgen
