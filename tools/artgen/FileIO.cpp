/*
 * The tool's file access, a thin layer over the engine's bounded read and atomic write. A failed
 * read becomes an empty optional and its error text is dropped, while a failed write becomes an
 * exception.
 */
#include "FileIO.h"

#include <stdexcept>

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"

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
    std::string error;
    // The engine's error text becomes the exception's message, since callers get no other word of
    // the cause.
    if (!engine::writeFileAtomically(file, bytes, error, {.makeFolders = true, .durable = false}))
        throw std::runtime_error(error);
}

}  // namespace artgen
