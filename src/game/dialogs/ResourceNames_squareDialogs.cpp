// The pictures, sounds and voices of the card shop, the auction, the roulette of malls and
// hotels and the research centre.

#include <cstdio>
#include <string>

#include "game/data/Constants.h"
#include "game/data/ResourceNames.h"
#include "game/map/MapCodes.h"

namespace game {

// Works through four dialogs in turn, appending to out. Effect 00003 is entered in all four
// blocks, once for each source, so removing it from one dialog leaves the others listed.
void addSquareDialogsResourceNames(std::vector<ResourceName>& out) {
    const auto image = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Image, folder, name, source});
    };
    const auto sound = [&out](const std::string& folder, const std::string& name,
                              const char* source) {
        out.push_back({ResourceKind::Sound, folder, name, source});
    };

    constexpr const char* kShop = "src/game/dialogs/CardStoreView.cpp";
    for (const char* n : {"00", "shop_bg", "exit", "shop_card_s2", "shop_arr", "shop_arr2",
                          "card_txt", "shop_w1", "shop_w2"})
        image("cardstore", n, kShop);
    // The price table is used only for its length. Its index counts from 0 and the pictures from
    // 1, so entry 0 gives card_1 and the last of N entries gives card_N.
    for (int card = 0; card < static_cast<int>(Constants::_CARD_PRICE_.size()); ++card)
        image("card", "card_" + std::to_string(card + 1), kShop);
    for (const char* n : {"Effect 00001", "Effect 00002", "Effect 00003", "pay"})
        sound("effect/", n, kShop);

    constexpr const char* kAuction = "src/game/dialogs/AuctionView.cpp";
    for (const char* n : {"auction_bg", "auction_t1", "auction_btn1", "auction_btn2", "auction_m1",
                          "auction_m2", "auction_m3"})
        image("auction", n, kAuction);
    sound("effect/", "Effect 00003", kAuction);
    for (const char* n : {"Y-4101", "Y-4106"}) sound("speaking/system/", n, kAuction);
    // Zero-based here, unlike the loops that start at 1, because the same id also feeds the voice
    // number; the face name adds the 1 itself.
    for (int id = 0; id < Constants::_MAX_CHAR_; ++id) {
        image("charface", "player" + std::to_string(id + 1) + "_1", kAuction);
        char voice[16];
        // The voices start at 07: id 0 gives Y-4107 and id 5 gives Y-4112. The %02d keeps the zero
        // below 10, and the remainder holds the number to two digits, so the text with its
        // terminator takes 7 of the 16 bytes.
        std::snprintf(voice, sizeof voice, "Y-41%02d", (id + 7) % 100);
        sound("speaking/system/", voice, kAuction);
    }

    constexpr const char* kWheel = "src/game/dialogs/RouletteView.cpp";
    for (const char* n : {"hotel_board", "mall_board", "wheel", "wheel_arrow"})
        image("landevent", n, kWheel);
    sound("effect/", "Effect 00003", kWheel);

    constexpr const char* kCentre = "src/game/dialogs/DevelopCenterView.cpp";
    for (const char* n :
         {"card_invent_board", "card_invent_word", "card_invent_board2", "card_invent_word2",
          "card_name", "chiose_grid_blue", "chiose_grid_pink", "ok", "exit"})
        image("landevent", n, kCentre);
    // Here the values in the table are used, not their positions: a value of 4 gives card_5. The
    // values are zero-based card numbers, as in the shop loop above.
    for (const int card : Constants::_DEVELOP_CARD_)
        image("card", "card_" + std::to_string(card + 1), kCentre);
    sound("effect/", "Effect 00003", kCentre);
}

}  // namespace game
