#pragma once
// The readable source of a map (assets/maps/<word>.map), which the map compiler turns into
// the binary map file. Each layer is a text grid, one row per line, so a map can be edited
// by hand and an edit reviewed in a diff. docs/maps.md describes the format in full:
//
//   dalbrix-map 1
//   level 2                  the map's LEVEL_ID
//   text Mini                the word of its price and name tables
//   size 24 18               width and height in cells
//   legend building          the tokens of the building grid
//     j 281  jail            (a token, its code, anything after is a comment)
//   end
//   grid road ... end        one character per cell: road shapes (box drawing) and lands
//   grid square ... end      one character per cell: the squares
//   grid building ... end    one character per cell, from the legend (optional)
//   grid direction ... end   one character per cell: ^ > v <
//   grid land ... end        two characters per cell: the land's number, 00..99
//
// '.' (or '..' in the land grid) is an empty cell; '#' starts a comment line outside grids.
// The parser reports every error it finds, each as "name:line: text". Standard library and
// the engine core's text helpers only, so the map compiler shares it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/map/MapFile.h"

namespace game {

class MapSource {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;  // largest source read

    // Parses a source. Nothing when there is any error; every error is appended to `errors`.
    static std::optional<MapSource> parse(std::string_view text, std::string_view name,
                                          std::vector<std::string>* errors);

    const MapFile& map() const { return map_; }
    int level() const { return level_; }                       // LEVEL_ID
    const std::string& textWord() const { return textWord_; }  // "Mini": price_Mini, LandName_Mini

private:
    MapFile map_;
    int level_ = -1;
    std::string textWord_;
};

}  // namespace game
