#pragma once
// The shop catalogue: the edition's lists of what exists for play, for sale and as default
// possessions (maps, characters, costumes, vehicles, cards, dice tools), the item-id grammar
// shared with the server and the gift board, and the prices (`payby`), from the server's shop
// list when signed in and from fixed tables otherwise.
//
// It is also the component whose waking loads every owned item from the sealed store into
// GameData. One instance lives on the root controller's object; the lists hold no state:
// a list returned as a span is the rule table itself, a vector is a new list for the caller.
//
// Item ids are pieces joined by "-": "UC-5" (character 5), "SC-E-7" (costume E of character
// 7), "VH-3" (vehicles of character 3), "M-0" (a ticket for map 0), "R-300000" (a coin pack),
// "TL-DO-1" .. "TL-DE-10" (dice tools), "C-26" (a card).

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/data/Constants.h"

namespace game {

class MyAppStore : public engine::Behaviour {
    ENGINE_BEHAVIOUR(MyAppStore, engine::Behaviour)

    // Adds the component to the root controller's object when no instance exists.
    static MyAppStore* create(engine::GameObject& rootObject);
    static MyAppStore* delegates();  // the instance, or null

    // Reloads every owned item. Costumes load before vehicles: whether a hidden character's
    // vehicle exists depends on its costumes, so the other order would read the vehicles
    // of characters 38 to 40 as not owned until the next reload.
    static void checkMapCharCardState();

    // ---- the edition lists ----
    static std::span<const std::int32_t> getMapsForPlay() { return Constants::_MAP_OPEN_; }
    static std::span<const std::int32_t> getMapsForSale() { return Constants::_MAP_FOR_SALE_; }
    static bool mapForSale(int map);
    static constexpr std::span<const std::int32_t> MAP_FOR_TOKEN_SALE{
        Constants::_MAP_FOR_TOKEN_SALE_};
    static std::span<const std::int32_t> getCharsForOpen() { return Constants::_OPEN_CHAR_; }
    static std::span<const std::int32_t> getCharsForSale() { return Constants::_CHAR_FOR_SALE_; }
    static bool charForSale(int charId);
    static std::vector<int> getCharsForInitOpen() {
        return {9, 22};
    }  // basic costume owned at start
    // The open characters not on sale first, then the others, in the open list's order.
    static std::vector<int> getCharsForPlay();
    static std::span<const std::int32_t> getCharsForPlayHide() {
        return Constants::_CHAR_FOR_OPEN_HIDE_;
    }
    // getCharsForPlay without the hidden characters that own no costume yet.
    static std::vector<int> getCharsForShowPlay();
    static std::vector<int> getCharsForTokenSale();  // 41 first
    static std::vector<int> getCharsForCoinSale();
    static std::vector<int> getVehicleForShowPlay();
    static std::vector<std::string> getCharsForSuitSale();  // the online suit list, or empty
    static std::vector<int> hasSaleSuit();  // the distinct costumes on sale in the shop list
    static std::vector<int> getSuitForPlay() { return {0, 1, 2, 3, 4, 5, 6}; }
    static std::span<const std::int32_t> getCardsForSale() { return Constants::_CCARD_FOR_SALE_; }
    static bool cardForSale(int cardId);
    static std::vector<int> getCardsForDefault1() {
        return {Constants::_CCARD_FOR_DEFAULT1_.begin(), Constants::_CCARD_FOR_DEFAULT1_.end()};
    }
    static std::vector<std::string> getStoreTools() { return {"DO", "DE"}; }
    static std::vector<std::string> getLoginGift();  // maps 0, 5, 1, 6, 3 and them joined by "/"

    // ---- item ids ----
    static std::string getItemID(std::string_view itemId);  // the inner id; "" for others
    static std::string getStoreDiceID(int toolIndex);       // "TL-DO-1" .. "TL-DE-10"; "" else
    static int getDiceID(std::string_view itemId);          // 0..3 for a tool id, else -1
    static std::string getToolID(std::string_view itemId);  // "DO"/"DE" for a tool id, else ""

    // ---- prices ----
    static constexpr std::array<std::int32_t, 4> DICE_PRICE{2000, 2000, 10000, 10000};
    // The price of an item as decimal text; "0" means not offered in that currency. payType
    // is "R" (coins) or "T" (tokens). An id of the catalogue's kinds whose number is missing,
    // not a number or past its table is not priced ("0").
    static std::string payby(std::string_view payType, bool sale, std::string_view itemId);

protected:
    void onAwake() override;
    void onDestroy() override;
};

}  // namespace game
