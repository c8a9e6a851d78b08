#pragma once
// MainInfoView: the information board that stays on screen through the whole of play. It
// draws the date line and price index at the top left, the current seat's money bar, face
// and name at the bottom, and, while the current human seat has control, the action panel
// at the right edge (card, stock, information, card shop and system buttons, the dice
// button and the odd and even dice items). It also carries the system and stock pop-ups,
// the OK and cancel bar of a cell choice, the step count of a walk and a board figure's
// speech picture.
//
// The play controller adds the one instance to the play object when the play scene comes
// up and never removes it; it draws only in the PLAY state and once a seat has been shown
// (updateCharInfo). The root controller plays every sound relay through it (by its class
// name), and it is the runtime's DiceItemBoard, which the owned-items loader hands the dice
// item counts to. The play controller and the dialogs give the player control with
// openUserMainBar and take it away with closeUserMainBar; other parts write the usable
// flags below directly.

#include <string>

#include "engine/core/Ref.h"
#include "game/data/DiceItemBoard.h"
#include "game/shell/BasicView.h"

namespace game {

class Char;

class MainInfoView : public BasicView, public DiceItemBoard {
    ENGINE_BEHAVIOUR(MainInfoView, BasicView)

public:
    static MainInfoView* _MainInfoView;  // the one instance while it exists
    static MainInfoView* delegates() { return _MainInfoView; }

    // ---- refreshes and control ----
    void updateCharInfo();    // the current seat, its money texts and the stock images
    void updateRound();       // the date text, the price index and the holiday flag
    void openUserMainBar();   // the player has control: panel, taps and scrolling on
    void closeUserMainBar();  // control taken away: panel, taps and scrolling off
    void closeUserBar();      // the panel off, the board left as it is
    void showMask();          // the same as closeUserBar
    void hiddenMask() {}      // changes nothing drawn or usable
    void enableAIBar() {}     // changes nothing drawn or usable
    void disableAIBar() {}    // changes nothing drawn or usable
    bool showOX() const { return _showOX; }
    void setShowOX(bool on);  // hiding the cell-choice bar makes its OK usable again
    bool enableO() const { return _enableO; }
    void setEnableO(bool on) { _enableO = on; }
    bool enableX() const { return _enableX; }
    void setEnableX(bool on) { _enableX = on; }

    // ---- the pop-ups' actions and the screens the panel opens ----
    void pressLoad();                             // the load screen
    void pressSave();                             // the save screen
    void pressBackToMenu();                       // asks first, then backToMenu
    void backToMenu();                            // the main menu (the confirmation's "ok")
    void intoStockView(const std::string& mode);  // the stock list ("buysale")
    void openDetailInfo();                        // the detail information panel
    void openCardStore();                         // the consumable card shop
    void openLottery();                           // the lottery tickets, chosen automatically
    void useDiceItem(const std::string& itemId);  // "TL-DO" or "TL-DE" through the online layer

    // DiceItemBoard: the owned odd-dice and even-dice counts.
    void setDiceItems(int odd, int even) override;

    // The right edge of the design space: 960, or the real right edge on a screen at least
    // twice as wide as high.
    float rightEdge() const;
    // The steps the walk counter shows now.
    int walkStepsShown() const;

    // ---- fields, in the design's order ----
    engine::Ref<Char> c;  // the seat shown; nothing is drawn until it is set
    std::string money = "1,000";
    std::string bank = "1,000";
    std::string property = "1,000";
    std::string gameInfo = "2012/1/1";  // the date line and the price-index line
    bool isHoliday = false;
    std::string stockimage = "info_shares";    // the stock button's picture
    std::string lstockimage = "info_stock_1";  // the stock pop-up's stock entry picture
    bool userEnabled = true;    // the human seat has control: panel drawn, back key works
    bool enableCard = true;     // the card button is usable
    bool enableStock = true;    // the stock buttons are usable
    bool enableCardDot = true;  // the card-shop button may show its "new" dot
    bool showStockMenu = false;
    bool showSystemMenu = false;
    bool _showOX = false;         // the cell-choice bar shows
    bool _enableO = true;         // its OK is usable
    bool _enableX = true;         // kept for the land-choice code; nothing drawn reads it
    float btnOscale = 1.05f;      // pulse of the usable OK
    int timer = 0;                // passes, modulo 30
    bool showCollection = false;  // a collection event runs: its counter shows
    int collected = 0;            // the counter's displayed value
    // What the counter moves toward: the running collection event's collected items, which
    // the online collection request writes here.
    int collectTarget = 0;
    int diceo = 0;           // owned odd-dice items
    int dicee = 0;           // owned even-dice items
    int npcSpeakIndex = -1;  // a board figure's speech picture, -1 none
    Rect btn_menu_pos;       // anchor of the system pop-up, fixed on the panel's first pass
    Rect btn_stock_pos;      // anchor of the stock pop-up
    Rect gameInfoRect{0, 0, 330, 55};
    Rect diceRect{0, 0, 130, 40};
    float deltaTime = 0;
    float deltaTimeSet = 0.1f;

    // The stock button's and pop-up entry's pictures for a summed unrealised gain.
    static const char* stockImageFor(double gain);
    static const char* listStockImageFor(double gain);
    // One step of the collected counter toward the target.
    static int stepCollected(int shown, int target);

protected:
    void onAwake() override;
    void onUpdate() override;  // the counter's clock and the back-key step
    void drawView() override;
    void OnPressKeyBack() override;
    void OnDestroy() override;

private:
    bool isPlayState() const;
    void closeMenus();
    void drawDateBoard();
    void drawMoneyBar();
    void drawActionPanel();
    void drawSystemMenu();
    void drawStockMenu();
    void drawCellChoice();
    void drawWalkSteps();
    void drawNpcSpeech();
    bool cardShopHasNew() const;
};

}  // namespace game
