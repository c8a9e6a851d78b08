/*
 * Builds the bomb figure from the board's template, keeps its count and position in step with the
 * seat carrying it, and runs the blast in two stages. The carrier is stored as a character id and
 * looked up through the play controller whenever it is needed. Counting down only reports that no
 * steps are left; the caller then starts the blast, which hurts seats and queues their events, and
 * a delayed call drops the bomb, starts the fires and sets the queue going. Both stages take the
 * board's selectPoint as the centre.
 */
#include "game/board/Bomb.h"

#include <algorithm>

#include "engine/assets/Json.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/SpriteText.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/shell/ViewBase.h"

namespace game {

ENGINE_OPS(Bomb) {
    ops.add("animationEnd", &Bomb::animationEnd);
}

void Bomb::registerClass(engine::Runtime& rt) {
    if (!rt.classes().has(kClassName)) rt.classes().add<Bomb>();
}

void Bomb::onAwake() {
    if (engine::GameObject* count = gameObject().findChild("count"))
        text = count->getComponent<engine::SpriteText>();
}

void Bomb::onDestroy() {
    // The text is a child of the bomb's object, destroyed before it: only the field is
    // cleared here.
    text = nullptr;
}

Bomb* Bomb::create(BackGroundView& board, int charId) {
    // Registration comes before the template is built, or its sprite would not resolve to Bomb;
    // repeated calls add the class once.
    registerClass(board.runtime());
    engine::GameObject* root = board.makeTemplate("bomb", nullptr);
    Bomb* bomb = root ? root->getComponent<Bomb>() : nullptr;
    if (bomb == nullptr) {
        engine::logWarning("Bomb.create: the template bomb has no Bomb sprite");
        if (root) root->destroy();
        return nullptr;
    }
    root->setName("bomb");
    // The board and carrier id must be set before updateBombPoint, which finds the piece through
    // them. The seat's own bomb field is not touched here.
    bomb->board = &board;
    bomb->lastRound = kRounds;
    bomb->stickPlayerId = charId;
    bomb->updateLastRound();
    bomb->updateBombPoint();
    return bomb;
}

void Bomb::initRound() {
    lastRound = kRounds;
    updateLastRound();
    updateBombPoint();
}

void Bomb::updateLastRound() {
    if (text != nullptr) text->setText(std::to_string(lastRound));
}

void Bomb::updateBombPoint() {
    BoardPlay* play = board.get() ? board->play : nullptr;
    BoardSeat* carrier = play ? play->getIdChar(stickPlayerId) : nullptr;
    engine::GameObject* piece = carrier ? carrier->piece() : nullptr;
    if (piece == nullptr) return;
    // The piece has scale 1 only while the bomb is attached, so a mirrored piece plays no part in
    // the change of parent.
    const engine::Vec3 keep = piece->localScale;
    piece->localScale = {1, 1, 1};
    gameObject().setParent(piece);
    piece->localScale = keep;
    const engine::SpriteRenderer* ps = ViewBase::getSprite(*piece);
    const float pieceH = ps ? ps->height() : 0;
    gameObject().localPosition = {0, pieceH * 0.5f - height() * 0.4f, -0.0001f};
    if (text != nullptr) {
        engine::GameObject& t = text->gameObject();
        t.localPosition = {0, height() * 0.5f, -0.0001f};
        // The piece's x scale is multiplied in again to cancel its mirroring: with piece -1 and
        // bomb 1 the text gets -1, and -1 x -1 shows the digits the right way round.
        t.localScale.x = gameObject().localScale.x * keep.x;
    }
}

bool Bomb::countDownBomb() {
    updateBombPoint();
    lastRound -= 1;
    updateLastRound();
    engine::logInfo("countDownBomb " + std::to_string(lastRound));
    // From 38, the 38th call returns true. The blast is left to the caller.
    return lastRound <= 0;
}

void Bomb::changeStick(int playerid) {
    engine::logInfo("changeStick " + std::to_string(playerid));
    BoardPlay* play = board ? board->play : nullptr;
    BoardSeat* old = play ? play->getIdChar(stickPlayerId) : nullptr;
    BoardSeat* next = play ? play->getIdChar(playerid) : nullptr;
    // The id and both seats' fields change before either seat restacks its pictures. Clearing the
    // old seat first means that naming the current carrier again leaves it carrying the bomb.
    stickPlayerId = playerid;
    if (old) old->carryBomb(nullptr);
    if (next) next->carryBomb(this);
    if (old) old->updateStickPosition();
    if (next) next->updateStickPosition();
    updateBombPoint();
}

void Bomb::fireBomb() {
    BoardPlay* play = board ? board->play : nullptr;
    if (play == nullptr) return;
    if (board->presenter) board->presenter->playSound("Effect 00067");
    if (BoardSeat* carrier = play->getIdChar(stickPlayerId))
        board->selectPoint = carrier->seatCell();
    // The blast starts a new queue: what was pending before is dropped.
    std::vector<std::string>& queue = play->tempBufferArr();
    queue = std::vector<std::string>();
    for (const int id : play->checkAnyOneHurt(board->selectPoint, 3)) {
        BoardSeat* seat = play->getIdChar(id);
        if (seat == nullptr) continue;
        seat->setHurt();
        seat->zeroStateCount(14);  // pDREAM
        seat->zeroStateCount(26);  // pSLEEP
        seat->updateStandImage();
        engine::JsonValue record = engine::JsonValue::object();
        record["toCharId"] = std::to_string(id);
        record["event_id"] = "25";
        record["event"] = "usecard";
        queue.push_back(engine::dump(record));
    }
    // The current seat's event goes last: hurt seats 3, 7, 9 with 7 playing become 3, 9, 7. The
    // record is found by its text, so its fields must match those built in the loop.
    if (BoardSeat* current = play->getCurrChar()) {
        engine::JsonValue mine = engine::JsonValue::object();
        mine["toCharId"] = std::to_string(current->charId());
        mine["event_id"] = "25";
        mine["event"] = "usecard";
        const std::string own = engine::dump(mine);
        auto it = std::find(queue.begin(), queue.end(), own);
        if (it != queue.end()) {
            queue.erase(it);
            queue.push_back(own);
        }
    }
    callLater(&Bomb::animationEnd, 0.6);
}

void Bomb::setStepsLeft(int steps) {
    lastRound = steps;
    updateLastRound();
}

void Bomb::removeBomb() {
    gameObject().destroy();
}

void Bomb::animationEnd() {
    BackGroundView* view = board.get();
    BoardPlay* play = view ? view->play : nullptr;
    if (play == nullptr) return;
    const CGPoint at = view->selectPoint;
    // Dropping the bomb destroys this component at the end of this call.
    if (BoardSeat* current = play->getCurrChar()) current->clearBombImage();
    play->startFireHouseEvent(play->checkAnyHouseBurn(at, 3));
    // The delayed call belongs to the play controller because this component may be gone by then.
    play->callLater("goOnBufferEvent", 0.5);
}

}  // namespace game
