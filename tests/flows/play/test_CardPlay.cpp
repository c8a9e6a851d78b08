// A card played by a person on the real app, headless on the virtual clock: the human seat
// opens its hand from the information board, plays a card, answers its prompt (a seat, a
// land or road cell on the board, a dice total, a counter card), and the game goes on
// through the card's lines, its board event and the pending queue to later rounds. The
// cards without a board event run on the Taiwan map; on Mini Town the test places the
// seats, lands and figures each card acts on and checks what the card changed. The
// watchdog fails a run that stalls, and a contract violation (a line with no
// continuation) fails the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "Drawn.h"
#include "PlayRoad.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteSystem.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/StockSystem.h"
#include "game/dialogs/AuctionView.h"
#include "game/dialogs/CardUseView.h"
#include "game/dialogs/MainInfoView.h"
#include "game/dialogs/StockViews.h"
#include "game/dialogs/TargetPrompts.h"
#include "game/dialogs/UpgradeLandView.h"
#include "game/events/Corvel.h"
#include "game/events/FlySword.h"
#include "game/map/MapCodes.h"
#include "game/play/SystemStringView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace {

using game::ViewPlay;

// A new game (test::startAndWaitForThePlayer: on the Taiwan map unless told) with a human
// seat (4) and two computer seats; the human seat plays itself for a while, then its player
// takes it back and the game waits for it with everyone on the street.
class CardPlay : public test::PlayTest {
protected:
    // Taps the middle of the picture's rectangle in the GUI coordinates it was drawn in
    // (the card prompts and dialogs are drawn in design units outside any group): where it
    // stands once a dialog's opening zoom is over, while the recorded device box is of the
    // last pass, mid-zoom. Then runs 3 frames.
    bool tapImage(const std::string& image) {
        const engine::DrawnImage* i = test::findImage(test::drawn(h.rt()), image + "@2x");
        if (i == nullptr) return test::tapImage(h, image);  // fails, naming what was drawn
        h.tap(i->rect.x + i->rect.width / 2, i->rect.y + i->rect.height / 2);
        h.frames(3);
        return true;
    }  // Opens the hand from the information board and plays the card it shows chosen.
    bool playChosenCard() {
        if (!tapImage("info_card")) return false;
        h.advance(0.6);
        return tapImage("ok");
    }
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

// The stop card with the computer seats' hands empty (nothing of theirs to answer with):
// stopping oneself ends the turn where the seat stands, stopping another seat keeps it from
// its next two turns and gives the turn back; either way the game goes on for rounds.
class StopCard : public CardPlay, public ::testing::WithParamInterface<int> {};

TEST_P(StopCard, APersonStopsThemselfOrAnotherSeatWhileTheComputerSeatsHoldNoCards) {
    const int targetId = GetParam();  // the seat tapped in the prompt
    test::ContractViolations seen;
    game::Char* human = startAndWaitForThePlayer();
    ASSERT_NE(human, nullptr);
    game::GameData& gd = *game::RootViewController::shareDelegate->gamedata;
    for (game::Char* s : ViewPlay::delegates->getChars()) {
        if (s == human) continue;
        s->allCards = {};
        s->currPos = human->currPos;  // on screen, so that the prompt offers them
        if (engine::GameObject* piece = s->imgChar.get())
            ViewPlay::imgBG->moveImageView(*piece, s->currPos, 0);
    }
    human->allCards = {game::_CARD_STOP_};
    game::MainInfoView::delegates()->enableCard = true;
    h.frames(3);
    ASSERT_TRUE(playChosenCard());
    h.setWatchdog(true);
    ASSERT_TRUE(h.runUntil(
        [] {
            const auto* p = game::SelectCharView::delegates();
            return p != nullptr && p->enabled();
        },
        20.0))
        << h.failure();
    h.frames(3);
    EXPECT_EQ(game::SelectCharView::delegates()->enableId, (std::vector<int>{4, 9, 17}));
    // The prompt's face is drawn over the information board's own.
    const std::string face = "player" + std::to_string(targetId + 1) + "_1@2x";
    const engine::DrawnImage* tapped = nullptr;
    for (const auto& d : test::drawn(h.rt()).images)
        if (d.texture.find(face) != std::string::npos) tapped = &d;
    ASSERT_NE(tapped, nullptr);
    h.tap(tapped->rect.x + tapped->rect.width / 2, tapped->rect.y + tapped->rect.height / 2);
    h.frames(3);
    const game::CGPoint stood = human->currPos;
    game::Char* target = ViewPlay::delegates->getIdChar(targetId);
    if (target == human) {
        // A walk of no steps: the turn passes on with the seat where it stood.
        ASSERT_TRUE(playUntil([&] { return ViewPlay::delegates->getCurrChar() != human; }, 60.0));
        EXPECT_EQ(human->currPos.x, stood.x);
        EXPECT_EQ(human->currPos.y, stood.y);
    } else {
        ASSERT_TRUE(playUntil([&] { return waitsFor(human); }, 60.0));
        EXPECT_EQ(target->stateCount[game::pSTOP], 2);
    }
    EXPECT_TRUE(human->allCards.empty()) << "the card was spent";
    const int round = gd.round;
    const bool waiting = waitsFor(human);
    human->isAI = true;
    human->useAI = true;
    if (waiting) ViewPlay::delegates->startPlayDice();  // the turn given back is rolled
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 2; }, 600.0));
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

INSTANTIATE_TEST_SUITE_P(Target, StopCard, ::testing::Values(4, 17),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 4 ? std::string("Self") : std::string("AnotherSeat");
                         });

// A road card by taps on the board: the barrier's cell is chosen on the road next to the
// seat, the information board's OK confirms it, and the barrier stands there.
TEST_F(CardPlay, APersonPutsABarrierOnARoadCellTappedOnTheBoard) {
    test::ContractViolations seen;
    game::Char* human = startAndWaitForThePlayer();
    ASSERT_NE(human, nullptr);
    game::BackGroundView& bg = *ViewPlay::imgBG;
    human->allCards = {game::_CARD_BARRIER_};
    h.frames(3);
    ASSERT_TRUE(playChosenCard());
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

// ---- the cards of the board events ----

// A message board line as the board keeps it: family, entry (0..99), speaker.
struct Seen {
    int family, entry, speaker;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& l) {
    return os << "(" << l.family << " " << l.entry << " " << l.speaker << ")";
}

// Mini Town with the person's seat (4) on a road cell beside a small land and the two
// computer seats (9, 17) on the road ahead of it; lands, floors and figures are placed by
// each case. A card is played by taps: the hand, OK, the seat's face in the player prompt,
// the land or road cell on the board and the bar's OK.
class BoardCardPlay : public CardPlay {
protected:
    static constexpr int A = 9;   // the first computer seat
    static constexpr int B = 17;  // the second
    static game::BackGroundView& bg() { return *ViewPlay::imgBG; }
    static game::Char& seat(int id) { return *ViewPlay::delegates->getIdChar(id); }
    static int apart(game::CGPoint a, game::CGPoint b) {
        return std::max(std::abs(static_cast<int>(a.x) - static_cast<int>(b.x)),
                        std::abs(static_cast<int>(a.y) - static_cast<int>(b.y)));
    }
    // The seat standing on a road cell, on the street, its piece there.
    static void place(game::Char& s, game::CGPoint cell) {
        s.stateCount = {};
        s.currPos = cell;
        s.go_state = game::_DO_STAND;
        if (engine::GameObject* p = s.piece()) bg().moveImageView(*p, cell, 0);
        s.updateStandImage();
        s.setPieceVisible(true);
    }
    // The person's cell: a road cell beside a small land, with ten road cells ahead (the
    // seat is put there); (-1, -1) when the map has none.
    static game::CGPoint homeOf(game::Char& human) {
        using namespace game;
        for (const auto& land : bg().unBuildData) {
            if (land->buType != 0) continue;
            for (const auto& [dx, dy] :
                 std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
                const CGPoint c{land->buPos.x + static_cast<float>(dx),
                                land->buPos.y + static_cast<float>(dy)};
                const int code = bg().map(LAYER_ROAD, static_cast<int>(c.x), static_cast<int>(c.y));
                if (code < 2 || code > 26 || bg().getBuildData(c) != land.get()) continue;
                place(human, c);
                if (human.checkForNextStep(10, true).size() == 10u) return c;
                break;
            }
        }
        return {-1, -1};
    }
    // The land owned by `owner` at `floor`, drawn.
    static game::BuildData& own(game::BuildData& l, int owner, int floor) {
        l.landLost();
        l.upgradeLand(owner);
        for (int i = 0; i < floor; ++i) l.upgradeLand();
        l.updateLandBuildImage(true);
        EXPECT_EQ(l.buFloor, floor);
        return l;
    }
    // A board figure on a cell, drawn and in the board's figure list.
    static engine::Ref<game::NPC> figure(int id, game::CGPoint at) {
        game::NPC& n = game::NPC::newNPC(bg(), id);
        n.putNPCAt(at);
        n.updateNPCImage(0);
        bg().npcData.push_back(&n);
        return engine::Ref<game::NPC>(n);
    }
    // Taps the board object of that name at a point where the board's pick finds it.
    bool tapBoardObject(const std::string& name) {
        engine::GameObject* target = h.rt().scene().find(name);
        const engine::Camera* cam = bg().camera();
        const engine::SpriteSystem* sprites = engine::SpriteSystem::find(h.rt());
        const auto* sprite = target ? target->getComponent<engine::SpriteRenderer>() : nullptr;
        if (sprite == nullptr || cam == nullptr || sprites == nullptr) {
            ADD_FAILURE() << "no " << name << " on the board";
            return false;
        }
        float ox = 0, oy = 0, ux = 0, uy = 0;
        h.designToDevice(0, 0, ox, oy);
        h.designToDevice(1, 1, ux, uy);
        const float height = static_cast<float>(cam->screenHeight());
        const engine::SceneRect b = sprite->worldBounds();
        for (int j = 1; j < 12; ++j)
            for (int i = 1; i < 12; ++i) {
                const float wx = b.left + (b.right - b.left) * static_cast<float>(i) / 12;
                const float wy = b.bottom + (b.top - b.bottom) * static_cast<float>(j) / 12;
                float px = 0, py = 0;
                cam->worldToDevice(wx, wy, px, py);
                if (sprites->pick(px, height - py) != target) continue;
                h.tap((px - ox) / (ux - ox), (py - oy) / (uy - oy));
                h.frames(3);
                return true;
            }
        ADD_FAILURE() << name << " is not where a tap reaches it";
        return false;
    }
    static std::string roadName(game::CGPoint c) { return "imgRoad (" + c.ToString() + ")"; }
    static std::string landName(const game::BuildData& l) {
        return "imgLand (" + l.buPos.ToString() + ")";
    }

    struct Case {
        const char* name;
        int card;
        int seatChoice = -1;         // the face tapped in the player prompt
        std::string boardTap;        // the board object tapped in the cell choice, if any
        bool barOk = false;          // the cell choice is confirmed with the bar's OK
        std::function<bool()> done;  // the effect has run (default: the person's turn is back)
        int counter = -1;            // a counter card also in the hand, tapped when it is offered
    };
    // Plays the card from the person's hand by taps; the lines shown until `done`, in order.
    std::vector<Seen> play(game::Char& human, const Case& c) {
        std::vector<Seen> lines;
        human.allCards = {c.card};
        if (c.counter >= 0) human.allCards.push_back(c.counter);
        human.enableUseCard = true;
        game::MainInfoView::delegates()->enableCard = true;
        h.frames(3);
        EXPECT_TRUE(waitsFor(&human));
        if (!tapImage("info_card")) return lines;
        h.advance(0.6);
        const game::CardUseView* hand = game::CardUseView::delegates();
        EXPECT_TRUE(hand != nullptr && hand->enabled() && hand->usable);
        if (!tapImage("ok")) return lines;
        const auto record = [&] {
            const auto* l = game::SystemStringView::delegates();
            if (l == nullptr || !l->enabled()) return;
            const Seen now{l->eventId, l->strId, l->charId};
            if (lines.empty() || !(lines.back() == now)) lines.push_back(now);
        };
        const auto done = [&] {
            return c.done ? c.done() : waitsFor(&human) && human.allCards.empty();
        };
        bool chose = false, tapped = false;
        h.setWatchdog(true);
        for (int step = 0; step < 8; ++step) {
            const auto prompted = [&] {
                const auto* p = game::SelectCharView::delegates();
                const auto* d = game::SelectDiceView::delegates();
                const auto* a = game::AskSelectCardView::delegates();
                return (p != nullptr && p->enabled()) ||
                       (d != nullptr && d->enabled() && d->pressedDice == -1) ||
                       (a != nullptr && a->enabled()) ||
                       (!tapped &&
                        ViewPlay::delegates->happendEvent() == game::_EVENT_SELECT_LAND_);
            };
            if (!h.runUntil(
                    [&] {
                        record();
                        return done() || prompted();
                    },
                    90.0)) {
                std::string tail;
                const auto& log = h.log().lines();
                for (std::size_t i = log.size() > 25 ? log.size() - 25 : 0; i < log.size(); ++i)
                    tail += "\n  " + log[i].text;
                ADD_FAILURE() << c.name << ": " << h.failure() << tail;
                return lines;
            }
            if (done()) return lines;
            h.frames(3);
            if (const auto* p = game::SelectCharView::delegates(); p != nullptr && p->enabled()) {
                EXPECT_FALSE(chose) << "asked twice for the seat";
                chose = true;
                if (!tapImage("player" + std::to_string(c.seatChoice + 1) + "_1")) return lines;
                continue;
            }
            if (const auto* d = game::SelectDiceView::delegates();
                d != nullptr && d->enabled() && d->pressedDice == -1) {
                if (!tapImage("die")) return lines;  // the first face: one step
                continue;
            }
            if (const auto* a = game::AskSelectCardView::delegates();
                a != nullptr && a->enabled()) {
                EXPECT_NE(std::find(a->cards.begin(), a->cards.end(), c.counter), a->cards.end())
                    << c.name << ": the counter card is offered";
                if (!tapImage("card_" + std::to_string(c.counter + 1))) return lines;
                continue;
            }
            tapped = true;
            if (!c.boardTap.empty() && !tapBoardObject(c.boardTap)) return lines;
            if (c.barOk && !tapImage("btn_ok_s")) return lines;
        }
        ADD_FAILURE() << c.name << ": the card did not end";
        return lines;
    }
    // True when the lines hold `expected` in this order (others may come between).
    static bool inOrder(const std::vector<Seen>& lines, const std::vector<Seen>& expected) {
        std::size_t i = 0;
        for (const Seen& l : lines)
            if (i < expected.size() && l == expected[i]) ++i;
        return i == expected.size();
    }
};

TEST_F(BoardCardPlay, APersonPlaysEveryBoardEventCardByTapsAndEachEventChangesTheBoard) {
    using namespace game;
    test::ContractViolations seen;
    Char* human = startAndWaitForThePlayer({.level = _LEVEL_MINI_});
    ASSERT_NE(human, nullptr);
    GameData& gd = *RootViewController::shareDelegate->gamedata;
    const CGPoint home = homeOf(*human);
    ASSERT_GE(home.x, 0) << "no road cell beside a small land";
    BuildData& beside = *bg().getBuildData(home);
    const auto placeAll = [&] {
        for (Char* s : ViewPlay::delegates->getChars()) s->allCards = {};
        place(*human, home);
        const auto ahead = human->checkForNextStep(10, true);
        place(seat(A), CGPoint(static_cast<float>(ahead[1].x), static_cast<float>(ahead[1].y)));
        place(seat(B), CGPoint(static_cast<float>(ahead[2].x), static_cast<float>(ahead[2].y)));
        bg().moveScreenToPoint(home);
        h.advance(1.0);
        return ahead;
    };
    const auto cellOf = [](const NextStep& n) {
        return CGPoint(static_cast<float>(n.x), static_cast<float>(n.y));
    };
    const auto back = [&] {
        return ::testing::AssertionResult(playUntil([&] { return waitsFor(human); }, 600.0));
    };

    // The monster pulls the building of the land beside the seat down; its owner speaks.
    {
        placeAll();
        own(beside, A, 2);
        const auto lines = play(*human, {"monster", _CARD_MONSTER_, -1, "", true, {}});
        EXPECT_EQ(beside.buFloor, 0);
        EXPECT_EQ(beside.buOwner, A);
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_MONSTER_, 4},
                                    {_SYS_TEXT_BEUSE_CARD_WORD_, _CARD_MONSTER_, A}}))
            << ::testing::PrintToString(lines);
        EXPECT_TRUE(ViewPlay::delegates->tempBufferArr().empty());
    }
    // The demolition car takes a floor off; the owner speaks.
    {
        placeAll();
        own(beside, A, 2);
        const auto lines = play(*human, {"demolition car", _CARD_DESTROY_BUILD_, -1, "", true, {}});
        EXPECT_EQ(beside.buFloor, 1);
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_DESTROY_BUILD_, 4},
                                    {_SYS_TEXT_BEUSE_CARD_WORD_, _CARD_DESTROY_BUILD_, A}}))
            << ::testing::PrintToString(lines);
    }
    // The builders add a floor to the person's own land.
    {
        placeAll();
        own(beside, 4, 1);
        const auto lines = play(*human, {"builders", _CARD_BUILDUP_, -1, "", true, {}});
        EXPECT_EQ(beside.buFloor, 2);
        EXPECT_EQ(beside.buOwner, 4);
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_BUILDUP_, 4}}));
    }
    // The missile on a land three cells away: it burns, the seat beside it goes to
    // hospital, the person and the other seat are out of the blast.
    {
        placeAll();
        BuildData* target = nullptr;
        CGPoint near{-1, -1};
        for (const auto& land : bg().unBuildData) {
            // The blast covers two cells around the land.
            if (land->buType != 0 || apart(land->buPos, home) < 3 ||
                !ViewPlay::delegates->isOnScreen(land->imgLand.get()))
                continue;
            for (const CGPoint c : std::vector<CGPoint>{{land->buPos.x, land->buPos.y + 1},
                                                        {land->buPos.x + 1, land->buPos.y},
                                                        {land->buPos.x, land->buPos.y - 1},
                                                        {land->buPos.x - 1, land->buPos.y}}) {
                const int code = bg().map(LAYER_ROAD, static_cast<int>(c.x), static_cast<int>(c.y));
                if (code >= 2 && code <= 26) near = c;
            }
            if (near.x >= 0) {
                target = land.get();
                break;
            }
        }
        ASSERT_NE(target, nullptr) << "no land on the screen out of the person's reach";
        // The other seat out of the blast, near the person.
        CGPoint away{-1, -1};
        for (int dy = -2; dy <= 2 && away.x < 0; ++dy)
            for (int dx = -2; dx <= 2 && away.x < 0; ++dx) {
                const CGPoint c{home.x + static_cast<float>(dx), home.y + static_cast<float>(dy)};
                const int code = bg().map(LAYER_ROAD, static_cast<int>(c.x), static_cast<int>(c.y));
                if (code >= 2 && code <= 26 && (dx != 0 || dy != 0) && apart(c, target->buPos) >= 3)
                    away = c;
            }
        ASSERT_GE(away.x, 0) << "no road cell near the person out of the blast";
        place(seat(B), away);
        own(*target, B, 1);
        place(seat(A), near);
        const auto lines =
            play(*human, {"missile", _CARD_NUCLEAR_, -1, landName(*target), true, {}});
        EXPECT_EQ(target->buFloor, 0);
        EXPECT_EQ(seat(A).inHospitalDays(), 3);
        EXPECT_EQ(seat(B).inHospitalDays(), 0);
        EXPECT_EQ(human->inHospitalDays(), 0);
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_NUCLEAR_, 4},
                                    {_SYS_TEXT_INHOSPITAL_WORD_, 0, A}}))
            << ::testing::PrintToString(lines);
    }
    // The superman card: the chosen seat flies to the road cell tapped.
    {
        const auto ahead = placeAll();
        const CGPoint to = cellOf(ahead[5]);
        const auto lines = play(*human, {"superman", _CARD_SUPERMAN_, A, roadName(to), true, {}});
        EXPECT_TRUE(CGPoint::CGPointEqualToPoint(seat(A).currPos, to));
        EXPECT_TRUE(CGPoint::CGPointEqualToPoint(human->currPos, home));
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_SUPERMAN_, 4}}));
    }
    // The set-up card: the police car takes the chosen seat to jail.
    {
        placeAll();
        const auto lines = play(*human, {"set-up", _CARD_SETUP_, A, "", false, {}});
        EXPECT_GT(seat(A).inJailDays(), 0);
        const auto jail = bg().searchMapForId(68);
        ASSERT_FALSE(jail.empty());
        EXPECT_TRUE(CGPoint::CGPointEqualToPoint(
            seat(A).currPos,
            CGPoint(static_cast<float>(jail.front()[1]), static_cast<float>(jail.front()[2]))));
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_SETUP_, 4},
                                    {_SYS_TEXT_BEUSE_CARD_WORD_, _CARD_SETUP_, A},
                                    {_SYS_TEXT_JAIL_WORD_, 0, A}}))
            << ::testing::PrintToString(lines);
        EXPECT_TRUE(ViewPlay::delegates->tempBufferArr().empty());
    }
    // The sweeper clears the figures ahead; the purifier turns a bad god good.
    {
        const auto ahead = placeAll();
        const engine::Ref<NPC> fourth = figure(803, cellOf(ahead[4]));
        const engine::Ref<NPC> seventh = figure(803, cellOf(ahead[7]));
        const auto lines = play(*human, {"sweeper", _CARD_CLEAN_, -1, "", false, {}});
        EXPECT_FALSE(fourth);
        EXPECT_FALSE(seventh);
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_CLEAN_, 4}}));
    }
    {
        const auto ahead = placeAll();
        const engine::Ref<NPC> god = figure(814, cellOf(ahead[6]));
        play(*human, {"purifier", _CARD_SABRETH_, -1, "", false, {}});
        ASSERT_TRUE(god);
        EXPECT_EQ(god->npcId, 810);
    }
    // The curse hurts both other seats on the street, one after the other.
    {
        placeAll();
        const auto lines = play(*human, {"curse", _CARD_GELVOTH_, -1, "", false, {}});
        EXPECT_EQ(seat(A).inHospitalDays(), 3);
        EXPECT_EQ(seat(B).inHospitalDays(), 3);
        EXPECT_EQ(human->inHospitalDays(), 0);
        // One ambulance each, in the game's turn order.
        for (const int id : {A, B})
            EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_GELVOTH_, 4},
                                        {_SYS_TEXT_INHOSPITAL_WORD_, 0, id}}))
                << ::testing::PrintToString(lines);
    }
    // The swap: the person and the chosen seat exchange cells; the person walks on from
    // there, so the turn passes.
    {
        placeAll();
        const CGPoint theirs = seat(A).currPos;
        // The land there is the other seat's: the person's arrival pays its fee.
        if (BuildData* l = bg().getBuildData(theirs)) own(*l, A, 1);
        const auto lines =
            play(*human, {"swap", _CARD_CORVEL_, A, "", false, [&] {
                              const Corvel* e = Corvel::delegates();
                              return human->allCards.empty() && e != nullptr && !e->enabled() &&
                                     CGPoint::CGPointEqualToPoint(seat(A).currPos, home);
                          }});
        EXPECT_TRUE(CGPoint::CGPointEqualToPoint(seat(A).currPos, home));
        EXPECT_TRUE(CGPoint::CGPointEqualToPoint(human->currPos, theirs) ||
                    human->go_state != _DO_STAND)
            << "the person stands on the other seat's cell or walks on from it";
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_USE_CARD_WORD_, _CARD_CORVEL_, 4},
                                    {_SYS_TEXT_BEUSE_CARD_WORD_, _CARD_CORVEL_, A}}))
            << ::testing::PrintToString(lines);
        ASSERT_TRUE(back());
    }
    // The sword: the person flies to the road cell tapped and the walk goes on there.
    {
        const auto ahead = placeAll();
        const CGPoint to = cellOf(ahead[6]);
        if (BuildData* l = bg().getBuildData(to)) own(*l, A, 1);
        play(*human, {"sword", _CARD_DORNEVAL_, -1, roadName(to), true, [&] {
                          const FlySword* e = FlySword::delegates();
                          return human->allCards.empty() && e != nullptr && !e->enabled();
                      }});
        EXPECT_TRUE(CGPoint::CGPointEqualToPoint(human->currPos, to) ||
                    human->go_state != _DO_STAND);
    }
    const int round = gd.round;
    human->isAI = true;
    human->useAI = true;
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 1; }, 600.0));
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

// The land and road cards that start no board event, by taps on Mini Town: the land
// beside the person's cell (marked at once, or tapped on the board) and a road cell ahead.
TEST_F(BoardCardPlay, APersonPlaysTheLandAndRoadCardsByTapsAndEachChangesTheBoard) {
    using namespace game;
    test::ContractViolations seen;
    Char* human = startAndWaitForThePlayer({.level = _LEVEL_MINI_});
    ASSERT_NE(human, nullptr);
    const CGPoint home = homeOf(*human);
    ASSERT_GE(home.x, 0) << "no road cell beside a small land";
    BuildData& beside = *bg().getBuildData(home);
    // Another small land on the screen, not the one beside the person.
    BuildData* other = nullptr;
    const auto placeAll = [&] {
        for (Char* s : ViewPlay::delegates->getChars()) s->allCards = {};
        place(*human, home);
        human->money = 100000;
        const auto ahead = human->checkForNextStep(10, true);
        place(seat(A), CGPoint(static_cast<float>(ahead[1].x), static_cast<float>(ahead[1].y)));
        place(seat(B), CGPoint(static_cast<float>(ahead[2].x), static_cast<float>(ahead[2].y)));
        bg().moveScreenToPoint(home);
        h.advance(1.0);
        return ahead;
    };
    placeAll();
    for (const auto& land : bg().unBuildData)
        if (land.get() != &beside && land->buType == 0 &&
            ViewPlay::delegates->isOnScreen(land->imgLand.get()) && apart(land->buPos, home) <= 3)
            other = land.get();
    ASSERT_NE(other, nullptr);
    const auto cellOf = [](const NextStep& n) {
        return CGPoint(static_cast<float>(n.x), static_cast<float>(n.y));
    };
    const auto lineOf = [](int card) { return Seen{_SYS_TEXT_USE_CARD_WORD_, card, 4}; };

    // Buying the other seat's land beside the person; the owner speaks.
    {
        placeAll();
        own(beside, A, 1);
        const auto lines = play(*human, {"buy land", _CARD_BUY_LAND_, -1, "", false, {}});
        EXPECT_EQ(beside.buOwner, 4);
        EXPECT_TRUE(inOrder(
            lines, {lineOf(_CARD_BUY_LAND_), {_SYS_TEXT_BEUSE_CARD_WORD_, _CARD_BUY_LAND_, A}}))
            << ::testing::PrintToString(lines);
    }
    // The angel raises the person's street a floor, the devil pulls it down.
    {
        placeAll();
        own(beside, 4, 1);
        play(*human, {"angel", _CARD_ANGLE_, -1, "", true, {}});
        EXPECT_EQ(beside.buFloor, 2);
        placeAll();
        play(*human, {"devil", _CARD_DEVIEL, -1, "", true, {}});
        EXPECT_EQ(beside.buFloor, 0);
        EXPECT_EQ(beside.buOwner, 4);
    }
    // Hyping the land under the seat; sealing another's land tapped on the board.
    {
        placeAll();
        own(beside, A, 1);
        play(*human, {"hyping", _CARD_HYPING_, -1, "", false, {}});
        EXPECT_TRUE(beside.isHyping());
        placeAll();
        own(*other, B, 1);
        play(*human, {"seal", _CARD_SEAL_ROAD_, -1, landName(*other), true, {}});
        EXPECT_TRUE(other->isSealed());
    }
    // Switching lands, then buildings, with another seat's land tapped on the board; both
    // owners speak through the owner's line and the round comes back.
    {
        placeAll();
        own(beside, 4, 1);
        own(*other, B, 3);
        const auto lines =
            play(*human, {"switch land", _CARD_SWITCH_LAND_, -1, landName(*other), true, {}});
        EXPECT_EQ(beside.buOwner, B);
        EXPECT_EQ(other->buOwner, 4);
        EXPECT_TRUE(inOrder(lines, {lineOf(_CARD_SWITCH_LAND_),
                                    {_SYS_TEXT_BEUSE_CARD_WORD_, _CARD_SWITCH_LAND_, B}}))
            << ::testing::PrintToString(lines);
        placeAll();
        own(beside, 4, 1);
        own(*other, B, 3);
        play(*human, {"switch building", _CARD_SWITCH_BUILD_, -1, landName(*other), true, {}});
        EXPECT_EQ(beside.buOwner, 4);
        EXPECT_EQ(beside.buFloor, 3);
        EXPECT_EQ(other->buFloor, 1);
    }
    // A road bomb and a landmine on road cells ahead, tapped on the board.
    {
        const auto ahead = placeAll();
        const CGPoint bombAt = cellOf(ahead[4]), mineAt = cellOf(ahead[6]);
        play(*human, {"road bomb", _CARD_BOMB_, -1, roadName(bombAt), true, {}});
        EXPECT_EQ(bg().map(LAYER_BUILDING, static_cast<int>(bombAt.x), static_cast<int>(bombAt.y)),
                  MAP_BOMB);
        placeAll();
        play(*human, {"landmine", _CARD_LANDMINE_, -1, roadName(mineAt), true, {}});
        EXPECT_EQ(bg().map(LAYER_BUILDING, static_cast<int>(mineAt.x), static_cast<int>(mineAt.y)),
                  MAP_LANDMINE);
    }
    // The release card frees the person of a bad god, with the god-released line.
    {
        placeAll();
        human->setStateCount(pGOD_POOR_S, 3);
        const auto lines = play(*human, {"release", _CARD_RELEASE_, -1, "", false, {}});
        EXPECT_EQ(human->stickState(), -1);
        EXPECT_TRUE(inOrder(lines, {lineOf(_CARD_RELEASE_), {_SYS_TEXT_GOD_RELEASE_WORD_, 0, 4}}))
            << ::testing::PrintToString(lines);
    }
    // The sale cards put the other seat's land up for auction; the owner speaks, the
    // auction runs to its end (the person's turns to bid pass by themselves) and the
    // round comes back.
    for (const int card : {_CARD_SALE_, _CARD_T_SALE_}) {
        SCOPED_TRACE(card);
        placeAll();
        own(beside, A, 1);
        bool auctioned = false;
        const auto lines =
            play(*human, {"sale", card, -1, "", false, [&] {
                              if (AuctionView::delegates() != nullptr) auctioned = true;
                              return auctioned && waitsFor(human) && human->allCards.empty();
                          }});
        EXPECT_TRUE(auctioned);
        EXPECT_TRUE(inOrder(lines, {lineOf(card), {_SYS_TEXT_BEUSE_CARD_WORD_, card, A}}))
            << ::testing::PrintToString(lines);
        EXPECT_EQ(ViewPlay::delegates->happendEvent(), _EVENT_NON_);
    }
    // The change card on the person's own tall building: the kind choice opens, the first
    // kind is tapped and confirmed, and the building changes to it.
    {
        placeAll();
        BuildData* tall = nullptr;
        CGPoint under{-1, -1};
        for (const auto& land : bg().unBuildData) {
            if (land->buType != 1 || !ViewPlay::delegates->isOnScreen(land->imgLand.get()))
                continue;
            for (int dy = -2; dy <= 2 && under.x < 0; ++dy)
                for (int dx = -2; dx <= 2 && under.x < 0; ++dx) {
                    const CGPoint c{land->buPos.x + static_cast<float>(dx),
                                    land->buPos.y + static_cast<float>(dy)};
                    const int code =
                        bg().map(LAYER_ROAD, static_cast<int>(c.x), static_cast<int>(c.y));
                    if (code >= 2 && code <= 26 && bg().getBuildData(c) == land.get()) under = c;
                }
            if (under.x >= 0) {
                tall = land.get();
                break;
            }
        }
        ASSERT_NE(tall, nullptr) << "no road cell beside a tall land on the screen";
        own(*tall, 4, 1);
        tall->changeBuildType(3);
        place(*human, under);
        h.advance(0.5);
        const auto lines =
            play(*human, {"change", _CARD_CHANGE_BUILD_, -1, "", false, [] {
                              const auto* d = UpgradeLandView::delegates();
                              return d != nullptr && d->enabled() && d->isKindScreen();
                          }});
        h.frames(3);
        ASSERT_TRUE(tapImage("chiose_grid_blue"));
        ASSERT_TRUE(tapImage("ok"));
        ASSERT_TRUE(playUntil([&] { return waitsFor(human) && human->allCards.empty(); }, 60.0));
        EXPECT_EQ(tall->buBuildingId, 1);
        EXPECT_EQ(tall->buOwner, 4);
        EXPECT_TRUE(inOrder(lines, {{_SYS_TEXT_BEUSE_SELF_CARD_WORD_, _CARD_CHANGE_BUILD_, 4}}))
            << ::testing::PrintToString(lines);
        own(*tall, 4, 0);
        tall->landLost();
        tall->updateLandBuildImage(true);
    }
    // The red and black cards: the stock list in its card mode, the first stock (chosen
    // when the list opens) confirmed; it is held at its upper or lower limit.
    for (const int card : {_CARD_RED_, _CARD_BLACK_}) {
        SCOPED_TRACE(card);
        placeAll();
        StockSystem::sharedSystem().stocks.front().strongHand = 0;
        const auto lines = play(*human, {"stock", card, -1, "", false, [] {
                                             const auto* v = StockListView::delegates();
                                             return v != nullptr && v->enabled();
                                         }});
        h.advance(0.5);  // past the list's opening zoom
        EXPECT_EQ(StockListView::delegates()->selectedId, 0) << "the first stock is chosen";
        ASSERT_TRUE(tapImage("ok"));
        // The card's lines follow; the card is spent with its use line.
        ASSERT_TRUE(playUntil([&] { return waitsFor(human) && human->allCards.empty(); }, 60.0));
        const int hand = StockSystem::sharedSystem().stocks.front().strongHand;
        if (card == _CARD_RED_)
            EXPECT_GT(hand, 0);
        else
            EXPECT_LT(hand, 0);
    }
    // The god card draws the nearest god on the screen to the person.
    {
        const auto ahead = placeAll();
        const engine::Ref<NPC> god = figure(810, cellOf(ahead[3]));
        const auto lines = play(*human, {"god", _CARD_STICK_, -1, "", false, {}});
        EXPECT_NE(human->stickState(), -1) << ::testing::PrintToString(lines);
        human->stateCount = {};
        human->releaseNPC();
    }
    // The free pass answers a heavy fee: one step with the control-dice card onto the
    // other seat's land, the counter-card prompt, the pass; the fee is waived, the owner
    // speaks and the walk goes on, so the turn passes.
    {
        const auto ahead = placeAll();
        BuildData* toll = bg().getBuildData(cellOf(ahead[0]));
        ASSERT_NE(toll, nullptr) << "no land beside the first cell ahead";
        own(*toll, A, 1);
        toll->endSeal();  // the seal card above may have sealed it
        toll->buFee = 20000;
        const int cash = human->money;
        int paid = -1;
        const auto lines = play(*human, {"free pass", _CARD_ASSIGN_DICE_, -1, "", false,
                                         [&] {
                                             if (ViewPlay::delegates->getCurrChar() == human)
                                                 return false;
                                             paid = cash - human->money;
                                             return true;
                                         },
                                         _CARD_FREE_});
        EXPECT_EQ(paid, 0) << "the fee is waived";
        EXPECT_TRUE(human->allCards.empty());
        EXPECT_TRUE(inOrder(
            lines, {{_SYS_TEXT_CARD_INTRO_, 0, 4}, {_SYS_TEXT_BEUSE_CARD_WORD_, _CARD_FREE_, A}}))
            << ::testing::PrintToString(lines);
        ASSERT_TRUE(playUntil([&] { return waitsFor(human); }, 600.0));
    }
    // The impute card answers the same fee: the person names the seat that pays it.
    {
        const auto ahead = placeAll();
        BuildData* toll = bg().getBuildData(cellOf(ahead[0]));
        ASSERT_NE(toll, nullptr);
        own(*toll, A, 1);
        toll->endSeal();
        toll->buFee = 20000;
        const int cash = human->money, theirs = seat(B).money;
        int paid = -1, theyPaid = -1;
        const auto lines = play(*human, {"impute", _CARD_ASSIGN_DICE_, B, "", false,
                                         [&] {
                                             if (ViewPlay::delegates->getCurrChar() == human)
                                                 return false;
                                             paid = cash - human->money;
                                             theyPaid = theirs - seat(B).money;
                                             return true;
                                         },
                                         _CARD_IMPUTE_});
        EXPECT_EQ(paid, 0) << "the person pays nothing";
        EXPECT_GT(theyPaid, 5000) << "the named seat pays the fee";
        EXPECT_TRUE(human->allCards.empty());
        EXPECT_TRUE(inOrder(
            lines, {{_SYS_TEXT_CARD_INTRO_, 0, 4}, {_SYS_TEXT_USE_CARD_WORD_, _CARD_IMPUTE_, 4}}))
            << ::testing::PrintToString(lines);
        ASSERT_TRUE(playUntil([&] { return waitsFor(human); }, 600.0));
    }
    // The twelve-face dice card: the prompt offers 12 totals; the first walks one cell.
    {
        const auto ahead = placeAll();
        BuildData* toll = bg().getBuildData(cellOf(ahead[0]));
        ASSERT_NE(toll, nullptr);
        own(*toll, A, 1);  // an owner's land: a fee, no offer to buy
        toll->endSeal();
        int faces = 0;
        play(*human, {"twelve dice", _CARD_TAMBRISE_, -1, "", false, [&] {
                          if (const auto* d = SelectDiceView::delegates(); d && d->enabled())
                              faces = d->maxdice;
                          return ViewPlay::delegates->getCurrChar() != human;
                      }});
        EXPECT_EQ(faces, 12);
        EXPECT_TRUE(CGPoint::CGPointEqualToPoint(human->currPos, cellOf(ahead[0])));
        EXPECT_TRUE(human->allCards.empty());
        ASSERT_TRUE(playUntil([&] { return waitsFor(human); }, 600.0));
    }
    // The person hands the seat to automatic play and rolls; the game goes on.
    GameData& gd = *RootViewController::shareDelegate->gamedata;
    ASSERT_TRUE(waitsFor(human));
    const int round = gd.round;
    human->isAI = true;
    human->useAI = true;
    ViewPlay::delegates->startPlayDice();
    ASSERT_TRUE(playUntil([&] { return gd.round >= round + 1; }, 600.0));
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

}  // namespace
