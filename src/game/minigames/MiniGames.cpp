/*
 * Enters the menu view and the five games in the runtime's class registry; a further mini-game
 * needs its own line here before it can be found by name.
 */
#include "game/minigames/MiniGames.h"

#include "engine/core/ClassRegistry.h"
#include "game/minigames/AngelCoinGame.h"
#include "game/minigames/GuessRabbitGame.h"
#include "game/minigames/LittleGameView.h"
#include "game/minigames/MatchCardGame.h"
#include "game/minigames/RouletteGame.h"
#include "game/minigames/ShootGodGame.h"

namespace game {

void registerMiniGames(engine::Runtime& rt) {
    auto& c = rt.classes();
    c.add<LittleGameView>();
    c.add<AngelCoinGame>();
    c.add<ShootGodGame>();
    c.add<GuessRabbitGame>();
    c.add<MatchCardGame>();
    c.add<RouletteGame>();
}

}  // namespace game
