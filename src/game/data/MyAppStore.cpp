/*
 * Builds the shop's lists by filtering fixed id tables against each other and against the costumes
 * owned in GameData, and reads or prices item ids by splitting them at "-". The character lists
 * form a chain: getCharsForPlay orders the open characters, getCharsForShowPlay takes out hidden
 * ones without a costume, and the sale lists keep only what that leaves. Those filters therefore
 * depend on the owned items that onAwake loads. The online shop list is looked up afresh on each
 * call, and payby falls back to the fixed tables when it has no usable entry there.
 */
#include "game/data/MyAppStore.h"

#include <algorithm>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"
#include "game/data/GameData.h"
#include "game/data/ShopLists.h"
#include "game/data/TextTable.h"

namespace game {

ENGINE_OPS(MyAppStore) {}

namespace {

// Set by onAwake, and cleared by onDestroy or the runtime reset. Nothing is deleted through this
// pointer.
MyAppStore* g_instance = nullptr;

[[maybe_unused]] const bool kResetRegistered = [] {
    engine::Runtime::registerStaticReset("game.MyAppStore", [] { g_instance = nullptr; });
    return true;
}();

template <class List>
bool contains(const List& list, int v) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// Null when there is no runtime or it has no ShopLists service, so callers test the result before
// use.
const ShopLists* shopLists() {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? rt->services().find<ShopLists>() : nullptr;
}

// The price of a fixed table at the number piece, or "0" when it is not a valid index.
template <std::size_t N>
std::string priceAt(const std::array<std::int32_t, N>& table, std::string_view piece) {
    // A missing piece arrives here as an empty view. The last argument of tableAt is the price for
    // an index past the table.
    const auto idx = engine::parseWholeInt(piece);
    if (!idx) return "0";
    return std::to_string(Constants::tableAt(table, *idx, 0));
}

}  // namespace

// Returns what onAwake stored, not the result of addComponent, so the answer is null if the
// component has not woken by then.
MyAppStore* MyAppStore::create(engine::GameObject& rootObject) {
    if (g_instance == nullptr) rootObject.addComponent<MyAppStore>();
    return g_instance;
}

MyAppStore* MyAppStore::delegates() {
    return g_instance;
}

void MyAppStore::onAwake() {
    // Stored before the loading starts, so code reached from the loads already finds the instance
    // through delegates.
    g_instance = this;
    checkMapCharCardState();
}

void MyAppStore::onDestroy() {
    // The comparison keeps a component that is not the current instance from clearing the pointer
    // to the one that is.
    if (g_instance == this) g_instance = nullptr;
}

void MyAppStore::checkMapCharCardState() {
    GameData::loadOwnedToken();
    GameData::loadOwnedCoin();
    GameData::loadOwnedMaps();
    GameData::loadOwnedChars();
    GameData::loadOwnedCards();
    GameData::loadOwnedTools();
    GameData::loadOwnedSuits();
    GameData::loadOwnedVehicles();
    GameData::loadWearSuits();
}

bool MyAppStore::mapForSale(int map) {
    return contains(Constants::_MAP_FOR_SALE_, map);
}

bool MyAppStore::charForSale(int charId) {
    return contains(Constants::_CHAR_FOR_SALE_, charId);
}

bool MyAppStore::cardForSale(int cardId) {
    return contains(Constants::_CCARD_FOR_SALE_, cardId);
}

// Two passes over the same list: the first takes characters not on sale, the second whatever is
// still absent. If 1, 9, 2 were open and only 1 on sale, the result would be 9, 2, 1. Entries of
// -1 are skipped and duplicates are kept once.
std::vector<int> MyAppStore::getCharsForPlay() {
    std::vector<int> list;
    for (int id : getCharsForOpen())
        if (id != -1 && !charForSale(id) && !contains(list, id)) list.push_back(id);
    for (int id : getCharsForOpen())
        if (id != -1 && !contains(list, id)) list.push_back(id);
    return list;
}

std::vector<int> MyAppStore::getCharsForShowPlay() {
    std::vector<int> list = getCharsForPlay();
    for (int hidden : getCharsForPlayHide()) {
        // One owned costume is enough to keep a hidden character; for one not in the list, the
        // erase below does nothing.
        if (!GameData::char_suits(hidden).empty()) continue;
        list.erase(std::remove(list.begin(), list.end(), hidden), list.end());
    }
    return list;
}

// Apart from 41, an id must be shown, on sale and in the token table, and the token table sets the
// order.
std::vector<int> MyAppStore::getCharsForTokenSale() {
    const std::vector<int> shown = getCharsForShowPlay();
    std::vector<int> onSale;
    for (int id : getCharsForSale())
        if (contains(shown, id)) onSale.push_back(id);
    // 41 leads whether or not it is on sale; the table holds it once, so skipping it below
    // is the same as removing it and putting it in front.
    std::vector<int> list{41};
    for (int id : Constants::_CHAR_FOR_TOKEN_SALE_)
        if (id != 41 && contains(onSale, id)) list.push_back(id);
    return list;
}

// Unlike the token list, this does not ask whether the character is in the general sale list.
std::vector<int> MyAppStore::getCharsForCoinSale() {
    const std::vector<int> shown = getCharsForShowPlay();
    std::vector<int> list;
    for (int id : Constants::_CHAR_FOR_COIN_SALE_)
        if (contains(shown, id)) list.push_back(id);
    return list;
}

// The ids are characters, not vehicles: a vehicle is listed through its character, and only while
// that character is shown.
std::vector<int> MyAppStore::getVehicleForShowPlay() {
    const std::vector<int> shown = getCharsForShowPlay();
    std::vector<int> list;
    for (int id : Constants::_CHARVEHICLE_FOR_TOKEN_SALE_)
        if (contains(shown, id)) list.push_back(id);
    return list;
}

// Copies the online list, so the caller may change the result freely.
std::vector<std::string> MyAppStore::getCharsForSuitSale() {
    const ShopLists* online = shopLists();
    const std::vector<std::string>* suits = online != nullptr ? online->suitlist() : nullptr;
    return suits != nullptr ? *suits : std::vector<std::string>{};
}

std::vector<int> MyAppStore::hasSaleSuit() {
    std::vector<int> list;
    const ShopLists* online = shopLists();
    const engine::JsonValue* shop = online != nullptr ? online->shoplist() : nullptr;
    if (shop == nullptr || !shop->is_object()) return list;
    for (const auto& [key, entry] : shop->items()) {
        if (!key.starts_with("SC-")) continue;
        // Drops the "SC-" prefix, so "SC-E-7" asks for the suit of "E-7". Different keys can give
        // the same suit number, hence the duplicate test below.
        const int suit = GameData::getSuitID(key.size() > 3 ? std::string_view(key).substr(3)
                                                            : std::string_view());
        if (!contains(list, suit)) list.push_back(suit);
    }
    return list;
}

// Gives six strings: the five map numbers one by one, then "0/5/1/6/3" as the last.
std::vector<std::string> MyAppStore::getLoginGift() {
    std::vector<std::string> gift;
    std::string joined;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string map = std::to_string(Constants::_MAP_FOR_GIFT_[i]);
        gift.push_back(map);
        joined += (i == 0 ? "" : "/") + map;
    }
    gift.push_back(joined);
    return gift;
}

// What comes back depends on the kind: "UC-5" gives "5", "SC-E-7" gives "E-7", "TL-DO-10" gives
// "DO" and "R-300000" gives just "R". A kind not tested here, such as "VH-3", gives "".
std::string MyAppStore::getItemID(std::string_view itemId) {
    if (itemId.empty()) return {};
    const std::vector<std::string> p = TextTable::splitAt(itemId, "-");
    const std::string& kind = p[0];
    if (kind == "T" || kind == "R") return kind;
    if (kind == "UC" || kind == "C" || kind == "M") return p.size() > 1 ? p[1] : std::string();
    if (kind == "SC") return p.size() > 2 ? p[1] + "-" + p[2] : std::string();
    if (kind == "TL") {
        if (p.size() > 1) {
            for (const std::string& tool : getStoreTools())
                if (tool == p[1]) return p[1];
        }
        return {};
    }
    return {};
}

// The order of the cases is shared knowledge: getToolID reads even as DO and odd as DE, and
// DICE_PRICE is indexed by the same number. Reordering them means changing both.
std::string MyAppStore::getStoreDiceID(int toolIndex) {
    switch (toolIndex) {
        case 0:
            return "TL-DO-1";
        case 1:
            return "TL-DE-1";
        case 2:
            return "TL-DO-10";
        case 3:
            return "TL-DE-10";
        default:
            return {};
    }
}

// Compares the whole id, so "TL-DO-5" is no tool and gives -1.
int MyAppStore::getDiceID(std::string_view itemId) {
    for (int i = 0; i < 4; ++i)
        if (itemId == getStoreDiceID(i)) return i;
    return -1;
}

std::string MyAppStore::getToolID(std::string_view itemId) {
    const int index = getDiceID(itemId);
    if (index < 0) return {};
    return index % 2 == 0 ? "DO" : "DE";
}

std::string MyAppStore::payby(std::string_view payType, bool sale, std::string_view itemId) {
    const ShopLists* online = shopLists();
    const engine::JsonValue* shop = online != nullptr ? online->shoplist() : nullptr;
    const std::string id(itemId);
    // An entry found here is final: a currency it lacks gives "0" and the fixed tables are not
    // consulted.
    if (online != nullptr && online->SIDUpDownloadable() && shop != nullptr && shop->is_object() &&
        shop->contains(id)) {
        std::string key;
        if (payType == "T")
            key = "Token";
        else if (payType == "R")
            key = "Coin";
        else
            return "0";
        // The sale price sits under its own key, "TokenD" or "CoinD"; if that key is absent the
        // answer is "0", not the ordinary price.
        if (sale) key += "D";
        const engine::JsonValue& entry = shop->at(id);
        if (!entry.is_object() || !entry.contains(key)) return "0";
        return engine::jsonText(entry.at(key));
    }

    const std::vector<std::string> p = TextTable::splitAt(itemId, "-");
    const std::string& kind = p[0];
    // Gives an empty view for a piece the id lacks, so "UC" alone is priced "0" without reading
    // past the end of p.
    auto piece = [&](std::size_t i) {
        return i < p.size() ? std::string_view(p[i]) : std::string_view();
    };
    if (kind == "TL") {
        const int index = getDiceID(itemId);
        return index < 0 ? "0" : std::to_string(DICE_PRICE[static_cast<std::size_t>(index)]);
    }
    if (kind == "VH") return payType == "T" ? "100000" : "0";
    if (kind == "UC") return priceAt(Constants::_CHAR_PRICE_, piece(1));
    // Priced by character, not by costume: "SC-E-7" reads entry 7, the same one as "UC-7".
    if (kind == "SC") return priceAt(Constants::_CHAR_PRICE_, piece(2));
    if (kind == "M") return priceAt(Constants::_TICKET_PRICE_, piece(1));
    if (kind == "C") return priceAt(Constants::_CCARD_PRICE_, piece(1));
    // A coin pack's number is its own price, so "R-300000" gives "300000".
    if (kind == "R") {
        const auto coins = engine::parseWholeInt(piece(1));
        return coins ? std::to_string(*coins) : "0";
    }
    // Reached only by kinds not tested above.
    return "500000";
}

}  // namespace game
