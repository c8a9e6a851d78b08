#pragma once
// The message board's and the dispatcher's fixture: a game record, a board over a test map
// (with prices), real seats, and the play controller with its seat look-ups and the hooks
// the board reaches through the seams answered here (the current seat, the god's check,
// the queue's add and drop, sounds, the card list). Lines are shown and closed on the
// virtual clock, as in a game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../map/BoardFixtures.h"
#include "Harness.h"
#include "TestPrices.h"
#include "engine/core/GameObject.h"
#include "game/board/BackGroundView.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/play/SystemStringView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"

namespace playboardtest {

class TestPlay : public game::ViewPlay {
    ENGINE_BEHAVIOUR(TestPlay, game::ViewPlay)

public:
    game::Char* getCurrChar() override { return current < seats.size() ? seats[current] : nullptr; }
    game::Char* getIdChar(int charId) override {
        for (game::Char* s : seats)
            if (s != nullptr && s->_id == charId) return s;
        return nullptr;
    }
    std::vector<game::Char*> getChars() override { return seats; }
    game::BackGroundView* board() override { return imgBG; }
    bool checkNPCWork() override { return godWorks; }
    void updateCharNumberInfoImage() override { ++refreshes; }
    void startCardInfo() override { calls.push_back("startCardInfo"); }
    void startSendToHospital(int charId) override {
        calls.push_back("startSendToHospital " + std::to_string(charId));
    }
    void removeTempBuffer1st() override {
        if (!tempBufferArr_.empty()) tempBufferArr_.erase(tempBufferArr_.begin());
    }
    void addTempBuffer(const std::string& json) override { tempBufferArr_.push_back(json); }
    void playSound(const std::string& name) override { sounds.push_back(name); }

    std::vector<game::Char*> seats;
    std::size_t current = 0;
    bool godWorks = false;
    int refreshes = 0;
    std::vector<std::string> calls;
    std::vector<std::string> sounds;

protected:
    // Only the instance: the scene start belongs to the game's set-up, not to these tests.
    void onAwake() override {
        delegates = this;
        game::DialogPlay::play = this;  // the magic house's claim reaches the board through it
    }
    void onStart() override {}
    void onDestroy() override {
        if (delegates == this) delegates = nullptr;
        if (game::DialogPlay::play == this) game::DialogPlay::play = nullptr;
    }
};

class PlayBoardTest : public ::testing::Test {
public:
    PlayBoardTest() {
        gd.level = game::_LEVEL_MINI_;
        gd.roundCount = 1;
        gd.defaultMoney = 20000;
        test::useTestPrices();
        const auto bytes = boardtest::parseSource(boardtest::kLoop).bytes();
        std::string error;
        EXPECT_TRUE(bg.readMapBytes(bytes, &error)) << error;
        bg.play = &play;
        game::ViewPlay::imgBG = &bg;
        game::BasicView::setPlayObject(&obj);
    }
    ~PlayBoardTest() override { game::MAPS_INFO::deleteSelf(); }

    // A seat of the game, in turn order, on a cell.
    game::Char& seat(int id, int x = 2, int y = 2) {
        game::Char& c = game::Char::initWithId(obj, id, &play);
        c.currPos = at(x, y);
        play.chars[play.seats.size()] = engine::Ref<game::Char>(&c);
        play.seats.push_back(&c);
        gd.playTurnIds.push_back(id);
        return c;
    }
    static game::CGPoint at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    game::SystemStringView* board() { return game::SystemStringView::delegates(); }

    // Shows a line and runs the clock until the board closes and its dispatcher has run
    // (false when it did not close within the limit).
    bool showAndClose(int family, int entry, int speaker, int spcId,
                      const std::vector<std::string>& values, double limit = 10) {
        play.startSystemBoardEvent(family, entry, speaker, spcId, values);
        return closeShown(limit);
    }
    // Runs the clock until the line showing now closes.
    bool closeShown(double limit = 10) {
        const std::size_t before = dispatches();
        return h.runUntil([&] { return dispatches() > before; }, limit);
    }
    std::size_t dispatches() {
        std::size_t n = 0;
        for (const auto& l : h.log().lines())
            if (l.text.starts_with("endOfSystemBoard eventId=")) ++n;
        return n;
    }
    // The dispatcher's routes logged so far ("endOfSystemBoard -> WHAT").
    bool routed(const std::string& what) { return h.log().contains("endOfSystemBoard -> " + what); }
    void clearLog() { h.log().clear(); }

    test::Harness h;
    game::GameData gd;
    engine::GameObject& obj = h.rt().scene().createObject("play");
    game::BackGroundView& bg = obj.addComponent<game::BackGroundView>();
    TestPlay& play = obj.addComponent<TestPlay>();
};

}  // namespace playboardtest
