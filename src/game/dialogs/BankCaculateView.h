#pragma once
// The month-end settlement: pays 10 % interest on the deposit of every living seat that
// owes no loan, shows each seat's deposit and interest, then names the month's champion,
// the seat first by total property. A tap on the champion page ends it: the game ends at
// its time limit, otherwise slot 0 is saved and the new month starts after a full-screen
// advert. It waits for that tap whoever's turn it is; while it waits the runtime counts it
// as pending (awaited input), so a headless run sees a game waiting, not a stalled one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "game/shell/BasicView.h"

namespace game {

class BankCaculateView : public BasicView {
    ENGINE_BEHAVIOUR(BankCaculateView, BasicView)

public:
    static constexpr int kSeats = 6;
    static constexpr float kInterestRate = 0.1f;

    static BankCaculateView* _BankCaculateView;
    static BankCaculateView* delegates() { return _BankCaculateView; }
    static void create();
    void expireView();
    void endBankInterestEvent();  // the tap on the champion page
    void updateHintWord();        // the next hint: days left, then the target fortune
    void checkChampion();
    // The month's interest on a deposit: the whole part of 10 % in single precision; none
    // on a deposit of 0 or less.
    static int interestOf(int deposit);

    int state = 0;  // 0 the interest page, 1 the champion page
    bool showChampion = false;
    int hintIndex = 0;  // 0 days left, 1 target fortune
    std::string hint;
    int numOfPlayer = 0;
    int speakIndex = 1;  // the next line of _SYS_TEXT_BANK_CACULATE_
    std::string message;
    std::array<int, kSeats> playerIdAry{};
    std::array<std::string, kSeats> deposit;
    std::array<std::string, kSeats> interest;
    std::vector<int> rankId;  // the seats tied at the top of the standings
    int champion = -1;
    std::string money, bank, property;  // the champion's, as "$" + amount
    bool waitingForTap = false;         // the sequence has ended; the tap ends the settlement

    Rect dialogFrame{300, 106, 600, 80};
    Rect hintFrame{506, 22, 446, 40};
    Rect depositFrame{0, 0, 180, 40};
    Rect interestFrame{0, 0, 180, 40};
    Rect win_dialogFrame{220, 48, 300, 102};
    Rect win_cashFrame{382, 252, 180, 40};
    Rect win_depositFrame{382, 296, 180, 40};
    Rect win_totalFrame{382, 340, 180, 40};
    Rect wholeScreen{0, 0, 960, 640};

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    engine::Task<> settlement();
    void showLine(const std::vector<std::string>& values = {});
    void setWaiting(bool on);
    void drawInterestPage();
    void drawChampionPage();

    engine::Runtime::HookId pendingHook_ = 0;
};

}  // namespace game
