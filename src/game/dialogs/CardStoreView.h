#pragma once
// CardStoreView: the card shop a human seat visits when it stops on a card-shop square. It
// offers 12 cards drawn from the pile at their full price in card points, buys the seat's
// own cards back at half price (a card priced 0 is not taken back), never lets the hand grow
// past the game's card limit, and on closing puts every drawn card that was not bought back
// on top of the pile in draw order. Then the walk goes on.
//
// A computer seat shops in the computer player and never opens it.

#include <string>
#include <vector>

#include "game/shell/BasicView.h"

namespace game {

class Char;

class CardStoreView : public BasicView {
    ENGINE_BEHAVIOUR(CardStoreView, BasicView)

public:
    static constexpr double kSpeakStep = 2.4;  // the greeting and refusals move on after it
    static constexpr int kOffers = 12;

    static CardStoreView* _CardStoreView;  // the one instance while it exists
    static CardStoreView* delegates() { return _CardStoreView; }

    static void create();  // for the current seat
    void expireView();

    void chooseOffer(int index);  // a tap on offered card `index`
    void chooseHand(int index);   // a tap on hand card `index`
    void buy();
    void sell();
    void pressX();  // close: the unsold draws go back on top of the pile
    void nextSpeak();
    void setSpeakIdx(int i);

    static int buyPrice(int card);   // the full price in card points; 0 for an unknown card
    static int sellPrice(int card);  // half of it, rounded down
    int shownPrice() const;          // what the price caption shows for the chosen card
    bool buyEnabled() const;         // the buy button is live
    bool sellEnabled() const;        // the sell button is live

    // The seat's hand (the very list of the seat), or an empty list without a seat.
    std::vector<int>& myCards();

    std::vector<int> storeCards;  // on offer, at most 12
    std::vector<int> noUseCards;  // every card drawn this visit and not bought, draw order
    bool isBuy = true;            // an offered card is chosen (else a hand card)
    bool isSale = true;           // the chosen hand card can be sold
    int selectedIndex = 0;
    int selectedCard = -1;  // CARD_ID of the chosen card, -1 none
    int speakIndex = 0;
    std::string message;
    std::string pointstr;    // the price caption
    std::string notForSale;  // stands for a price of 0
    std::string info;        // the chosen card's description
    Rect dialogFrame{24, 40, 190, 120};
    Rect pointFrame{744, 32, 120, 40};
    Rect infoFrame{690, 260, 254, 208};
    Rect cardsFrame{40, 470, 600, 154};
    Rect pointstrFrame{820, 196, 150, 30};
    Vector2 cardSize{118, 154};

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Char* seat() const;
    void select(int index, int card);
    void drawOffers(float t);
    void drawChosen(float t);
    void drawHand(float t);

    std::vector<int> noHand_;  // the hand without a seat
    bool closing_ = false;     // the close button was pressed: the disable hook hands back
};

}  // namespace game
