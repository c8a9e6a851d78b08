#pragma once
// The per-map look of the board: the camera's colour, the picture suffix of the map's
// scenery and landmarks, its road atlas and road suffix, the landmark atlases searched last,
// and the background picture (its name, the atlas it lives in, the offset of its tiles and
// the width a whole picture is stretched to).

#include <array>
#include <string_view>

namespace game {

struct BoardMapStyle {
    std::array<int, 4> colour{115, 166, 231, 5};  // red, green, blue, alpha, 0..255
    std::string_view suffix;                      // "_tw"
    std::string_view roadAtlas = "map_road_Atlas";
    std::string_view roadSuffix = "@2x";
    std::string_view landmarkAtlas;    // empty: none
    std::string_view landmarkAtlas2;   // a second one, searched after the first
    std::string_view background;       // picture P; empty: no background
    std::string_view backgroundAtlas;  // atlas base A; empty: P
    float tileX = 0, tileY = 0;        // offset of the tiles
    float fitWidth = 0;                // W; 0: none
};

// The row of a map id; an id outside 0..27 gets the default colour, no suffix and no
// background. The road atlas and suffix of maps 0 to 3 are the default ones.
const BoardMapStyle& boardMapStyle(int level);

}  // namespace game
