#include "OutputFile.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"

namespace packtool {
namespace fs = std::filesystem;

bool OutputFile::writeIfChanged(const fs::path& file, std::string_view bytes, std::string& error) {
    std::string old, ignored;
    // A file larger than the new bytes fails the bounded read, and so differs.
    if (engine::readFileBounded(file, bytes.size(), old, ignored) && old == bytes) return true;
    return engine::writeFileAtomically(file, bytes, error, {.makeFolders = true, .durable = false});
}

}  // namespace packtool
