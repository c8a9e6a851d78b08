#pragma once
// The names the land and blast events and the area effects look up
// (ResourceNames_landEvents.cpp).

#include <vector>

#include "game/data/ResourceNames.h"

namespace game {

void addLandEventResourceNames(std::vector<ResourceName>& out);

}  // namespace game
