#pragma once
// The names the shop's code looks up (ResourceNames_shop.cpp).

#include <vector>

#include "game/data/ResourceNames.h"

namespace game {

void addShopResourceNames(std::vector<ResourceName>& out);

}  // namespace game
