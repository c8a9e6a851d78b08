#pragma once
// The names the menus' code looks up (ResourceNames_menus.cpp).

#include <vector>

#include "game/data/ResourceNames.h"

namespace game {

void addMenusResourceNames(std::vector<ResourceName>& out);
// The account dialogs, the collection book and the achievement screens
// (ResourceNames_meta.cpp); addMenusResourceNames adds them.
void addMetaResourceNames(std::vector<ResourceName>& out);
// The gift box, the mail box and the collection event (ResourceNames_lists.cpp); also added
// by addMenusResourceNames.
void addListsResourceNames(std::vector<ResourceName>& out);

}  // namespace game
