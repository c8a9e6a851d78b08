#pragma once
// The names the land bubble, the target prompts and the card use dialog look up
// (ResourceNames_cards.cpp).

#include <vector>

#include "game/data/ResourceNames.h"

namespace game {

void addCardDialogResourceNames(std::vector<ResourceName>& out);

}  // namespace game
