#include "PackFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace packtool {
namespace fs = std::filesystem;

namespace {

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

std::optional<std::string> readText(const fs::path& p) {
    auto b = readFile(p);
    if (!b) return std::nullopt;
    return std::string(b->begin(), b->end());
}

// Regular files of a folder in bytewise order; a missing folder has none.
bool listFiles(const fs::path& dir, std::vector<fs::path>& out, std::string& error) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return true;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) {
            error = it->path().string() + ": not a file";
            return false;
        }
        out.push_back(it->path());
    }
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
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
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n != "images" && n != "atlases" && n != "clips" && n != "templates") {
            error = it->path().string() + ": unknown entry (images/, atlases/, clips/, templates/)";
            return false;
        }
    }
    auto fail = [&](const fs::path& p, const std::string& why) {
        error = p.string() + ": " + why;
        return false;
    };

    std::vector<fs::path> files;
    if (!listFiles(dir / "images", files, error)) return false;
    for (const auto& p : files) {
        if (p.extension() != ".png") return fail(p, "images must be .png");
        auto bytes = readFile(p);
        if (!bytes) return fail(p, "unreadable");
        if (!out.addTexture(p.stem().string(), std::move(*bytes))) return fail(p, out.error());
    }

    files.clear();
    if (!listFiles(dir / "atlases", files, error)) return false;
    for (const auto& p : files) {
        if (p.extension() == ".png") {
            fs::path table = p;
            table.replace_extension(".json");
            if (!fs::exists(table, ec)) return fail(p, "an atlas image without its .json table");
            continue;
        }
        if (p.extension() != ".json") return fail(p, "atlases are .json tables with a .png");
        fs::path png = p;
        png.replace_extension(".png");
        auto json = readText(p);
        auto image = readFile(png);
        if (!json || !image) return fail(p, "the table or its .png is unreadable");
        if (!out.addAtlas(p.stem().string(), std::move(*image), std::move(*json)))
            return fail(p, out.error());
    }

    for (const char* kind : {"clips", "templates"}) {
        files.clear();
        if (!listFiles(dir / kind, files, error)) return false;
        for (const auto& p : files) {
            if (p.extension() != ".json") return fail(p, "must be .json");
            auto json = readText(p);
            if (!json) return fail(p, "unreadable");
            const bool ok = std::string(kind) == "clips"
                                ? out.addClip(p.stem().string(), std::move(*json))
                                : out.addTemplate(p.stem().string(), std::move(*json));
            if (!ok) return fail(p, out.error());
        }
    }
    return true;
}

}  // namespace packtool
