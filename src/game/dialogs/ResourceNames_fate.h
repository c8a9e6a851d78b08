#pragma once
// The names the destiny, news and magic-house dialogs look up (ResourceNames_fate.cpp).

#include <vector>

#include "game/data/ResourceNames.h"

namespace game {

void addFateDialogResourceNames(std::vector<ResourceName>& out);

}  // namespace game
