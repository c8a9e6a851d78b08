#pragma once
// Set-up of the in-game dialogs' tests: a harness over the staged build tree (the real art
// and texts), the GUI, the root controller in the PLAY state with its game record, a board
// over a small test map with its price rows, seats made with the real Char, and a fake
// play controller that answers for the seats and records what the dialogs ask of it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../map/BoardFixtures.h"
#include "Drawn.h"
#include "Harness.h"
#include "engine/core/GameObject.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/data/GameData.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace dialogtest {

struct BoardLine {
    double delay;  // -1: at once
    int family, entry, speaker;
    bool operator==(const BoardLine&) const = default;
};

// The play controller as the dialogs and the board see it.
class FakePlay : public game::DialogPlay, public game::BoardPlay {
public:
    // ---- DialogPlay ----
    game::Char* getCurrChar() override { return current; }
    game::Char* getIdChar(int charId) override {
        for (game::Char* s : seats)
            if (s->_id == charId) return s;
        return nullptr;
    }
    game::BackGroundView* board() override { return bg; }
    int happendEvent() const override { return event; }
    void setHappendEvent(int e) override { event = e; }
    bool npcWorking() const override { return working; }
    void setNpcWorking(bool on) override { working = on; }
    void callPlayLater(const std::string& op, double delay) override {
        later.emplace_back(op, delay);
    }
    void endLandInfo() override { ++landInfoEnds; }
    void startCardInfo() override { ++cardInfos; }
    void startPlayDice() override { ++diceStarts; }
    void doSelectLandEvent() override { ++selectConfirms; }
    void endSelectLandEvent() override { ++selectEnds; }
    bool checkNPCWork() override { return npcWork; }
    int checkMoodEvent(const std::string& key) override {
        moods.push_back(key);
        return 7;
    }
    void startSystemBoardEvent(int family, int entry, int speaker, int,
                               const std::vector<std::string>&) override {
        lines.push_back({-1, family, entry, speaker});
    }
    void waitForSystemBoard(double timer, int family, int entry, int speaker, int,
                            const std::vector<std::string>&) override {
        lines.push_back({timer, family, entry, speaker});
    }
    void startDevelopEvent() override { ++developStarts; }
    void startBuildManEvent() override { ++buildMen; }
    int AI_decideDice(game::Char&, int maxdice) override {
        aiDiceAsked = maxdice;
        return aiDice;
    }
    // destiny, news, magic house (tempBufferArr and startFireHouseEvent are answered below)
    void checkBeSetupCard(int toCharid, int fromCharid, const std::string& kind,
                          const std::string& event_id) override {
        setups.push_back({toCharid, fromCharid, kind, event_id});
    }
    void goOnBufferEvent() override { ++bufferGoOns; }
    void setPayMoney(int amount) override { payMoney = amount; }
    void setTotalPayMoney(int amount) override { totalPayMoney = amount; }
    void setIsCheckRound(bool on) override { isCheckRound = on; }
    void startUpgradeEvent(game::BuildData& land, int kind, int eventId, int floor,
                           bool wholeStreet) override {
        areaEvents.push_back({true, &land, kind, eventId, floor, wholeStreet});
    }
    void startDestroyEvent(game::BuildData& land, int kind, int eventId, int floor,
                           bool wholeStreet) override {
        areaEvents.push_back({false, &land, kind, eventId, floor, wholeStreet});
    }
    void startWindEvent() override { ++winds; }
    int AI_checkMagicItem(game::Char&, int select_condition) override {
        aiMagicAsked = select_condition;
        return aiMagicItem;
    }

    // ---- card shop, auction, roulette, development centre (tempBufferArr is answered once,
    // with the board's, below) ----
    void conti_go_state_check() override { ++stateChecks; }
    void claimWhoWorksWaitFor(double delay) override { claims.push_back(delay); }
    int AI_saleAI(game::Char& s, int nowPrice, game::BuildData&) override {
        saleAsked.emplace_back(s._id, nowPrice);
        const auto it = aiSale.find(s._id);
        return it == aiSale.end() ? 0 : it->second;
    }

    // lottery tickets and draw
    void endLotteryDraw() override { ++lotteryDrawEnds; }
    bool AI_checkForBuyLottery(game::Char&) override {
        ++aiLotteryAsks;
        return aiBuysLottery;
    }

    // card prompts and card use
    void selectChar(int charId) override { selected.push_back(charId); }
    void endSelectDiceEvent(int step) override { diceEnds.push_back(step); }
    void hitBack(int card) override { hitBacks.push_back(card); }

    // ---- BoardPlay: what the board's purchase asks (the seats, the money display); the
    // operations both sides share are answered once above ----
    game::BoardSeat* getChar(int turnIndex) override {
        return turnIndex >= 0 && turnIndex < static_cast<int>(seats.size())
                   ? seats[static_cast<std::size_t>(turnIndex)]
                   : nullptr;
    }
    void updateCharNumberInfoImage() override { ++moneyRefreshes; }
    void readyToNextTurn() override { ++nextTurns; }
    std::vector<std::vector<int>> checkPropertyRank() override { return {{}, {}, {}}; }
    bool checkGameTime() override { return false; }
    void startVictoryEvent() override { ++victories; }
    bool isPlayState() const override { return true; }
    bool isReadyToPlay() const override { return true; }
    void callLater(const std::string&, double) override {}
    void startSystemBoardEvent(int, int, int, const std::vector<std::string>&) override {}
    void startGameEvent(int) override {}
    void startUpgradeLandEvent(int) override {}
    bool startChargeLandEvent() override { return false; }
    void startLandInfo(game::BuildData&) override {}
    void startRoadItemInfo(const std::string&) override {}
    engine::GameObject* imgPutNpc() override { return nullptr; }
    std::vector<std::string>& tempBufferArr() override { return buffer; }
    std::vector<int> checkAnyOneHurt(game::CGPoint, int) override { return {}; }
    std::vector<game::BuildData*> checkAnyHouseBurn(game::CGPoint, int) override { return {}; }
    void startFireHouseEvent(const std::vector<game::BuildData*>&) override {}
    void startDogEvent(int) override {}
    void startSendToHospital(int) override {}
    bool isInfoBoardTop() const override { return true; }
    void setConfirmEnabled(bool) override {}
    void setNpcSpeakIndex(int) override {}
    void playMusic(const std::string&, bool) override {}
    void playBgSound() override {}
    void playSound(const std::string&) override {}
    void updateCollection() override {}
    engine::GameObject* sweeper() override { return nullptr; }

    std::vector<game::Char*> seats;
    game::Char* current = nullptr;
    game::BackGroundView* bg = nullptr;
    int event = 0;
    bool working = false;
    bool npcWork = false;
    int aiDice = 1;
    int aiDiceAsked = -1;
    std::vector<std::tuple<std::string, double>> later;
    std::vector<BoardLine> lines;
    std::vector<std::string> moods;
    std::vector<std::string> buffer;
    int landInfoEnds = 0, cardInfos = 0, diceStarts = 0, selectConfirms = 0, selectEnds = 0;
    int developStarts = 0, buildMen = 0, moneyRefreshes = 0, nextTurns = 0, victories = 0;
    // card shop, auction, roulette, development centre
    int stateChecks = 0;
    std::vector<double> claims;
    std::map<int, int> aiSale;  // a computer bidder's bid class by seat id; 0 (pass) if none
    std::vector<std::tuple<int, int>> saleAsked;  // (seat id, standing price) of each ask

    struct Setup {
        int toCharId, fromCharId;
        std::string event, eventId;
        bool operator==(const Setup&) const = default;
    };
    struct AreaEvent {
        bool upgrade;
        game::BuildData* land;
        int kind, eventId, floor;
        bool wholeStreet;
        bool operator==(const AreaEvent&) const = default;
    };
    std::vector<Setup> setups;
    std::vector<AreaEvent> areaEvents;
    int bufferGoOns = 0, winds = 0, payMoney = 0, totalPayMoney = 0;
    bool isCheckRound = false;
    int aiMagicItem = 0, aiMagicAsked = -1;

    int lotteryDrawEnds = 0, aiLotteryAsks = 0;
    bool aiBuysLottery = false;

    std::vector<int> selected, diceEnds, hitBacks;  // the prompts' answers, in order
};

class DialogTest : public ::testing::Test {
protected:
    explicit DialogTest(test::HarnessOptions options = {});
    ~DialogTest() override;

    // A seat of the game, in turn order; the first one made is the current seat.
    game::Char& seat(int id);
    void frames(int n) { h->frames(static_cast<std::uint64_t>(n)); }
    const engine::GuiRecord& drawn() { return test::drawn(h->rt()); }
    bool drew(const std::string& image) { return test::findImage(drawn(), image + "@2x"); }
    // Taps the centre of the first picture of that name the last pass drew (the view kit's
    // buttons draw their picture and take the click in an invisible control over it).
    bool tapImage(const std::string& image);
    bool logged(const std::string& part) const;
    static game::CGPoint at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    std::unique_ptr<test::Harness> h;
    engine::GameObject* play = nullptr;
    game::RootViewController* root = nullptr;
    game::GameData* gd = nullptr;
    game::BackGroundView* bg = nullptr;
    FakePlay fake;
};

}  // namespace dialogtest
