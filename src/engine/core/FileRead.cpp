/*
 * Reads a whole file into a byte vector or a string through one template shared by both overloads.
 * The size is checked before opening and again with each chunk, so the limit holds even if the
 * file changes in between. After a failure `out` may hold part of the file, so callers must go by
 * the result.
 */
#include "engine/core/FileRead.h"

#include <array>
#include <cstdio>
#include <memory>
#include <system_error>

namespace engine {
namespace {

struct FileCloser {
    // unique_ptr does not call its deleter for null, so a failed fopen never reaches fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

template <typename Bytes>
bool readInto(const std::filesystem::path& file, std::uint64_t maxBytes, Bytes& out,
              std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot stat: " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes);
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        error = "cannot open";
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(size));
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), f.get());
        // `out` never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 100 and 90
        // bytes held, a read of 11 is refused.
        if (n > maxBytes - out.size()) {
            error = "grew over the limit of " + std::to_string(maxBytes) + " bytes while read";
            return false;
        }
        out.insert(out.end(), chunk.data(), chunk.data() + n);
        // A short read means the end of the file or an error; ferror below tells them apart.
        if (n < chunk.size()) break;
    }
    if (std::ferror(f.get())) {
        error = "read error";
        return false;
    }
    return true;
}

}  // namespace

bool readFileBounded(const std::filesystem::path& file, std::uint64_t maxBytes,
                     std::vector<std::uint8_t>& out, std::string& error) {
    return readInto(file, maxBytes, out, error);
}

bool readFileBounded(const std::filesystem::path& file, std::uint64_t maxBytes, std::string& out,
                     std::string& error) {
    return readInto(file, maxBytes, out, error);
}

}  // namespace engine
