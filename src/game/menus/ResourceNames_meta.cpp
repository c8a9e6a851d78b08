// The pictures and sounds of the account dialogs, the collection book and its information
// page, and the achievement screens.

#include <string>

#include "game/menus/CollectionInfoView.h"
#include "game/menus/ResourceNames_menus.h"
#include "game/players/Char.h"

namespace game {

// Appends a list entry, with kind, folder, name and source path, for the pictures, atlas elements
// and sounds that a group of screens uses. The entries are grouped by the source that needs them,
// and plain pictures go through one helper while atlas and sound entries are built in place.
// Nothing already in the list is removed or compared, so a name used by two screens, such as
// achievements_x, is entered once per source.
void addMetaResourceNames(std::vector<ResourceName>& out) {
    // The kind is fixed to Image here, which is why the atlas and sound entries further down call
    // push_back themselves.
    const auto add = [&out](const std::string& folder, const std::string& name,
                            const char* source) {
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    constexpr const char* kChose = "src/game/menus/ChoseRecordView.cpp";
    for (const char* n :
         {"options_board1a", "options_title2", "options_btn2_google", "options_btn2_login",
          "options_board2", "options_w1_btn1", "options_w1_btn6", "record_bg", "record_icon1",
          "record_icon2", "record_icon3", "record_icon4", "record_icon5", "record_btn1"})
        add("menu", n, kChose);
    // These three names take an empty folder, unlike the menu pictures of the same screen.
    for (const char* n : {"board_c1", "board_btn_1", "board_btn_2"}) add("", n, kChose);

    constexpr const char* kTransfer = "src/game/menus/TransferDataView.cpp";
    for (const char* n :
         {"options_board1a", "options_title0", "options_title1", "options_title2", "options_title3",
          "options_btn_fb2", "options_btn_login", "options_btn_cancel", "options_btn_agree",
          "options_btn_fb1", "options_btn_back", "update_btn_1", "update_btn_2",
          "options_btn_google", "options_btn2_google", "options_btn2_login"})
        add("menu", n, kTransfer);
    add("achievement", "achievements_x", kTransfer);

    constexpr const char* kBook = "src/game/menus/CollectionBookView.cpp";
    for (const char* n : {"menu_bg", "options_dot1", "options_dot2", "options_w3_arr", "menu_back"})
        add("menu", n, kBook);
    for (const char* n : {"collect_title", "collect_bg2"}) add("collection", n, kBook);
    add("store", "store_player", kBook);
    // Element names count from 1, so this loop runs 1 to 42, from "player1_1@2x" to
    // "player42_1@2x"; the loop for the information page counts its characters from 0.
    for (int c = 1; c <= 42; ++c)
        out.push_back({ResourceKind::Atlas, "map_charicon_Atlas",
                       "player" + std::to_string(c) + "_1@2x", kBook});

    constexpr const char* kInfo = "src/game/menus/CollectionInfoView.cpp";
    for (const char* n :
         {"collect_bg1", "collect_btn2_show", "collect_btn2_sound", "collect_btn_fairy",
          "collect_btn_undersea", "collect_btn_treasure", "collect_btn_water", "collect_btn_ny",
          "collect_btn_xmas", "collect_btn_no", "collect_btn1_walk", "collect_btn1_moto",
          "collect_btn1_car"})
        add("collection", n, kInfo);
    add("store", "store_player", kInfo);
    add("achievement", "achievements_x", kInfo);
    // A character adds nine entries: four walking frames, two frames for each of two vehicles, and
    // one voice. The 42 characters therefore give 378 entries.
    for (int c = 0; c < 42; ++c) {
        const std::string atlas = Char::getAtlasName(c);
        // Stepping by 15 below 60 gives f = 0, 15, 30 and 45. The element name comes from the
        // view's own figureElement, so the list follows any change in how the view names its
        // frames.
        for (int f = 0; f < 60; f += 15)
            out.push_back({ResourceKind::Atlas, atlas,
                           CollectionInfoView::figureElement(c, _VEHICLE_WALK_, 0, true, f),
                           kInfo});
        // The vehicles step by 30, so f is 0 and 30 for both of them.
        for (const int v : {_VEHICLE_MOTO_, _VEHICLE_CAR_})
            for (int f = 0; f < 60; f += 30)
                out.push_back({ResourceKind::Atlas, atlas,
                               CollectionInfoView::figureElement(c, v, 0, true, f), kInfo});
        out.push_back({ResourceKind::Sound, CollectionInfoView::voiceFolder(c),
                       CollectionInfoView::voiceClip(c), kInfo});
    }

    constexpr const char* kList = "src/game/menus/AchievementView.cpp";
    for (const char* n : {"achievements_bg1", "achievements_board", "achievements_cup1",
                          "achievements_btn1", "achievements_ingot_1", "achievements_ingot_2",
                          "achievements_bar1", "achievements_bar2", "achievements_x"})
        add("achievement", n, kList);
    // A sound entry cannot use the picture helper. Its folder text ends in a slash, unlike the
    // picture folders above.
    out.push_back({ResourceKind::Sound, "effect/", "pay", kList});
    constexpr const char* kAnnounce = "src/game/menus/AchieveView.cpp";
    for (const char* n : {"menu_achievements_b1", "menu_achievements_ok", "achievements_cup1"})
        add("achievement", n, kAnnounce);
}

}  // namespace game
