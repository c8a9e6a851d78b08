#pragma once
// What a seat (`Char`) calls of the parts around it that are not seats: the play
// controller (the other seats, the charge due, the message board, the dice choice, the
// card button, god placement), the board view (camera, cell positions and depths, the
// sprite container, piece moves), the board figures' behaviour (the carried bomb, a god
// figure's effect) and the online activity list. The play controller implements it and
// hands it to every seat it makes; tests use a fake. A seat without a host changes its
// own fields only and draws nothing.

#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "game/data/CGPoint.h"

namespace engine {
class Behaviour;
class GameObject;
}

namespace game {

class BackGroundView;
class BuildData;
class Char;
class NPC;

class SeatHost {
public:
    virtual ~SeatHost() = default;

    // ---- the play controller ----
    virtual std::vector<Char*> getChars() = 0;             // the seats in turn order
    virtual Char* getIdChar(int charId) = 0;               // the seat of that character, or null
    virtual Char* getCurrChar() = 0;                       // the seat whose turn it is, or null
    virtual Char& newSeatAt(int turnPos, int charId) = 0;  // a restore's new seat (initWithId)
    virtual int payMoney() const = 0;                      // `ViewPlay.payMoney`, the charge due
    virtual void setPayMoney(int amount) = 0;
    virtual int totalPayMoney() const = 0;         // `ViewPlay.totalPayMoney`
    virtual void updateCharNumberInfoImage() = 0;  // refreshes the seats' money figures
    // `ViewPlay.startSystemBoardEvent`: a line of a text family for a speaking seat.
    virtual void startSystemBoardEvent(int family, int entry, int speaker, int specialId,
                                       const std::vector<std::string>& values) = 0;
    virtual void endSelectDiceEvent(int step) = 0;  // ends the dice-value choice
    virtual void shineShouldPayLand(const std::vector<BuildData*>& lands) = 0;  // lands flash
    virtual void checkForNewNPC() = 0;                    // may place a new god on the board
    virtual void setCardButtonEnabled(bool on) = 0;       // `MainInfoView.enableCard`
    virtual void playSound(const std::string& name) = 0;  // a one-shot effect

    // ---- the board view ----
    virtual BackGroundView* board() = 0;                   // `ViewPlay.imgBG`, or null
    virtual void moveScreenToPoint(CGPoint cell) = 0;      // centres the camera on the cell
    virtual CGPoint getMapPosWithPoint(CGPoint cell) = 0;  // the cell's board position
    virtual float mapDepth(int layer, int x, int y, int priority) = 0;
    virtual void addToBoard(engine::GameObject& sprite) = 0;       // into the sprite container
    virtual void removeFromBoard(engine::GameObject& sprite) = 0;  // out of it, destroyed
    virtual void moveImageView(engine::GameObject& sprite, CGPoint cell) = 0;  // at once

    // ---- board figures ----
    // `Bomb.create`: 38 steps, above the piece; a behaviour implementing SeatBomb, or null.
    virtual engine::Behaviour* createBomb(int charId) = 0;
    virtual void npcWork(NPC& figure) = 0;        // `NPC.work`: the figure acts on the seat
    virtual void npcRefuseWork(NPC& figure) = 0;  // `NPC.refuseWork`: removed, the turn goes on

    // ---- the computer player ----
    // `Char.checkForThrowCard`: a computer seat chooses `count` cards to give up (-1: the
    // card shop's sale). It belongs to the computer player's card decisions.
    virtual void checkForThrowCard(Char& seat, int count) = 0;

    // ---- the computer player's bank and land decisions ----
    // `ViewPlay.happendEvent` = event: the bank's decision ends its modal event before the
    // loan. `ViewPlay.npcWorking` = false: a god's raise of a tall land is over. The play
    // controller overrides both; a host without a modal event or god work leaves them.
    virtual void setHappendEvent(int event) { (void)event; }
    virtual void clearNpcWorking() {}

    // ---- online ----
    // The record of the god-offer activity running now ("EVENT-" + its id of the activity
    // list), or null when none runs.
    virtual const engine::JsonValue* godActivity() = 0;

    // ---- the computer player's turn driver and counter cards ----
    virtual int happendEvent() const = 0;  // `ViewPlay.happendEvent`: the modal event
    // `ViewPlay.tempBufferArr`: the queue of pending events, JSON records, first in front.
    virtual std::vector<std::string>& tempBufferArr() = 0;
    virtual void startPlayDice() = 0;  // `ViewPlay.startPlayDice`: the dice prompt
    // `ViewPlay.hitBack`: the attacked seat's counter card (-1 none) against the last
    // pending attack.
    virtual void hitBack(int hitbackCard) = 0;

    // ---- the computer player's card checks ----
    // `ViewPlay.getBurnRange`: the cells ("x,y") that a blast of `range` at the cell reaches,
    // as the area effects count them. A host without area effects reaches none.
    virtual std::vector<std::string> blastCells(CGPoint cell, int range) {
        (void)cell;
        (void)range;
        return {};
    }

protected:
    SeatHost() = default;
    SeatHost(const SeatHost&) = default;
    SeatHost& operator=(const SeatHost&) = default;
};

}  // namespace game
