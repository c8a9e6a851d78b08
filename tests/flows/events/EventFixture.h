#pragma once
// The fixture of the board events' scenarios: an authored map (Mini Town) drawn on a board
// view with its camera, real seats placed by the test on cells it chooses, and the play
// controller, whose end calls the events make are recorded with the game time they came
// at instead of being run (the turn flow is not under test here). The events run on the
// virtual clock, as in a game.
//
//   EventTest: seat(id, cell) places a seat (turn order is the order of the calls);
//   play.ends lists the end calls ("startThisRound", "goOnBufferEvent",
//   "board 47 400 4", "hospital 4", "later conti_go_state_check", "board later
//   readyToNextTurn"); untilEnd() runs the clock until one more comes; at() is the time now.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"
#include "TestPrices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ticks.h"
#include "engine/sprite/Camera.h"
#include "game/board/BackGroundView.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/dialogs/DialogPlay.h"
#include "game/events/EventPlay.h"
#include "game/map/MapCodes.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/BasicView.h"

namespace eventtest {

// One end call of an event: what it was and when (game seconds).
struct End {
    std::string call;
    double at = 0;
};

class TestPlay : public game::ViewPlay {
    ENGINE_BEHAVIOUR(TestPlay, game::ViewPlay)

public:
    using ViewPlay::startSystemBoardEvent;
    void startThisRound() override { note("startThisRound"); }
    void goOnBufferEvent() override { note("goOnBufferEvent"); }
    void conti_go_state_check() override { note("conti_go_state_check"); }
    void startSystemBoardEvent(int family, int entry, int speaker, int specialId,
                               const std::vector<std::string>& values) override {
        (void)specialId;
        (void)values;
        note("board " + std::to_string(family) + " " + std::to_string(entry) + " " +
             std::to_string(speaker));
    }
    void startSendToHospital(int charId) override {
        note("hospital " + std::to_string(charId));
        if (passHospital) ViewPlay::startSendToHospital(charId);
    }
    void callPlayLater(const std::string& op, double delaySeconds) override {
        if (passLater) {
            ViewPlay::callPlayLater(op, delaySeconds);
            return;
        }
        note("later " + op);
    }
    // The board's own calls by name ("readyToNextTurn" at the walk's end).
    void callLater(const std::string& op, double delaySeconds) override {
        (void)delaySeconds;
        note("board later " + op);
    }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    bool isPlayState() const override { return true; }  // the board's camera follows and eases

    void note(const std::string& call) {
        ends.push_back({call, engine::ticksToSeconds(runtime().clock().now())});
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const End& e : ends) out.push_back(e.call);
        return out;
    }

    std::vector<End> ends;
    std::vector<std::string> sounds;
    bool passHospital = false;  // startSendToHospital also runs (the ambulance comes)
    bool passLater = false;     // callPlayLater runs the named operation

protected:
    // The instance and the seams only: the scene start belongs to the game's set-up.
    void onAwake() override {
        delegates = this;
        game::DialogPlay::play = this;
        game::EventPlay::play = this;
    }
    void onStart() override {}
    void onDestroy() override {
        if (delegates == this) delegates = nullptr;
        if (game::DialogPlay::play == this) game::DialogPlay::play = nullptr;
        if (game::EventPlay::play == this) game::EventPlay::play = nullptr;
    }
};

class EventTest : public ::testing::Test {
public:
    EventTest() {
        gd.level = game::_LEVEL_MINI_;
        gd.roundCount = 1;
        gd.defaultMoney = 20000;
        test::useTestPrices();
        obj.addComponent<engine::Camera>();
        obj.localPosition.z = game::BackGroundView::kCameraDepth;
        bg.presenter = nullptr;  // the board view draws the lands itself
        EXPECT_TRUE(bg.readMapData());
        bg.play = &play;
        game::ViewPlay::imgBG = &bg;
        game::BasicView::setPlayObject(&obj);
        bg.loadMapImage();
        play.isReadyToPlay_ = true;  // the board tweens its moves, as in a game
        bg.setEnabled(true);         // and its camera follows and eases, as the scene start has it
    }
    ~EventTest() override { game::MAPS_INFO::deleteSelf(); }

    // A seat of the game, next in turn order, standing on a cell, its piece drawn.
    game::Char& seat(int id, game::CGPoint cell, int facing = game::DIR_UP) {
        game::Char& c = game::Char::initWithId(obj, id, &play);
        c.currPos = cell;
        c.direction = facing;
        play.chars[gd.playTurnIds.size()] = engine::Ref<game::Char>(&c);
        gd.playTurnIds.push_back(id);
        gd.totalPlayers = static_cast<int>(gd.playTurnIds.size());
        c.loadStandImage();
        if (c.piece() != nullptr) bg.moveImageView(*c.piece(), cell, 0);
        c.updateStandImage();
        c.setPieceVisible(c.OnStreet());
        return c;
    }
    // A board figure on a cell, drawn and in the board's figure list.
    game::NPC& figure(int id, game::CGPoint at) {
        game::NPC& n = game::NPC::newNPC(bg, id);
        n.putNPCAt(at);
        bg.npcData.push_back(&n);
        return n;
    }
    // Road cells with nothing on them and no land beside them: no square (layer 1), no
    // figure (layer 2), no land among the eight neighbours. Arriving there raises nothing.
    std::vector<game::CGPoint> plainRoadCells() const {
        std::vector<game::CGPoint> out;
        for (const game::CGPoint c : roadCells()) {
            const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
            bool plain = bg.map(1, x, y) == 0 && bg.map(2, x, y) == 0;
            for (int dy = -1; dy <= 1 && plain; ++dy)
                for (int dx = -1; dx <= 1 && plain; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= bg.Num0 || ny >= bg.Num1) continue;
                    plain = bg.map(game::LAYER_ROAD, nx, ny) < 100;
                }
            if (plain) out.push_back(c);
        }
        return out;
    }
    // The seat's piece is there and shown.
    static bool pieceShown(const game::Char& s) {
        const engine::GameObject* p = s.piece();
        return p != nullptr && p->activeSelf();
    }
    static game::CGPoint cell(int x, int y) {
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    // The first cell holding a code (the hospital 70, the jail 68).
    game::CGPoint firstCell(int code) const {
        const auto cells = bg.searchMapForId(code);
        EXPECT_FALSE(cells.empty()) << code;
        return cells.empty() ? cell(0, 0) : cell(cells.front()[1], cells.front()[2]);
    }
    // Road cells of the map in row order: where seats can stand.
    std::vector<game::CGPoint> roadCells() const {
        std::vector<game::CGPoint> out;
        for (int y = 0; y < bg.Num1; ++y)
            for (int x = 0; x < bg.Num0; ++x) {
                const int code = bg.map(game::LAYER_ROAD, x, y);
                if (code >= 2 && code <= 26) out.push_back(cell(x, y));
            }
        return out;
    }

    double now() { return engine::ticksToSeconds(h.rt().clock().now()); }
    // Runs the clock until one more end call has come (false after `limit` seconds).
    bool untilEnd(double limit = 30) {
        const std::size_t before = play.ends.size();
        return h.runUntil([&] { return play.ends.size() > before; }, limit);
    }
    // Runs the clock until the log has the line (false after `limit` seconds).
    bool untilLog(const std::string& line, double limit = 30) {
        return h.runUntil([&] { return h.log().count(line) > 0; }, limit);
    }
    // The object of a sprite of the scene by name, or null.
    engine::GameObject* sprite(const std::string& name) { return h.rt().scene().find(name); }

    test::Harness h;
    game::GameData gd;
    engine::GameObject& obj = h.rt().scene().createObject("Play");
    game::BackGroundView& bg = obj.addComponent<game::BackGroundView>();
    TestPlay& play = obj.addComponent<TestPlay>();
};

}  // namespace eventtest
