#pragma once
// PlayDiceView: the dice prompt. It throws the dice for the seat whose turn it is and turns
// the faces into the steps to walk: a normal throw, where the seat's vehicle decides how
// many dice fly (a human may choose to throw fewer), or the forced throw of the control-dice
// cards, whose faces always add up to the chosen total. The odd-dice and even-dice items
// restrict the faces of one normal throw.
//
// One view serves one throw: the play controller destroys it when the walk starts, and its
// destroy hook takes the flying dice (board `Dice` components it made) with it. The next
// throw makes a fresh view.

#include <array>
#include <functional>

#include "engine/core/Ref.h"
#include "game/board/Dice.h"
#include "game/shell/BasicView.h"

namespace game {

class Char;

class PlayDiceView : public BasicView {
    ENGINE_BEHAVIOUR(PlayDiceView, BasicView)

public:
    static PlayDiceView* _PlayDiceView;  // the one instance while it exists
    static PlayDiceView* delegates() { return _PlayDiceView; }

    static constexpr int kMaxForcedTotal = 18;  // three sixes

    // Adds the view when missing and prepares the throw of that character's seat: step -1
    // is a normal throw, 1 to 18 a forced total. Any other total has no faces; it is
    // logged and brought into 1..18 so the turn still goes on.
    static void create(int charId, int step);
    void expireView(int charId, int step);

    void startWalkRollDice();  // the dice fly (also a timed call by name)
    void desiceDice();         // the steps: the sum of the faces of the dice that exist
    void startRollDice();      // the sound, the flights and the seat's throw
    void endOfDice();          // one die has landed
    void chooseDice(int i);    // the human's button i: dice 0..i fly

    // ---- the throw's rules ----
    // How many dice a forced total needs: 3 from 13, 2 from 7, else 1.
    static int forcedDiceCount(int total);
    // Faces of n dice adding up to total, each drawn with `draw` (1..6) until the rest can
    // still be reached by the dice after it.
    static std::array<int, 3> forcedFaces(int total, int n, const std::function<int()>& draw);
    // Faces of n dice of a normal throw under a dice mode (_DICE_ODD_, _DICE_EVEN_ redraw
    // the faces of the other parity).
    static std::array<int, 3> normalFaces(int n, int diceMode, const std::function<int()>& draw);
    // The choice buttons a human seat gets: 3 in a car, 2 on a motorbike, else 1.
    static int choiceButtons(const Char& seat);

    bool waitsForChoice() const { return waitChoice_ && !isRolling; }
    int diceCount() const { return diceCount_; }  // dice prepared for this throw

    // ---- fields, in the design's order ----
    engine::Ref<Char> c;  // the throwing seat
    int step = -1;        // -1 a normal throw, or the forced total
    std::array<int, 3> dice{};
    std::array<engine::Ref<Dice>, 3> imgDice;  // the flying dice; empty until thrown
    bool isRolling = false;
    int endNum = 0;
    bool doGoWalk = false;
    int play_dice_xspc = 268;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    // What a die asks of the prompt.
    class Host : public DiceHost {
    public:
        explicit Host(PlayDiceView& view) : view_(view) {}
        int viewWidth() const override { return view_.screenWidth; }
        int viewHeight() const override { return 640; }
        float screenHeight() const override { return static_cast<float>(view_.screenHeight); }
        void endOfDice(Dice&) override { view_.endOfDice(); }

    private:
        PlayDiceView& view_;
    };

    void makeDice(int count);
    int existingDice() const;

    Host host_{*this};
    bool waitChoice_ = false;
    int diceCount_ = 0;
};

}  // namespace game
