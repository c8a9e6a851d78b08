#pragma once
// ConsumeCardStoreView: the card shop a human player opens during play (the information
// board's store button, the card hand dialog's shop button). It sells the twelve cards of
// MyAppStore::getCardsForSale for tokens and hands out cards the player owns in stock.
//
// A card bought or taken here goes into the current seat's hand at once and onto the
// pending list: the server confirms the visit later. The visit's uses and purchases wait
// in the online layer's buffers and go out when the shop closes; each confirmed card
// leaves the pending list (removeToTempBag), and a failed send takes every pending card
// back out of the hand (clearUnUploadTempBag). The pending list outlives the view; the
// online layer reaches it through the CardShopPending service this view installs.
//
// Prices are for display and for the button's state only: the server prices and charges
// every purchase. A card's token price is its sale price only inside its sale window, else
// its normal price; a price the shop list lacks falls back to the fixed price table.

#include <optional>
#include <string>
#include <vector>

#include "game/shell/BasicView.h"

namespace game {

class Char;

class ConsumeCardStoreView : public BasicView {
    ENGINE_BEHAVIOUR(ConsumeCardStoreView, BasicView)

public:
    static ConsumeCardStoreView* _instance;
    static ConsumeCardStoreView* delegates() { return _instance; }
    // The cards handed out and not yet confirmed; none until the first card, and none
    // again after a rollback.
    static std::optional<std::vector<int>> _ccstore;

    static constexpr int kCells = 12;

    // Adds the view to the shared play object when missing and opens a new visit.
    static void create();
    void expireView();

    // The pending list (static: it works with the shop closed).
    static bool addToTempBag(int card);  // false when the hand is full or there is no seat
    static bool addToBag(int card);
    static void removeToTempBag(int card);
    static bool clearUnUploadTempBag();

    // The token price of a card: the sale price inside its sale window, else the normal
    // price; never 0 for a card on sale here.
    static int cardTokenPrice(int card);
    // Whether the shop list's sale window of an item is open at the local stamp now.
    static bool saleOn(const std::string& itemId, long long now);

    void selectCell(int i);
    void pressBilling_Token();
    void pressClose();
    void pressStore();  // the shop screen on its tools tab

    int tokensLeft() const;  // owned tokens less this visit's cost, never below 0
    bool buyEnabled() const;
    int selectedCard() const;

    int select_card = 0;
    int select_card_token = 0;
    bool consumed = false;
    int cost = 0;
    Vector2 _boardPoint{480, 320};

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    static Char* currentSeat();
    static void refreshHand();
    static void installPending();
    void click() { playSound("Effect 00003"); }
    Rect board_;
};

}  // namespace game
