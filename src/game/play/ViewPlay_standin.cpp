// The least of the play controller's operations whose parts of the turn flow are not built
// yet; each is replaced by its real one (docs/play.md).

#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

// ---- round start, walk start, squares, pending queue ----
void ViewPlay::addRoundOps(engine::OpTableBuilder<ViewPlay>&) {}
// readyToNextTurn and endLotteryDraw both finish with this call. The empty body returns at once
// and schedules nothing.
void ViewPlay::startThisRound() {}
void ViewPlay::hiding_char_speak() {}
// The square dialogs call this when they find no land or seat to work with; here it leaves all
// state as it was.
void ViewPlay::conti_go_state_check() {}
void ViewPlay::startPlayDice() {}
void ViewPlay::readyToWalk() {}
void ViewPlay::startSelectDirEvent() {}
void ViewPlay::endDiceEvent() {}
void ViewPlay::endSelectDiceEvent(int) {}
// An empty list means no direction to offer, so callers must not index into the result unchecked.
std::vector<int> ViewPlay::getPicRoadDirections(CGPoint) {
    return {};
}
std::vector<int> ViewPlay::getRoadDirections(CGPoint) {
    return {};
}
// Zero whatever the cell, in step with the empty lists above.
int ViewPlay::checkRoadDirections(CGPoint) {
    return 0;
}
void ViewPlay::startTransferPoint() {}
void ViewPlay::updateStepImage() {}
void ViewPlay::startBankEvent() {}
void ViewPlay::startCardStoreEvent() {}
void ViewPlay::startNewsEvent() {}
void ViewPlay::startDestinyEvent() {}
void ViewPlay::startMagicEvent() {}
void ViewPlay::startLotteryEvent() {}
void ViewPlay::startGameEvent(int) {}
void ViewPlay::startRouletteEvent() {}
// False is the answer for an arrival that asks for nothing; payMoney_ and totalPayMoney_ are not
// touched.
bool ViewPlay::startChargeLandEvent() {
    return false;
}
void ViewPlay::shineShouldPayLand(const std::vector<BuildData*>&) {}
void ViewPlay::checkGOVLevyOrBankRuptcy() {}
void ViewPlay::startGOVSaleStock(int) {}
void ViewPlay::startGOVLevyEvent() {}
void ViewPlay::shineLandAndGOVSale(float, float, const std::vector<BuildData*>&) {}
// The land stays with its owner, as landLost is not called here.
void ViewPlay::endGOVLevyEvent(BuildData&) {}
void ViewPlay::startGOVSaleEvent() {}
void ViewPlay::startBankRuptcyEvent() {}
void ViewPlay::checkBeSetupCard(int, int, const std::string&, const std::string&) {}
void ViewPlay::hitBack(int) {}
void ViewPlay::goOnBufferEvent() {}
void ViewPlay::removeTempBuffer1st() {}
void ViewPlay::addTempBuffer(const std::string&) {}


}  // namespace game
