// The least of the play controller's operations whose parts of the turn flow are not built
// yet; each is replaced by its real one (docs/play.md).

#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace game {

// ---- set-up, restore, turn loop, victory ----
void ViewPlay::addSetupOps(engine::OpTableBuilder<ViewPlay>&) {}
void ViewPlay::clearAllChar() {}
void ViewPlay::initGame() {}
void ViewPlay::initCharOrigin() {}
void ViewPlay::initGameView() {}
void ViewPlay::reloadSuit() {}
void ViewPlay::switchToPlay() {}
void ViewPlay::initLoadGame(const engine::JsonValue&) {}
void ViewPlay::closeWebView() {}
void ViewPlay::readyToNextTurn() {}
void ViewPlay::checkCPI() {}
void ViewPlay::checkForNewNPC() {}
void ViewPlay::checkGameActivityNPC() {}
bool ViewPlay::checkNPCWork() {
    return false;
}
void ViewPlay::startBankInterestEvent() {}
void ViewPlay::startMonth1day() {}
void ViewPlay::updateCharNumberInfoImage() {}
bool ViewPlay::checkAnyCharVictory() {
    return false;
}
bool ViewPlay::checkGameTime() {
    return false;
}
std::vector<std::vector<int>> ViewPlay::checkPropertyRank() {
    return {};
}
int ViewPlay::CompareProperty(const engine::JsonValue&, const engine::JsonValue&) {
    return 0;
}
void ViewPlay::startVictoryEvent() {}

// ---- round start, walk start, squares, pending queue ----
void ViewPlay::addRoundOps(engine::OpTableBuilder<ViewPlay>&) {}
void ViewPlay::startThisRound() {}
void ViewPlay::hiding_char_speak() {}
void ViewPlay::conti_go_state_check() {}
void ViewPlay::startPlayDice() {}
void ViewPlay::readyToWalk() {}
void ViewPlay::startSelectDirEvent() {}
void ViewPlay::endDiceEvent() {}
void ViewPlay::endSelectDiceEvent(int) {}
std::vector<int> ViewPlay::getPicRoadDirections(CGPoint) {
    return {};
}
std::vector<int> ViewPlay::getRoadDirections(CGPoint) {
    return {};
}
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
bool ViewPlay::startChargeLandEvent() {
    return false;
}
void ViewPlay::shineShouldPayLand(const std::vector<BuildData*>&) {}
void ViewPlay::checkGOVLevyOrBankRuptcy() {}
void ViewPlay::startGOVSaleStock(int) {}
void ViewPlay::startGOVLevyEvent() {}
void ViewPlay::shineLandAndGOVSale(float, float, const std::vector<BuildData*>&) {}
void ViewPlay::endGOVLevyEvent(BuildData&) {}
void ViewPlay::startGOVSaleEvent() {}
void ViewPlay::startBankRuptcyEvent() {}
void ViewPlay::checkBeSetupCard(int, int, const std::string&, const std::string&) {}
void ViewPlay::hitBack(int) {}
void ViewPlay::goOnBufferEvent() {}
void ViewPlay::removeTempBuffer1st() {}
void ViewPlay::addTempBuffer(const std::string&) {}

// ---- the seams ----
Char* ViewPlay::getCurrChar() {
    return nullptr;
}
Char* ViewPlay::getIdChar(int) {
    return nullptr;
}
Char* ViewPlay::getChar(int) {
    return nullptr;
}
bool ViewPlay::isPlayState() const {
    return false;
}
void ViewPlay::callLater(const std::string&, double) {}
void ViewPlay::startUpgradeLandEvent(int) {}
void ViewPlay::startCardInfo() {}
void ViewPlay::startLandInfo(BuildData&) {}
void ViewPlay::endLandInfo() {}
void ViewPlay::startRoadItemInfo(const std::string&) {}
std::vector<int> ViewPlay::checkAnyOneHurt(CGPoint, int) {
    return {};
}
std::vector<BuildData*> ViewPlay::checkAnyHouseBurn(CGPoint, int) {
    return {};
}
void ViewPlay::startFireHouseEvent(const std::vector<BuildData*>&) {}
void ViewPlay::startDogEvent(int) {}
void ViewPlay::startSendToHospital(int) {}
bool ViewPlay::isInfoBoardTop() const {
    return false;
}
void ViewPlay::setConfirmEnabled(bool) {}
void ViewPlay::setNpcSpeakIndex(int) {}
void ViewPlay::playMusic(const std::string&, bool) {}
void ViewPlay::playBgSound() {}
void ViewPlay::playSound(const std::string&) {}
void ViewPlay::updateCollection() {}
engine::GameObject* ViewPlay::sweeper() {
    return nullptr;
}
std::vector<Char*> ViewPlay::getChars() {
    return {};
}
Char& ViewPlay::newSeatAt(int, int) {
    return *getCurrChar();
}
void ViewPlay::setCardButtonEnabled(bool) {}
BackGroundView* ViewPlay::board() {
    return nullptr;
}
void ViewPlay::moveScreenToPoint(CGPoint) {}
CGPoint ViewPlay::getMapPosWithPoint(CGPoint) {
    return {};
}
float ViewPlay::mapDepth(int, int, int, int) {
    return 0;
}
void ViewPlay::addToBoard(engine::GameObject&) {}
void ViewPlay::removeFromBoard(engine::GameObject&) {}
void ViewPlay::moveImageView(engine::GameObject&, CGPoint) {}
engine::Behaviour* ViewPlay::createBomb(int) {
    return nullptr;
}
void ViewPlay::npcWork(NPC&) {}
void ViewPlay::npcRefuseWork(NPC&) {}
void ViewPlay::checkForThrowCard(Char&, int) {}
const engine::JsonValue* ViewPlay::godActivity() {
    return nullptr;
}
int ViewPlay::currentCharId() const {
    return 0;
}

}  // namespace game
