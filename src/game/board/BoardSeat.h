#pragma once
// What the board and the land record use of a player seat (`Char`): its character, its
// cell, whether it is on the street, its hotel stay, its cards, its purse and its pictures.
// The seat class implements it; tests use a fake.

#include <string>

#include "game/data/CGPoint.h"

namespace game {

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

protected:
    BoardSeat() = default;
    BoardSeat(const BoardSeat&) = default;
    BoardSeat& operator=(const BoardSeat&) = default;
};

}  // namespace game
