#pragma once
// Fakes of the board's neighbours: seats, the play controller and the presenter, and a
// fixture that puts a board on a play object over a test map.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../map/BoardFixtures.h"
#include "Harness.h"
#include "engine/core/GameObject.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardPresenter.h"
#include "game/board/BoardSeat.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"

namespace boardtest {

class FakeSeat : public game::BoardSeat {
public:
    FakeSeat(int id, game::CGPoint pos) : id_(id), pos_(pos) {}
    int charId() const override { return id_; }
    game::CGPoint seatCell() const override { return pos_; }
    bool OnStreet() const override { return onStreet; }
    int inHotelDays() const override { return hotelDays; }
    void zeroStateCount(int type) override {
        zeroed.push_back(type);
        if (type == pINHOTEL) hotelDays = 0;
    }
    void setPieceVisible(bool shown) override { visible = shown; }
    void buyCard(int cardid) override { cards.push_back(cardid); }
    int pay(int needpay, const std::string& way, int toCharid) override {
        pays.emplace_back(needpay, way, toCharid);
        return needpay;
    }
    void clearAllImage() override { ++cleared; }

    void moveTo(game::CGPoint p) { pos_ = p; }

    bool onStreet = true;
    int hotelDays = 0;
    bool visible = true;
    int cleared = 0;
    std::vector<int> zeroed;
    std::vector<int> cards;
    std::vector<std::tuple<int, std::string, int>> pays;

private:
    int id_;
    game::CGPoint pos_;
};

class FakePlay : public game::BoardPlay {
public:
    game::BoardSeat* getCurrChar() override {
        return current < seats.size() ? seats[current].get() : nullptr;
    }
    game::BoardSeat* getIdChar(int charId) override {
        for (auto& s : seats)
            if (s->charId() == charId) return s.get();
        return nullptr;
    }
    void updateCharNumberInfoImage() override { ++moneyRefreshes; }

    FakeSeat& add(int id, game::CGPoint pos) {
        seats.push_back(std::make_unique<FakeSeat>(id, pos));
        return *seats.back();
    }

    std::vector<std::unique_ptr<FakeSeat>> seats;
    std::size_t current = 0;
    int moneyRefreshes = 0;
};

class FakePresenter : public game::BoardPresenter {
public:
    bool atlasHolds(const std::string& atlas, game::AtlasLoad,
                    const std::string& picture) override {
        return held.count(atlas + "/" + picture) != 0;
    }
    void showGround(game::BuildData&, const game::LandPicture& pic) override {
        grounds.push_back(pic);
    }
    void showBuilding(game::BuildData&, const game::LandPicture& pic) override {
        buildings.push_back(pic);
    }
    void playSound(const std::string& name) override { sounds.push_back(name); }

    std::set<std::string> held;  // "atlas/picture"
    std::vector<game::LandPicture> grounds;
    std::vector<game::LandPicture> buildings;
    std::vector<std::string> sounds;
};

// A runtime with a game record, a play object with the board on it, and fakes installed.
// Price rows: land i costs 1000 * (i + 1) + 100 * floor and has fee row 100 * (i + 1) * (floor +
// 1).
class BoardTest : public ::testing::Test {
protected:
    explicit BoardTest(const std::string& source = kLoop) {
        gd.level = game::_LEVEL_MINI_;
        gd.roundCount = 1;
        bg.play = &play;
        bg.presenter = &presenter;
        std::vector<game::PriceTable::Row> cost, fee;
        for (int i = 0; i < 10; ++i) {
            game::PriceTable::Row c, f;
            for (int floor = 0; floor <= 5; ++floor) {
                c.values.push_back(1000 * (i + 1) + 100 * floor);
                f.values.push_back(100 * (i + 1) * (floor + 1));
            }
            cost.push_back(c);
            fee.push_back(f);
        }
        game::MAPS_INFO::ID_LAND_COST = cost;
        game::MAPS_INFO::ID_LAND_FEE = fee;
        load(source);
    }
    ~BoardTest() override { game::MAPS_INFO::deleteSelf(); }

    void load(const std::string& source) {
        const auto bytes = parseSource(source).bytes();
        std::string error;
        ASSERT_TRUE(bg.readMapBytes(bytes, &error)) << error;
    }
    game::BuildData& land(int x, int y) {
        game::BuildData* l = bg.getBuildData(x, y);
        EXPECT_NE(l, nullptr) << x << "," << y;
        return *l;
    }
    static game::CGPoint at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    test::Harness h;
    game::GameData gd;
    engine::GameObject& obj = h.rt().scene().createObject("play");
    game::BackGroundView& bg = obj.addComponent<game::BackGroundView>();
    FakePlay play;
    FakePresenter presenter;
};

}  // namespace boardtest
