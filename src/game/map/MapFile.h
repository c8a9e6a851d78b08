#pragma once
// The binary map file: a 4-byte header and whole layers of 16-bit cells.
//
//   offset 0, 1: bytes A, B; width  = A + B (a sum, so 200, 100 gives 300)
//   offset 2, 3: bytes C, D; height = C + D
//   offset 4:    the layers one after another; in a layer the rows y = 0..h-1, in a row
//                the cells x = 0..w-1; each cell unsigned 16-bit little-endian
//
// The reader counts the layers from the bytes after the header and refuses a file whose
// size is not the header plus whole layers, so it never reads past the end of a short or
// malformed file. Like the map compiler, it depends on the standard library alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

class MapFile {
public:
    static constexpr int kMaxLayers = 16;      // more is refused: a 1-cell file could hold millions
    static constexpr int kMaxWriteSide = 510;  // the widest side the two header bytes can sum to

    MapFile() = default;
    // An empty map of the given size (all cells 0); layers defaults to the five the board uses.
    MapFile(int width, int height, int layers = 5);

    // Reads a file. Nothing, with the reason in `error`, when it is shorter than the header,
    // when its size after the header is not a whole number of layers of width x height
    // cells, or when it holds more than kMaxLayers layers. A map with no cells has no layers.
    static std::optional<MapFile> parse(std::span<const std::uint8_t> bytes,
                                        std::string* error = nullptr);

    // The file's bytes. The header splits each side as A = min(side, 255), B = side - A.
    // Sides above kMaxWriteSide cannot be written (empty result).
    std::vector<std::uint8_t> bytes() const;

    int width() const { return width_; }
    int height() const { return height_; }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    const std::vector<std::vector<std::int32_t>>& layers() const { return layers_; }

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The code of a cell; 0 outside the grid or for a layer the file does not have.
    std::int32_t at(int layer, int x, int y) const;
    // Stores a code (0..65535 fit the file); false and nothing changes outside the grid.
    bool set(int layer, int x, int y, std::int32_t code);

    friend bool operator==(const MapFile&, const MapFile&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::vector<std::int32_t>> layers_;  // each width x height, index x + y * width
};

}  // namespace game
