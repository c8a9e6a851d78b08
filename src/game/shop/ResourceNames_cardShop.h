#pragma once
// The names the in-play card shop and the log-in gift board look up
// (ResourceNames_cardShop.cpp).

#include <vector>

#include "game/data/ResourceNames.h"

namespace game {

void addCardShopAndGiftResourceNames(std::vector<ResourceName>& out);

}  // namespace game
