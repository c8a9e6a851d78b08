#pragma once
// A fixture for the computer player's decisions: the seat fixture's game record, board and
// price tables, with a play controller fake on the board (the modal event, timed calls and
// the delayed boards), a host that records the modal event it is given, and a way to put the
// logic stream where its next draws are the ones a case needs.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../board/BoardFakes.h"
#include "SeatFixtures.h"
#include "TestPrices.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Runtime.h"

namespace aitest {

// The play controller as the board and the decisions see it; the seats are real seats.
class AiPlay : public boardtest::FakePlay {
public:
    game::BoardSeat* getCurrChar() override { return curr; }
    game::BoardSeat* getIdChar(int charId) override {
        for (game::Char* s : *chars)
            if (s && s->_id == charId) return s;
        return nullptr;
    }
    game::Char* curr = nullptr;
    std::vector<game::Char*>* chars = nullptr;
};

class AiHost : public seattest::FakeHost {
public:
    void setHappendEvent(int e) override {
        events.push_back(e);
        event = e;
        if (play) play->event = e;
    }
    void clearNpcWorking() override { ++npcCleared; }
    std::vector<std::string> blastCells(game::CGPoint cell, int range) override {
        return blast ? blast(cell, range) : std::vector<std::string>{};
    }

    AiPlay* play = nullptr;
    std::vector<int> events;
    int npcCleared = 0;
    // The blast area the nuclear check weighs; none by default.
    std::function<std::vector<std::string>(game::CGPoint, int)> blast;
};

class AiTest : public ::testing::Test {
protected:
    AiTest() {
        gd.level = game::_LEVEL_MINI_;
        gd.roundCount = 1;
        gd.defaultMoney = 100000;
        host.object = &obj;
        host.bg = &bg;
        host.play = &play;
        play.chars = &host.seats;
        bg.play = &play;
        test::useTestPrices();
        const auto bytes = boardtest::parseSource(boardtest::kLoop).bytes();
        std::string error;
        EXPECT_TRUE(bg.readMapBytes(bytes, &error)) << error;
    }
    ~AiTest() override { game::MAPS_INFO::deleteSelf(); }

    // A seat of the game, in turn order; the first one is the seat whose turn it is.
    game::Char& seat(int id) {
        game::Char& c = game::Char::initWithId(obj, id, &host);
        c.isAI = true;
        host.seats.push_back(&c);
        gd.playTurnIds.push_back(id);
        if (!play.curr) play.curr = &c;
        return c;
    }
    static game::CGPoint at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    engine::RandomStream& logic() { return h.rt().random().logic; }
    // Reseeds the logic stream with the first seed whose coming draws pass `wanted` (which
    // draws from a copy of the stream).
    void drawsWhere(const std::function<bool(engine::RandomStream&)>& wanted) {
        for (std::uint64_t s = 1; s < 2000000; ++s) {
            engine::RandomStream probe(s);
            if (wanted(probe)) {
                logic().reseed(s);
                return;
            }
        }
        FAIL() << "no seed gives the draws the case needs";
    }
    // Whether a decision drew nothing: the stream is where a copy taken before it is.
    bool drewNothingSince(engine::RandomStream before) {
        engine::RandomStream now = logic();
        return before.belowInt(1000000) == now.belowInt(1000000) &&
               before.belowInt(1000000) == now.belowInt(1000000);
    }
    bool boardPending(const char* op) { return bg.isPending(std::string_view(op)); }

    test::Harness h;
    game::GameData gd;
    engine::GameObject& obj = h.rt().scene().createObject("play");
    game::BackGroundView& bg = obj.addComponent<game::BackGroundView>();
    AiHost host;
    AiPlay play;
};

}  // namespace aitest
