/*
 * Turns the binary map format into a grid of 32-bit cells per layer and back. parse checks the
 * size arithmetic before it allocates or reads a cell, and bytes writes the same layout from the
 * stored sides and layers. Both keep the cell order x + y * width_, which at and set use as the
 * index for single cells, so a layer must hold width_ * height_ entries.
 */
#include "game/map/MapFile.h"

#include <algorithm>

namespace game {

namespace {

void fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

MapFile::MapFile(int width, int height, int layers)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    const auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // Without cells there are no layers either, the same shape parse gives such a file, so the two
    // compare equal.
    if (cells == 0) return;
    layers_.assign(static_cast<std::size_t>(std::clamp(layers, 0, kMaxLayers)),
                   std::vector<std::int32_t>(cells, 0));
}

std::optional<MapFile> MapFile::parse(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 4) {
        fail(error, "map file of " + std::to_string(bytes.size()) +
                        " bytes is shorter than its 4-byte header");
        return std::nullopt;
    }
    MapFile map;
    // The bytes are promoted to int before the sum, so 200 + 100 gives 300 and a side reaches at
    // most 510.
    map.width_ = bytes[0] + bytes[1];
    map.height_ = bytes[2] + bytes[3];
    const std::size_t body = bytes.size() - 4;
    const std::size_t cells =
        static_cast<std::size_t>(map.width_) * static_cast<std::size_t>(map.height_);
    const std::size_t layerBytes = cells * 2;
    const std::string size = std::to_string(map.width_) + " x " + std::to_string(map.height_);
    // Handled apart because the remainder and division below would divide by zero.
    if (layerBytes == 0) {
        if (body != 0) {
            fail(error, "map file of size " + size + " has " + std::to_string(body) +
                            " bytes after its header; a map without cells has none");
            return std::nullopt;
        }
        return map;
    }
    // A 3 x 2 map has 12 bytes a layer: a body of 24 gives two layers, 30 is refused, and 0 is
    // accepted as a map without layers.
    if (body % layerBytes != 0) {
        fail(error, "map file of " + std::to_string(bytes.size()) +
                        " bytes is not a whole number of " + size + " layers (" +
                        std::to_string(layerBytes) + " bytes each after the 4-byte header)");
        return std::nullopt;
    }
    const std::size_t count = body / layerBytes;
    if (count > static_cast<std::size_t>(kMaxLayers)) {
        fail(error, "map file holds " + std::to_string(count) + " layers; at most " +
                        std::to_string(kMaxLayers) + " are read");
        return std::nullopt;
    }
    map.layers_.resize(count);
    std::size_t pos = 4;
    for (auto& layer : map.layers_) {
        layer.resize(cells);
        for (auto& cell : layer) {
            cell = static_cast<std::int32_t>(bytes[pos] + 256 * bytes[pos + 1]);
            pos += 2;
        }
    }
    return map;
}

std::vector<std::uint8_t> MapFile::bytes() const {
    if (width_ > kMaxWriteSide || height_ > kMaxWriteSide) return {};
    std::vector<std::uint8_t> out;
    out.reserve(4 + layers_.size() * static_cast<std::size_t>(width_) *
                        static_cast<std::size_t>(height_) * 2);
    const auto header = [&out](int side) {
        // A side of 300 becomes 255 and 45; a file that held 200 and 100 reads the same but is
        // written back with other bytes.
        const int a = std::min(side, 255);
        out.push_back(static_cast<std::uint8_t>(a));
        out.push_back(static_cast<std::uint8_t>(side - a));
    };
    header(width_);
    header(height_);
    for (const auto& layer : layers_) {
        for (const std::int32_t cell : layer) {
            // Cells hold 32 bits and set takes any value, so one that does not fit is clamped
            // here: 70000 is written as 65535, -5 as 0.
            const auto v = static_cast<std::uint16_t>(std::clamp<std::int32_t>(cell, 0, 65535));
            out.push_back(static_cast<std::uint8_t>(v & 0xFF));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    }
    return out;
}

std::int32_t MapFile::at(int layer, int x, int y) const {
    if (layer < 0 || layer >= layerCount() || !inside(x, y)) return 0;
    return layers_[static_cast<std::size_t>(layer)]
                  [static_cast<std::size_t>(x) +
                   static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
}

bool MapFile::set(int layer, int x, int y, std::int32_t code) {
    if (layer < 0 || layer >= layerCount() || !inside(x, y)) return false;
    layers_[static_cast<std::size_t>(layer)]
           [static_cast<std::size_t>(x) +
            static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)] = code;
    return true;
}

}  // namespace game
