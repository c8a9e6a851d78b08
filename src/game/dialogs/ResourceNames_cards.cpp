// The names the land bubble, the target prompts and the card use dialog look up: their
// template, atlas, pictures and sounds.

#include <string>

#include "game/data/Constants.h"
#include "game/dialogs/ResourceNames_cards.h"

namespace game {

namespace {
constexpr const char* kBubble = "src/game/dialogs/LandInfoView.cpp";
}  // namespace

void addCardDialogResourceNames(std::vector<ResourceName>& out) {
    out.push_back({ResourceKind::Template, "", "LandInfo", kBubble});
    for (const char* name : {"landinfo_board@2x", "landinfo_up@2x", "landinfo_sealed@2x"})
        out.push_back({ResourceKind::Atlas, "landinfo_Atlas", name, kBubble});
    for (int id = 1; id <= Constants::_MAX_CHAR_; ++id)
        out.push_back({ResourceKind::Atlas, "map_charicon_Atlas",
                       "player" + std::to_string(id) + "_1@2x", kBubble});
}

}  // namespace game
