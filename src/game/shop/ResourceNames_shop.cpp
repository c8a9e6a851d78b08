// The pictures the shop screen, its item cards and the promotion board draw.

#include "game/shop/ResourceNames_shop.h"

#include <string>

#include "game/data/Constants.h"

namespace game {

// Appends image entries, each with the source file it is listed for; a picture used by two views,
// such as exit, gets an entry for each.
void addShopResourceNames(std::vector<ResourceName>& out) {
    const auto add = [&out](const char* folder, const std::string& name, const char* source) {
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    constexpr const char* kStore = "src/game/shop/StoreView.cpp";
    // StoreView puts some of these names together while drawing, such as bag_mv_01 to bag_mv_04
    // from its draw counter, so they are spelled out here in full.
    for (const char* n :
         {"store_bg1", "store_bg2", "store_bg3", "store_title", "nocoin", "bag_mv_01", "bag_mv_02",
          "bag_mv_03", "bag_mv_04", "store_btn_buyticket", "store_btn_free", "btn_arr_1",
          "btn_arr_2", "store_btnbg_3", "btn_01", "btn_02", "btn_03"})
        add("store", n, kStore);
    // StoreView draws the tab of page p as store_tab and p + 1, with _a for the open page and _b
    // for the others. These numbers are therefore page values plus one.
    for (const int p : {1, 2, 3, 4, 6}) {
        add("store", "store_tab" + std::to_string(p) + "_a", kStore);
        add("store", "store_tab" + std::to_string(p) + "_b", kStore);
    }
    add("", "exit", kStore);
    constexpr const char* kItems = "src/game/shop/StoreView_items.cpp";
    for (const char* n : {"store_prod_bg1",    "store_prod_bg1_xms",
                          "store_prod_bg2",    "store_prod1_coin30",
                          "store_num",         "store_num1",
                          "store_line",        "store_arr1",
                          "store_player",      "store_dice",
                          "store_ticket_name", "store_coin_buy1",
                          "store_coin_buy2",   "store_ingot_buy1",
                          "store_ingot_buy2",  "store_btn_buy3",
                          "store_btn_buy4",    "store_btn_buy5",
                          "store_btn_buy6",    "store_dice_odd",
                          "store_dice_double", "card_bg"})
        add("store", n, kItems);
    add("daily", "loginPrize", kItems);
    add("menu", "load_3", kItems);
    // Takes the first card of each list, raised by one: a list that starts with 4 gives card_5.
    // The empty test has to come first, because front() on an empty list is undefined.
    for (const auto& cards : Constants::_CHAR_OPEN_CARD_)
        if (!cards.empty()) add("card", "card_" + std::to_string(cards.front() + 1), kItems);
    // The map prizes of the log-in gift board, one per map.
    for (int m = 0; m < Constants::_VALID_LEVELS_; ++m)
        add("daily", "loginPrize_" + std::string(Constants::mapStr[static_cast<std::size_t>(m)]),
            "src/game/shop/ResourceNames_shop.cpp");
    constexpr const char* kPromote = "src/game/shop/StorePromoteView.cpp";
    // 00 is the background StorePromoteView sets when it wakes; the others are drawn in its
    // drawView.
    for (const char* n :
         {"00", "ny_event", "promote_store_bg", "promote_store_btn1", "promote_store_btn2"})
        add("store", n, kPromote);
    add("", "exit", kPromote);
}

}  // namespace game
