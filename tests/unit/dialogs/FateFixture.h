#pragma once
// Set-up of the destiny, news and magic-house tests: the dialogs' fixture (the real art and
// texts, a board over the small test map, real seats, the recording play controller) with
// the small steps these tests share.

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/assets/Json.h"
#include "game/board/BuildData.h"
#include "game/players/SeatHost.h"

namespace fatedialogtest {

// What the seats ask of the play controller: the other seats (a payment's receiver) and
// the board (their lands' worth); the rest is not reached here.
class FateHost : public game::SeatHost {
public:
    explicit FateHost(dialogtest::FakePlay& p) : play(p) {}
    std::vector<game::Char*> getChars() override { return play.seats; }
    game::Char* getIdChar(int charId) override { return play.getIdChar(charId); }
    game::Char* getCurrChar() override { return play.current; }
    game::Char& newSeatAt(int, int) override { return *play.current; }
    int payMoney() const override { return 0; }
    void setPayMoney(int) override {}
    int totalPayMoney() const override { return 0; }
    void updateCharNumberInfoImage() override {}
    void startSystemBoardEvent(int, int, int, int, const std::vector<std::string>&) override {}
    void endSelectDiceEvent(int) override {}
    void shineShouldPayLand(const std::vector<game::BuildData*>&) override {}
    void checkForNewNPC() override {}
    void setCardButtonEnabled(bool) override {}
    void playSound(const std::string&) override {}
    game::BackGroundView* board() override { return play.bg; }
    void moveScreenToPoint(game::CGPoint) override {}
    game::CGPoint getMapPosWithPoint(game::CGPoint cell) override {
        return {92 * cell.x, 46 * cell.y};
    }
    float mapDepth(int, int, int, int) override { return 0; }
    void addToBoard(engine::GameObject&) override {}
    void removeFromBoard(engine::GameObject& sprite) override { sprite.destroy(); }
    void moveImageView(engine::GameObject&, game::CGPoint) override {}
    engine::Behaviour* createBomb(int) override { return nullptr; }
    void npcWork(game::NPC&) override {}
    void npcRefuseWork(game::NPC&) override {}
    void checkForThrowCard(game::Char&, int) override {}
    const engine::JsonValue* godActivity() override { return nullptr; }
    int happendEvent() const override { return play.happendEvent(); }
    std::vector<std::string>& tempBufferArr() override { return play.tempBufferArr(); }
    void startPlayDice() override {}
    void hitBack(int) override {}

    dialogtest::FakePlay& play;
};

class FateTest : public dialogtest::DialogTest {
protected:
    // A seat of the game with a host, in turn order; the first one made is the current seat.
    game::Char& seat(int id) {
        game::Char& c = game::Char::initWithId(*play, id, &host);
        fake.seats.push_back(&c);
        gd->playTurnIds.push_back(id);
        if (fake.current == nullptr) fake.current = &c;
        return c;
    }
    // The test map's lands in the board's row-scan order: (2,1), the tall land at (3,1),
    // (6,1), (7,1) and (0,4).
    game::BuildData& land(std::size_t i) { return *bg->unBuildData.at(i); }
    game::BuildData& own(std::size_t i, int owner, int floor = 0) {
        game::BuildData& l = land(i);
        l.buOwner = owner;
        l.buFloor = floor;
        return l;
    }
    static engine::JsonValue record(const std::string& json) {
        return engine::parseJson(json).value_or(engine::JsonValue());
    }
    std::size_t logCount(const std::string& line) const { return h->log().count(line); }

    FateHost host{fake};
};

}  // namespace fatedialogtest
