/*
 * Judges a map by the rules of the board and derives the facts those rules need. validate runs a
 * Checker: checkSize comes first and ends the run if it fails, then lands() lists the lands once
 * and the other checks append to one issue list. lands, streets, ways and footprint hold the
 * geometry and change nothing, so the checks and the source parser work from the same picture.
 * Lands are referred to by their index in the list lands() returns, so its order must stay fixed
 * during a run.
 */
#include "game/map/MapValidator.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/map/MapCodes.h"

namespace game {

namespace {

std::string cellText(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

const char* dirName(int d) {
    static const char* const names[] = {"up", "right", "down", "left"};
    return d >= 0 && d < 4 ? names[d] : "?";
}

class Checker {
public:
    Checker(const MapFile& map, const MapRules& rules) : map_(map), rules_(rules) {}

    std::vector<MapIssue> run() {
        // With missing layers or cells the later checks would read zeros and report errors that
        // follow from the size alone.
        if (!checkSize()) return std::move(issues_);
        // Has to be filled before checkLands, checkNumbers and checkStreets, which index into it.
        lands_ = MapValidator::lands(map_);
        checkCodes();
        checkRoads();
        checkLands();
        checkNumbers();
        checkSquares();
        checkStreets();
        return std::move(issues_);
    }

private:
    void error(const std::string& rule, int x, int y, std::string message) {
        issues_.push_back({true, rule, x, y, std::move(message)});
    }
    void warning(const std::string& rule, int x, int y, std::string message) {
        issues_.push_back({false, rule, x, y, std::move(message)});
    }
    // MapFile::at gives 0 outside the grid, so the checks can ask for neighbours of edge cells
    // without a bounds test.
    std::int32_t at(int layer, int x, int y) const { return map_.at(layer, x, y); }
    bool road(int x, int y) const { return isRoadCode(at(LAYER_ROAD, x, y)); }

    bool checkSize() {
        bool ok = true;
        if (map_.width() <= 0 || map_.height() <= 0) {
            error("size", -1, -1, "the map has no cells");
            ok = false;
        }
        if (map_.width() > kMaxMapSide || map_.height() > kMaxMapSide) {
            error("size", -1, -1,
                  "the map is " + std::to_string(map_.width()) + " x " +
                      std::to_string(map_.height()) + "; each side must be below 100");
            ok = false;
        }
        if (map_.layerCount() < kMapLayers) {
            error(
                "size", -1, -1,
                "the map has " + std::to_string(map_.layerCount()) + " layers; the board reads 5");
            ok = false;
        }
        return ok;
    }

    // Looks at each cell by itself, layer by layer. The else-if chains give a cell at most one
    // issue for a layer.
    void checkCodes() {
        for (int y = 0; y < map_.height(); ++y) {
            for (int x = 0; x < map_.width(); ++x) {
                const std::int32_t c0 = at(LAYER_ROAD, x, y);
                const bool isLand = c0 == MAP_B_BUILD_LAND || c0 == MAP_T_BUILD_LAND;
                // Owned lands get their own message before the test for unknown codes. Besides
                // road codes, that test lets through 0, 1, MAP_ROAD_END and the two unowned lands.
                if ((isSmallLandCode(c0) || isTallLandCode(c0)) && !isLand) {
                    error("code", x, y,
                          "owned land code " + std::to_string(c0) + " at " + cellText(x, y) +
                              "; files carry unowned lands (101, 161) only");
                } else if (c0 != 0 && c0 != 1 && !isRoadCode(c0) && c0 != MAP_ROAD_END && !isLand) {
                    error("code", x, y,
                          "layer 0 code " + std::to_string(c0) + " at " + cellText(x, y) +
                              " is unknown");
                }

                const std::int32_t c1 = at(LAYER_ICON, x, y);
                // The order matters: an unknown code is reported as such, and the two placement
                // tests apply to real squares. The last one covers the land road codes as one
                // range, from MAP_B_ROAD_VERTICAL to MAP_T_ROAD_HORIZONTAL.
                if (c1 != 0 && !isSquareCode(c1)) {
                    error("code", x, y,
                          "layer 1 code " + std::to_string(c1) + " at " + cellText(x, y) +
                              " is not a square");
                } else if (c1 != 0 && !isRoadCode(c0)) {
                    error("square", x, y,
                          "square " + std::to_string(c1) + " at " + cellText(x, y) +
                              " is not on a road");
                } else if (c1 != 0 && c0 >= MAP_B_ROAD_VERTICAL && c0 <= MAP_T_ROAD_HORIZONTAL) {
                    error("square", x, y,
                          "square " + std::to_string(c1) + " at " + cellText(x, y) +
                              " is on a land's road cell and would hide the land");
                }

                const std::int32_t c2 = at(LAYER_BUILDING, x, y);
                if (isFigureCode(c2)) {
                    error("figure", x, y,
                          "figure code " + std::to_string(c2) + " at " + cellText(x, y) +
                              "; figures are placed at run time");
                } else if (c2 != 0 && (c2 < 220 || c2 > 800)) {
                    error("code", x, y,
                          "layer 2 code " + std::to_string(c2) + " at " + cellText(x, y) +
                              " is not a picture");
                } else if (c2 != 0 && isLand) {
                    error("layer2", x, y,
                          "picture " + std::to_string(c2) + " on the land at " + cellText(x, y) +
                              " is never drawn (the land's building stands there)");
                }

                const std::int32_t c3 = at(LAYER_DIRECTION, x, y);
                // Layer 3 must match the roads both ways: a road cell needs one of the four codes,
                // any other cell 0.
                if (isRoadCode(c0)) {
                    if (c3 < MAP_DIR_ID || c3 > MAP_DIR_ID + 3) {
                        error("direction", x, y,
                              "road cell " + cellText(x, y) + " has no direction (layer 3 is " +
                                  std::to_string(c3) + ")");
                    }
                } else if (c3 != 0) {
                    error("direction", x, y,
                          "direction " + std::to_string(c3) + " at " + cellText(x, y) +
                              " is not on a road; the walk would take the cell for one");
                }

                const std::int32_t c4 = at(LAYER_ROADID, x, y);
                if (c4 != 0 && !isLand) {
                    error("land-number", x, y,
                          "land number code " + std::to_string(c4) + " at " + cellText(x, y) +
                              " is not on a land");
                }
            }
        }
    }

    // Works in two passes: the first compares each road cell with its neighbours, the second
    // floods connected stretches of road and marks them in `seen`.
    void checkRoads() {
        std::set<std::pair<int, int>> seen;
        for (int y = 0; y < map_.height(); ++y) {
            for (int x = 0; x < map_.width(); ++x) {
                if (!road(x, y)) continue;
                // exits are the sides the shape opens to, ways those where the neighbour opens
                // back. A shape open left and right whose right neighbour has no left side has the
                // single way left.
                const auto exits = roadExits(at(LAYER_ROAD, x, y));
                const auto ways = MapValidator::ways(map_, x, y);
                const bool transfer = at(LAYER_ICON, x, y) == MAP_TRANS;
                // The count of ways picks the issue: none is a join error, one a dead end, and
                // from two on each exit without a partner is named. A transfer square with one way
                // passes.
                if (ways.empty()) {
                    error("join", x, y, "road cell " + cellText(x, y) + " joins no other road");
                } else if (ways.size() == 1) {
                    if (!transfer)
                        error("dead-end", x, y,
                              "road cell " + cellText(x, y) +
                                  " is a dead end; only a transfer square may end a road");
                } else {
                    for (int d = 0; d < 4; ++d) {
                        if (exits[static_cast<std::size_t>(d)] &&
                            std::find(ways.begin(), ways.end(), d) == ways.end())
                            error("join", x, y,
                                  "road cell " + cellText(x, y) + " leads " + dirName(d) +
                                      " but no road there comes back");
                    }
                }
                // A cell without a valid direction gives `dir` outside 0 to 3 and is skipped, as
                // checkCodes has reported it.
                const std::int32_t c3 = at(LAYER_DIRECTION, x, y);
                const int dir = c3 - MAP_DIR_ID;
                if (dir >= 0 && dir < 4 && !ways.empty() &&
                    std::find(ways.begin(), ways.end(), dir) == ways.end()) {
                    error("direction", x, y,
                          std::string("road cell ") + cellText(x, y) + " points " + dirName(dir) +
                              ", which is not one of its ways");
                }
                // Finds two cells that point at each other: right (1) is answered by (1 + 2) % 4 =
                // 3, left. Dead ends are left out on both sides. Both cells of a pair meet the
                // test, so the comparison of coordinates lets just the left or upper one warn.
                if (dir >= 0 && dir < 4 && ways.size() >= 2 &&
                    std::find(ways.begin(), ways.end(), dir) != ways.end()) {
                    const int nx = x + kDirDx[static_cast<std::size_t>(dir)];
                    const int ny = y + kDirDy[static_cast<std::size_t>(dir)];
                    const bool nDeadEnd = MapValidator::ways(map_, nx, ny).size() < 2;
                    if (!nDeadEnd && at(LAYER_DIRECTION, nx, ny) == MAP_DIR_ID + (dir + 2) % 4 &&
                        (x < nx || y < ny))
                        warning("sense", x, y,
                                "road cells " + cellText(x, y) + " and " + cellText(nx, ny) +
                                    " point at each other");
                }
            }
        }
        // Every stretch of road must be reachable: from a park where the seats start, or by
        // a transfer square.
        for (int y = 0; y < map_.height(); ++y) {
            for (int x = 0; x < map_.width(); ++x) {
                // Each unseen road cell starts a new stretch. Because ways() needs both sides
                // open, a link holds in both directions, so a flood from the first cell met covers
                // the whole stretch and it is reported at most once.
                if (!road(x, y) || seen.count({x, y})) continue;
                bool reachable = false;
                std::vector<std::pair<int, int>> todo{{x, y}};
                seen.insert({x, y});
                while (!todo.empty()) {
                    const auto [cx, cy] = todo.back();
                    todo.pop_back();
                    const auto icon = at(LAYER_ICON, cx, cy);
                    // No early exit here: the flood must go on to mark the rest of the stretch as
                    // seen, or the outer loop would take the remainder for a stretch of its own.
                    if (icon == MAP_PARK || icon == MAP_TRANS) reachable = true;
                    for (const int d : MapValidator::ways(map_, cx, cy)) {
                        const std::pair<int, int> n{cx + kDirDx[static_cast<std::size_t>(d)],
                                                    cy + kDirDy[static_cast<std::size_t>(d)]};
                        if (seen.insert(n).second) todo.push_back(n);
                    }
                }
                if (!reachable)
                    error("network", x, y,
                          "the roads through " + cellText(x, y) +
                              " hold neither a park nor a transfer square and are never reached");
            }
        }
    }

    // Goes from the lands to their roads, then from the road codes back to the lands, so neither
    // can stand alone. The first loop must finish before the second, which reads footprintOf.
    void checkLands() {
        std::map<std::pair<int, int>, int> footprintOf;  // cell -> tall land index
        for (std::size_t i = 0; i < lands_.size(); ++i) {
            const MapLand& land = lands_[i];
            if (!land.tall) {
                // lands() sets `horizontal` when road 9 lies below, so a land without it must have
                // road 8 on its right; one with both counts as horizontal.
                if (!land.horizontal && at(LAYER_ROAD, land.x + 1, land.y) != MAP_B_ROAD_VERTICAL)
                    error("land", land.x, land.y,
                          "small land " + cellText(land.x, land.y) +
                              " has neither road 9 below it nor road 8 on its right");
                continue;
            }
            // Set by the first issue of this land; it holds back the road message below, so a
            // misplaced land is not reported for its roads as well.
            bool broken = false;
            for (const auto& [fx, fy] : MapValidator::footprint(land)) {
                if (!map_.inside(fx, fy)) {
                    broken = true;
                    error("footprint", land.x, land.y,
                          "tall land " + cellText(land.x, land.y) + " reaches outside the map at " +
                              cellText(fx, fy));
                    continue;
                }
                // emplace keeps the earlier land on a clash, so the later one in row-scan order
                // gets the issue.
                if (!footprintOf.emplace(std::make_pair(fx, fy), static_cast<int>(i)).second) {
                    broken = true;
                    error("footprint", land.x, land.y,
                          "tall land " + cellText(land.x, land.y) +
                              " overlaps another tall land at " + cellText(fx, fy));
                }
                if (fx == land.x && fy == land.y) continue;
                // The land's own cell carries its code and number; the other three must be 0 in
                // all board layers. The break limits this to one issue a cell.
                for (int l = 0; l < kMapLayers; ++l) {
                    if (at(l, fx, fy) != 0) {
                        broken = true;
                        error("footprint", land.x, land.y,
                              "tall land " + cellText(land.x, land.y) + ": cell " +
                                  cellText(fx, fy) + " of its footprint holds " +
                                  std::to_string(at(l, fx, fy)) + " in layer " + std::to_string(l));
                        break;
                    }
                }
            }
            // The two road cells along the land: for (5,4) they are (5,5) and (6,5) if horizontal,
            // (6,3) and (6,4) if not.
            const std::pair<int, int> roads[2] = {
                land.horizontal ? std::make_pair(land.x, land.y + 1)
                                : std::make_pair(land.x + 1, land.y - 1),
                land.horizontal ? std::make_pair(land.x + 1, land.y + 1)
                                : std::make_pair(land.x + 1, land.y)};
            const std::int32_t want = land.horizontal ? MAP_T_ROAD_HORIZONTAL : MAP_T_ROAD_VERTICAL;
            for (const auto& [rx, ry] : roads) {
                if (at(LAYER_ROAD, rx, ry) != want && !broken) {
                    broken = true;
                    error("footprint", land.x, land.y,
                          "tall land " + cellText(land.x, land.y) + " needs road " +
                              std::to_string(want) + " at " + cellText(rx, ry));
                }
            }
        }
        // Each land road code stands beside its land.
        for (int y = 0; y < map_.height(); ++y) {
            for (int x = 0; x < map_.width(); ++x) {
                const std::int32_t c0 = at(LAYER_ROAD, x, y);
                if (c0 == MAP_B_ROAD_HORIZONTAL && at(LAYER_ROAD, x, y - 1) != MAP_B_BUILD_LAND)
                    error("land", x, y,
                          "road 9 at " + cellText(x, y) + " has no small land above it");
                if (c0 == MAP_B_ROAD_VERTICAL && at(LAYER_ROAD, x - 1, y) != MAP_B_BUILD_LAND)
                    error("land", x, y,
                          "road 8 at " + cellText(x, y) + " has no small land on its left");
                if (c0 == MAP_T_ROAD_HORIZONTAL || c0 == MAP_T_ROAD_VERTICAL) {
                    const bool horizontal = c0 == MAP_T_ROAD_HORIZONTAL;
                    // The cell the land should occupy, above a horizontal road or left of a
                    // vertical one. For a road at (6,5) that is (6,4), which footprintOf leads
                    // back to a horizontal land at (5,4).
                    const std::pair<int, int> next =
                        horizontal ? std::make_pair(x, y - 1) : std::make_pair(x - 1, y);
                    const auto it = footprintOf.find(next);
                    bool ok = false;
                    if (it != footprintOf.end()) {
                        const MapLand& land = lands_[static_cast<std::size_t>(it->second)];
                        // Being in a footprint is not enough: the land must face this way, and the
                        // cell must lie in its row or column nearest the road.
                        ok = land.horizontal == horizontal &&
                             (horizontal ? next.second == land.y : next.first == land.x);
                    }
                    if (!ok)
                        error("land", x, y,
                              "road " + std::to_string(c0) + " at " + cellText(x, y) +
                                  " has no tall land " + (horizontal ? "above it" : "on its left"));
                }
            }
        }
    }

    // Uniqueness, the upper bound and the count work together: n lands with different numbers
    // below n use each of 0 to n - 1 once.
    void checkNumbers() {
        std::map<int, int> used;  // number -> land index
        for (std::size_t i = 0; i < lands_.size(); ++i) {
            const MapLand& land = lands_[i];
            // The -1 comes from lands(); such a land stays out of `used`, so that two of them are
            // not called duplicates.
            if (land.number < 0) {
                error("land-number", land.x, land.y,
                      "land " + cellText(land.x, land.y) + " has no number in layer 4");
                continue;
            }
            const auto [it, fresh] = used.emplace(land.number, static_cast<int>(i));
            if (!fresh) {
                const MapLand& other = lands_[static_cast<std::size_t>(it->second)];
                error("land-number", land.x, land.y,
                      "land " + cellText(land.x, land.y) + " has number " +
                          std::to_string(land.number) + ", as has land " +
                          cellText(other.x, other.y));
            }
        }
        // A negative expectedLands means that no table size is given; the number of lands found
        // then sets the limit. With 30 lands the numbers 0 to 29 pass and 30 is an error.
        const int count =
            rules_.expectedLands >= 0 ? rules_.expectedLands : static_cast<int>(lands_.size());
        if (rules_.expectedLands >= 0 && static_cast<int>(lands_.size()) != rules_.expectedLands) {
            error("land-number", -1, -1,
                  "the map has " + std::to_string(lands_.size()) + " lands; its tables have " +
                      std::to_string(rules_.expectedLands));
        }
        for (const auto& [number, index] : used) {
            if (number >= count) {
                const MapLand& land = lands_[static_cast<std::size_t>(index)];
                error("land-number", land.x, land.y,
                      "land " + cellText(land.x, land.y) + " has number " + std::to_string(number) +
                          "; numbers run from 0 to " + std::to_string(count - 1));
            }
        }
    }

    // Squares are counted on road cells alone; one off the road has its own error in checkCodes
    // and does not satisfy a requirement here.
    void checkSquares() {
        std::map<std::int32_t, int> count;
        for (int y = 0; y < map_.height(); ++y)
            for (int x = 0; x < map_.width(); ++x)
                if (road(x, y)) ++count[at(LAYER_ICON, x, y)];
        if (count[MAP_PARK] == 0)
            error("park", -1, -1, "the map has no park square (66): seats have nowhere to start");
        else if (count[MAP_PARK] < 6)
            warning("parks", -1, -1,
                    "the map has " + std::to_string(count[MAP_PARK]) +
                        " park squares; with six seats some share a start cell");
        if (count[MAP_JAIL] == 0) error("jail", -1, -1, "the map has no jail square (68)");
        if (count[MAP_HOSPITAL] == 0)
            error("hospital", -1, -1, "the map has no hospital square (70)");
        if (count[MAP_TRANS] == 1)
            error("transfer", -1, -1,
                  "the map has a single transfer square (74); a transfer needs another");
    }

    void checkStreets() {
        for (const MapStreet& street : MapValidator::streets(map_, lands_)) {
            // A street holds at least the land it started from, so front() exists. Tall lands are
            // skipped, as streets() gives each a street of its own that would fail the test below.
            const MapLand& first = lands_[static_cast<std::size_t>(street.lands.front())];
            if (first.tall) continue;
            const auto n = street.lands.size();
            if (n < 2 || n > 6)
                warning("street", first.x, first.y,
                        "the street from " + cellText(first.x, first.y) + " has " +
                            std::to_string(n) + " lands; streets of 2 to 6 play well");
        }
    }

    const MapFile& map_;
    const MapRules& rules_;
    std::vector<MapIssue> issues_;
    std::vector<MapLand> lands_;
};

}  // namespace

std::vector<MapIssue> MapValidator::validate(const MapFile& map, const MapRules& rules) {
    return Checker(map, rules).run();
}

// Scans rows from the top, each from left to right; streets() relies on that order to meet the
// first land of a street first. Owned land codes are not listed.
std::vector<MapLand> MapValidator::lands(const MapFile& map) {
    std::vector<MapLand> out;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const std::int32_t c0 = map.at(LAYER_ROAD, x, y);
            if (c0 != MAP_B_BUILD_LAND && c0 != MAP_T_BUILD_LAND) continue;
            MapLand land;
            land.x = x;
            land.y = y;
            land.tall = c0 == MAP_T_BUILD_LAND;
            // The road code in the cell below decides, and it must fit the land's size. On the
            // last row that cell reads as 0, so the land counts as vertical; whether a road really
            // lies on its right is for checkLands.
            land.horizontal = map.at(LAYER_ROAD, x, y + 1) ==
                              (land.tall ? MAP_T_ROAD_HORIZONTAL : MAP_B_ROAD_HORIZONTAL);
            const std::int32_t c4 = map.at(LAYER_ROADID, x, y);
            // Takes off the base: MAP_ROAD_ID + 7 is land 7. A code below the base gives -1, which
            // checkNumbers reports as no number.
            land.number = c4 >= MAP_ROAD_ID ? c4 - MAP_ROAD_ID : -1;
            out.push_back(land);
        }
    }
    return out;
}

// `lands` must be in the order lands() gives. Each index ends up in exactly one street, which
// `taken` ensures.
std::vector<MapStreet> MapValidator::streets(const MapFile& map,
                                             const std::vector<MapLand>& lands) {
    std::map<std::pair<int, int>, int> at;
    for (std::size_t i = 0; i < lands.size(); ++i)
        at[{lands[i].x, lands[i].y}] = static_cast<int>(i);
    std::vector<bool> taken(lands.size(), false);
    std::vector<MapStreet> out;
    for (std::size_t i = 0; i < lands.size(); ++i) {
        if (taken[i]) continue;
        MapStreet street;
        street.lands.push_back(static_cast<int>(i));
        taken[i] = true;
        const MapLand& land = lands[i];
        if (!land.tall) {
            // Row-scan order meets a street's first land first: walk on along its road.
            const int dx = land.horizontal ? 1 : 0;
            const int dy = land.horizontal ? 0 : 1;
            // The loop has no condition of its own: past the edge at() gives 0, so onRoad fails
            // and it ends. Small lands at (3,2), (4,2) and (5,2) with road 9 in the three cells
            // below make one street, and the last two are then skipped as taken.
            for (int x = land.x + dx, y = land.y + dy;; x += dx, y += dy) {
                const bool onRoad = land.horizontal
                                        ? map.at(LAYER_ROAD, x, y + 1) == MAP_B_ROAD_HORIZONTAL
                                        : map.at(LAYER_ROAD, x + 1, y) == MAP_B_ROAD_VERTICAL;
                const auto it = at.find({x, y});
                if (!onRoad || it == at.end()) break;
                const MapLand& next = lands[static_cast<std::size_t>(it->second)];
                if (next.tall || next.horizontal != land.horizontal ||
                    taken[static_cast<std::size_t>(it->second)])
                    break;
                street.lands.push_back(it->second);
                taken[static_cast<std::size_t>(it->second)] = true;
            }
        }
        out.push_back(std::move(street));
    }
    return out;
}

// Directions come out in rising order, 0 to 3; a cell that is not a road gives none. The direction
// stored in layer 3 plays no part.
std::vector<int> MapValidator::ways(const MapFile& map, int x, int y) {
    std::vector<int> out;
    const std::int32_t code = map.at(LAYER_ROAD, x, y);
    if (!isRoadCode(code)) return out;
    const auto exits = roadExits(code);
    for (int d = 0; d < 4; ++d) {
        if (!exits[static_cast<std::size_t>(d)]) continue;
        const int nx = x + kDirDx[static_cast<std::size_t>(d)];
        const int ny = y + kDirDy[static_cast<std::size_t>(d)];
        if (!map.inside(nx, ny)) continue;
        // The neighbour must open on the opposite side: going down (2) needs its side (2 + 2) % 4
        // = 0, up.
        if (roadExits(map.at(LAYER_ROAD, nx, ny))[static_cast<std::size_t>((d + 2) % 4)])
            out.push_back(d);
    }
    return out;
}

// A horizontal land at (5,4) covers (5,3), (6,3), (6,4) and (5,4), a vertical one (4,3), (5,3),
// (4,4) and (5,4). Its own cell is thus the lower left of the four in the first case, the lower
// right in the second. Cells may lie outside the map, so callers must test them.
std::vector<std::pair<int, int>> MapValidator::footprint(const MapLand& land) {
    if (land.horizontal)
        return {
            {land.x, land.y - 1}, {land.x + 1, land.y - 1}, {land.x + 1, land.y}, {land.x, land.y}};
    return {{land.x - 1, land.y - 1}, {land.x, land.y - 1}, {land.x - 1, land.y}, {land.x, land.y}};
}

// Warnings alone, or an empty list, give false.
bool MapValidator::hasErrors(const std::vector<MapIssue>& issues) {
    return std::any_of(issues.begin(), issues.end(), [](const MapIssue& i) { return i.error; });
}

}  // namespace game
