#pragma once
// The loan screen: a human seat coming from the bank counter takes a loan into its
// deposit, or repays its loan from its deposit, with a twelve-key pad or a slider. Loans
// carry no interest; the first borrowing starts a 30-turn deadline, and repaying the whole
// loan clears it.

#include <array>

#include "game/dialogs/AtmPad.h"
#include "game/dialogs/BankViews.h"

namespace game {

class LoanView : public BankSpeaker {
    ENGINE_BEHAVIOUR(LoanView, BankSpeaker)

public:
    static constexpr int kDeadlineTurns = 30;
    static constexpr int kKeyClear = atmpad::kKeyClear;
    static constexpr int kKeyMax = atmpad::kKeyMax;

    static LoanView* _LoanView;
    static LoanView* delegates() { return _LoanView; }
    static void create(bool loan);  // for the current seat: a loan (true) or a repayment
    void expireView(bool loan);
    void inputPad(int number);  // a key of the pad
    void done();                // the amount is booked; the screen exits

    int trade = 0;     // the amount being entered
    int cash = 0;      // the seat's cash and deposit, for reference
    int deposit = 0;   //
    int maxTrade = 0;  // the slider's top and the pad's ceiling
    int limit = 0;     // the highest amount accepted
    bool isRepay = false;
    Rect dialogFrame{232, 146, 202, 122};
    Rect tradeFrame{218, 320, 180, 40};
    Rect cashFrame{144, 466, 224, 40};
    Rect depositFrame{144, 532, 224, 40};
    Rect sliderFrame{64, 376, 356, 64};
    Color atmNumberColor{0, 0.3f, 0.5f, 1};
    Rect atmFrame{458, 138, 448, 458};
    static const std::array<Rect, 12> numberPadFrames;  // by key number

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
