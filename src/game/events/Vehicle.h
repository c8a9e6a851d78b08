#pragma once
// Vehicle: the seven steps the ambulance and the police car share. The vehicle drives in
// from the left to the seat, takes him (the class's `carry`), drives off to the right,
// the view moves to the class's square, and the vehicle drives in there and stops by the
// piece; then the class's end step. All moves are tweens of the sprite over 1 s.

#include <string>

#include "game/data/CGPoint.h"
#include "game/events/BoardEvent.h"

namespace game {

class Vehicle : public BoardEvent {
    ENGINE_BEHAVIOUR(Vehicle, BoardEvent)

public:
    int charId = -1;           // the seat carried
    engine::ObjectRef sprite;  // the vehicle

    void animation1();  // in from the left to the seat
    void animation2();  // the seat is taken
    void animation3();  // off to the right
    void animation4();  // the view at the square, the vehicle out of sight
    void animation5();  // in from the left to the piece on the square

protected:
    // Stores the seat, makes the sprite of `templ` at the piece, plays `effect`, runs
    // animation1 and enables the event.
    void start(int id, const std::string& templ, const std::string& effect);
    virtual void carry(Char& seat) = 0;          // the seat goes to the square
    virtual int squareCode() const = 0;          // the square it goes to (MAP_ID)
    virtual void scheduleEnd(double delay) = 0;  // the class's end step after `delay`

private:
    engine::Vec3 piecePosition() const;  // the piece's (x, y) at depth 1
    float offLeftRight() const;          // half the screen (whole pixels) + the sprite's width
};

}  // namespace game
