#pragma once
// The mini-games' classes by name, for the app's boot and the tests: the menu and the five
// games are opened by class name (RootViewController::setState and playGame).

#include <vector>

#include "engine/core/Runtime.h"
#include "game/data/ResourceNames.h"

namespace game {

void registerMiniGames(engine::Runtime& rt);

}  // namespace game
