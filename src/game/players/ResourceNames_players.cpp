// The names the seat's code looks up: the piece template and each character's standing
// and dice frames in its normal atlas (the other frames are looked up only after the
// atlas is asked whether it holds them), the god figures, the god offer's pictures, the
// map-9 flower and the two effects.

#include <string>

#include "game/data/Constants.h"
#include "game/data/ResourceNames.h"
#include "game/players/Char.h"

namespace game {

namespace {
constexpr const char* kPiece = "src/game/players/Char_sprite.cpp";
constexpr const char* kCards = "src/game/players/Char_cards.cpp";
}  // namespace

void addPlayersResourceNames(std::vector<ResourceName>& out) {
    out.push_back({ResourceKind::Template, "", "Char", kPiece});
    for (int id = 0; id < Constants::_MAX_CHAR_; ++id) {
        const std::string prefix =
            "player" + std::string(id + 1 < 10 ? "0" : "") + std::to_string(id + 1) + "_";
        const std::string atlas = Char::getAtlasName(id);
        for (const char* l : {"a", "b", "c", "d"})
            out.push_back(
                {ResourceKind::Atlas, atlas, std::string(prefix) + "still_" + l + "@2x", kPiece});
        for (const char* l : {"a", "b"})
            out.push_back(
                {ResourceKind::Atlas, atlas, std::string(prefix) + "dice_" + l + "_1@2x", kPiece});
    }
    for (int god = 810; god <= 820; ++god) {
        out.push_back(
            {ResourceKind::Atlas, "map_npc_Atlas", "npc_" + std::to_string(god) + "_s@2x", kPiece});
        out.push_back(
            {ResourceKind::Atlas, "map_npc_Atlas", "npc_" + std::to_string(god) + "@2x", kCards});
    }
    out.push_back({ResourceKind::Atlas, "map_road_2_Atlas", "map_qel@2x", kPiece});
    for (const char* img :
         {"event_btn_ok", "event_btn_no", "event_newyear_2", "event_newyear_title_god"})
        out.push_back({ResourceKind::Image, "activity_collection", img, kCards});
    out.push_back({ResourceKind::Sound, "effect/", "usecard", kCards});
    out.push_back({ResourceKind::Sound, "effect/", "pay", kCards});
}

}  // namespace game
