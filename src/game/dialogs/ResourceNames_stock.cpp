// The pictures and sounds of the stock list, the trade screen and the stock information.

#include <string>

#include "game/data/ResourceNames.h"

namespace game {

// Appends one block for each of the three stock screens. The background stock_bg and the
// stock_back picture serve both the list and the information screen, so they are entered under
// both sources.
void addStockDialogResourceNames(std::vector<ResourceName>& out) {
    const auto image = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    const auto sound = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Sound, folder, name, source});
    };
    constexpr const char* kList = "src/game/dialogs/StockListView.cpp";
    for (const char* n : {"stock_bg", "stock_w1", "stock_btn_1", "stock_btn_2", "stock_btn_3",
                          "stock_w1_board2", "stock_tab_1", "stock_tab_2", "stock_tab_1_2",
                          "stock_tab_2_2", "stock_w3_2", "stock_back"})
        image("stock", n, kList);
    // The list borrows this picture from the bank folder, so a change to it also shows there.
    image("bank", "bank_tx", kList);
    for (const char* n : {"ok", "exit"}) image("", n, kList);
    // Faces for all 42 ids, with 1 added because the file names start at player1.
    for (int id = 0; id < 42; ++id)
        image("charface", "player" + std::to_string(id + 1) + "_1", kList);
    sound("effect/", "Effect 00003", kList);

    constexpr const char* kTrade = "src/game/dialogs/TradeView.cpp";
    for (const char* n : {"stock_w4", "stock_w5", "stock_w5_1", "stock_w5_2"})
        image("stock", n, kTrade);
    // The trade screen takes these from the bank folder, not from stock, so the folder has to
    // change with this loop.
    for (const char* n : {"atm_board", "atm_btn1", "s_bar1", "s_bar2", "s_bar3"})
        image("bank", n, kTrade);
    image("playmain", "btn_ok_s", kTrade);
    for (const char* n : {"Effect 00003", "usecard", "pay"}) sound("effect/", n, kTrade);

    constexpr const char* kInfo = "src/game/dialogs/StockInfoView.cpp";
    for (const char* n : {"stock_bg", "stock_w2", "stock_back"}) image("stock", n, kInfo);
    sound("effect/", "Effect 00003", kInfo);
}

}  // namespace game
