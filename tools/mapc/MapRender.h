#pragma once
// A top-down picture of a map for review: roads with their joins and directions, the
// squares by kind, the lands coloured by street with their numbers, the pictures of
// layer 2 as marks, and the cells of reported issues outlined.

#include <filesystem>
#include <string>
#include <vector>

#include "game/map/MapFile.h"
#include "game/map/MapValidator.h"

namespace mapc {

// Writes the picture as PNG; false with `error` when Cairo cannot draw or write it.
bool renderMap(const game::MapFile& map, const std::string& title,
               const std::vector<game::MapIssue>& issues, const std::filesystem::path& out,
               std::string& error);

}  // namespace mapc
