#pragma once
// Small packs made in the test: PNGs drawn in memory, packs through PackWriter, and raw
// zips for the malformed cases PackWriter refuses to write.

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/PackWriter.h"
#include "engine/assets/Texture.h"

namespace test {

inline std::vector<std::uint8_t> pngOf(int w, int h, std::uint8_t shade = 128) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w * h * 4), shade);
    std::vector<std::uint8_t> out;
    engine::encodePng(img, out);
    return out;
}

inline std::string atlasTable(const std::string& name, int w, int h) {
    return R"({"format":"dalbrix-atlas","version":1,"name":")" + name + R"(","width":)" +
           std::to_string(w) + R"(,"height":)" + std::to_string(h) +
           R"(,"elements":[{"name":"a@2x","x":0,"y":0,"w":2,"h":2}]})";
}

// A pack of every kind of asset; `shade` varies the bytes (and so the checksum).
inline std::vector<std::uint8_t> samplePack(const std::string& name = "basicmap",
                                            std::uint8_t shade = 128) {
    engine::PackWriter w(name);
    w.addTexture("menu_btn_1@2x", pngOf(12, 7, shade));
    w.addAtlas("Char_classic1_Atlas", pngOf(4, 4, shade), atlasTable("Char_classic1_Atlas", 4, 4));
    w.addClip("walk", R"({"frames":["a@2x"]})");
    w.addTemplate("imgRoad", R"({"format":"dalbrix-template","version":1,"root":{"name":"r"}})");
    return *w.build();
}

// A zip of the given entries as they are, through libzip (deflated, no checks).
inline std::vector<std::uint8_t> rawZip(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &ze);
    for (const auto& [n, data] : entries) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        zip_file_add(z, n.c_str(), s, 0);
    }
    zip_close(z);
    std::vector<std::uint8_t> out;
    zip_source_open(src);
    std::uint8_t buf[4096];
    zip_int64_t got = 0;
    while ((got = zip_source_read(src, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + got);
    zip_source_close(src);
    zip_source_free(src);
    zip_error_fini(&ze);
    return out;
}

// Rewrites, in the central directory and in the local header, what a zip says of the entry
// named `name`: its declared uncompressed size and, when newName (of the same length) is
// given, its name. For the lies PackWriter and libzip never write.
inline void patchEntry(std::vector<std::uint8_t>& zip, const std::string& name,
                       std::uint32_t declaredSize, const std::string& newName = {}) {
    auto u16 = [&](std::size_t at) { return std::size_t{zip[at]} | std::size_t{zip[at + 1]} << 8; };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) zip[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 0xff;
    };
    auto rename = [&](std::size_t at) {
        if (!newName.empty())
            std::copy(newName.begin(), newName.end(),
                      zip.begin() + static_cast<std::ptrdiff_t>(at));
    };
    for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
        if (u32(at) != 0x02014b50) continue;  // a central directory header
        const std::size_t nameLength = u16(at + 28);
        if (std::string(zip.begin() + static_cast<std::ptrdiff_t>(at + 46),
                        zip.begin() + static_cast<std::ptrdiff_t>(at + 46 + nameLength)) != name)
            continue;
        const std::size_t local = u32(at + 42);
        put32(at + 24, declaredSize);
        put32(local + 22, declaredSize);
        rename(at + 46);
        rename(local + 30);
        return;
    }
}

inline std::string asString(const std::vector<std::uint8_t>& b) {
    return {b.begin(), b.end()};
}

}  // namespace test
