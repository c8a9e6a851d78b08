#pragma once
// The bank square's dialogs: the ATM (ATMView), which moves money between a seat's cash
// and deposit, and the bank counter (BankView) that follows it when the seat stopped on
// the square, where a loan is taken or repaid (LoanView.h). Only human seats open them; a
// computer seat decides at the bank by itself.

#include <string>

#include "game/shell/BasicView.h"

namespace game {

// The bank's lines: entries of the text family _SYS_TEXT_BANK_.
enum SPEAK_INDEX : int {
    WELCOME_ATM = 0,
    ATM_DEPOSIT = 1,
    ATM_BYE = 2,
    WELCOME_BANK = 3,
    CHOSE_SERVICE = 4,
    ENTER_LOAN_AMOUNT = 5,
    LOAN_COMPLETE = 6,
    LOAN_REMIND = 7,
    REPAY_COMPLETE = 8,
    BANK_BYE = 9,
    BANK_WITHDRAW_DISABLE = 10,  // the ATM only
};

// The loan ceiling: the whole part of the starting money x 1.8, in single precision.
int loanCeiling();

// A bank dialog's current line: setSpeakIdx shows it and, at WELCOME_BANK and
// LOAN_COMPLETE, moves on to the next one after 2.4 s ("nextSpeak").
class BankSpeaker : public BasicView {
    ENGINE_BEHAVIOUR(BankSpeaker, BasicView)

public:
    static constexpr double kSpeakStep = 2.4;
    int speakIndex = 0;
    std::string message;
    void setSpeakIdx(int idx);
    void nextSpeak();
};

class ATMView : public BankSpeaker {
    ENGINE_BEHAVIOUR(ATMView, BankSpeaker)

public:
    static ATMView* _ATMView;
    static ATMView* delegates() { return _ATMView; }
    static void create();  // for the current seat
    void expireView();
    void done();  // the seat's purses take the split; the dialog exits

    int total = 0;               // cash + deposit when opened
    int cash = 0;                // the split being edited
    int deposit = 0;             //
    int limit = 0;               // the highest cash allowed
    int lowest = 0;              // the lowest: 0, or the cash when it was below 0 (a debt)
    bool enterBank = false;      // the bank counter follows
    bool closeWithdraw = false;  // withdrawing is barred
    Rect cashFrame{286, 214, 234, 40};
    Rect depositFrame{286, 390, 234, 40};
    Rect sliderFrame{120, 288, 528, 72};

    void setCash(int value);  // kept within lowest and limit; the deposit takes the rest

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class BankView : public BankSpeaker {
    ENGINE_BEHAVIOUR(BankView, BankSpeaker)

public:
    static BankView* _BankView;
    static BankView* delegates() { return _BankView; }
    static void create();  // after the ATM
    void expireView();
    void leave();              // the exit button: the walk goes on
    void openLoan(bool loan);  // a loan (true) or a repayment (false) on the loan screen

    bool canLoan = false;
    bool canRepay = false;
    bool enterBank = false;  // a loan screen follows
    Rect dialogFrame{408, 206, 202, 108};

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
