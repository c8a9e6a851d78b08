#pragma once
// What the window programs check of a saved screenshot: how many distinct colours (the top
// 20 bits of each pixel) a grid of samples sees, so that a blank or one-colour shot fails.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/assets/Texture.h"

namespace windowtest {

// Every `step` pixels across and down; 0 when the file is not a readable PNG.
inline std::size_t coloursIn(const std::filesystem::path& file, int step = 8) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto img = engine::decodePng(bytes);
    if (!img) return 0;
    std::set<std::uint32_t> seen;
    for (int y = 0; y < img->height; y += step)
        for (int x = 0; x < img->width; x += step) seen.insert(img->pixel(x, y) >> 12);
    return seen.size();
}

}  // namespace windowtest
