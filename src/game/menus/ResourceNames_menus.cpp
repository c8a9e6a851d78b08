// The pictures the loading screen, the prompts, the main menu and the mode chooser draw.

#include "game/menus/ResourceNames_menus.h"

#include <string>

namespace game {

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
    for (const char* n : {"menu", "menu_player_1", "menu_player_2", "menu_logo", "menu_goplay",
                          "menu_vorn", "level_pg", "menu_btn_1", "menu_btn_2", "menu_btn_3",
                          "menu_btn_5", "menu_btn_6", "menu_btn_collect"})
        add("menu", n, kMenu);
    for (const char* n : {"snow_01", "snow_02", "snow_03"}) add("fall", n, kMenu);
    add("activity_collection", "event_newyear_icon2", kMenu);
    for (const char* n : {"gift_btn_1", "mail_btn_1"}) add("activity", n, kMenu);
    for (const char* n : {"board_c1", "board_btn_1", "board_btn_2"}) add("", n, kMenu);
    constexpr const char* kSelect = "src/game/menus/MenuSelectView.cpp";
    for (const char* n : {"menu_bg", "menu_play", "menu_resume", "load_btn1", "menu_load",
                          "menu_store", "menu_back"})
        add("menu", n, kSelect);
    constexpr const char* kLoad = "src/game/menus/LoadView.cpp";
    for (const char* n : {"menu_bg", "load_w1", "load_w2", "load_1", "load_2", "load_3",
                          "load_btn1", "menu_back", "load_btn_1", "load_btn_2", "menu_player_icon"})
        add("menu", n, kLoad);
    for (const char* n : {"exit", "board_c1"}) add("", n, kLoad);
    add("playmain", "btn_ok_s", kLoad);
    for (int c = 1; c <= 42; ++c)
        out.push_back(
            {ResourceKind::Image, "charface", "player" + std::to_string(c) + "_1", kLoad});
}

}  // namespace game
