// The shop's item cards: the character, costume, vehicle, dice tool, coin pack and map
// ticket cards, and the price-and-sale block they share. The cards keep nothing: every
// pass reads the prices, the sale windows, the clock and the owned items again.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextUtil.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/ShopLists.h"
#include "game/data/TextTable.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/REQUEST_API.h"
#include "game/players/Char.h"
#include "game/shell/SystemMsgView.h"
#include "game/shell/ViewBase.h"
#include "game/shop/StoreView.h"

namespace game {

namespace {

// Offset from the card's left edge to the right edge of the price texts. Prices are right-aligned
// here, so longer numbers grow to the left.
constexpr float kPriceX = 402;
// Tested with >= in drawGPToolItem: a player holding 19 can buy one more, a player holding 20 gets
// the "ticket_full" notice.
constexpr int kToolLimit = 20;
// Tested with > in drawGPTicketItem, unlike the tool limit: a player holding 4 tickets of a map
// can still buy, and the notice starts at 5.
constexpr int kTicketLimit = 4;
const Color kCaptionColor{0.011764706f, 0.18431373f, 0.23921569f, 1};

// Prices and owned counts arrive as texts. One that does not parse as a whole number counts as 0,
// so callers need no error path.
long long wholeOf(const std::string& text) {
    const auto v = engine::parseWholeInt(text);
    return v ? *v : 0;
}

// A missing stamp gives 0, which lies far in the past. In priceOf a missing "StartTime" therefore
// means the sale has already begun, and a missing "EndTime" means it is over.
std::int64_t stampOf(const engine::JsonValue& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key)) return 0;
    return GiftTime::parseStamp(engine::jsonText(entry.at(key)));
}

// Pads 0 to 9 for the sprite names, which count characters from 01: index 6 is passed as 7 and
// gives "07".
std::string twoDigits(int n) {
    return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}

// The character of an item id: its last "-" piece, 0..41; -1 otherwise.
int charOf(const std::string& id) {
    const std::vector<std::string> p = TextTable::splitAt(id, "-");
    const auto c = engine::parseWholeInt(p.back());
    // The cards index per-character tables such as _CHAR_OPEN_CARD_ and ownedVehicle with this
    // result, so they rely on this range check and must turn away -1 first. "SC-E-7" gives 7 and
    // "UC-41" gives 41.
    return c && *c >= 0 && *c < 42 ? static_cast<int>(*c) : -1;
}

}  // namespace

// ---- The price-and-sale block ----------------------------------------------------------------

ShopPrice StoreView::priceOf(const std::string& pay, const std::string& itemId,
                             std::int64_t nowMs) {
    ShopPrice p;
    p.normal = MyAppStore::payby(pay, false, itemId);
    p.sale = MyAppStore::payby(pay, true, itemId);
    // An entry without a sale price sells at the normal one, never for nothing.
    if (wholeOf(p.sale) <= 0) p.sale = p.normal;
    // A normal price of "0" or a text that is not a number becomes 0 here, and the ratio then
    // stays 1 instead of dividing by zero. With normal 1000 and sale 750 the ratio is 0.75,
    // whether or not the sale window is open.
    const double normal = std::strtod(p.normal.c_str(), nullptr);
    p.ratio = normal != 0 ? std::strtod(p.sale.c_str(), nullptr) / normal : 1;
    // The window comes from the same list as the prices (the online layer's, on the
    // device clock).
    engine::Runtime* rt = engine::Runtime::current();
    // Without a runtime, a list or an entry for the item, both clocks keep their 0. The test
    // secsLeft > 0 then fails and the normal price is shown.
    const ShopLists* lists = rt != nullptr ? rt->services().find<ShopLists>() : nullptr;
    const engine::JsonValue* shop = lists != nullptr ? lists->shoplist() : nullptr;
    if (shop != nullptr && shop->is_object() && shop->contains(itemId)) {
        const engine::JsonValue& entry = shop->at(itemId);
        // Division drops the part of a second toward zero, so both ends of the window move
        // slightly early: a start 900 ms ahead already counts as 0 and opens the sale, and an end
        // 900 ms ahead counts as 0 and closes it.
        p.toStart = (stampOf(entry, "StartTime") - nowMs) / 1000;
        p.secsLeft = (stampOf(entry, "EndTime") - nowMs) / 1000;
    }
    p.onSale = p.toStart <= 0 && p.secsLeft > 0;
    p.shown = p.onSale ? p.sale : p.normal;
    return p;
}

std::string StoreView::countdownText(std::int64_t secsLeft) {
    // The days are split off first and the rest is taken modulo 24, 60 and 60, without zero
    // padding: 93784 seconds gives "1days 2:3:4". drawSaleMarks passes a positive count, because a
    // sale price is shown only while secsLeft is above 0.
    return std::to_string(secsLeft / 86400) + "days " + std::to_string((secsLeft / 3600) % 24) +
           ":" + std::to_string((secsLeft / 60) % 60) + ":" + std::to_string(secsLeft % 60);
}

StoreView::PriceRows StoreView::priceRows(const std::string& id, bool coins, bool tokens,
                                          bool alwaysShow) {
    PriceRows rows;
    // One clock reading serves both currencies, so a sale cannot be open in the coin row and
    // closed in the token row of the same pass.
    const std::int64_t now = GiftTime::now();
    rows.coins = coins;
    rows.tokens = tokens;
    if (coins) {
        rows.coin = priceOf("R", id, now);
        // The test is on the text "0" of the price now in force. Cards that pass alwaysShow keep
        // their row even at "0". A currency the card does not use keeps an empty ShopPrice and is
        // never drawn.
        rows.coinShown = alwaysShow || rows.coin.shown != "0";
    }
    if (tokens) {
        rows.token = priceOf("T", id, now);
        rows.tokenShown = alwaysShow || rows.token.shown != "0";
    }
    return rows;
}

// Over the buttons: each row's price, or in sale form the normal price struck through
// above the sale price.
void StoreView::drawPrices(const PriceRows& rows, float cardX, float starty) {
    const Texture2D num = loadImage("store_num");
    const Texture2D num1 = loadImage("store_num1");
    const Texture2D line = loadImage("store_line");
    const auto row = [&](const ShopPrice& p, float y) {
        // Compares the texts instead of asking onSale, so an open window whose sale price equals
        // the normal one is drawn as a plain price.
        if (p.shown == p.normal) {
            drawText({cardX + kPriceX, y}, {11, 1}, -4, p.shown, num, 48, TextAlignment::Right);
            return;
        }
        drawText({cardX + kPriceX, y - 10}, {11, 1}, -4, p.normal, num, 48, TextAlignment::Right,
                 0.7f);
        drawImage(cardX + kPriceX, y - 10, line, 0, 0.7f, TextAnchor::UpperRight);
        drawText({cardX + kPriceX, y + 10}, {13, 1}, -4, p.shown, num1, 46, TextAlignment::Right);
    };
    // The choice follows rows.tokens, not tokenShown: on a two-currency card the coin button sits
    // at +54 even when no token price is offered, and its price must stay beside it at +65. A
    // coins-only card has its button at +116 and its price at +128.
    if (rows.coinShown) row(rows.coin, starty + (rows.tokens ? 65.0f : 128.0f));
    if (rows.tokenShown) row(rows.token, starty + 128);
}

// Rows that are not drawn are left out, so the percentage, the countdown and the sale ribbon
// appear only with a sale price the player can see.
bool StoreView::PriceRows::saleShown() const {
    return (coinShown && coin.shown != coin.normal) || (tokenShown && token.shown != token.normal);
}

void StoreView::drawSaleMarks(const PriceRows& rows, const Rect& card, float starty) {
    if (!rows.saleShown()) return;
    // A starting value for the minimum. The return above ensures that at least one of the two
    // blocks below runs and sets both the ratio and the time left.
    double ratio = 2;
    std::int64_t left = 0;
    if (rows.coinShown && rows.coin.shown != rows.coin.normal) {
        // When both currencies are on sale the lower ratio is the one printed: coins at 0.8 and
        // tokens at 0.5 give "50%".
        ratio = std::min(ratio, rows.coin.ratio);
        left = rows.coin.secsLeft;
    }
    if (rows.tokenShown && rows.token.shown != rows.token.normal) {
        ratio = std::min(ratio, rows.token.ratio);
        // Overwriting the coin row's time loses nothing: both rows were priced from the same item
        // entry at the same instant, so their windows are equal.
        left = rows.token.secsLeft;
    }
    const Rect mark =
        drawImage(card.x + 150, card.yMax() - 10, loadImage("store_arr1"), TextAnchor::LowerLeft);
    // This is the share of the normal price still to pay, not the amount taken off, rounded down:
    // 755 instead of 1000 reads "75%".
    Label(mark, std::to_string(static_cast<int>(std::floor(100 * ratio))) + "%", Color::white(), 26,
          TextAnchor::MiddleCenter);
    Label(Rect{card.x, starty, 300, 34}, countdownText(left), Color::black(), 26,
          TextAnchor::UpperLeft);
}

// ---- Owned items -----------------------------------------------------------------------------

bool StoreView::ownsSuitItem(const std::string& id) {
    const std::vector<std::string> p = TextTable::splitAt(id, "-");
    const int c = charOf(id);
    if (c < 0) return false;
    // Builds the key of ownedSuit from the item id. A plain character is stored under "A-" and its
    // number, so "UC-7" looks up "A-7"; a costume id just loses its first piece, so "SC-E-7" looks
    // up "E-7".
    const std::string key =
        p.size() < 3 || p[0] == "UC" ? "A-" + std::to_string(c) : id.substr(p[0].size() + 1);
    const auto it = GameData::ownedSuit.find(key);
    // The leading "0" keeps the parsed text from being empty when the entry is missing or blank,
    // which then counts as not owned.
    return wholeOf("0" + (it != GameData::ownedSuit.end() ? it->second : std::string())) >= 1;
}

int StoreView::ownedToolCount(const std::string& id) {
    const std::string kind = MyAppStore::getToolID(id);
    // Tools are counted per kind, not per item id. An id without a kind, or a tool list that is
    // not there yet, counts as none held.
    if (kind.empty() || !GameData::ownedTool) return 0;
    const auto it = GameData::ownedTool->find(kind);
    return it != GameData::ownedTool->end()
               ? static_cast<int>(std::clamp<long long>(wholeOf(it->second), 0, 1'000'000))
               : 0;
}

void StoreView::buy(const std::string& pay, const std::string& id) {
    playSound("Effect 00003");
    // No balance is changed here; the request goes out and the cards show the result on a later
    // pass. Without a Globals instance the tap makes its sound and nothing is requested.
    if (Globals::delegates() != nullptr) Globals::delegates()->requestShopby(pay, id);
}

// ---- Atlas sprites ---------------------------------------------------------------------------

engine::AtlasPtr StoreView::charAtlas(int charId, int suit) {
    return ViewBase::findAtlas(runtime(), Char::getAtlasName(charId, suit), GameData::getSuit(suit),
                               std::nullopt);
}

// ---- The cards -------------------------------------------------------------------------------

int StoreView::drawGPSuitItem(const std::string& id, int position) {
    const float starty = kCardStep * static_cast<float>(position);
    const std::vector<std::string> p = TextTable::splitAt(id, "-");
    const bool isChar = p.size() < 3 || p[0] == "UC";
    const int c = charOf(id);
    const Rect card =
        drawImage(5, starty, loadImage(isChar ? "store_prod_bg1" : "store_prod_bg1_xms"));
    // Taken before the early returns, so the caller gets the card's full height even when the rest
    // of the card is not drawn.
    const int bottom = static_cast<int>(card.yMax());
    if (c < 0) return bottom;
    // Reading p[1] relies on isChar being false, which means the id has at least three pieces. For
    // "SC-E-7" it is "E".
    const int suit = isChar ? 0 : GameData::getSuitID(p[1]);
    // Alternates between pictures 1 and 2 about every 0.32 seconds. The 0.8 per position puts
    // neighbouring cards out of step: at 0.1 seconds card 0 has floor(0.31) = 0 and shows 1, card
    // 1 has floor(1.11) = 1 and shows 2.
    const int n =
        static_cast<int>(std::floor(0.8 * position + 3.1 * runtime().clock().seconds())) % 2 + 1;
    const std::string sprite = "player" + twoDigits(c + 1) + "_w01a_" + std::to_string(n) + "@2x";
    // If the picture cannot be drawn the card ends here, without prices or buttons, so an item
    // cannot be bought while its picture is missing.
    if (!drawAtlasPicture(charAtlas(c, suit), sprite, card.x + 5, starty, TextAnchor::UpperLeft,
                          0.85f))
        return bottom;
    drawFrameImage(card.x + 194, starty + 7, "store_player", c, 3, 14);
    // The list must be tested before front() is called on it. Its first card is shown with the
    // image numbered one higher: 4 loads "card_5".
    if (isChar && !Constants::_CHAR_OPEN_CARD_[static_cast<std::size_t>(c)].empty()) {
        const int first = Constants::_CHAR_OPEN_CARD_[static_cast<std::size_t>(c)].front();
        drawImage(card.x + 128, starty + 98, "card_bg", 0, 0.4f, TextAnchor::UpperLeft);
        drawImage(card.x + 130, starty + 100,
                  loadImage("card_" + std::to_string(first + 1), "card"), 0, 0.4f,
                  TextAnchor::UpperLeft);
    }
    const PriceRows rows = priceRows(id, true, true, false);
    const bool owned = ownsSuitItem(id);
    // An owned item gets plain images in place of the buttons, so it shows its prices but takes no
    // tap.
    if (owned) {
        drawImage(card.x + 420, starty, "store_btn_buy3");
        if (rows.coinShown) drawImage(card.x + 220, starty + 54, "store_coin_buy2");
        if (rows.tokenShown) drawImage(card.x + 220, starty + 116, "store_ingot_buy2");
    } else {
        // The balance is compared with the price in force, so 800 coins are enough for an item at
        // 1000 while its sale price is 750.
        if (rows.coinShown && Button(card.x + 220, starty + 54, "store_coin_buy1",
                                     GameData::ownedCoin >= wholeOf(rows.coin.shown)))
            buy("R", id);
        if (rows.tokenShown && Button(card.x + 220, starty + 116, "store_ingot_buy1",
                                      GameData::ownedToken >= wholeOf(rows.token.shown)))
            buy("T", id);
    }
    drawPrices(rows, card.x, starty);
    drawSaleMarks(rows, card, starty);
    // One ribbon at most on an item not owned, and the sale ribbon goes before the one fixed to
    // these two ids. It is drawn after the buttons and prices.
    if (!owned && rows.saleShown())
        drawImage(card.x + 420, starty, "store_btn_buy5");
    else if (!owned && (id == "SC-E-7" || id == "UC-41"))
        drawImage(card.x + 420, starty, "store_btn_buy6");
    return bottom;
}

int StoreView::drawGPVehicleItem(const std::string& id, int position) {
    const float starty = kCardStep * static_cast<float>(position);
    const int c = charOf(id);
    const Rect card = drawImage(5, starty, loadImage("store_prod_bg2"));
    const int bottom = static_cast<int>(card.yMax());
    if (c < 0) return bottom;
    const int n =
        static_cast<int>(std::floor(0.8 * position + 3.1 * runtime().clock().seconds())) % 2 + 1;
    const engine::AtlasPtr atlas = charAtlas(c, 0);
    const std::string who = "player" + twoDigits(c + 1);
    // Only the first picture decides whether the card goes on; the result of the "_car_" picture
    // below is ignored, so its absence leaves just a gap.
    if (!drawAtlasPicture(atlas, who + "_moto_02a_" + std::to_string(n) + "@2x", card.x + 60,
                          starty + 100, TextAnchor::MiddleCenter, 0.75f))
        return bottom;
    drawAtlasPicture(atlas, who + "_car_02a_" + std::to_string(n) + "@2x", card.x + 155,
                     starty + 100, TextAnchor::MiddleCenter, 0.75f);
    drawFrameImage(card.x + 194, starty + 7, "store_player", c, 3, 14);
    Label(Rect{card.x + 219, starty + 57, 275, 60}, vehicle_msg, kCaptionColor, 22,
          TextAnchor::UpperLeft);
    const PriceRows rows = priceRows(id, true, true, false);
    const bool owned = GameData::ownedVehicle[static_cast<std::size_t>(c)] == 1;
    if (owned) {
        drawImage(card.x + 420, starty, "store_btn_buy4");
        if (rows.coinShown) drawImage(card.x + 220, starty + 54, "store_coin_buy2");
        if (rows.tokenShown) drawImage(card.x + 220, starty + 116, "store_ingot_buy2");
    } else {
        // Shared by both currencies. A vehicle is requested only when char_suits has something for
        // its character; otherwise the tap opens the "vehicle_buy" notice. That path plays the tap
        // sound itself because it does not pass through buy.
        const auto tap = [&](const char* pay) {
            if (!GameData::char_suits(c).empty()) {
                buy(pay, id);
                return;
            }
            playSound("Effect 00003");
            SystemMsgView::create(REQUEST_API::getString("vehicle_buy"), {"ok"}, {""});
        };
        if (rows.coinShown && Button(card.x + 220, starty + 54, "store_coin_buy1",
                                     GameData::ownedCoin >= wholeOf(rows.coin.shown)))
            tap("R");
        if (rows.tokenShown && Button(card.x + 220, starty + 116, "store_ingot_buy1",
                                      GameData::ownedToken >= wholeOf(rows.token.shown)))
            tap("T");
    }
    drawPrices(rows, card.x, starty);
    drawSaleMarks(rows, card, starty);
    if (!owned && rows.saleShown())
        drawImage(card.x + 420, starty, "store_btn_buy5");
    else if (!owned && c == 34)
        drawImage(card.x + 420, starty, "store_btn_buy6");
    return bottom;
}

int StoreView::drawGPToolItem(int toolIndex, int position) {
    const float starty = kCardStep * static_cast<float>(position);
    const Rect card = drawImage(5, starty, loadImage("store_prod_bg1"));
    const int bottom = static_cast<int>(card.yMax());
    const std::string id = MyAppStore::getStoreDiceID(toolIndex);
    // An index without a store id leaves an empty card, and the price lookup below is never asked
    // about an empty id.
    if (id.empty()) return bottom;
    drawFrameImage(card.x + 194, starty + 7, "store_dice", toolIndex, 1, 4);
    drawImage(card.x + 10, starty + 15,
              toolIndex % 2 == 0 ? "store_dice_odd" : "store_dice_double");
    const PriceRows rows = priceRows(id, true, false, true);
    const int count = ownedToolCount(id);
    if (count != 0)
        Label(Rect{card.x + 130, starty + 115, 90, 36}, "x" + std::to_string(count), Color::black(),
              28, TextAnchor::UpperLeft);
    if (Button(card.x + 220, starty + 116, "store_coin_buy1",
               GameData::ownedCoin >= wholeOf(rows.coin.shown))) {
        // The limit is checked after the tap, not in the button's condition, so a player at the
        // limit is told which tool is full.
        if (count >= kToolLimit) {
            playSound("Effect 00003");
            const std::string name[] = {Globals::decodeItemIDName(id)};
            SystemMsgView::create(Game::combine(REQUEST_API::getString("ticket_full"), name),
                                  {"ok"}, {""});
        } else {
            buy("R", id);
        }
    }
    drawPrices(rows, card.x, starty);
    drawSaleMarks(rows, card, starty);
    return bottom;
}

int StoreView::drawGPCoinItem(int position) {
    const float starty = kCardStep * static_cast<float>(position);
    const Rect card = drawImage(5, starty, loadImage("store_prod1_coin30"));
    // The id names what is bought and the pay code what is spent: "R-300000" is the coin pack,
    // paid for with "T". It has no owned state and no holding limit.
    const std::string id = "R-" + std::to_string(ITEM_COIN_MONEY[0]);
    const PriceRows rows = priceRows(id, false, true, true);
    if (Button(card.x + 220, starty + 116, "store_ingot_buy1",
               GameData::ownedToken >= wholeOf(rows.token.shown)))
        buy("T", id);
    drawPrices(rows, card.x, starty);
    drawSaleMarks(rows, card, starty);
    return static_cast<int>(card.yMax());
}

int StoreView::drawGPTicketItem(int map, int position) {
    const float starty = kCardStep * static_cast<float>(position);
    const Rect card = drawImage(5, starty, loadImage("store_prod_bg1"));
    const int bottom = static_cast<int>(card.yMax());
    // Keeps the map number inside the range before it is used as an index into ownedMaps and as a
    // frame number.
    if (map < 0 || map >= Constants::_VALID_LEVELS_) return bottom;
    const std::string id = "M-" + std::to_string(map);
    drawFrameImage(card.x + 194, starty + 7, "store_ticket_name", map, 1,
                   static_cast<float>(Constants::_VALID_LEVELS_));
    drawImage(card.x + 10, starty + 15, loadImage("loginPrize", "daily"));
    drawTintFrameImage(card.x + 30, starty + 45, loadImage("load_3", "menu"), map, 6, 5, 0, 0.8f,
                       TextAnchor::UpperLeft, ticketColor);
    const int held = GameData::ownedMaps[static_cast<std::size_t>(map)];
    if (held != 0)
        Label(Rect{card.x + 130, starty + 115, 90, 36}, "x" + std::to_string(held), Color::black(),
              28, TextAnchor::UpperLeft);
    const PriceRows rows = priceRows(id, true, false, true);
    if (Button(card.x + 220, starty + 116, "store_coin_buy1",
               GameData::ownedCoin >= wholeOf(rows.coin.shown))) {
        if (held > kTicketLimit) {
            playSound("Effect 00003");
            const std::string name[] = {SYSTEM_MSG::msgType(_SYS_TEXT_MAP_NAME_, map)};
            SystemMsgView::create(Game::combine(REQUEST_API::getString("ticket_full"), name),
                                  {"ok"}, {""});
        } else {
            buy("R", id);
        }
    }
    drawPrices(rows, card.x, starty);
    drawSaleMarks(rows, card, starty);
    // These two maps carry a ribbon only while no sale price is shown. Tickets have no owned form,
    // so holding some does not hide it.
    if (!rows.saleShown() && (id == "M-25" || id == "M-26"))
        drawImage(card.x + 420, starty, "store_btn_buy6");
    return bottom;
}

}  // namespace game
