// The names the information board, the dice prompt and the land purchase and upgrade
// dialog look up: their pictures, the faces and figures' speech the board shows, the land
// tiles, buildings and flags the land dialog draws from the board's atlases, and their
// sounds.

#include <string>

#include "game/data/Constants.h"
#include "game/data/ResourceNames.h"
#include "game/map/MapCodes.h"

namespace game {

namespace {
// Source labels for the three dialogs; every entry below carries one of them.
constexpr const char* kInfo = "src/game/dialogs/MainInfoView.cpp";
constexpr const char* kDice = "src/game/dialogs/PlayDiceView.cpp";
constexpr const char* kLand = "src/game/dialogs/UpgradeLandView.cpp";

// Takes out as a parameter because it is a free function, where a local lambda could capture it.
// The other kinds are pushed directly.
void image(std::vector<ResourceName>& out, const char* folder, const std::string& name,
           const char* source) {
    out.push_back({ResourceKind::Image, folder, name, source});
}
}  // namespace

// Builds the names for three dialogs in order: information board, dice prompt, land dialog. The
// land names are calculated from the map code constants, so they follow when a constant in
// MapCodes.h changes, and the atlases must then hold sprites with the new numbers.
void addTurnDialogsResourceNames(std::vector<ResourceName>& out) {
    for (const char* name :
         {"map_board",    "down_money",  "icon_money",  "icon_pig",        "icon_all",
          "con_bar",      "face_board",  "face_board1", "player_name",     "system_board",
          "stock_board",  "system_load", "system_save", "system_backmenu", "dice_board",
          "dice_board_1", "dice_odd_1",  "dice_odd_2",  "dice_double_1",   "dice_double_2",
          "btn_ok_s",     "work",        "exit"})
        image(out, "playmain", name, kInfo);
    for (const char* name :
         {"info_back_02", "info_card", "info_shares", "info_shares_1", "info_shares_2",
          "info_shares_3", "info_stock_1", "info_stock_2", "info_stock_3", "info_info",
          "info_store", "info_system", "info_updatedot", "info_lotto"})
        image(out, "info", name, kInfo);
    for (int k = 1; k <= 11; ++k) image(out, "npcspeak", "npc_tx" + std::to_string(k), kInfo);
    image(out, "activity_collection", "event_newyear_icon", kInfo);
    // Each character needs two looks on the board: number 1 gives player1_1 and player1_6.
    for (int id = 1; id <= Constants::_MAX_CHAR_; ++id)
        for (const char* look : {"_1", "_6"})
            image(out, "charface", "player" + std::to_string(id) + look, kInfo);

    // One picture for each choice button, die_bt1 to die_bt3, matching the limit of three dice in
    // a throw.
    for (int k = 1; k <= 3; ++k) image(out, "playmain", "die_bt" + std::to_string(k), kDice);
    image(out, "playmain", "dice", kDice);
    out.push_back({ResourceKind::Sound, "effect/", "rolldice", kDice});

    for (const char* name :
         {"chiose_build_board", "chiose_build_word", "chiose_grid_blue", "chiose_grid_pink",
          "chiose_build", "upgrade_board", "upgrade_word", "ok", "exit"})
        image(out, "landevent", name, kLand);
    // A park and a gas station have one floor; the other kinds five.
    for (int kind = 1; kind <= 5; ++kind)
        for (int floor = 1; floor <= (kind <= 2 ? 1 : 5); ++floor)
            out.push_back(
                {ResourceKind::Atlas, "map_home_Atlas",
                 "building_" + std::to_string(MAP_T_BUILDING - 6 + kind * 5 + floor) + "@2x",
                 kLand});
    // Floor 1 is MAP_B_BUILDING itself and floor 5 is four higher. In the loop above, each kind
    // has a stride of five codes from MAP_T_BUILDING: kind 1 floor 1 is +0, kind 2 floor 1 is +5,
    // kind 3 floor 1 is +10 and kind 5 floor 5 is +24. The one-floor kinds therefore leave four
    // codes of their stride unlisted.
    for (int floor = 1; floor <= 5; ++floor)
        out.push_back({ResourceKind::Atlas, "map_home_Atlas",
                       "building_" + std::to_string(MAP_B_BUILDING - 1 + floor) + "@2x", kLand});
    // Pairs an atlas with the ending its tile names carry, since the same tile number occurs in
    // each atlas under a different ending.
    struct Tiles {
        const char* atlas;
        const char* suffix;
    };
    const Tiles tiles[] = {{"map_road_Atlas", ""},         {"map_road_star_Atlas", "_star"},
                           {"map_road_qel_Atlas", "_qel"}, {"map_road_water_Atlas", "_water"},
                           {"map_road_sea_Atlas", "_sea"}, {"map_road_egypt_Atlas", "_egypt"}};
    // For each of six colours this adds one icon and 12 tiles, two land codes in each of six
    // atlases, making 78 entries in all. Colour 0 is the base code plus 1, so the base code itself
    // is not listed.
    for (int colour = 0; colour < 6; ++colour) {
        out.push_back({ResourceKind::Atlas, "map_charicon_Atlas",
                       "building_" + std::to_string(MAP_BUILD_ICON + 1 + colour) + "@2x", kLand});
        // The ending goes between the number and @2x: for the star atlas, colour 0 gives map_,
        // then the land code plus 1, then _star@2x.
        for (const Tiles& t : tiles)
            for (const int land : {MAP_B_BUILD_LAND, MAP_T_BUILD_LAND})
                out.push_back({ResourceKind::Atlas, t.atlas,
                               "map_" + std::to_string(land + 1 + colour) + t.suffix + "@2x",
                               kLand});
    }
    for (const char* sound : {"Effect 00003", "pay", "Effect 00075"})
        out.push_back({ResourceKind::Sound, "effect/", sound, kLand});
}

}  // namespace game
