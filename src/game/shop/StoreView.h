#pragma once
// StoreView: the shop screen. Characters, costumes, vehicles, dice tools and the coin pack
// on tabs, two cards to a scroll page; the balances; the money bag, which offers a
// rewarded video for free coins or tokens at most twice a day; the offer wall; and the
// button that resends earn logs that failed to go out. It opens above the view that called
// it and goes back to it when it closes. Every purchase, price and balance is the online
// layer's (Globals): the cards only show them and hand a tap to Globals::requestShopby.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/sprite/Atlas.h"
#include "game/shell/BasicView.h"
#include "game/shell/ShellScreens.h"

namespace game {

// The price of one currency of an item as the shop shows it: the normal price, the sale
// price inside the item's sale window, and the window's clock. Prices are decimal texts,
// "0" where the item is not offered in that currency.
struct ShopPrice {
    std::string normal;         // MyAppStore::payby(pay, false, id)
    std::string sale;           // the sale price; the normal one when the list has none
    std::string shown;          // sale while the sale is on, else normal
    double ratio = 1;           // sale / normal; 1 when normal is 0
    bool onSale = false;        // the window is open: toStart <= 0 and secsLeft > 0
    std::int64_t toStart = 0;   // whole seconds until "StartTime" (0 without an entry)
    std::int64_t secsLeft = 0;  // whole seconds until "EndTime" (0 without an entry)
};

class StoreView : public BasicView, public ScreenView {
    ENGINE_BEHAVIOUR(StoreView, BasicView)

public:
    enum PAGE { CHARS = 0, MAPS = 1, TOOLS = 2, SUITS = 3, VEHICLES = 5 };
    static constexpr int ITEM_COIN_MONEY[] = {300000, 900000};  // only the first is offered
    static constexpr float kCardStep = 190;                     // the two cards of a page

    static StoreView* _staticView;
    static StoreView* delegates() { return _staticView; }
    // Adds the shop to the shared play object when there is none, then opens it on the tab
    // the code picks (pageForSpotlight).
    static void create(int spotlight);
    static void create() { create(-1); }
    void openScreen(int mode) override { expireView(mode); }
    void expireView(int spotlight);  // the opening
    void OnPressKeyBack() override;  // the back key and "exit": leaves

    // ---- rules ----
    static PAGE pageForSpotlight(int spotlight);
    static std::vector<int> pageOrder(bool hasSuits);
    static int hintTag(int page);  // the daily hint of a tab; -1 for the tools tab
    static int pageCount(int items) { return (items + 1) / 2; }
    // The daily hint of that tag: true, and stamped now, when not yet shown today.
    static bool CheckPageHint(int tag);
    // The money bag may offer a video today: true, and stamped now, when fewer than two
    // videos were granted today.
    static bool CheckPageHint_MoneyBag();
    static void addMoneyBagCount();  // a shop video granted its reward
    // The price block of one currency ("R" coins, "T" tokens) of an item at nowMs.
    static ShopPrice priceOf(const std::string& pay, const std::string& itemId, std::int64_t nowMs);
    static std::string countdownText(std::int64_t secsLeft);  // "{0}days {1}:{2}:{3}"
    // The card ids the tab lists, in order, for the tools tab the five of its three pages.
    std::vector<std::string> cardIds() const;

    void selectPage(int p);  // a tab tap
    void nextPage();         // the lower arrow
    void previousPage();     // the upper arrow
    void tapMoneyBag();
    void tapTicket();
    void tapOfferWall();
    void tapLostLog();
    // The money-bag popup as a notice with that text (the online layer's reward report).
    void pageHintMB(const std::string& text);
    void showRewardedVideoAd();
    void LoadRewardedVideoAd();
    void onVideoEvent(const engine::AdEvent& e);  // the shop's rewarded video

    static std::string rewardedUnitId;  // the shop's rewarded-video unit (configuration)
    std::string Set_PlacementName = "StoreView";

    int page = CHARS;
    std::vector<int> pages;
    int spotlight = -1;
    std::vector<std::string> show_sale_chars;
    std::vector<int> scroll_index;
    bool _only_ticket_mode = false;
    int scroll_id = 0;
    int scroll_page = 0;
    Vector2 scroll_arr_1{503, 158};
    Vector2 scroll_arr_2{503, 600};
    Rect scrollFrame{295, 200, 650, 400};
    Vector2 contentSize{600, 400};
    Vector2 itemSize{600, 1};
    std::string speakText;
    Rect speakFrame{47, 415, 180, 110};
    Color textColor{0.68235296f, 0.16078432f, 0.32941177f, 1};
    std::string vehicle_msg;
    Vector2 tokenPos{360, 105};
    Vector2 rtokenPos{583, 105};
    Color ticketColor{1, 1, 1, 0.7f};
    int ani_count = 0;
    float deltaTime = 0;
    int avi_cnt = 0;
    bool _pageHintClicked = false;
    std::string _pageHintMsg;
    int _selectCharId = 0;
    bool _pageHintClicked_MB = false;
    std::string _pageHintMsg_MB;
    int _pageHintMsgType_MB = 0;
    bool rewardedAd = false;
    bool getRewardDone = false;
    bool videoShowing = false;  // the shop's video is up (its events are the shop's)

    // ---- the item cards (StoreView_items.cpp); each returns the card's bottom ----
    int drawGPSuitItem(const std::string& id, int position);
    int drawGPVehicleItem(const std::string& id, int position);
    int drawGPToolItem(int toolIndex, int position);
    int drawGPCoinItem(int position);
    int drawGPTicketItem(int map, int position);
    void buy(const std::string& pay, const std::string& id);  // a purchase tap
    static bool ownsSuitItem(const std::string& id);
    static int ownedToolCount(const std::string& id);

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void fillPage();  // show_sale_chars, scroll_index and scroll_page of the tab
    void openHint(int tag);
    void drawPopups();
    void drawCards();
    void takeAdverts(bool take);
    // The price rows of a card: its coins and tokens rows, each drawn when offered (or always).
    struct PriceRows {
        ShopPrice coin, token;
        bool coins = false, tokens = false;          // the card's currencies
        bool coinShown = false, tokenShown = false;  // offered (or always drawn)
        bool saleShown() const;                      // a shown price differs from its normal one
    };
    static PriceRows priceRows(const std::string& id, bool coins, bool tokens, bool alwaysShow);
    void drawPrices(const PriceRows& rows, float cardX, float starty);
    void drawSaleMarks(const PriceRows& rows, const Rect& card, float starty);
    engine::AtlasPtr charAtlas(int charId, int suit);
    bool adsTaken_ = false;
    float lastScrollY_ = 0;
};

}  // namespace game
