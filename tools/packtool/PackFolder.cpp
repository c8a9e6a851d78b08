/*
 * Loads a folder of loose source files into a pack writer, taking images, atlases, clips and
 * templates in that order. Each file's stem becomes its asset name, and files are sorted within a
 * folder so that the writer gets them in the same order on any machine. The first problem stops
 * the load with a message naming the path. Assets added before that stay in the writer, so after a
 * failure it should not be used for output.
 */
#include "PackFolder.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <vector>

#include "engine/core/FileRead.h"

namespace packtool {
namespace fs = std::filesystem;

namespace {

// A source file may be as large as a pack entry (a larger one could not ship).
constexpr std::uint64_t kMaxSourceBytes = engine::PackLimits{}.maxEntryBytes;

// Regular files of a folder in bytewise order; a missing folder has none.
bool listFiles(const fs::path& dir, std::vector<fs::path>& out, std::string& error) {
    std::error_code ec;
    // Success with nothing added, so a pack may leave out any of the four folders.
    if (!fs::exists(dir, ec)) return true;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) {
            error = it->path().string() + ": not a file";
            return false;
        }
        out.push_back(it->path());
    }
    // A failed open or increment ends the loop just as the last entry does; only `ec` tells them
    // apart.
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    // All paths share one parent, so comparing file names is enough.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    return true;
}

}  // namespace

bool PackFolder::load(const fs::path& dir, engine::PackWriter& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = dir.string() + ": no such folder";
        return false;
    }
    // Names are checked before anything is added, so a misspelt folder such as "image" is an error
    // rather than content silently left out.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n != "images" && n != "atlases" && n != "clips" && n != "templates") {
            error = it->path().string() + ": unknown entry (images/, atlases/, clips/, templates/)";
            return false;
        }
    }
    // Always returns false, so a caller can set the message and leave in one statement.
    auto fail = [&](const fs::path& p, const std::string& why) {
        error = p.string() + ": " + why;
        return false;
    };

    std::vector<fs::path> files;
    if (!listFiles(dir / "images", files, error)) return false;
    for (const auto& p : files) {
        if (p.extension() != ".png") return fail(p, "images must be .png");
        std::vector<std::uint8_t> bytes;
        std::string why;
        if (!engine::readFileBounded(p, kMaxSourceBytes, bytes, why)) return fail(p, why);
        if (!out.addTexture(p.stem().string(), std::move(bytes))) return fail(p, out.error());
    }

    files.clear();
    if (!listFiles(dir / "atlases", files, error)) return false;
    for (const auto& p : files) {
        // The image is packed together with its table, so here it only needs to have one.
        // "hero.json" sorts before "hero.png" and has already added both by the time the image is
        // reached.
        if (p.extension() == ".png") {
            fs::path table = p;
            table.replace_extension(".json");
            if (!fs::exists(table, ec)) return fail(p, "an atlas image without its .json table");
            continue;
        }
        if (p.extension() != ".json") return fail(p, "atlases are .json tables with a .png");
        fs::path png = p;
        png.replace_extension(".png");
        std::string json, why;
        std::vector<std::uint8_t> image;
        if (!engine::readFileBounded(p, kMaxSourceBytes, json, why)) return fail(p, why);
        // A table without its image fails at this read, and the message names the absent .png.
        if (!engine::readFileBounded(png, kMaxSourceBytes, image, why)) return fail(png, why);
        if (!out.addAtlas(p.stem().string(), std::move(image), std::move(json)))
            return fail(p, out.error());
    }

    for (const char* kind : {"clips", "templates"}) {
        // listFiles() appends, so without this the clips would be added again as templates.
        files.clear();
        if (!listFiles(dir / kind, files, error)) return false;
        for (const auto& p : files) {
            if (p.extension() != ".json") return fail(p, "must be .json");
            std::string json, why;
            if (!engine::readFileBounded(p, kMaxSourceBytes, json, why)) return fail(p, why);
            // The conversion to std::string makes this compare text; two char pointers would
            // compare addresses.
            const bool ok = std::string(kind) == "clips"
                                ? out.addClip(p.stem().string(), std::move(json))
                                : out.addTemplate(p.stem().string(), std::move(json));
            if (!ok) return fail(p, out.error());
        }
    }
    return true;
}

}  // namespace packtool
