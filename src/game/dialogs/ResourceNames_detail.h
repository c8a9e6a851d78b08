#pragma once
// The pictures the detail information panel names.

#include <vector>

#include "game/data/ResourceNames.h"

namespace game {

void addDetailDialogResourceNames(std::vector<ResourceName>& out);

}  // namespace game
