// The pictures the loading screen, the prompts, the main menu and the mode chooser draw.

#include "game/menus/ResourceNames_menus.h"

#include <string>

namespace game {

// Gathers the names of all the menu screens in one call, the two helper lists included. Entries
// are only appended, so what the caller already holds in the vector stays, and a second call would
// enter everything twice.
void addMenusResourceNames(std::vector<ResourceName>& out) {
    const auto add = [&out](const char* folder, const char* name, const char* source) {
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    constexpr const char* kLoading = "src/game/menus/LoadingView.cpp";
    for (const char* n : {"loading_bg1", "loading_bg2", "loading_1", "loading_2", "loading_3"})
        add("loading", n, kLoading);
    add("0_0/bank", "bank_player10", kLoading);  // the first opening, before any pack
    for (const char* n : {"wifi_board", "board_btn_3", "board_btn_4"})
        add("menu", n, "src/game/menus/UpdateSourceView.cpp");
    for (const char* n : {"update_board", "update_btn_1", "update_btn_2"})
        add("menu", n, "src/game/menus/UpdateAppView.cpp");
    constexpr const char* kMenu = "src/game/menus/MenuView.cpp";
    // MenuView adds its iconName to the button names, which is empty by default. Another value
    // there would look up names that this list does not hold.
    for (const char* n : {"menu", "menu_player_1", "menu_player_2", "menu_logo", "menu_goplay",
                          "menu_vorn", "level_pg", "menu_btn_1", "menu_btn_2", "menu_btn_3",
                          "menu_btn_5", "menu_btn_6", "menu_btn_collect"})
        add("menu", n, kMenu);
    // MenuView makes these from the FallItemType values 1 to 3, so a new kind of falling picture
    // needs its name added here as well.
    for (const char* n : {"snow_01", "snow_02", "snow_03"}) add("fall", n, kMenu);
    add("activity_collection", "event_newyear_icon2", kMenu);
    for (const char* n : {"gift_btn_1", "mail_btn_1"}) add("activity", n, kMenu);
    // The board and the two buttons of the quit box, which showQuitBox names only as text.
    for (const char* n : {"board_c1", "board_btn_1", "board_btn_2"}) add("", n, kMenu);
    constexpr const char* kSelect = "src/game/menus/MenuSelectView.cpp";
    // load_btn1 is the picture laid over the resume button when the saved game is not rewardable.
    // The load screen uses it too and has its own entry further down.
    for (const char* n : {"menu_bg", "menu_play", "menu_resume", "load_btn1", "menu_load",
                          "menu_store", "menu_back"})
        add("menu", n, kSelect);
    constexpr const char* kSetting = "src/game/menus/SettingView.cpp";
    for (const char* n : {"menu_bg", "options_w1_1", "options_w1_bar1", "options_w1_bar2",
                          "options_btn_google", "options_btn_google2"})
        add("menu", n, kSetting);
    add("", "exit", kSetting);
    constexpr const char* kHelp = "src/game/menus/HelpView.cpp";
    for (const char* n :
         {"menu_bg", "help", "help_tab_sys0", "help_tab_sys1", "help_tab_role0", "help_tab_role1",
          "help_tab_other0", "help_tab_other1", "help_txt_sys", "help_txt_role", "help_txt_other"})
        add("help", n, kHelp);
    add("", "exit", kHelp);
    for (const char* n : {"cs_board", "menu_btn_6_fb", "cs_board_btn1", "cs_x"})
        add("menu", n, "src/game/menus/CServiceView.cpp");
    add("menu", "menu_about", "src/game/menus/AboutView.cpp");

    // The game set-up screen.
    constexpr const char* kSetUp = "src/game/menus/SelectView.cpp";
    constexpr const char* kSeats = "src/game/menus/SelectView_chars.cpp";
    for (const char* n : {"options_w3_1", "options_w3_arr", "options_w3_t1", "menu_next",
                          "menu_back", "store_btnbg_3"})
        add("menu", n, kSetUp);
    for (const char* n : {"board_c1", "exit"}) add("", n, kSetUp);
    add("playmain", "btn_ok_s", kSetUp);
    // Both ends are included and the numbers have no leading zero: m = 5 gives
    // "options_w3_btn5@2x".
    for (int m = 1; m <= 28; ++m)
        out.push_back({ResourceKind::Atlas, "ui_menu_Atlas",
                       "options_w3_btn" + std::to_string(m) + "@2x", kSetUp});
    for (const char* n : {"options_w2", "options_w2_btn1", "options_w2_btn2_1", "options_w2_btn2_2",
                          "options_w2_btn2_1_xmas", "options_w2_btn2_2_xmas", "options_replace",
                          "player_name2", "options1_lock1", "options1_buyxmax", "options1_buyny",
                          "options1_buyocean", "options1_buytreasure", "options1_buyfairy"})
        add("menu", n, kSeats);
    // Each character adds four entries, two plain pictures and two atlas poses. For c = 7 they are
    // options1_player7, options1_player7_1, options_player7_1@2x and options_player7_2@2x, so the
    // loop adds 42 * 4 = 168. A further character needs this limit raised, and the one in the load
    // screen's loop below.
    for (int c = 1; c <= 42; ++c) {
        const std::string id = std::to_string(c);
        // The joined text is a temporary that lives until add returns, so the pointer from c_str
        // is valid throughout the call.
        add("menu", ("options1_player" + id).c_str(), kSeats);
        add("menu", ("options1_player" + id + "_1").c_str(), kSeats);
        for (const char* pose : {"_1@2x", "_2@2x"})
            out.push_back(
                {ResourceKind::Atlas, "ui_char_menu_Atlas", "options_player" + id + pose, kSeats});
    }
    // Gives card_1 to card_48, again without leading zeros.
    for (int n = 1; n <= 48; ++n) add("card", ("card_" + std::to_string(n)).c_str(), kSeats);

    constexpr const char* kLoad = "src/game/menus/LoadView.cpp";
    for (const char* n : {"menu_bg", "load_w1", "load_w2", "load_1", "load_2", "load_3",
                          "load_btn1", "menu_back", "load_btn_1", "load_btn_2", "menu_player_icon"})
        add("menu", n, kLoad);
    for (const char* n : {"exit", "board_c1"}) add("", n, kLoad);
    add("playmain", "btn_ok_s", kLoad);
    // One face for each of the same 42 characters, always with the ending "_1".
    for (int c = 1; c <= 42; ++c)
        out.push_back(
            {ResourceKind::Image, "charface", "player" + std::to_string(c) + "_1", kLoad});

    // Both helpers append to the same vector. A caller of this function must not call them as
    // well, or their entries appear twice.
    addMetaResourceNames(out);
    addListsResourceNames(out);
}

}  // namespace game
