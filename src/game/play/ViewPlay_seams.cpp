// The play controller's side of the seams it implements: the board's (BoardPlay), the
// seats' (SeatHost), the root controller's (CurrentSeat). Most operations forward to the
// seats, the board view, the root controller or the information board.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/Bomb.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/data/GameData.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/UpgradeLandView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

GameData* gameData() {
    return GameData::current();
}

// The root controller can be null, so callers test it first; without one the sound calls do
// nothing and isPlayState is false.
RootViewController* root() {
    return RootViewController::shareDelegate;
}

}  // namespace

// ---- the seats ----

Char* ViewPlay::getCurrChar() {
    // whosTurn is a place in the turn order, not a character id, so it goes through getChar, whose
    // range check turns a bad index into null.
    const GameData* gd = gameData();
    return gd != nullptr ? getChar(gd->whosTurn) : nullptr;
}

// Looks a seat up by character id. The id's place in playTurnIds is also the seat's place in
// chars, so both must keep the same order: with playTurnIds 11, 4, 8, id 4 is found at 1 and gives
// chars[1]. An id outside the game gives null.
Char* ViewPlay::getIdChar(int charId) {
    const GameData* gd = gameData();
    if (gd == nullptr) return nullptr;
    const auto it = std::find(gd->playTurnIds.begin(), gd->playTurnIds.end(), charId);
    if (it == gd->playTurnIds.end()) return nullptr;
    return getChar(static_cast<int>(it - gd->playTurnIds.begin()));
}

Char* ViewPlay::getChar(int turnIndex) {
    if (turnIndex < 0 || turnIndex >= static_cast<int>(chars.size())) return nullptr;
    return chars[static_cast<std::size_t>(turnIndex)].get();
}

// Takes the first totalPlayers places, held to the size of chars, or nothing when there is no
// game. An empty place stays in the list as null, which keeps positions equal to turn indexes, so
// callers must test each pointer.
std::vector<Char*> ViewPlay::getChars() {
    std::vector<Char*> seats;
    const GameData* gd = gameData();
    const int n = gd != nullptr ? std::min(gd->totalPlayers, static_cast<int>(chars.size())) : 0;
    for (int i = 0; i < n; ++i) seats.push_back(chars[static_cast<std::size_t>(i)].get());
    return seats;
}

Char& ViewPlay::newSeatAt(int turnPos, int charId) {
    // Out-of-range positions are pulled to the nearest end: 7 becomes 5 and replaces the seat
    // there, -1 becomes 0.
    const auto i = static_cast<std::size_t>(std::clamp(turnPos, 0, 5));
    if (Char* old = chars[i].get()) old->removeChar();
    Char& seat = Char::initWithId(gameObject(), charId, this);
    chars[i] = &seat;
    return seat;
}

// Does the range check itself because getCurrChar is not const. No game, a bad turn index and an
// empty place all give -1.
int ViewPlay::currentCharId() const {
    const GameData* gd = gameData();
    if (gd == nullptr || gd->whosTurn < 0 || gd->whosTurn >= static_cast<int>(chars.size()))
        return -1;
    const Char* seat = chars[static_cast<std::size_t>(gd->whosTurn)].get();
    return seat != nullptr ? seat->_id : -1;
}

// ---- the root controller ----

bool ViewPlay::isPlayState() const {
    return root() != nullptr && root()->nowState == PLAY;
}

void ViewPlay::callLater(const std::string& op, double delaySeconds) {
    // The qualified name picks the engine's own callLater rather than this forwarding one.
    engine::Behaviour::callLater(std::string_view(op), delaySeconds);
}

void ViewPlay::playMusic(const std::string& name, bool loop) {
    if (root() != nullptr) root()->playMusic(name, loop);
}

void ViewPlay::playBgSound() {
    if (root() != nullptr) root()->playBgSound();
}

void ViewPlay::playSound(const std::string& name) {
    if (root() != nullptr) root()->playSound(name);
}

// ---- the board view ----

BackGroundView* ViewPlay::board() {
    return imgBG;
}

void ViewPlay::moveScreenToPoint(CGPoint cell) {
    if (imgBG != nullptr) imgBG->moveScreenToPoint(cell);
}

CGPoint ViewPlay::getMapPosWithPoint(CGPoint cell) {
    if (imgBG == nullptr) return {};
    const engine::GuiVec2 p = imgBG->getMapPosWithPoint(cell);
    return {p.x, p.y};
}

float ViewPlay::mapDepth(int layer, int x, int y, int priority) {
    return BackGroundView::mapDepth(layer, x, y, priority);
}

void ViewPlay::addToBoard(engine::GameObject& sprite) {
    auto* renderer = sprite.getComponent<engine::SpriteRenderer>();
    if (imgBG != nullptr && renderer != nullptr) imgBG->scrollView().addChild(*renderer);
}

// Only a sprite that the scroll view holds is taken out through it. One that was not added, has no
// renderer, or is left when there is no board is destroyed instead.
void ViewPlay::removeFromBoard(engine::GameObject& sprite) {
    auto* renderer = sprite.getComponent<engine::SpriteRenderer>();
    if (imgBG != nullptr && renderer != nullptr && imgBG->scrollView().contain(*renderer))
        imgBG->scrollView().removeChild(*renderer);
    else
        sprite.destroy();
}

void ViewPlay::moveImageView(engine::GameObject& sprite, CGPoint cell) {
    if (imgBG != nullptr) imgBG->moveImageView(sprite, cell, 0);
}

engine::Behaviour* ViewPlay::createBomb(int charId) {
    return imgBG != nullptr ? Bomb::create(*imgBG, charId) : nullptr;
}

void ViewPlay::npcWork(NPC& figure) {
    figure.work();
}

void ViewPlay::npcRefuseWork(NPC& figure) {
    figure.refuseWork();
}

// ---- the information board ----

bool ViewPlay::isInfoBoardTop() const {
    // With no information board nothing covers the board.
    const MainInfoView* bar = MainInfoView::delegates();
    return bar == nullptr || bar->isFocused;
}

void ViewPlay::setConfirmEnabled(bool on) {
    if (MainInfoView* bar = MainInfoView::delegates()) bar->setEnableO(on);
}

void ViewPlay::setNpcSpeakIndex(int index) {
    if (MainInfoView* bar = MainInfoView::delegates()) bar->npcSpeakIndex = index;
}

void ViewPlay::setCardButtonEnabled(bool on) {
    if (MainInfoView* bar = MainInfoView::delegates()) bar->enableCard = on;
}

// The event is marked as running before the land is looked up, so the failure path has to clear
// the mark again: startPlayDice returns at once while an event is set. That path also asks the
// board for goOnMove, or the walk would stop here.
void ViewPlay::startUpgradeLandEvent(int eventId) {
    happendEvent_ = _EVENT_UPGRADE_LAND_;
    Char* seat = getCurrChar();
    // The land comes from the board's selected cell, which need not be the cell the seat stands
    // on.
    BuildData* land = imgBG != nullptr ? imgBG->getBuildData(imgBG->selectPoint) : nullptr;
    if (seat == nullptr || land == nullptr) {
        engine::logWarning("startUpgradeLandEvent: no seat or no land at the selected cell");
        happendEvent_ = _EVENT_NON_;
        if (imgBG != nullptr) imgBG->callLater(&BackGroundView::goOnMove, 0);
        return;
    }
    if (seat->isAI) {  // Char.AI decides for a computer-played seat
        seatSquareAI(*seat);
        return;
    }
    engine::logInfo("builddata.buBuildingId:" + std::to_string(land->buBuildingId) +
                    " floor:" + std::to_string(land->buFloor) + " pos:(" +
                    std::to_string(static_cast<int>(land->buPos.x)) + "," +
                    std::to_string(static_cast<int>(land->buPos.y)) + ")");
    // Land without an owner (buOwner below 0) is shown for the current seat: owner -1 with seat 8
    // passes 8, while owner 4 passes 4.
    UpgradeLandView::create(eventId, land->buOwner >= 0 ? land->buOwner : seat->_id);
}

void ViewPlay::updateCollection() {
    Globals::updateCollection();  // the walk resumes when the pick-up is reported
}

// ---- the online god-offer activity ----

const engine::JsonValue* ViewPlay::godActivity() {
    // The running god-offer event of the downloaded event table (its "MAP-" sets inside).
    const auto id = Activity::stick_event_id();
    const nlohmann::json* event = id ? Activity::findEvent(*id) : nullptr;
    if (event == nullptr) return nullptr;
    // The event is copied through its text into a member, so the returned pointer does not depend
    // on the event table. The next successful call overwrites that member, so callers must not
    // keep references into the old contents.
    godActivity_ = engine::JsonValue::parse(event->dump());
    return &godActivity_;
}

}  // namespace game
