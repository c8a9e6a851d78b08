#pragma once
// The rules every authored map keeps, checked on the compiled grid (so they hold for any
// file, whatever source it came from). The map compiler fails the build on an error; a
// warning is a matter of play the compiler reports and, with --werror, also refuses.
//
// Errors (rule names as reported):
//   size            a side of 0, or of 100 or more; fewer than five layers
//   code            a code that does not belong to its layer, or an owned land code
//   direction       a road cell without a direction (layer 3), a direction that is not one
//                   of the cell's ways, or a direction on a cell that is not a road
//   join            a road exit that does not meet a road coming the other way, or a road
//                   cell with no way at all
//   dead-end        a road cell with one way that is not a transfer square
//   network         roads that hold neither a park nor a transfer square (never reached)
//   square          a square off the road, or on the road cell of a land (it would hide
//                   the land's own event)
//   land            a land not beside its road code, or a land road code without its land
//   footprint       a tall land whose 2x2 footprint is broken (outside the grid, overlapping,
//                   not empty, or without both of its road cells)
//   land-number     a land without a number, a number on another cell, a number used twice,
//                   or (when the count is known) numbers that are not 0..count-1
//   figure          a figure code (801..820) in a file
//   layer2          a picture on a land cell, where the land's own building is drawn
//   park, jail, hospital   no square of that kind
//   transfer        a single transfer square (a transfer needs another to go to)
// Warnings:
//   parks           fewer than six park squares (seats then share start cells)
//   street          a street of small lands shorter than 2 or longer than 6
//   sense           two joined road cells whose directions point at each other

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/MapFile.h"

namespace game {

struct MapIssue {
    bool error = true;   // false: a warning
    std::string rule;    // the rule's name, as listed above
    int x = -1, y = -1;  // the cell, or -1 for the whole map
    std::string message;
};

// A land as the map file shows it.
struct MapLand {
    int x = 0, y = 0;         // the cell holding 101 or 161
    bool tall = false;        // a 2x2 tall-building land
    bool horizontal = false;  // faces a left-right road below it
    int number = -1;          // layer 4 - 561, -1 without a number
};

// A street: small lands along one straight stretch of their road, or one tall land.
struct MapStreet {
    std::vector<int> lands;  // indexes into lands(), in row-scan order
};

struct MapRules {
    int expectedLands = -1;  // the land count of the map's price and name tables, -1 unknown
};

class MapValidator {
public:
    static std::vector<MapIssue> validate(const MapFile& map, const MapRules& rules = {});

    // The lands in row-scan order (the order of the board's land list).
    static std::vector<MapLand> lands(const MapFile& map);
    // The streets, each a maximal run of small lands or one tall land, in the order of
    // their first land.
    static std::vector<MapStreet> streets(const MapFile& map, const std::vector<MapLand>& lands);
    // The directions (0..3) in which a road cell joins a neighbouring road cell.
    static std::vector<int> ways(const MapFile& map, int x, int y);
    // The cells of a tall land's 2x2 footprint, the land's own cell last.
    static std::vector<std::pair<int, int>> footprint(const MapLand& land);

    static bool hasErrors(const std::vector<MapIssue>& issues);
};

}  // namespace game
