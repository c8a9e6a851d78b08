#pragma once
// Where the owned dice items are shown: the information board's odd-dice and even-dice
// counts (MainInfoView.diceo and dicee). The board implements it and registers it as a
// runtime service; loading the owned tools hands it the counts of "DO" and "DE".

namespace game {

class DiceItemBoard {
public:
    virtual ~DiceItemBoard() = default;
    virtual void setDiceItems(int diceo, int dicee) = 0;
};

}  // namespace game
