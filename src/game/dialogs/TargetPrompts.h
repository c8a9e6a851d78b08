#pragma once
// The four small prompts in which a human player picks the target of a card or the way to
// walk. Each draws in the 960 x 640 design space with no transition and no click sound,
// ignores the back key, and hands its answer to the play controller (DialogPlay):
//
//   SelectCharView     a seat, for a card aimed at a player        -> selectChar(id)
//   SelectDiceView     a total of 1 to 6 or 1 to 12 (control dice) -> endSelectDiceEvent(total)
//   SelectDirView      a road direction at a fork                  -> the walk goes on
//   AskSelectCardView  a counter card, or the card a robbery takes -> hitBack(card) / the line
//
// The player, dice and card prompts stay on the play object after closing and are filled
// again by the next create; the direction prompt destroys itself whenever it is disabled,
// so every fork builds a new one. Computer seats never see them.

#include <vector>

#include "game/data/CGPoint.h"
#include "game/shell/BasicView.h"

namespace game {

// What the card prompt asks for.
enum ASK_SELECT_CARD : int {
    _ASK_HITBACK_CARD_ = 0,  // a hit seat's counter card, or none
    _ASK_ROB_CARD_ = 1,      // the card the current seat takes from another
};

class SelectCharView : public BasicView {
    ENGINE_BEHAVIOUR(SelectCharView, BasicView)

public:
    static SelectCharView* _SelectCharView;
    static SelectCharView* delegates() { return _SelectCharView; }

    static constexpr float play_selectchar_title_ypos = 40;
    static constexpr float play_selectchar_charb_xspc = 188;
    static constexpr float play_selectchar_charb_pos = 124;
    static constexpr float kFaceScale = 0.8f;

    // Opens the prompt offering every seat of the game but those in invalidArr.
    static void create(const std::vector<int>& invalidArr);
    void expireView(const std::vector<int>& invalidArr);

    // The top-left corner of frame i of n on a board of that rectangle.
    static Vector2 framePosition(const Rect& board, int i, int n);

    void pick(int charId);  // a face tapped
    void cancel();          // the close button

    std::vector<int> enableId;  // the seats offered, in turn order
    Color boardColor{1, 1, 1, 0.5f};

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override {}
    void OnDestroy() override;
};

class SelectDiceView : public BasicView {
    ENGINE_BEHAVIOUR(SelectDiceView, BasicView)

public:
    static SelectDiceView* _SelectDiceView;
    static SelectDiceView* delegates() { return _SelectDiceView; }
    static constexpr double kDiceDelay = 0.4;  // from the choice to the throw

    static void create(int maxdice);
    static void create() { create(6); }
    void expireView(int dice);

    // The top-left corner of face j on a sheet of that size (3 x 4 faces), in whole units.
    static Vector2 facePosition(int j, int maxdice, Vector2 sheet);

    void choose(int j);  // face j (total j + 1)
    void doDice();       // the card is spent and the dice thrown (by name, 0.4 s later)
    void cancel();
    void close();  // closes without an answer (the controller's dice end)

    int maxdice = 6;
    int pressedDice = -1;  // the face chosen, -1 none
    Color btnAlphaColor{1, 1, 1, 0.5f};

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override {}
    void OnDestroy() override;
};

class SelectDirView : public BasicView {
    ENGINE_BEHAVIOUR(SelectDirView, BasicView)

public:
    static SelectDirView* _SelectDirView;
    static SelectDirView* delegates() { return _SelectDirView; }

    // Opens the direction prompt for the current seat (a new view every time).
    static void create();
    void expireView();

    // The ways offered at a cell for a seat facing `facing`: every road direction but the
    // way back, in the order given.
    static std::vector<int> offeredDirections(const std::vector<int>& roads, int facing);

    void choose(int dir);

    std::vector<int> dirs;      // DIR_ID of the arrows
    std::vector<Vector2> poss;  // their top-left corners, same order

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override {}
    void OnDisable() override;  // destroys the view
    void OnDestroy() override;
};

class AskSelectCardView : public BasicView {
    ENGINE_BEHAVIOUR(AskSelectCardView, BasicView)

public:
    static AskSelectCardView* _AskSelectCardView;
    static AskSelectCardView* delegates() { return _AskSelectCardView; }

    static void create(const std::vector<int>& cards, int fromCharid, ASK_SELECT_CARD mode);
    void expireView(const std::vector<int>& cards, int fromCharid, ASK_SELECT_CARD mode);

    static float scaleFor(std::size_t count);  // 1 up to 3 cards, down to 0.5 from 8
    int cardStep() const;                      // whole(scale x 150)

    void pick(int card);
    void cancel();  // the counter-card mode's close button: no counter card

    std::vector<int> cards;
    int fromCharid = -1;
    ASK_SELECT_CARD ask_mode = _ASK_HITBACK_CARD_;
    float scale = 1;

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override {}
    void OnDestroy() override;
};

}  // namespace game
