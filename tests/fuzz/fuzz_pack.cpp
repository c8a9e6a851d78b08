// Fuzz target of the graphics-pack reader. An input that starts like a zip ("PK") is read
// as a whole pack file; any other input is taken as the text of index.json inside a zip
// that also holds a few fixed entries (a PNG, JSON texts, junk) for the index to name, so
// that the index checks are reached as well. Whatever the input, opening returns a pack or
// a reason, and an opened pack answers every asset it lists.

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/assets/GraphicsPack.h"
#include "engine/assets/Texture.h"

namespace {

using fuzz::check;

const std::string& tinyPng() {
    static const std::string png = [] {
        engine::Image img;
        img.width = 2;
        img.height = 2;
        img.rgba.assign(16, 200);
        std::vector<std::uint8_t> out;
        engine::encodePng(img, out);
        return std::string(out.begin(), out.end());
    }();
    return png;
}

std::vector<std::uint8_t> wrapIndex(const std::uint8_t* data, std::size_t size) {
    const std::string index(reinterpret_cast<const char*>(data), size);
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"index.json", index},
        {"t/0.png", tinyPng()},
        {"a/0.png", tinyPng()},
        {"a/0.json",
         R"({"format":"dalbrix-atlas","version":1,"width":2,"height":2,"elements":[]})"},
        {"c/0.json", R"({"frames":["a@2x"],"length":0.5})"},
        {"p/0.json", R"({"format":"dalbrix-template","version":1,"root":{"name":"r"}})"},
        {"x", std::string("\x89PNG\r\n\x1a\n-not-really", 19)},
    };
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    std::vector<std::uint8_t> out;
    if (src == nullptr) return out;
    zip_source_keep(src);
    if (zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &ze)) {
        for (const auto& [name, bytes] : entries) {
            zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
            if (s != nullptr && zip_file_add(z, name.c_str(), s, 0) < 0) zip_source_free(s);
        }
        if (zip_close(z) != 0) zip_discard(z);
        if (zip_source_open(src) == 0) {
            std::uint8_t buf[4096];
            zip_int64_t n = 0;
            while ((n = zip_source_read(src, buf, sizeof buf)) > 0)
                out.insert(out.end(), buf, buf + n);
            zip_source_close(src);
        }
    }
    zip_source_free(src);
    zip_error_fini(&ze);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();  // decode warnings log
    const bool isZip = size >= 2 && data[0] == 'P' && data[1] == 'K';
    const std::vector<std::uint8_t> bytes =
        isZip ? std::vector<std::uint8_t>(data, data + size) : wrapIndex(data, size);

    engine::PackLimits limits;
    limits.maxEntryBytes = 1u << 20;  // keep each run small; the checks are the same
    limits.maxTotalBytes = 4u << 20;
    std::string why;
    auto pack = engine::GraphicsPack::open(bytes, &why, limits);
    check((pack == nullptr) != why.empty());
    if (!pack) return 0;

    check(engine::GraphicsPack::isValidPackName(pack->name()));
    std::size_t listed = 0;
    for (auto type : {engine::PackAssetType::Texture, engine::PackAssetType::Atlas,
                      engine::PackAssetType::Clip, engine::PackAssetType::Template}) {
        for (const auto& name : pack->names(type)) {
            ++listed;
            check(pack->has(name, type));
            check(!pack->data(name, type).empty());
            if (type == engine::PackAssetType::Texture) {
                if (auto t = pack->texture(name)) check(t->width() > 0 && t->height() > 0);
            }
            if (type == engine::PackAssetType::Atlas) (void)pack->atlasTexture(name);
        }
    }
    check(listed == pack->assetCount());
    pack->releaseUnused();
    return 0;
}
