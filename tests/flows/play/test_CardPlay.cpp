// A card played by a person on the real app, headless on the virtual clock: the human seat
// opens its hand from the information board, plays a card aimed at another seat, picks
// the seat in the player prompt, and the game goes on through the card's lines and the
// pending queue to later rounds. The watchdog fails a run that stalls, and a contract
// violation (a line with no continuation) fails the test.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "Drawn.h"
#include "Harness_app.h"
#include "engine/sprite/Camera.h"
#include "game/board/BackGroundView.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/dialogs/BankCaculateView.h"
#include "game/dialogs/CardUseView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/TargetPrompts.h"
#include "game/map/MapCodes.h"
#include "game/menus/LoadingView.h"
#include "game/play/SystemStringView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/AppStart.h"
#include "game/shell/RootViewController.h"

namespace {

using game::ViewPlay;

bool inState(const char* name) {
    return game::AppStart::stateLine() == std::string("state=") + name;
}

class CardPlay : public ::testing::Test {
protected:
    CardPlay() : h(test::BootApp{}) {}

    bool tapImage(const std::string& image) {
        const engine::DrawnImage* i = test::findImage(test::drawn(h.rt()), image + "@2x");
        if (i == nullptr) {
            std::string all;
            for (const auto& d : test::drawn(h.rt()).images) all += " " + d.texture;
            ADD_FAILURE() << "no " << image << " drawn:" << all;
            return false;
        }
        h.tap(i->rect.x + i->rect.width / 2, i->rect.y + i->rect.height / 2);
        h.frames(3);
        return true;
    }
    bool playUntil(const std::function<bool()>& done, double limitSeconds) {
        h.setWatchdog(true);
        h.setGameOver(done);
        const bool ok = h.runUntil(
            [&] {
                if (done()) return true;
                if (auto* settlement = game::BankCaculateView::delegates();
                    settlement != nullptr && settlement->waitingForTap &&
                    !h.backend().scriptPending())
                    h.tap(480, 320);
                return false;
            },
            limitSeconds);
        if (!ok) {
            std::string tail;
            const auto& lines = h.log().lines();
            for (std::size_t i = lines.size() > 25 ? lines.size() - 25 : 0; i < lines.size(); ++i)
                tail += "\n  " + lines[i].text;
            ADD_FAILURE() << h.failure() << tail;
        }
        return ok;
    }
    static bool waitsFor(const game::Char* human) {
        const game::MainInfoView* board = game::MainInfoView::delegates();
        return ViewPlay::delegates->getCurrChar() == human && board != nullptr &&
               board->userEnabled && ViewPlay::delegates->happendEvent() == game::_EVENT_NON_;
    }

    // A new game on the Taiwan map with a human seat (4) and two computer seats; the human
    // seat plays itself for a while, then its player takes it back and the game waits for
    // it with everyone on the street. Null when the start failed (the failure added).
    game::Char* startAndWaitForThePlayer() {
        if (!h.runUntil([] { return inState("MENU"); }, 40.0)) {
            ADD_FAILURE() << h.failure();
            return nullptr;
        }
        game::GameData& gd = *game::RootViewController::shareDelegate->gamedata;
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
        if (!h.runUntil([] { return ViewPlay::delegates->getChar(0) != nullptr; }, 2.0)) {
            ADD_FAILURE() << h.failure();
            return nullptr;
        }
        game::Char* human = ViewPlay::delegates->getIdChar(4);
        if (human == nullptr) return nullptr;
        // The seat plays itself for a while, then its player takes it back between turns.
        human->isAI = true;
        human->useAI = true;
        if (!playUntil(
                [&] { return gd.roundCount >= 2 && ViewPlay::delegates->getCurrChar() != human; },
                600.0))
            return nullptr;
        human->isAI = false;
        human->useAI = false;
        if (!playUntil([&] { return waitsFor(human); }, 600.0)) return nullptr;
        // Everyone on the street, so that the card has its targets.
        for (game::Char* s : ViewPlay::delegates->getChars()) s->stateCount = {};
        return human;
    }

    test::Harness h;
};

TEST_F(CardPlay, APersonPlaysACardOnAnotherSeatByTapsAndTheGameGoesOn) {
    test::ContractViolations seen;
    game::Char* human = startAndWaitForThePlayer();
    ASSERT_NE(human, nullptr);
    game::GameData& gd = *game::RootViewController::shareDelegate->gamedata;
    human->allCards = {game::_CARD_CORVEL_, game::_CARD_FREE_};
    h.frames(3);

    // The hand from the information board; the chosen card can be played here.
    ASSERT_TRUE(tapImage("info_card"));
    h.advance(0.6);
    game::CardUseView* hand = game::CardUseView::delegates();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->enabled());
    EXPECT_FALSE(hand->isDiscard);
    EXPECT_EQ(hand->selectedCard, game::_CARD_CORVEL_);
    EXPECT_TRUE(hand->usable);
    ASSERT_TRUE(tapImage("ok"));
    EXPECT_EQ(human->cardEventId, game::_CARD_CORVEL_);

    // The announcement closes by itself; the player prompt offers the two other seats.
    ASSERT_TRUE(h.runUntil(
        [] {
            const game::SelectCharView* p = game::SelectCharView::delegates();
            return p != nullptr && p->enabled();
        },
        20.0))
        << h.failure();
    h.frames(3);
    EXPECT_EQ(game::SelectCharView::delegates()->enableId, (std::vector<int>{9, 17}));
    EXPECT_EQ(ViewPlay::delegates->happendEvent(), game::_EVENT_SELECT_CHAR_);
    ASSERT_TRUE(tapImage("player18_1"));
    EXPECT_FALSE(game::SelectCharView::delegates()->enabled());
    // The user's line, then the victim's, through the queue.
    const auto* line = game::SystemStringView::delegates();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->eventId, game::_SYS_TEXT_USE_CARD_WORD_);
    EXPECT_EQ(line->spcId, 17);
    ASSERT_TRUE(h.runUntil(
        [] {
            const auto* l = game::SystemStringView::delegates();
            return l != nullptr && l->enabled() && l->eventId == game::_SYS_TEXT_BEUSE_CARD_WORD_;
        },
        20.0))
        << h.failure();
    EXPECT_EQ(game::SystemStringView::delegates()->charId, 17);

    // The turn comes back to the player, who hands the seat to automatic play and rolls.
    ASSERT_TRUE(playUntil([&] { return waitsFor(human); }, 60.0));
    const int round = gd.round;
    human->isAI = true;
    human->useAI = true;
    ViewPlay::delegates->startPlayDice();
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 2; }, 600.0));
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

// Every card a person can play from the hand without a tap on the board, one after another
// in the same turn (the card button given back after each): each is announced, its prompt answered
// (the first seat, the first card), its lines run, and the action bar comes back. The control-dice
// card comes last: its total starts the walk (a fork on the way asks for the direction).
TEST_F(CardPlay, APersonPlaysEveryPromptedCardInTurnAndTheGameGoesOn) {
    test::ContractViolations seen;
    game::Char* human = startAndWaitForThePlayer();
    ASSERT_NE(human, nullptr);
    game::GameData& gd = *game::RootViewController::shareDelegate->gamedata;
    using namespace game;
    const std::vector<int> cards{
        _CARD_SAME_MONEY_, _CARD_CAR_,   _CARD_MOTO_,        _CARD_TURN_,       _CARD_STOP_,
        _CARD_FRIEND_,     _CARD_THIEF_, _CARD_T_ROB_CARD_,  _CARD_ONE_STEP_,   _CARD_DREAM_,
        _CARD_PAYFEE_,     _CARD_SLEEP_, _CARD_DESTROY_CAR_, _CARD_ASSIGN_DICE_};
    for (const int card : cards) {
        SCOPED_TRACE("card " + std::to_string(card));
        for (game::Char* s : ViewPlay::delegates->getChars()) {
            s->stateCount = {};
            if (s == human) continue;
            s->allCards = {5, 6, 7};
            // Beside the player, so that the cards aimed at a seat on screen have their
            // targets wherever the computer seats' own cards took them.
            s->currPos = human->currPos;
            if (engine::GameObject* piece = s->imgChar.get())
                ViewPlay::imgBG->moveImageView(*piece, s->currPos, 0);
        }
        human->stateCount = {};
        human->allCards = {card};
        // One card a turn: the test gives the seat its card button back at once.
        human->enableUseCard = true;
        game::MainInfoView::delegates()->enableCard = true;
        h.frames(3);
        ASSERT_TRUE(waitsFor(human));
        ASSERT_TRUE(tapImage("info_card"));
        h.advance(0.6);
        game::CardUseView* hand = game::CardUseView::delegates();
        ASSERT_NE(hand, nullptr);
        ASSERT_TRUE(hand->enabled());
        ASSERT_TRUE(hand->usable);
        ASSERT_TRUE(tapImage("ok"));
        EXPECT_EQ(human->cardEventId, card);
        // Answer each prompt until the turn comes back (or the walk starts).
        bool walking = false;
        for (int step = 0; step < 6; ++step) {
            const auto prompted = [] {
                const auto* c = SelectCharView::delegates();
                const auto* d = SelectDiceView::delegates();
                const auto* a = AskSelectCardView::delegates();
                const auto* w = SelectDirView::delegates();
                return (c && c->enabled()) || (d && d->enabled() && d->pressedDice == -1) ||
                       (a && a->enabled()) || (w && w->enabled());
            };
            h.setWatchdog(true);
            ASSERT_TRUE(h.runUntil(
                [&] { return prompted() || waitsFor(human) || human->go_state == _DO_WALK; }, 60.0))
                << h.failure();
            if (!prompted()) {
                walking = human->go_state == _DO_WALK;
                break;
            }
            h.frames(3);
            if (const auto* c = SelectCharView::delegates(); c && c->enabled()) {
                ASSERT_TRUE(tapImage("board_c_select1"));
            } else if (const auto* d = SelectDiceView::delegates(); d && d->enabled()) {
                ASSERT_TRUE(tapImage("die"));
            } else if (const auto* a = AskSelectCardView::delegates(); a && a->enabled()) {
                ASSERT_FALSE(a->cards.empty());
                ASSERT_TRUE(tapImage("card_" + std::to_string(a->cards.front() + 1)));
            } else if (const auto* w = SelectDirView::delegates(); w && w->enabled()) {
                ASSERT_TRUE(tapImage("select_arr"));  // a fork on the way out
            }
        }
        EXPECT_TRUE(human->allCards.empty() || card == _CARD_THIEF_ || card == _CARD_T_ROB_CARD_)
            << "the card was spent";
        if (walking) {
            EXPECT_EQ(card, _CARD_ASSIGN_DICE_) << "only the dice card starts the walk";
            break;
        }
    }
    const int round = gd.round;
    human->isAI = true;
    human->useAI = true;
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 2; }, 600.0));
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

// A road card by taps on the board: the barrier's cell is chosen on the road next to the
// seat, the information board's OK confirms it, and the barrier stands there.
TEST_F(CardPlay, APersonPutsABarrierOnARoadCellTappedOnTheBoard) {
    test::ContractViolations seen;
    game::Char* human = startAndWaitForThePlayer();
    ASSERT_NE(human, nullptr);
    game::BackGroundView& bg = *ViewPlay::imgBG;
    human->allCards = {game::_CARD_BARRIER_};
    h.frames(3);
    ASSERT_TRUE(tapImage("info_card"));
    h.advance(0.6);
    ASSERT_TRUE(tapImage("ok"));
    h.setWatchdog(true);
    ASSERT_TRUE(h.runUntil(
        [] { return ViewPlay::delegates->happendEvent() == game::_EVENT_SELECT_LAND_; }, 20.0))
        << h.failure();
    h.frames(3);
    ASSERT_NE(ViewPlay::delegates->imgPutNpc(), nullptr);

    // An empty road cell on the screen next to the seat, tapped at its tile's centre.
    const engine::Camera* cam = bg.camera();
    ASSERT_NE(cam, nullptr);
    float ox = 0, oy = 0, ux = 0, uy = 0;
    h.designToDevice(0, 0, ox, oy);
    h.designToDevice(1, 1, ux, uy);
    const engine::SceneRect view = cam->viewRect();
    game::CGPoint target{-1, -1};
    engine::Vec3 centre{};
    const game::CGPoint at = human->currPos;
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{
             {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
        const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
        const std::string name =
            "imgRoad (" + game::CGPoint(static_cast<float>(x), static_cast<float>(y)).ToString() +
            ")";
        for (const auto& child : bg.scrollView().children) {
            engine::GameObject* o = child.get();
            if (o == nullptr || o->name() != name) continue;
            const auto* sprite = o->getComponent<engine::SpriteRenderer>();
            if (sprite == nullptr) continue;
            const engine::SceneRect b = sprite->worldBounds();
            const float cx = (b.left + b.right) / 2, cy = b.top - 46;
            if (cx < view.left || cx > view.right || cy < view.bottom || cy > view.top) continue;
            if (bg.map(game::LAYER_BUILDING, x, y) != 0 || bg.map(game::LAYER_ROAD, x, y) > 100)
                continue;
            target = {static_cast<float>(x), static_cast<float>(y)};
            centre = {cx, cy, 0};
        }
        if (target.x >= 0) break;
    }
    ASSERT_GE(target.x, 0) << "no empty road cell beside the seat on the screen";
    float px = 0, py = 0;
    cam->worldToDevice(centre.x, centre.y, px, py);
    h.tap((px - ox) / (ux - ox), (py - oy) / (uy - oy));
    h.frames(3);
    EXPECT_TRUE(game::CGPoint::CGPointEqualToPoint(bg.selectPoint, target));
    ASSERT_TRUE(tapImage("btn_ok_s"));
    EXPECT_EQ(bg.map(game::LAYER_BUILDING, static_cast<int>(target.x), static_cast<int>(target.y)),
              game::MAP_BARRIER);
    EXPECT_EQ(ViewPlay::delegates->imgPutNpc(), nullptr);
    ASSERT_TRUE(playUntil([&] { return waitsFor(human); }, 60.0));
    EXPECT_TRUE(human->allCards.empty());
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

}  // namespace
