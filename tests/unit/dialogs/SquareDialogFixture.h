#pragma once
// Set-up of the card shop, auction, roulette and research centre tests: the turn dialogs'
// fixture, with a play controller that also keeps the values of the message-board lines
// the dialogs open (the roulette hands its charge over in them).

#include <string>
#include <vector>

#include "DialogFixture.h"

namespace squaredialogtest {

struct BoardValues {
    int family, entry;
    std::vector<std::string> values;
};

class ValuesPlay : public dialogtest::FakePlay {
public:
    void startSystemBoardEvent(int family, int entry, int speaker, int spcId,
                               const std::vector<std::string>& values) override {
        FakePlay::startSystemBoardEvent(family, entry, speaker, spcId, values);
        boardValues.push_back({family, entry, values});
    }
    void waitForSystemBoard(double timer, int family, int entry, int speaker, int spcId,
                            const std::vector<std::string>& values) override {
        FakePlay::waitForSystemBoard(timer, family, entry, speaker, spcId, values);
        boardValues.push_back({family, entry, values});
    }
    using FakePlay::startSystemBoardEvent;
    std::vector<BoardValues> boardValues;
};

class SquareDialogTest : public dialogtest::DialogTest {
protected:
    SquareDialogTest() {
        vp.bg = bg;
        game::DialogPlay::play = &vp;
    }
    ~SquareDialogTest() override { game::DialogPlay::play = nullptr; }

    // A seat in turn order (the first is the current one); `ai` makes it a computer seat.
    game::Char& addSeat(int id, bool ai = false, int money = 100000) {
        game::Char& c = seat(id);
        c.isAI = ai;
        c.money = money;
        vp.seats.push_back(&c);
        if (vp.current == nullptr) vp.current = &c;
        return c;
    }

    ValuesPlay vp;
};

}  // namespace squaredialogtest
