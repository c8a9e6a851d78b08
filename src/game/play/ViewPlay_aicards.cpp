// What the computer player's card checks ask of the play controller.

#include <string>
#include <vector>

#include "game/play/ViewPlay.h"

namespace game {

std::vector<std::string> ViewPlay::blastCells(CGPoint cell, int range) {
    return getBurnRange(cell, range);
}

}  // namespace game
