// The names the mini-games look up: their pictures in "littlegame", the characters' game
// pictures in every costume folder, the card faces, the menu, the wheel's figures and the
// sounds.

#include <string>

#include "game/data/Constants.h"
#include "game/data/GameData.h"
#include "game/data/ResourceNames.h"
#include "game/minigames/GuessRabbitGame.h"
#include "game/minigames/RouletteGame.h"
#include "game/shell/BasicView.h"

namespace game {

namespace {
// One path serves as the source of all entries, including menu, card and wheel names that are
// loaded elsewhere.
constexpr const char* kSource = "src/game/minigames/LittleGameBase.cpp";
// Suits run from 0 to 6 in the costume loop below, each giving its own folder.
constexpr int kCostumes = 7;  // the basic costume and the six others
}  // namespace

// Appends to out, keeps what it already holds and does not look for duplicates. Names built from
// numbers repeat the rules of the drawing code, so a change to a name there has to be made here as
// well.
void addMiniGameResourceNames(std::vector<ResourceName>& out) {
    const auto image = [&](const std::string& folder, const std::string& name) {
        out.push_back({ResourceKind::Image, folder, name, kSource});
    };
    for (const char* name :
         {"lg_ready", "lg_start", "lg_times_up", "lg_gameover", "lg_second_board",
          "second_boad_number", "second_boad_number2", "lg_score_board", "lg_score_redlight",
          "lg_score_number", "lg2_name_bar", "lg4_name_bar", "lg2_player_name",
          // the angel coin game
          "lg1_back_1", "lg1_angel_1", "lg1_angel_2", "lg1_devil_1", "lg1_devil_2", "lg1_money",
          "lg1_money-s", "lg1_bomb_big", "lg1_bomb_1", "lg1_bomb_2", "lg1_bomb_3", "lg1_how",
          "lg1_ask_board", "lg1_ask_exit", "lg1_ask_playagain",
          // shoot-the-god
          "lg2_back_1", "lg2_up_board2_0", "lg2_up_board_1", "lg2_hit", "lg2_tree_1a",
          "lg2_tree_2a", "lg2_tree_3a", "lg2_tree_4a", "lg2_how", "lg2_ask_board", "lg2_ask_exit",
          "lg2_ask_playagain",
          // guess-the-rabbit
          "lg3_back_1", "lg3_box", "lg3_box_which_1", "lg3_rabbit_jump_1", "lg3_rabbit_jump_2",
          "lg3_rabbit_inbox", "lg3_rabbit_right", "lg3_rabbit_right2", "lg3_rabbit_wrong1",
          "lg3_rabbit_wrong2", "lg3_urwrong", "lg3_gameover", "total", "lg3_how", "lg3_ask_board",
          "lg3_ask_exit", "lg3_ask_playagain",
          // card matching and the roulette
          "lg4_back_1", "lg4_card_0", "lg4_how", "lg5_turn", "lg5_arrow", "lg5_go", "lg5_bomb",
          "lg5_how"})
        image("littlegame", name);
    for (int i = 1; i <= 8; ++i) image("littlegame", "lg2_npc_" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) image("littlegame", "lg3_light_" + std::to_string(i));
    // Follows the score table, so a changed level score asks for another picture: a score of 50
    // would need lg3_point_50.
    for (const int s : GuessRabbitGame::LEVEL_SCORE)
        image("littlegame", "lg3_point_" + std::to_string(s));
    // Picture numbers start at 1 while face ids start at 0: MagicCard::update adds 1, so face 0
    // shows card_1 and face 39 shows card_40.
    for (int n = 1; n <= 40; ++n) image("card", "card_" + std::to_string(n));

    for (int suit = 0; suit < kCostumes; ++suit) {
        // The costume's folder is put in front of "littlegame", so the same picture names recur
        // once per costume.
        const std::string folder = BasicView::folder(GameData::getSuit(suit)) + "littlegame";
        for (int id = 1; id <= Constants::_MAX_CHAR_; ++id) {
            const std::string n = std::to_string(id);
            image(folder, "lg2_player_" + n);
            // Three pictures per character: character 2 gives lg1_player_2_1 to lg1_player_2_3.
            // With lg2_player_2 that makes four names in each costume folder.
            for (int f = 1; f <= 3; ++f) image(folder, "lg1_player_" + n + "_" + std::to_string(f));
        }
    }

    image("menu", "menu_bg2");
    // These are the five button names that LittleGameView::drawView spells out.
    for (int i = 1; i <= 5; ++i) image("menu", "menu_gamebtn" + std::to_string(i));
    image("menu", "exit");

    // Read from the wheel's own table, so a new figure is listed without a change here. 802 is
    // left out because drawFigure shows it with lg5_bomb, already listed above, and not from the
    // atlas.
    for (const int id : RouletteGame::obj_ids)
        if (id != 802)
            out.push_back({ResourceKind::Atlas, "map_npc_Atlas",
                           "npc_" + std::to_string(id) + "_s@2x", kSource});

    // The sound folder is given with its closing slash, unlike the image folders.
    for (const char* s : {"Effect 00001", "Effect 00002", "Effect 00006", "Effect 00007",
                          "Effect 00012", "Effect 00013", "Effect 00021", "Effect 00027",
                          "Effect 00028", "Effect 00042", "Effect 00067", "ding"})
        out.push_back({ResourceKind::Sound, "effect/", s, kSource});
}

}  // namespace game
