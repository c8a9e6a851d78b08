// The names the in-play card shop and the log-in gift board look up: their pictures and
// sounds.

#include <string>

#include "game/data/Constants.h"
#include "game/data/MyAppStore.h"
#include "game/shop/GiftView.h"
#include "game/shop/ResourceNames_cardShop.h"

namespace game {

namespace {
// Each name is stored with the path of the source file it is listed for; these are the three paths
// used below.
constexpr const char* kCardShop = "src/game/shop/ConsumeCardStoreView.cpp";
constexpr const char* kGiftBoard = "src/game/shop/GiftView.cpp";
constexpr const char* kCardUse = "src/game/dialogs/CardUseView.cpp";

void image(std::vector<ResourceName>& out, const char* folder, const std::string& name,
           const char* source) {
    out.push_back({ResourceKind::Image, folder, name, source});
}
}  // namespace

// Appends to out without clearing it or looking for duplicates: achievements_x and Effect 00003 go
// in twice, once for the card shop and once for the gift board.
void addCardShopAndGiftResourceNames(std::vector<ResourceName>& out) {
    for (const char* name : {"scard_bg", "scard_btn1", "scard_btn2", "scard_token_bg",
                             "scard_unit_t", "scard_buy_3", "scard_buy1", "scard_buy"})
        image(out, "store", name, kCardShop);
    image(out, "cardstore", "card_txt", kCardShop);
    image(out, "achievement", "achievements_x", kCardShop);
    // The picture name is the card number plus one, so card 0 needs card_1.
    for (const std::int32_t card : MyAppStore::getCardsForSale())
        image(out, "card", "card_" + std::to_string(card + 1), kCardShop);
    for (const char* sound : {"Effect 00003", "pay"})
        out.push_back({ResourceKind::Sound, "effect/", sound, kCardShop});
    image(out, "store", "scard_btn3", kCardUse);

    for (const char* name :
         {"loginPrize_bg1", "loginPrize_bg2", "loginPrize_days", "loginPrize_num",
          "loginPrize_btn1", "loginPrize_btn2", "loginPrize_check", "loginPrize_coin",
          "loginPrize_dice_odd", "loginPrize_dice_double", "loginPrize_effect1_1",
          "loginPrize_effect1_2", "loginPrize_effect1_1a", "loginPrize_effect1_2a",
          "loginPrize_effect2", "loginPrize_subtitle", "btn_ad"})
        image(out, "daily", name, kGiftBoard);
    // Each letter gives six pictures, the bare box name and the frames 0 to 4. For a letter x that
    // is loginPrize_gift_x, then loginPrize_gift_x_0 up to loginPrize_gift_x_4.
    for (const char letter : GiftView::kBoxLetters) {
        const std::string box = "loginPrize_gift_" + std::string(1, letter);
        image(out, "daily", box, kGiftBoard);
        for (int frame = 0; frame <= 4; ++frame)
            image(out, "daily", box + "_" + std::to_string(frame), kGiftBoard);
    }
    // The loop runs over the ticket prices but reads mapStr, so mapStr needs at least as many
    // entries as there are prices.
    for (std::size_t map = 0; map < Constants::_TICKET_PRICE_.size(); ++map)
        image(out, "daily", "loginPrize_" + std::string(Constants::mapStr[map]), kGiftBoard);
    // Runs from 1 up to and including the size, so the number goes into the name as it is.
    for (int card = 1; card <= static_cast<int>(Constants::_USEFUL_CARD_.size()); ++card)
        image(out, "card", "card_" + std::to_string(card), kGiftBoard);
    image(out, "achievement", "achievements_x", kGiftBoard);
    out.push_back({ResourceKind::Sound, "effect/", "Effect 00003", kGiftBoard});
}

}  // namespace game
