#pragma once
// CardUseView: the current human seat's hand of cards. In use mode the player picks a
// card, sees whether it can be played where the seat stands, and plays it (its
// announcement follows on the message board, whose close carries the card out). In
// discard mode, opened when the hand holds more than the game's hand limit, the player
// throws cards away until the limit is met and the dialog closes by itself.
//
// The dialog works on the seat's hand itself, so a discard here shrinks the hand. The use
// mode's shop button opens the in-play card shop (by class name: it sits above the
// dialogs), which refreshes the hand through reloadCards.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/shell/BasicView.h"

namespace game {

class BuildData;
class Char;

class CardUseView : public BasicView {
    ENGINE_BEHAVIOUR(CardUseView, BasicView)

public:
    static CardUseView* _CardUseView;
    static CardUseView* delegates() { return _CardUseView; }
    static constexpr double kExitDelay = 0.5;  // from the close to the seat's turn checks

    static void create();       // for the current seat
    static void reloadCards();  // the hand of the current seat again (after the card shop)
    void expireView();

    // Whether a card can be played by the seat where it stands (land: the land that
    // belongs to its cell, or null).
    static bool isUsable(int card, const Char& seat, const BuildData* land);
    // The card is the one already in effect (the motorbike, the car, one step).
    static bool isUsing(int card, const Char& seat);

    void selectCard(int i);
    void choose();   // OK: the card is announced
    void discard();  // discard mode: the chosen card goes
    void exit();     // closes; the seat's turn checks run 0.5 s later
    void openCardShop();

    std::vector<int>& cards();  // the seat's hand (an empty list without a seat)
    bool cardVisible(int i) const;

    bool isDiscard = false;
    int selectedIndex = 0;
    int selectedCard = -1;
    std::string info;
    bool usable = false;
    bool usingcard = false;
    int ani_count = 0;  // 0..300, one step per drawing pass: the shop button's pulse
    Rect infoFrame{406, 144, 340, 216};
    Rect cardsFrame{50, 470, 840, 154};
    Vector2 cardSize{120, 154};

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDestroy() override;

private:
    void drawHand(float t);
    float contentWidth();

    engine::Ref<Char> seat_;
    std::vector<int> none_;
};

}  // namespace game
