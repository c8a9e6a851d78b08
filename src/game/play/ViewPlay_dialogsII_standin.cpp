// The squares' dialogs' view of the controller, the least of it until their wiring lands:
// the values are written, the area effects go on with the queue and the computer's
// answers come from the seat where it has them.

#include "game/board/BackGroundView.h"
#include "game/play/ViewPlay.h"

namespace game {

void ViewPlay::setTotalPayMoney(int amount) {
    totalPayMoney_ = amount;
}
void ViewPlay::setIsCheckRound(bool on) {
    isCheckRound = on;
}
void ViewPlay::claimWhoWorksWaitFor(double delay) {
    openMagicClaim(delay);
}
void ViewPlay::startUpgradeEvent(BuildData&, int, int, int, bool) {
    goOnBufferEvent();
}
void ViewPlay::startDestroyEvent(BuildData&, int, int, int, bool) {
    goOnBufferEvent();
}
void ViewPlay::startWindEvent() {
    boardGoOnMove();
}
int ViewPlay::AI_saleAI(Char& seat, int nowPrice, BuildData& land) {
    return seat.saleAI(nowPrice, &land);
}
int ViewPlay::AI_checkMagicItem(Char&, int) {
    return 0;
}
bool ViewPlay::AI_checkForBuyLottery(Char& seat) {
    return seat.AI_checkForBuyLottery();
}

}  // namespace game
