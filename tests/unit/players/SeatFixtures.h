/*
 * Lets seat logic run without a play screen: each seat made here gets a host whose queries answer
 * from plain fields a test sets and whose commands mostly just append to vectors or raise counters
 * for later checks. SeatTest ties these together, pointing the host at a scene object and a board
 * filled from map text before a test makes its seats. Seats, host and fixture share the host's
 * seat list, and seat order there is turn order. The free functions build small atlases, maps and
 * markets, so a case needs no asset files.
 */
#pragma once
// A fake host for seats (the play controller, board view, figures and activity list a
// seat calls), and a fixture with a game record, a board over a test map and seats made
// with the real Char.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../map/BoardFixtures.h"
#include "Harness.h"
#include "TestPrices.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/Atlas.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/NPC.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/StockSystem.h"
#include "game/players/Char.h"
#include "game/players/CharSeatParts.h"
#include "game/players/SeatHost.h"

namespace seattest {

// A bomb that keeps its state in public fields, so a test can set the steps left and count the
// calls a seat makes. It has no sprite, and removal just sets a flag; the component stays attached
// and readable.
class FakeBomb : public engine::Behaviour, public game::SeatBomb {
    // Pairs with the ENGINE_OPS(FakeBomb) body in SeatFixtures.cpp, which stays out of this header
    // because more than one test source includes it.
    ENGINE_BEHAVIOUR(FakeBomb, engine::Behaviour)

public:
    int stepsLeft() const override { return steps; }
    void setStepsLeft(int s) override { steps = s; }
    void updateLastRound() override { ++countShown; }
    void updateBombPoint() override { ++reattached; }
    float spriteHeight() const override { return height; }
    engine::GameObject* sprite() override { return nullptr; }
    void removeBomb() override { removed = true; }

    int steps = 38;
    int countShown = 0;
    int reattached = 0;
    float height = 30;
    bool removed = false;
};

// One recorded system board call. The field order must match the braces in startSystemBoardEvent,
// and values is a copy, so it outlives the caller's vector.
struct BoardLine {
    int family, entry, speaker, special;
    std::vector<std::string> values;
};

// Queries read the public fields below and commands record into them. Tests may derive from it to
// override further calls, as the computer player's host does. Set object before calling newSeatAt
// or createBomb, since both dereference it.
class FakeHost : public game::SeatHost {
public:
    std::vector<game::Char*> getChars() override { return seats; }
    game::Char* getIdChar(int charId) override {
        // Slots can be null after newSeatAt fills a later position first, so test the pointer
        // before reading the id.
        for (game::Char* s : seats)
            if (s && s->_id == charId) return s;
        return nullptr;
    }
    // With no seats yet, or current past the end, this gives null instead of reading outside the
    // vector.
    game::Char* getCurrChar() override { return current < seats.size() ? seats[current] : nullptr; }
    game::Char& newSeatAt(int turnPos, int charId) override {
        game::Char& c = game::Char::initWithId(*object, charId, this);
        // Grows the list just far enough: position 2 on an empty list leaves two null slots and
        // then the seat. An occupied slot is overwritten. Unlike SeatTest::seat, this does not add
        // the id to playTurnIds. turnPos must not be negative.
        if (seats.size() <= static_cast<std::size_t>(turnPos))
            seats.resize(static_cast<std::size_t>(turnPos) + 1, nullptr);
        seats[static_cast<std::size_t>(turnPos)] = &c;
        return c;
    }
    int payMoney() const override { return due; }
    // Changes due alone; totalDue keeps whatever the test gave it.
    void setPayMoney(int amount) override { due = amount; }
    int totalPayMoney() const override { return totalDue; }
    void updateCharNumberInfoImage() override { ++moneyRefreshes; }
    void startSystemBoardEvent(int family, int entry, int speaker, int special,
                               const std::vector<std::string>& values) override {
        lines.push_back({family, entry, speaker, special, values});
    }
    void endSelectDiceEvent(int step) override { diceEnds.push_back(step); }
    void shineShouldPayLand(const std::vector<game::BuildData*>& lands) override {
        shone.push_back(lands);
    }
    void checkForNewNPC() override { ++newGodChecks; }
    void setCardButtonEnabled(bool on) override { cardButton.push_back(on); }
    void playSound(const std::string& name) override { sounds.push_back(name); }
    game::BackGroundView* board() override { return bg; }
    void moveScreenToPoint(game::CGPoint cell) override { camera.push_back(cell); }
    game::CGPoint getMapPosWithPoint(game::CGPoint cell) override {
        // A fixed linear scale, so expected positions are easy to work out: cell (2, 3) maps to
        // (184, 138).
        return {92 * cell.x, 46 * cell.y};
    }
    float mapDepth(int layer, int x, int y, int priority) override {
        // Layer outweighs row, row outweighs column, and column outweighs priority on small maps.
        // Layer 3, x 2, y 5, priority 4 gives 0.004 + 1 - 0.02 + 100 - 5 + 0 = 95.984; layer 2
        // adds 100 to that.
        return static_cast<float>(priority) * 0.001f + 1 - 0.01f * static_cast<float>(x) + 100 -
               static_cast<float>(y) + static_cast<float>(3 - layer) * 100;
    }
    void addToBoard(engine::GameObject& sprite) override { added.push_back(&sprite); }
    void removeFromBoard(engine::GameObject& sprite) override {
        ++removedSprites;
        // Really destroys the sprite, while its pointer stays in added; do not dereference that
        // entry afterwards.
        sprite.destroy();
    }
    void moveImageView(engine::GameObject&, game::CGPoint cell) override { moves.push_back(cell); }
    engine::Behaviour* createBomb(int) override {
        // Bombs are components on the one shared object, so several can exist at once, and the
        // vector keeps creation order.
        bombs.push_back(&object->addComponent<FakeBomb>());
        return bombs.back();
    }
    // Keeps the id and not the figure, so the record stays readable after the figure has gone.
    void npcWork(game::NPC& figure) override { worked.push_back(figure.npcId); }
    void npcRefuseWork(game::NPC& figure) override { refused.push_back(figure.npcId); }
    void checkForThrowCard(game::Char& seat, int count) override {
        discards.emplace_back(seat._id, count);
    }
    // Filling activity is not enough: the seat sees null until hasActivity is set.
    const engine::JsonValue* godActivity() override { return hasActivity ? &activity : nullptr; }
    // The computer player's driver and counter cards.
    int happendEvent() const override { return event; }
    // Hands out the queue itself, so what a seat adds or removes shows up in pending.
    std::vector<std::string>& tempBufferArr() override { return pending; }
    void startPlayDice() override { ++diceStarts; }
    void hitBack(int hitbackCard) override { hitBacks.push_back(hitbackCard); }

    engine::GameObject* object = nullptr;
    game::BackGroundView* bg = nullptr;
    std::vector<game::Char*> seats;
    std::size_t current = 0;
    int due = 0;
    int totalDue = 0;
    int moneyRefreshes = 0;
    std::vector<BoardLine> lines;
    std::vector<int> diceEnds;
    std::vector<std::vector<game::BuildData*>> shone;
    int newGodChecks = 0;
    std::vector<bool> cardButton;
    std::vector<std::string> sounds;
    std::vector<game::CGPoint> camera;
    std::vector<engine::GameObject*> added;
    int removedSprites = 0;
    std::vector<game::CGPoint> moves;
    std::vector<FakeBomb*> bombs;  // live for the test: nothing destroys them
    std::vector<int> worked;
    std::vector<int> refused;
    std::vector<std::pair<int, int>> discards;  // seat, count
    bool hasActivity = false;
    engine::JsonValue activity;
    int event = 0;                     // the modal event (_EVENT_NON_)
    std::vector<std::string> pending;  // the pending-event queue
    int diceStarts = 0;
    std::vector<int> hitBacks;
};

// An atlas table of elements of one size (no texture).
inline engine::AtlasPtr atlasOf(const std::string& name, const std::vector<std::string>& elements,
                                int w = 40, int h = 60) {
    std::string json = R"({"format": "dalbrix-atlas", "version": 1, "name": ")" + name +
                       R"(", "image": "x.png", "width": 4096, "height": 4096, "elements": [)";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Places elements on a grid of 64-pixel cells, 64 to a row, which fills the 4096 width.
        // Element 70 lands at x 384, y 64. Sizes above 64 would overlap their neighbours.
        const int x = static_cast<int>(i % 64) * 64, y = static_cast<int>(i / 64) * 64;
        // Names go into the JSON unescaped, so they must not contain quotes or backslashes.
        json += (i ? "," : "") + std::string(R"({"name": ")") + elements[i] + R"(", "x": )" +
                std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "w": )" +
                std::to_string(w) + R"(, "h": )" + std::to_string(h) + "}";
    }
    json += "]}";
    std::string why;
    auto atlas = engine::Atlas::parse(json, &why);
    // A non-fatal check, because a gtest ASSERT cannot be used in a function that returns a value;
    // on failure the caller receives a null atlas.
    EXPECT_TRUE(atlas) << why;
    return atlas;
}

// A map source of the given road and direction rows (all of one width), with empty
// square, building and land grids.
inline std::string mapOf(const std::vector<std::string>& road, const std::vector<std::string>& dirs,
                         std::size_t width) {
    // Land rows take two characters per cell, the other blank grids one. The height comes from
    // road alone, so dirs needs as many rows.
    const std::string dots(width, '.'), dots2(2 * width, '.');
    std::string src = "dalbrix-map 1\nlevel 2\ntext Mini\nsize " + std::to_string(width) + " " +
                      std::to_string(road.size()) + "\ngrid road\n";
    for (const auto& r : road) src += r + "\n";
    src += "end\ngrid square\n";
    for (std::size_t i = 0; i < road.size(); ++i) src += dots + "\n";
    src += "end\ngrid building\n";
    for (std::size_t i = 0; i < road.size(); ++i) src += dots + "\n";
    src += "end\ngrid direction\n";
    for (const auto& r : dirs) src += r + "\n";
    src += "end\ngrid land\n";
    for (std::size_t i = 0; i < road.size(); ++i) src += dots2 + "\n";
    return src + "end\n";
}

// A market of n stocks (ids 0 .. n - 1), with no names loaded.
inline game::StockSystem& marketOf(int n) {
    game::StockSystem& m = game::StockSystem::generateWithMapId(0);
    // Clearing first makes each stock's index equal its id. It also invalidates references to
    // stocks taken earlier.
    m.stocks.clear();
    for (int i = 0; i < n; ++i) m.stocks.emplace_back(i);
    return m;
}

class SeatTest : public ::testing::Test {
protected:
    // A derived fixture can pass another map source. The host is wired and the prices are set
    // before the map loads, and seats come later through seat().
    explicit SeatTest(const std::string& source = boardtest::kLoop) {
        gd.level = game::_LEVEL_MINI_;
        gd.roundCount = 1;
        gd.defaultMoney = 100000;
        host.object = &obj;
        host.bg = &bg;
        test::useTestPrices();
        load(source);
    }
    ~SeatTest() override { game::MAPS_INFO::deleteSelf(); }

    void load(const std::string& source) {
        const auto bytes = boardtest::parseSource(source).bytes();
        std::string error;
        // ASSERT needs a void function, which is why loading is not written inside the
        // constructor. A failure returns from load alone, so the constructor still finishes.
        ASSERT_TRUE(bg.readMapBytes(bytes, &error)) << error;
    }
    // A seat of the game, in turn order.
    game::Char& seat(int id) {
        // Adds the seat to both lists so that its index in host.seats matches its place in
        // playTurnIds. As host.current starts at 0, the first seat made is the current one.
        game::Char& c = game::Char::initWithId(obj, id, &host);
        host.seats.push_back(&c);
        gd.playTurnIds.push_back(id);
        return c;
    }
    // The casts are needed because braces reject narrowing from int to float.
    static game::CGPoint at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Declaration order matters: obj is made from h, and bg from obj. Being first, h is also
    // destroyed last.
    test::Harness h;
    game::GameData gd;
    engine::GameObject& obj = h.rt().scene().createObject("play");
    game::BackGroundView& bg = obj.addComponent<game::BackGroundView>();
    FakeHost host;
};

}  // namespace seattest
