// The online services a game in play reaches, on the real app against the loopback game
// server: the rewarded video offered before a bad event hits a person (watched, it skips
// the event and wins a card; declined or offline, the event applies), and the god-offer
// event of the downloaded event table offering its figures on the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "Drawn.h"
#include "GameServer.h"
#include "OnlineDevice.h"
#include "PlayRoad.h"
#include "backend/standin/ScriptedAdService.h"
#include "engine/core/Scene.h"
#include "game/board/BackGroundView.h"
#include "game/board/NPC.h"
#include "game/data/GameData.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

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

// The loopback server of the online runs: the god-offer event and the player's account.
struct GodServer {
    std::unique_ptr<test::GameServer> server;
    explicit GodServer(bool online) {
        if (!online) return;
        server = std::make_unique<test::GameServer>();
        server->setEvents(godEvent());
        server->addAccount(kSaid, {{"token", "0"}, {"coin", "0"}});
    }
};

// A device signed in to the server (or with no server at all), its adverts scripted; a
// build without the gift board, so that the login's last step runs at once.
struct Device : GodServer, test::OnlineDevice {
    explicit Device(bool online)
        : GodServer(online),
          OnlineDevice(server.get(),
                       {.said = kSaid, .adverts = true, .giftBoard = test::GiftBoard::Inert}) {
        if (ads != nullptr)
            ads->setShowOutcome(engine::AdFormat::RewardedVideo,
                                backend::ScriptedAdService::ShowOutcome::ClosesWithReward);
    }
    bool tapImage(const std::string& image) {
        h->frames(2);  // a board opened this frame is drawn on the next
        return OnlineDevice::tapImage(image);
    }
    bool playUntil(const std::function<bool()>& done, double limitSeconds) {
        return test::playUntil(*h, done, limitSeconds);
    }
    // A new game on the Taiwan map, a person (seat 4) against two computer seats, played
    // from the first turn until the person's turn waits for them, with no cards. Null when
    // the start failed.
    game::Char* startAndWaitForThePlayer() {
        game::Char* human = test::startAndWaitForThePlayer(*h, {}, {.selfPlayedDays = 0});
        if (human != nullptr) human->allCards = {};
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
    ASSERT_TRUE(d.playUntil([&] { return test::waitsFor(human); }, 60.0));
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
