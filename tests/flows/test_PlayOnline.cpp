// The online services a game in play reaches, on the real app against the loopback game
// server: the rewarded video offered before a bad event hits a person (watched, it skips
// the event and wins a card; declined or offline, the event applies), and the god-offer
// event of the downloaded event table offering its figures on the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ContractHook.h"
#include "Drawn.h"
#include "GameServer.h"
#include "Harness_app.h"
#include "backend/standin/ScriptedAdService.h"
#include "backend/standin/ScriptedIdentityProvider.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/board/BackGroundView.h"
#include "game/board/NPC.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/menus/LoadingView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/AppStart.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace {

// What a build without the gift board makes for its name: the login's last step runs at
// once instead of waiting for the board.
class NoBoard : public engine::Behaviour {
    ENGINE_BEHAVIOUR(NoBoard, engine::Behaviour)
};

}  // namespace

ENGINE_OPS(NoBoard) {}

namespace {

using game::GameData;
using game::LoginData;
using game::ViewPlay;

constexpr const char* kSaid = "said-7301";

// The god-offer event: every day of the month on the Taiwan map, one figure.
nlohmann::json godEvent() {
    return nlohmann::json::parse(R"([{
        "EventID": "G7", "EventType": 2, "StartTime": "2020-01-01", "EndTime": "2099-12-31",
        "ItemCount": 0,
        "MapSets": [{"MapID": 0, "GenerateDay": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                     15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31],
                     "Gods": [812], "Icon": 1}],
        "AwardList": []}])");
}

// A device signed in to the server (or with no server at all), its adverts scripted.
struct Device {
    std::unique_ptr<test::GameServer> server;
    std::unique_ptr<test::Harness> h;
    backend::ScriptedAdService* ads = nullptr;

    explicit Device(bool online) {
        test::BootApp app;
        if (online) {
            server = std::make_unique<test::GameServer>();
            server->setEvents(godEvent());
            server->addAccount(kSaid, {{"token", "0"}, {"coin", "0"}});
            app.config.gameServer = server->base();
        }
        app.config.advertsAvailable = true;
        app.beforeStart = [](engine::Runtime& rt) {
            rt.classes().add("GiftView", [](engine::GameObject& o) -> engine::Behaviour& {
                return o.addComponent<NoBoard>();
            });
        };
        h = std::make_unique<test::Harness>(app);
        auto* p = h->rt().services().find<engine::Platform>();
        if (p != nullptr) {
            if (auto* id = dynamic_cast<backend::ScriptedIdentityProvider*>(p->identity.get()))
                id->succeedWith(kSaid, "Player");
            ads = dynamic_cast<backend::ScriptedAdService*>(p->adverts.get());
        }
        game::GameStores::plain()->setString(GameData::kVersionMarkKey, GameData::kVersionMark);
        engine::SealedStore* sealed = game::GameStores::sealed();
        sealed->setString(GameData::kDataVersionKey, GameData::versionName());
        sealed->setInt("askUseLoginTool", 1);
        sealed->setInt("useLoginTool", 2);
        if (ads != nullptr)
            ads->setShowOutcome(engine::AdFormat::RewardedVideo,
                                backend::ScriptedAdService::ShowOutcome::ClosesWithReward);
    }

    // Real time passes for the loopback server's replies.
    bool pumpUntil(const std::function<bool()>& done, double limitSeconds = 30.0) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            h->frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
    bool loginEnded() {
        game::MyAppStore::checkMapCharCardState();
        return pumpUntil([] {
            return game::Globals::awaked && LoginData::loginChecked && !LoginData::loginChecking;
        });
    }
    bool tapImage(const std::string& image) {
        h->frames(2);  // a board opened this frame is drawn on the next
        const engine::DrawnImage* i = test::findImage(test::drawn(h->rt()), image + "@2x");
        if (i == nullptr) {
            std::string all;
            for (const auto& i2 : test::drawn(h->rt()).images) all += " " + i2.texture;
            ADD_FAILURE() << "no " << image << " drawn:" << all;
            return false;
        }
        h->tap(i->device.x + i->device.width / 2, i->device.y + i->device.height / 2);
        h->frames(3);
        return true;
    }
    // The month-end settlement waits for a tap; the watchdog fails a stall.
    bool playUntil(const std::function<bool()>& done, double limitSeconds) {
        h->setWatchdog(true);
        const bool ok = h->runUntil(
            [&] {
                if (done()) return true;
                if (auto* settlement = game::BankCaculateView::delegates();
                    settlement != nullptr && settlement->waitingForTap &&
                    !h->backend().scriptPending())
                    h->tap(480, 320);
                return false;
            },
            limitSeconds);
        if (!ok) ADD_FAILURE() << h->failure();
        return ok;
    }
    static bool waitsFor(const game::Char* human) {
        const game::MainInfoView* board = game::MainInfoView::delegates();
        return ViewPlay::delegates->getCurrChar() == human && board != nullptr &&
               board->userEnabled && ViewPlay::delegates->happendEvent() == game::_EVENT_NON_;
    }
    // A new game on the Taiwan map, a person (seat 4) against two computer seats, played
    // until the person's turn waits for them. Null when the start failed.
    game::Char* startAndWaitForThePlayer() {
        if (!h->runUntil([] { return game::AppStart::stateLine() == "state=MENU"; }, 40.0)) {
            ADD_FAILURE() << h->failure();
            return nullptr;
        }
        GameData& gd = *game::RootViewController::shareDelegate->gamedata;
        gd.level = game::_LEVEL_TAIWAN_;
        gd.playTurnIds = {4, 9, 17};
        gd.aiCharId = {9, 17};
        gd.defaultMoney = 100000;
        gd.winCondition = 0;
        gd.walkType = 0;
        gd.initGameTimeDeadlineRounds(-1);
        EXPECT_TRUE(game::RootViewController::shareDelegate->setState(game::PLAY));
        game::LoadingView::create();
        ViewPlay::delegates->callLater(std::string("initGame"), 0.75);
        if (!h->runUntil([] { return ViewPlay::delegates->getChar(0) != nullptr; }, 2.0)) {
            ADD_FAILURE() << h->failure();
            return nullptr;
        }
        game::Char* human = ViewPlay::delegates->getIdChar(4);
        if (human == nullptr) return nullptr;
        human->isAI = false;
        human->useAI = false;
        if (!playUntil([&] { return waitsFor(human); }, 600.0)) return nullptr;
        for (game::Char* s : ViewPlay::delegates->getChars()) s->stateCount = {};
        human->allCards = {};
        return human;
    }
    bool offerUp() const {
        const game::SystemMsgView* box = game::SystemMsgView::delegates();
        return box != nullptr && box->enabled() && !box->btnimage.empty() &&
               box->btnimage.front() == "continue_movie_btn1";
    }
};

// A destiny sends the person to jail for three days: the offer comes first (once a turn).
TEST(PlayOnline, AWatchedVideoSkipsTheJailAndWinsACard) {
    test::ContractViolations seen;
    Device d(true);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    game::Char* human = d.startAndWaitForThePlayer();
    ASSERT_NE(human, nullptr);
    ViewPlay::delegates->checkBeSetupCard(4, -1, "destiny", "jail=3");
    ASSERT_TRUE(d.pumpUntil([&] { return d.offerUp(); })) << d.h->failure();
    EXPECT_EQ(game::SystemMsgView::delegates()->message,
              game::REQUEST_API::getString("vedio_free_destiny"));
    EXPECT_EQ(LoginData::adSlot, 3);
    ASSERT_TRUE(d.tapImage("continue_movie_btn1"));
    // The video ends with its reward: the jail record goes, the award record gives a card.
    ASSERT_TRUE(d.pumpUntil([&] { return !human->allCards.empty(); })) << d.h->failure();
    EXPECT_EQ(human->stateCount[game::pJAIL], 0);
    EXPECT_EQ(human->allCards.size(), 1u);
    ASSERT_TRUE(d.playUntil([&] { return Device::waitsFor(human); }, 60.0));
    // The game goes on for everyone.
    GameData& gd = *game::RootViewController::shareDelegate->gamedata;
    const int round = gd.round;
    human->isAI = true;
    human->useAI = true;
    ViewPlay::delegates->startPlayDice();
    ASSERT_TRUE(d.playUntil([&] { return gd.round >= round + 3; }, 600.0));
    EXPECT_FALSE(LoginData::askedInGameADVedio) << "the turn change clears the offer";
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

TEST(PlayOnline, ADeclinedOfferAppliesTheEventAndOfflineNoneIsMade) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "declined" : "offline");
        test::ContractViolations seen;
        Device d(online);
        if (online) {
            ASSERT_TRUE(d.loginEnded()) << d.h->failure();
        }
        game::Char* human = d.startAndWaitForThePlayer();
        ASSERT_NE(human, nullptr);
        ViewPlay::delegates->checkBeSetupCard(4, -1, "destiny", "jail=3");
        if (online) {
            ASSERT_TRUE(d.pumpUntil([&] { return d.offerUp(); })) << d.h->failure();
            ASSERT_TRUE(d.tapImage("achievements_x"));
        }
        ASSERT_TRUE(d.playUntil([&] { return human->stateCount[game::pJAIL] > 0; }, 30.0));
        EXPECT_EQ(human->stateCount[game::pJAIL], 3);
        EXPECT_TRUE(human->allCards.empty());
        EXPECT_FALSE(d.offerUp());
        GameData& gd = *game::RootViewController::shareDelegate->gamedata;
        const int round = gd.round;
        human->isAI = true;
        human->useAI = true;
        ASSERT_TRUE(d.playUntil([&] { return gd.round >= round + 2; }, 600.0));
        EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
    }
}

// The event table of the login names a god-offer event for this map: a seat's round offers
// its figure.
TEST(PlayOnline, TheDownloadedGodEventOffersItsFigureOnTheBoard) {
    Device d(true);
    ASSERT_TRUE(d.loginEnded()) << d.h->failure();
    ASSERT_TRUE(game::Activity::stick_event_id().has_value());
    game::Char* human = d.startAndWaitForThePlayer();
    ASSERT_NE(human, nullptr);
    const engine::JsonValue* event = ViewPlay::delegates->godActivity();
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(event->contains("MAP-0"));
    EXPECT_EQ((*event)["MAP-0"]["Gods"], engine::JsonValue::parse("[812]"));
    // With no god attached the figure acts at once.
    human->thisRoundChecked = 0;
    human->releaseNPC();
    EXPECT_TRUE(human->checkIsGetNPC());
    EXPECT_FALSE(human->checkIsGetNPC()) << "once a day";
    // Without the event, no offer.
    game::Activity::gameActivityList.reset();
    EXPECT_EQ(ViewPlay::delegates->godActivity(), nullptr);
    human->thisRoundChecked = 0;
    EXPECT_FALSE(human->checkIsGetNPC());
}

}  // namespace
