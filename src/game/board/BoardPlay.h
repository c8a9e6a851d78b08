#pragma once
// What the board and the land record use of the play controller (`ViewPlay`): the seats
// and the money display. The play controller implements it; tests use a fake.

namespace game {

class BoardSeat;

class BoardPlay {
public:
    virtual ~BoardPlay() = default;

    virtual BoardSeat* getCurrChar() = 0;          // the seat whose turn it is, or null
    virtual BoardSeat* getIdChar(int charId) = 0;  // the seat playing that character, or null
    virtual void updateCharNumberInfoImage() = 0;  // refreshes the seats' money figures

protected:
    BoardPlay() = default;
    BoardPlay(const BoardPlay&) = default;
    BoardPlay& operator=(const BoardPlay&) = default;
};

}  // namespace game
