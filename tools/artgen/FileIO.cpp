#include "FileIO.h"

#include <cstdio>
#include <stdexcept>

namespace artgen {

namespace fs = std::filesystem;

std::optional<std::vector<std::uint8_t>> FileIO::read(const fs::path& file,
                                                      std::uintmax_t maxBytes) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (got != bytes.size()) return std::nullopt;
    return bytes;
}

std::optional<std::string> FileIO::readText(const fs::path& file, std::uintmax_t maxBytes) {
    auto b = read(file, maxBytes);
    if (!b) return std::nullopt;
    return std::string(b->begin(), b->end());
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
