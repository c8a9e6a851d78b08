/*
 * The fakes answer the board from public fields that a test sets beforehand, and keep what the
 * board did in lists and counters that the test reads afterwards. FakePlay owns the seats and
 * hands them out by turn index or by character id. BoardTest creates the board as a component,
 * gives it pointers to the play and presenter fakes, and only then reads a map into it. A seat
 * knows the board only through its own board pointer, which stays null until a test sets it.
 */
#pragma once
// Fakes of the board's neighbours: seats, the play controller and the presenter, and a
// fixture that puts a board on a play object over a test map.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../map/BoardFixtures.h"
#include "Harness.h"
#include "TestPrices.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardPresenter.h"
#include "game/board/BoardSeat.h"
#include "game/board/Bomb.h"
#include "game/board/myUIScrollView.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/map/MapCodes.h"

namespace boardtest {

// Getters return fields, and commands store their value or count the call. Real behaviour is
// limited to what the board's results depend on: the hand of cards, the turn at a road's end and
// the piece's picture.
class FakeSeat : public game::BoardSeat {
public:
    FakeSeat(int id, game::CGPoint pos) : id_(id), pos_(pos) {}
    int charId() const override { return id_; }
    game::CGPoint seatCell() const override { return pos_; }
    bool OnStreet() const override { return onStreet; }
    int inHotelDays() const override { return hotelDays; }
    // Each call is recorded, but only pINHOTEL changes a day count; jailDays and hospitalDays stay
    // as the test left them.
    void zeroStateCount(int type) override {
        zeroed.push_back(type);
        if (type == pINHOTEL) hotelDays = 0;
    }
    void setPieceVisible(bool shown) override { visible = shown; }
    void buyCard(int cardid) override { cards.push_back(cardid); }
    // Reports the whole sum as paid and leaves money alone, so a seat never runs short however
    // often it pays. Tests compare the recorded sum, way and receiver instead.
    int pay(int needpay, const std::string& way, int toCharid) override {
        pays.emplace_back(needpay, way, toCharid);
        return needpay;
    }
    void clearAllImage() override { ++cleared; }

    // ---- the walk, the figures and the bomb ----
    int goState() const override { return goState_; }
    void setGoState(int state) override { goState_ = state; }
    int facing() const override { return facing_; }
    void setSeatCell(game::CGPoint cell) override { pos_ = cell; }
    void setDirClockwise(bool on) override { clockwise = on; }
    void setEnableSelectDir(bool on) override { selectDir = on; }
    int destroyCarStepsLeft() const override { return carSteps; }
    void setDestroyCarSteps(int steps) override { carSteps = steps; }
    bool isComputer() const override { return computer; }
    bool isDead() const override { return dead; }
    void setHurt() override { hurt = true; }
    int cash() const override { return money; }
    int handSize() const override { return static_cast<int>(cards.size()); }
    int chosenCard() const override { return card; }
    void addCardPoints(int points) override { cardPoints += points; }
    engine::GameObject* piece() const override { return piece_; }
    engine::GameObject* flower() const override { return nullptr; }
    game::Bomb* carriedBomb() const override { return bomb_; }
    void carryBomb(game::Bomb* bomb) override { bomb_ = bomb; }
    int roadCodeAhead() const override { return codeAhead; }
    float mySpeed() const override { return speed; }
    // The road rule of the fake: keep the facing while the cell has that exit, else turn
    // to the first exit that is not the way back.
    void updateMyDirection() override {
        // Counted before the check for a board, so the call shows even when the seat has no board
        // and keeps its facing.
        ++directionUpdates;
        if (!board) return;
        // Layer 0 holds the roads. The position is cut to whole numbers, so a seat between two
        // cells counts as standing on the lower one.
        const auto exits =
            game::roadExits(board->map(0, static_cast<int>(pos_.x), static_cast<int>(pos_.y)));
        if (exits[static_cast<std::size_t>(facing_)]) return;
        // Directions run 0 to 3 and the opposite is two further on. Facing 1 with exits 2 and 3
        // gives 2, since 3 is the way back. Where the way back is the only exit, the facing stays
        // as it was.
        for (int d = 0; d < 4; ++d)
            if (exits[static_cast<std::size_t>(d)] && d != (facing_ + 2) % 4) {
                facing_ = d;
                return;
            }
    }
    void startWalkingAnimation() override { ++walkClips; }
    void endWalkingAnimation() override { ++standClips; }
    // Shares its counter with loadWalkAnimation(), so a test sees how many clips were rebuilt but
    // not which.
    void loadDiceAnimation() override { ++clipRebuilds; }
    void loadWalkAnimation() override { ++clipRebuilds; }
    void startDiceAnimation() override { ++diceClips; }
    void loadStandImage() override;
    void updateStandImage() override { ++standRefreshes; }
    void updateStickPosition() override {}
    void clearBombImage() override {
        // The bomb's object is destroyed first and the pointer cleared after it, so carriedBomb()
        // cannot return a bomb that is gone. Without a bomb the call does nothing.
        if (bomb_) bomb_->gameObject().destroy();
        bomb_ = nullptr;
    }
    bool isAwake() const override { return awake; }
    bool isDriveCar() const override { return car; }
    bool isDriveMoto() const override { return false; }
    bool isBankOpen() const override { return bankOpen; }
    int inJailDays() const override { return jailDays; }
    int inHospitalDays() const override { return hospitalDays; }
    // Takes the cards off the end of the hand. The count must lie between 0 and the hand size.
    void checkForThrowCard(int count) override {
        thrown += count;
        cards.resize(cards.size() - static_cast<std::size_t>(count));
    }
    int stickState() const override { return god; }
    // Types up to 10 also become the value stickState() returns; higher ones are only recorded.
    // Type 3 sets god to 3, while type 12 leaves it alone.
    void setStateCount(int type, int counts) override {
        states.emplace_back(type, counts);
        if (type <= 10) god = type;
    }
    void stickNPC() override { ++godPictures; }
    void releaseNPC() override { god = -1; }
    void releaseNPCAnimation() override { ++godReleases; }
    // Deals a fixed 7, while getRandCards() deals 9s, so a test can tell from the hand which of
    // the two was called.
    int getRandCard() override {
        cards.push_back(7);
        return 7;
    }
    std::vector<int> getRandCards(int n) override {
        std::vector<int> got(static_cast<std::size_t>(n), 9);
        cards.insert(cards.end(), got.begin(), got.end());
        return got;
    }
    // Takes cards from the end and stops at an empty hand, so fewer than n may come back: a hand
    // of 7, 9 with n = 3 gives 9, 7. The thrown counter is not touched; only checkForThrowCard()
    // adds to it.
    std::vector<int> throwRandCards(int n) override {
        std::vector<int> out;
        for (int i = 0; i < n && !cards.empty(); ++i) {
            out.push_back(cards.back());
            cards.pop_back();
        }
        return out;
    }

    void moveTo(game::CGPoint p) { pos_ = p; }
    void face(int d) { facing_ = d; }

    game::BackGroundView* board = nullptr;  // for the road rule and the piece
    int goState_ = 0;
    bool clockwise = false;
    bool selectDir = true;
    int carSteps = 0;
    bool computer = false;
    bool dead = false;
    bool hurt = false;
    int money = 100000;
    int card = -1;
    int cardPoints = 0;
    int codeAhead = 6;
    float speed = 0.2f;
    bool awake = true;
    bool car = false;
    bool bankOpen = true;
    int jailDays = 0;
    int hospitalDays = 0;
    int thrown = 0;
    int god = -1;
    int directionUpdates = 0, walkClips = 0, standClips = 0, clipRebuilds = 0, diceClips = 0;
    int standRefreshes = 0, godPictures = 0, godReleases = 0;
    // Type and count of each setStateCount() call, in order.
    std::vector<std::pair<int, int>> states;
    engine::GameObject* piece_ = nullptr;
    game::Bomb* bomb_ = nullptr;
    // Index of this seat in FakePlay::seats, set by add(). It also names the piece's sprite.
    int turn = 0;

    bool onStreet = true;
    int hotelDays = 0;
    bool visible = true;
    int cleared = 0;
    std::vector<int> zeroed;
    std::vector<int> cards;
    // The sum, the way of paying and the receiving character of each payment.
    std::vector<std::tuple<int, std::string, int>> pays;

private:
    int id_;
    game::CGPoint pos_;
    // A direction from 0 to 3; it is used as an index into the exits of a cell.
    int facing_ = 1;
};

// A piece of one 92 x 184 picture of the road atlas, named as the seats name theirs.
inline void FakeSeat::loadStandImage() {
    // A second call keeps the piece already made, so pointers to it stay good. Without a board
    // there is nothing to create a sprite with.
    if (!board || piece_) return;
    engine::SpriteRenderer* s =
        board->createSprite("map_6", "imgChar[" + std::to_string(turn) + "]",
                            board->loadAtlas("map_road_Atlas"), engine::Anchor::MiddleCenter);
    // When no sprite was made, piece_ stays null and the next call tries again.
    if (!s) return;
    piece_ = &s->gameObject();
    board->scrollView().addChild(*s);
}

// One call the board made on the play controller: its name and values.
struct PlayCall {
    // The short name passed to note(), such as "waitBoard", which can differ from the method's
    // name.
    std::string op;
    std::vector<std::string> args;
    bool operator==(const PlayCall&) const = default;
};

// Commands go through note() and end up as text in one list, so a test can check their order
// across different methods. Questions are answered from fields and are mostly not recorded.
// Nothing is carried out: no event starts and no sound plays.
class FakePlay : public game::BoardPlay {
public:
    void note(std::string op, std::vector<std::string> args = {}) {
        calls.push_back({std::move(op), std::move(args)});
    }
    // Writes a number without trailing zeros, so expected values read naturally. 1.5 becomes
    // "1.500000", then "1.5"; 10 becomes "10.000000", then "10." and "10". The point shields the
    // zeros of a whole number from the first cut, which is why it is removed last.
    static std::string n(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    // The index is the turn position, not the character id; one outside the seats gives null.
    game::BoardSeat* getChar(int turnIndex) override {
        return turnIndex >= 0 && static_cast<std::size_t>(turnIndex) < seats.size()
                   ? seats[static_cast<std::size_t>(turnIndex)].get()
                   : nullptr;
    }
    bool isPlayState() const override { return playState; }
    bool isReadyToPlay() const override { return ready; }
    int happendEvent() const override { return event; }
    // Only records the request. Nothing runs after the delay, so a test that wants the later step
    // must call it itself.
    void callLater(const std::string& op, double delay) override { note(op, {n(delay)}); }
    void startSystemBoardEvent(int family, int entry, int speaker,
                               const std::vector<std::string>& values) override {
        // Here the caller's values start at argument 3. In waitForSystemBoard() the timer comes
        // first and spcId precedes the values, so there they start at 5.
        std::vector<std::string> a{std::to_string(family), std::to_string(entry),
                                   std::to_string(speaker)};
        a.insert(a.end(), values.begin(), values.end());
        note("board", a);
    }
    void waitForSystemBoard(double timer, int family, int entry, int speaker, int spcId,
                            const std::vector<std::string>& values) override {
        std::vector<std::string> a{n(timer), std::to_string(family), std::to_string(entry),
                                   std::to_string(speaker), std::to_string(spcId)};
        a.insert(a.end(), values.begin(), values.end());
        note("waitBoard", a);
    }
    void startGameEvent(int gameid) override { note("game", {std::to_string(gameid)}); }
    void startUpgradeLandEvent(int eventId) override { note("upgrade", {std::to_string(eventId)}); }
    bool startChargeLandEvent() override {
        // Noted before answering, so the attempt is on record even when chargeRuns makes it report
        // false.
        note("charge");
        return chargeRuns;
    }
    bool checkNPCWork() override { return godWorks; }
    void startCardInfo() override { note("cardInfo"); }
    void startLandInfo(game::BuildData& land) override { note("landInfo", {land.key()}); }
    void endLandInfo() override { ++landInfoClosed; }
    void startRoadItemInfo(const std::string& info) override { note("roadInfo", {info}); }
    engine::GameObject* imgPutNpc() override { return ghost; }
    // Returns the list itself, not a copy, so what the board queues can be read in queue.
    std::vector<std::string>& tempBufferArr() override { return queue; }
    // Place and range are ignored: whoever the test put into hurtIds is hurt.
    std::vector<int> checkAnyOneHurt(game::CGPoint, int) override { return hurtIds; }
    std::vector<game::BuildData*> checkAnyHouseBurn(game::CGPoint, int) override { return {}; }
    void startFireHouseEvent(const std::vector<game::BuildData*>& lands) override {
        note("fire", {std::to_string(lands.size())});
    }
    void startDogEvent(int charId) override { note("dog", {std::to_string(charId)}); }
    void startSendToHospital(int charId) override { note("hospital", {std::to_string(charId)}); }
    int checkMoodEvent(const std::string& key) override { return key == "goodgodstick" ? 1 : 2; }
    bool isInfoBoardTop() const override { return infoTop; }
    void setConfirmEnabled(bool on) override { confirm = on; }
    void setNpcSpeakIndex(int index) override { speakIndex = index; }
    // The second argument is left out of the record, so tests see only the name.
    void playMusic(const std::string& name, bool) override { note("music", {name}); }
    void playBgSound() override { note("bgSound"); }
    void playSound(const std::string& name) override { note("sound", {name}); }
    void updateCollection() override { note("collection"); }
    engine::GameObject* sweeper() override { return sweep; }

    // The calls of one name, in order.
    std::vector<PlayCall> named(const std::string& op) const {
        std::vector<PlayCall> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

    std::vector<PlayCall> calls;
    bool playState = true;
    bool ready = true;
    int event = 0;
    bool chargeRuns = true;
    bool godWorks = false;
    int landInfoClosed = 0;
    engine::GameObject* ghost = nullptr;
    std::vector<std::string> queue;
    std::vector<int> hurtIds;
    bool infoTop = true;
    // Empty until setConfirmEnabled() is called, which tells "never set" apart from "set to
    // false".
    std::optional<bool> confirm;
    int speakIndex = -99;
    engine::GameObject* sweep = nullptr;

    game::BoardSeat* getCurrChar() override {
        // With no seats, or current past the end, there is no current seat and the answer is null.
        return current < seats.size() ? seats[current].get() : nullptr;
    }
    game::BoardSeat* getIdChar(int charId) override {
        // Looks by character id, whatever the turn: with ids 3 and 4 added in that order, id 4 is
        // the seat at turn 1. The first match wins and an unknown id gives null.
        for (auto& s : seats)
            if (s->charId() == charId) return s.get();
        return nullptr;
    }
    void updateCharNumberInfoImage() override { ++moneyRefreshes; }

    // Seats take their turns in the order they are added. The returned reference stays valid when
    // more are added, because the vector holds pointers and the seats themselves do not move.
    FakeSeat& add(int id, game::CGPoint pos) {
        seats.push_back(std::make_unique<FakeSeat>(id, pos));
        seats.back()->turn = static_cast<int>(seats.size()) - 1;
        return *seats.back();
    }

    std::vector<std::unique_ptr<FakeSeat>> seats;
    std::size_t current = 0;
    int moneyRefreshes = 0;
};

// Draws nothing. Pictures are kept in the order shown, without the land they were for, so a test
// matches them by order or content.
class FakePresenter : public game::BoardPresenter {
public:
    bool atlasHolds(const std::string& atlas, game::AtlasLoad,
                    const std::string& picture) override {
        // The way of loading plays no part. held starts empty, so every picture is reported
        // missing until a test adds its "atlas/picture" entry.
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
// The land prices are the test prices (TestPrices.h).
class BoardTest : public ::testing::Test {
protected:
    explicit BoardTest(const std::string& source = kLoop) {
        // The record, both fakes and the prices are in place before load(), so the map is read by
        // a board that is already fully connected.
        gd.level = game::_LEVEL_MINI_;
        gd.roundCount = 1;
        bg.play = &play;
        bg.presenter = &presenter;
        test::useTestPrices();
        load(source);
    }
    // MAPS_INFO outlives the fixture, so it is dropped here to keep the test prices from reaching
    // the next test.
    ~BoardTest() override { game::MAPS_INFO::deleteSelf(); }

    // ASSERT_TRUE needs a function returning void, which a constructor is not, so the reading has
    // its own method. A failure during construction makes GoogleTest skip the test body; when a
    // test calls load() itself, a failure ends only load().
    void load(const std::string& source) {
        const auto bytes = parseSource(source).bytes();
        std::string error;
        ASSERT_TRUE(bg.readMapBytes(bytes, &error)) << error;
    }
    // The cell must stand for a land. A function that returns a reference cannot use ASSERT, so
    // the EXPECT is there to name the cell that had none.
    game::BuildData& land(int x, int y) {
        game::BuildData* l = bg.getBuildData(x, y);
        EXPECT_NE(l, nullptr) << x << "," << y;
        return *l;
    }
    static game::CGPoint at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    // The order of these members matters, as they are initialised from top to bottom: obj comes
    // from the scene of h, and bg is then added to obj.
    test::Harness h;
    game::GameData gd;
    engine::GameObject& obj = h.rt().scene().createObject("play");
    game::BackGroundView& bg = obj.addComponent<game::BackGroundView>();
    FakePlay play;
    FakePresenter presenter;
};

}  // namespace boardtest
