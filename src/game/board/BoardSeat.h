#pragma once
// What the board and the land record use of a player seat (`Char`): its character, its
// cell, whether it is on the street, its hotel stay, its cards, its purse and its pictures.
// The seat class implements it; tests use a fake.

#include <string>
#include <vector>

#include "game/data/CGPoint.h"

namespace engine {
class GameObject;
}

namespace game {

class Bomb;

// The time bomb a seat carries (`Bomb`, a board figure, implements it), as the seat sees
// it: the seat keeps it as a Ref and reads it null once the figure is gone.
class SeatBomb {
public:
    virtual ~SeatBomb() = default;
    virtual int stepsLeft() const = 0;         // `lastRound`: steps left before it goes off
    virtual void setStepsLeft(int steps) = 0;  // a restore sets the saved steps
    virtual void updateLastRound() = 0;        // shows the count
    virtual void updateBombPoint() = 0;        // re-attaches it above its carrier's piece
    virtual float spriteHeight() const = 0;    // its sprite's height, for stacking
    virtual engine::GameObject* sprite() = 0;  // its sprite, null when not drawn
    virtual void removeBomb() = 0;             // destroys the figure

protected:
    SeatBomb() = default;
    SeatBomb(const SeatBomb&) = default;
    SeatBomb& operator=(const SeatBomb&) = default;
};

class BoardSeat {
public:
    static constexpr int pINHOTEL = 21;  // the hotel counter among the seat's turn counters

    virtual ~BoardSeat() = default;

    virtual int charId() const = 0;             // `Char._id`, the seat's character
    virtual CGPoint seatCell() const = 0;       // `Char.currPos`, the seat's cell
    virtual bool OnStreet() const = 0;          // not out, and not in hospital, jail, hotel, away
    virtual int inHotelDays() const = 0;        // turns left in a hotel
    virtual void zeroStateCount(int type) = 0;  // clears one turn counter
    virtual void setPieceVisible(bool shown) = 0;  // shows or hides the seat's piece
    virtual void buyCard(int cardid) = 0;          // adds a card to the hand, no limit check
    // The payment rule: way "cash" or "bank" pays from that purse only, never below 0, and
    // the receiver gets what was taken; "" pays from cash, then the deposit, and leaves the
    // rest as debt on cash. toCharid: a character id, -1 the lottery jackpot, -2 nobody.
    // Returns what the purses gave.
    virtual int pay(int needpay, const std::string& way, int toCharid) = 0;
    virtual void clearAllImage() = 0;  // removes the seat's pictures from the board

    // ---- what the walk, the figures, the bomb and the board taps call ----
    // Fields of the seat are reached through these accessors (their names differ from the
    // fields'); the operations keep the seat's own names.
    virtual int goState() const = 0;  // `go_state`, DO_STATE_ID
    virtual void setGoState(int state) = 0;
    virtual int facing() const = 0;                // `direction`, DIR_ID
    virtual void setSeatCell(CGPoint cell) = 0;    // `currPos` becomes the cell
    virtual void setDirClockwise(bool on) = 0;     // `dirclockwise`
    virtual void setEnableSelectDir(bool on) = 0;  // `enableSelectDir`
    virtual int destroyCarStepsLeft() const = 0;   // `destroyCarSteps`
    virtual void setDestroyCarSteps(int steps) = 0;
    virtual bool isComputer() const = 0;             // `isAI`
    virtual bool isDead() const = 0;                 // `char_state` is DIED
    virtual void setHurt() = 0;                      // `char_state` becomes HURT
    virtual int cash() const = 0;                    // `money`
    virtual int handSize() const = 0;                // cards in `allCards`
    virtual int chosenCard() const = 0;              // `cardEventId`, -1 for none
    virtual void addCardPoints(int points) = 0;      // `cardPoint` grows
    virtual engine::GameObject* piece() const = 0;   // `imgChar`, or null
    virtual engine::GameObject* flower() const = 0;  // `imgFlower`, or null
    // The carried bomb (`imgBomb` while `withBomb`), or null; carryBomb sets both fields
    // (null: none) and nothing else.
    virtual Bomb* carriedBomb() const = 0;
    virtual void carryBomb(Bomb* bomb) = 0;
    // The layer-0 code of the first cell ahead by the road rule (`checkForNextStep(1,
    // true)`); 0 where the road ends.
    virtual int roadCodeAhead() const = 0;

    virtual float mySpeed() const = 0;  // the step time
    virtual void updateMyDirection() = 0;
    virtual void startWalkingAnimation() = 0;
    virtual void endWalkingAnimation() = 0;
    virtual void loadDiceAnimation() = 0;
    virtual void loadWalkAnimation() = 0;
    virtual void startDiceAnimation() = 0;
    virtual void loadStandImage() = 0;  // makes the piece and adds it to the container
    virtual void updateStandImage() = 0;
    virtual void updateStickPosition() = 0;
    virtual void clearBombImage() = 0;
    virtual bool isAwake() const = 0;
    virtual bool isDriveCar() const = 0;
    virtual bool isDriveMoto() const = 0;
    virtual bool isBankOpen() const = 0;
    virtual int inJailDays() const = 0;
    virtual int inHospitalDays() const = 0;
    virtual void checkForThrowCard(int count) = 0;
    virtual int stickState() const = 0;  // the attached god's index 0..10, -1 none
    virtual void setStateCount(int type, int counts) = 0;
    virtual void stickNPC() = 0;
    virtual void releaseNPC() = 0;
    virtual void releaseNPCAnimation() = 0;
    virtual int getRandCard() = 0;
    virtual std::vector<int> getRandCards(int n) = 0;
    virtual std::vector<int> throwRandCards(int n) = 0;

protected:
    BoardSeat() = default;
    BoardSeat(const BoardSeat&) = default;
    BoardSeat& operator=(const BoardSeat&) = default;
};

}  // namespace game
