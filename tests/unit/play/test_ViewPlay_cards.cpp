// Card targeting on the play controller: where each card's announcement leads, which seats
// the player prompt offers (off the street and off the screen excluded, except for card
// 33), the records and lines a chosen seat produces, the cell choice with its preview and
// the items it places, the dice-total choice; and the land bubble's starters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "PlayBoardFixture.h"
#include "engine/assets/Json.h"
#include "engine/sprite/Camera.h"
#include "engine/store/SealedStore.h"
#include "game/board/BuildData.h"
#include "game/board/NPC.h"
#include "game/board/myUIScrollView.h"
#include "game/data/GameStores.h"
#include "game/dialogs/LandInfoView.h"
#include "game/dialogs/TargetPrompts.h"
#include "game/map/MapCodes.h"

namespace playboardtest {
namespace {

using game::Char;
using game::SelectCharView;

// A line of the board as four comparable numbers, so that one EXPECT_EQ checks family, entry,
// speaker and spcId together. The defaulted comparison goes through all four fields.
struct Line {
    int family, entry, speaker, spcId;
    bool operator==(const Line&) const = default;
};
// GoogleTest finds this operator through the namespace of Line and uses it to print both lines
// when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "(" << l.family << ", " << l.entry << ", " << l.speaker << ", " << l.spcId << ")";
}

class CardTargetTest : public PlayBoardTest {
public:
    // Three seats in turn order, with ids 3, 7 and 9. The seat `me` plays the cards and stands at
    // a land, which many tests fetch through its currPos. The references are set in the order of
    // their declaration below, so the seats are created in that order too.
    CardTargetTest() : me(seat(3, 2, 2)), you(seat(7, 6, 2)), them(seat(9, 1, 4)) {
        gd.cardMax = 20;
        gd.totalPlayers = 3;
    }
    // The line the board shows now (its entry reduced to 0..99, as the board keeps it).
    Line shown() {
        // Without a board the result is a line of -9s. No expected line has that value, since -1
        // is already used for "nobody", so the comparison fails with a readable message instead of
        // reading through a null pointer.
        const game::SystemStringView* b = board();
        if (b == nullptr) return {-9, -9, -9, -9};
        return {b->eventId, b->strId, b->charId, b->spcId};
    }
    // The card's announcement by the current seat closes; what follows is left running.
    void announce(int card) {
        // The card is given twice: as the seat's pending card and as the spcId of the
        // announcement. A failing ASSERT leaves only this helper, so the calling test still runs
        // its own checks afterwards.
        me.cardEventId = card;
        ASSERT_TRUE(showAndClose(game::_SYS_TEXT_CARD_INTRO_, 0, me._id, card, {}));
    }
    // A closed board still exists, so a pointer that is not null is not enough to say that a line
    // is showing.
    bool lineShowing() { return board() != nullptr && board()->enabled(); }
    // Builds the expected text with the game's own function, so the queue can be compared as exact
    // strings.
    static std::string record(int to, int card) { return game::ViewPlay::useCardRecord(to, card); }
    // A piece of a seat at a scene point.
    void pieceAt(Char& s, float x, float y) {
        // The scene owns the object and the seat only points to it. The prompt's test for the
        // screen depends on this piece, and a seat without one counts as visible.
        engine::GameObject& p = h.rt().scene().createObject("imgChar " + std::to_string(s._id));
        p.localPosition = {x, y, 0};
        s.imgChar = &p;
    }

    Char& me;
    Char& you;
    Char& them;
};

// Closes each card's announcement and looks at the line that follows. Cards that need no target go
// straight to their use line, whose entry is the card number. Cards that need a land or a road
// cell show a hint without a speaker, and no choice is open yet while that hint stands.
TEST_F(CardTargetTest, EachAnnouncementLeadsToItsChoiceOrItsUseLine) {
    // Collects contract violations during the test; the check at the end requires that none came
    // up on the way.
    test::ContractViolations seen;
    const int u = 3;
    struct Case {
        int card;
        Line next;
    };
    using namespace game;
    for (const Case& c : {
             Case{_CARD_SAME_MONEY_, {_SYS_TEXT_USE_CARD_WORD_, 0, u, -1}},
             Case{_CARD_SALE_, {_SYS_TEXT_USE_CARD_WORD_, 4, u, -1}},
             Case{_CARD_CAR_, {_SYS_TEXT_USE_CARD_WORD_, 21, u, -1}},
             Case{_CARD_ASSIGN_DICE_, {_SYS_TEXT_USE_CARD_WORD_, 26, u, -1}},
             Case{_CARD_TAMBRISE_, {_SYS_TEXT_USE_CARD_WORD_, 36, u, -1}},
             Case{_CARD_SLEEP_, {_SYS_TEXT_USE_CARD_WORD_, 38, u, -1}},
             Case{_CARD_ANGLE_, {_SYS_TEXT_STR_, _SYS_STR_HINT_SELECT_BUILDING_INSCREEN_, -1, -1}},
             Case{_CARD_BUILDUP_,
                  {_SYS_TEXT_STR_, _SYS_STR_HINT_SELECT_BUILDING_INSCREEN_, -1, -1}},
             Case{_CARD_SEAL_ROAD_,
                  {_SYS_TEXT_STR_, _SYS_STR_HINT_SELECT_BUILDING_INSCREEN_, -1, -1}},
             Case{_CARD_BARRIER_, {_SYS_TEXT_STR_, _SYS_STR_HINT_SELECT_ROAD_INSCREEN_, -1, -1}},
             Case{_CARD_LANDMINE_, {_SYS_TEXT_STR_, _SYS_STR_HINT_SELECT_ROAD_INSCREEN_, -1, -1}},
             Case{_CARD_NUCLEAR_, {_SYS_TEXT_STR_, _SYS_STR_HINT_SELECT_BUILDING_, -1, -1}},
             Case{_CARD_DORNEVAL_, {_SYS_TEXT_STR_, _SYS_STR_HINT_SELECT_ROAD_, -1, -1}},
             // No other owner's land of the same type on the screen.
             Case{_CARD_SWITCH_LAND_, {_SYS_TEXT_STR_, _SYS_STR_NO_SELECT_BUILD_INSCREEN_, -1, -1}},
         }) {
        announce(c.card);
        EXPECT_EQ(shown(), c.next) << "card " << c.card;
        EXPECT_EQ(play.happendEvent(), _EVENT_NON_) << "card " << c.card;
        // Closes the line so that the next card starts from a board that is not showing.
        if (board() != nullptr) board()->exitView();
    }
    EXPECT_EQ(seen.size(), 0u);
}

// The counterpart of the switch row in the table above, which ends in the "no building" hint. One
// other land of the same type that has an owner and a sprite is enough to get the "select a
// building" hint instead.
TEST_F(CardTargetTest, ASwitchCardFindsAnotherOwnersLandOfTheSameType) {
    game::BuildData* mine = bg.getBuildData(me.currPos);
    ASSERT_NE(mine, nullptr);
    for (const auto& land : bg.unBuildData)
        if (land.get() != mine && land->buType == mine->buType) {
            // Owner and sprite are both set on the first match only, because a single candidate is
            // enough.
            land->buOwner = you._id;
            engine::GameObject& sprite = h.rt().scene().createObject("imgLand");
            land->imgLand = &sprite;
            break;
        }
    announce(game::_CARD_SWITCH_BUILD_);
    EXPECT_EQ(shown(),
              (Line{game::_SYS_TEXT_STR_, game::_SYS_STR_HINT_SELECT_BUILDING_INSCREEN_, -1, -1}));
}

// Neither card asks for a cell. The owner of the land decides the line of the change card: on the
// seat's own land it is the self line with spcId -1, on another seat's land it is the use line
// with the owner's id, 7, as spcId.
TEST_F(CardTargetTest, TheChangeAndHypingCardsWorkOnTheLandUnderTheSeat) {
    game::BuildData& land = *bg.getBuildData(me.currPos);
    land.buOwner = me._id;
    announce(game::_CARD_CHANGE_BUILD_);
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_SELF_CARD_WORD_, 3, 3, -1}));
    board()->exitView();
    land.buOwner = you._id;
    announce(game::_CARD_CHANGE_BUILD_);
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_USE_CARD_WORD_, 3, 3, you._id}));
    board()->exitView();

    // Put somewhere else on purpose, so that the next check proves that the card itself moved the
    // selection to the land.
    bg.selectPoint = at(0, 0);
    announce(game::_CARD_HYPING_);
    EXPECT_TRUE(game::CGPoint::CGPointEqualToPoint(bg.selectPoint, land.buPos));
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_USE_CARD_WORD_, 18, 3, -1}));
    EXPECT_EQ(play.happendEvent(), game::_EVENT_NON_);
}

// Goes through the prompt's filters one after another while the setup builds up: `you` stays off
// the screen from the start, and `them` goes to hospital before the second call.
TEST_F(CardTargetTest, ThePlayerPromptOffersOnlySeatsOnTheStreetAndOnTheScreen) {
    engine::Camera& cam = obj.addComponent<engine::Camera>();
    (void)cam;
    const engine::SceneRect view = bg.camera()->viewRect();
    // Ten units inside the lower left corner of the view, so this piece is on the screen.
    pieceAt(me, view.left + 10, view.bottom + 10);
    pieceAt(you, view.right + 500, view.top + 500);  // off the screen
    // `them` has no piece drawn: offered.
    me.cardEventId = game::_CARD_TURN_;
    // The argument is the seat to leave out. With -1 nobody is left out, so the user, seat 3, is
    // offered as well.
    play.startSelectCharEvent(-1);
    ASSERT_NE(SelectCharView::delegates(), nullptr);
    EXPECT_EQ(SelectCharView::delegates()->enableId, (std::vector<int>{3, 9}));
    EXPECT_EQ(play.happendEvent(), game::_EVENT_SELECT_CHAR_);

    // Card 33 may aim off the screen; the user is not offered; a seat in hospital never.
    them.setStateCount(game::pSICK, 2);
    me.cardEventId = game::_CARD_CORVEL_;
    play.startSelectCharEvent(me._id);
    // Seat 3 is left out by the argument and seat 9 by its hospital stay. Seat 7 remains although
    // its piece is far outside the view, which only this card allows.
    EXPECT_EQ(SelectCharView::delegates()->enableId, (std::vector<int>{7}));

    // Nobody left: line 44 instead of the prompt, and the card stays in the hand.
    me.allCards = {game::_CARD_STOP_};
    me.cardEventId = game::_CARD_STOP_;
    // The earlier prompt has left the selection event set. It is cleared first so that the check
    // below shows whether this call started one.
    play.setHappendEvent(game::_EVENT_NON_);
    play.startSelectCharEvent(me._id);
    EXPECT_EQ(shown(),
              (Line{game::_SYS_TEXT_STR_, game::_SYS_STR_NO_SELECT_CHAR_INSCREEN_, -1, -1}));
    EXPECT_EQ(play.happendEvent(), game::_EVENT_NON_);
    EXPECT_EQ(me.allCards, (std::vector<int>{game::_CARD_STOP_}));

    // A card that picks no seat opens nothing.
    board()->exitView();
    // With the board closed beforehand, a line showing after this call could only come from the
    // call itself.
    me.cardEventId = game::_CARD_CAR_;
    play.startSelectCharEvent(-1);
    EXPECT_FALSE(lineShowing());
}

// Covers three outcomes: a card on its own user gives the self line and no record, a card on
// another seat queues a record and gives the use line with the target as spcId, and some cards
// leave the record to the use line's handler.
TEST_F(CardTargetTest, AChosenSeatGivesTheSelfLineOrTheRecordAndTheUseLine) {
    struct Case {
        int card, target;
        bool queued;
        Line line;
    };
    using namespace game;
    for (const Case& c : {
             Case{_CARD_TURN_, 3, false, {_SYS_TEXT_BEUSE_SELF_CARD_WORD_, 2, 3, -1}},
             Case{_CARD_TURN_, 7, true, {_SYS_TEXT_USE_CARD_WORD_, 2, 3, 7}},
             Case{_CARD_STOP_, 9, true, {_SYS_TEXT_USE_CARD_WORD_, 10, 3, 9}},
             Case{_CARD_FRIEND_, 3, false, {_SYS_TEXT_BEUSE_SELF_CARD_WORD_, 19, 3, -1}},
             Case{_CARD_CORVEL_, 7, true, {_SYS_TEXT_USE_CARD_WORD_, 33, 3, 7}},
             // The use line's handler queues these itself, with their counter cards.
             Case{_CARD_SETUP_, 7, false, {_SYS_TEXT_USE_CARD_WORD_, 11, 3, 7}},
             Case{_CARD_PAYFEE_, 9, false, {_SYS_TEXT_USE_CARD_WORD_, 17, 3, 9}},
             Case{_CARD_ONE_STEP_, 3, false, {_SYS_TEXT_BEUSE_SELF_CARD_WORD_, 20, 3, -1}},
             Case{_CARD_DREAM_, 7, false, {_SYS_TEXT_USE_CARD_WORD_, 39, 3, 7}},
         }) {
        play.tempBufferArr().clear();
        me.cardEventId = c.card;
        // Puts the game in the state that an open prompt leaves, so that the return to "no event"
        // shows that selectChar ended the choice.
        play.setHappendEvent(_EVENT_SELECT_CHAR_);
        play.selectChar(c.target);
        EXPECT_EQ(play.happendEvent(), _EVENT_NON_);
        EXPECT_EQ(shown(), c.line) << "card " << c.card << " on " << c.target;
        EXPECT_EQ(play.tempBufferArr(), c.queued
                                            ? std::vector<std::string>{record(c.target, c.card)}
                                            : std::vector<std::string>{})
            << "card " << c.card;
        board()->exitView();
    }
    // The record's numbers are JSON numbers.
    const auto r = engine::parseJson(record(7, 2));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE((*r)["toCharId"].is_number_integer());
    EXPECT_TRUE((*r)["event_id"].is_number_integer());
    EXPECT_EQ((*r)["event"].get<std::string>(), "usecard");
}

// With nothing to take, the card leaves the hand but no record is queued, and the line is spoken
// by the target, seat 7. The second half gives the victim cards and follows the robbery up to its
// prompt.
TEST_F(CardTargetTest, TheThiefAndTheRobberyOnAnEmptyHandAreSpentWithLine48) {
    for (const int card : {game::_CARD_THIEF_, game::_CARD_T_ROB_CARD_}) {
        play.tempBufferArr().clear();
        // The second card shows that only the played one is removed.
        me.allCards = {card, 5};
        you.allCards.clear();
        me.cardEventId = card;
        play.selectChar(you._id);
        EXPECT_EQ(me.allCards, (std::vector<int>{5})) << card;
        EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_STR_, game::_SYS_STR_NO_CARD_, 7, -1}));
        EXPECT_TRUE(play.tempBufferArr().empty());
        board()->exitView();
    }
    // A robbery of a full hand: the record, then up to six of the victim's cards to pick.
    you.allCards = {1, 2, 3, 4, 5, 6, 8, 9};
    me.allCards = {game::_CARD_T_ROB_CARD_};
    me.cardEventId = game::_CARD_T_ROB_CARD_;
    play.selectChar(you._id);
    EXPECT_EQ(play.tempBufferArr(), (std::vector<std::string>{record(7, 47)}));
    const game::AskSelectCardView* prompt = game::AskSelectCardView::delegates();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->ask_mode, game::_ASK_ROB_CARD_);
    EXPECT_EQ(prompt->fromCharid, 7);
    // Six of the eight cards are offered. The test does not fix which six, only that each of them
    // comes from the victim's hand.
    EXPECT_EQ(prompt->cards.size(), 6u);
    for (const int c : prompt->cards)
        EXPECT_NE(std::find(you.allCards.begin(), you.allCards.end(), c), you.allCards.end());
}

// Follows one placement from start to end for each card: the start creates a half transparent,
// still hidden preview inside the scroll view and locks the scrolling, and the confirmation
// removes the preview, writes the item into the map and opens the use line.
TEST_F(CardTargetTest, TheRoadItemCardsPreviewTheirItemAndPlaceItOnTheChosenCell) {
    test::ContractViolations seen;
    struct Case {
        // Each card has its own column, because the items placed by the earlier rows stay on the
        // map.
        int card, figure, x;  // the item goes on the empty road cell (x, 6)
    };
    for (const Case& c : {Case{game::_CARD_BARRIER_, game::MAP_BARRIER, 4},
                          Case{game::_CARD_BOMB_, game::MAP_BOMB, 6},
                          Case{game::_CARD_LANDMINE_, game::MAP_LANDMINE, 7}}) {
        const int card = c.card;
        me.cardEventId = card;
        play.startSelectLandEvent();
        EXPECT_EQ(play.happendEvent(), game::_EVENT_SELECT_LAND_);
        engine::GameObject* ghost = play.imgPutNpc();
        ASSERT_NE(ghost, nullptr) << card;
        EXPECT_EQ(ghost->name(), "tempNPC");
        const auto* sprite = ghost->getComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->alpha(), 0.5f);
        EXPECT_FALSE(sprite->visible());
        EXPECT_TRUE(bg.scrollView().contain(*sprite));
        EXPECT_FALSE(bg.scrollView().scrollEnabled);

        // The cell must be empty beforehand, otherwise the figure found after the confirmation
        // would prove nothing.
        ASSERT_EQ(bg.map(game::LAYER_BUILDING, c.x, 6), 0);
        // The selection is read when the choice is confirmed, so it has to be set before
        // doSelectLandEvent.
        bg.selectPoint = at(c.x, 6);
        play.doSelectLandEvent();
        EXPECT_EQ(play.happendEvent(), game::_EVENT_NON_);
        EXPECT_EQ(play.imgPutNpc(), nullptr);
        EXPECT_EQ(bg.map(game::LAYER_BUILDING, c.x, 6), c.figure) << card;
        EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_USE_CARD_WORD_, card, 3, -1}));
        board()->exitView();
    }
    // Cancelling leaves the board as it was.
    me.cardEventId = game::_CARD_BARRIER_;
    // Starting and ending without the confirmation has to remove the preview and the event, and no
    // use line may open.
    play.startSelectLandEvent();
    play.endSelectLandEvent();
    EXPECT_EQ(play.imgPutNpc(), nullptr);
    EXPECT_EQ(play.happendEvent(), game::_EVENT_NON_);
    EXPECT_FALSE(lineShowing());
    EXPECT_EQ(seen.size(), 0u);
}

// Where the selection starts depends on the card: the first one takes the position of the land at
// the seat, the second one the cell of the seat itself.
TEST_F(CardTargetTest, TheBuildingCardsMarkTheLandUnderTheSeatAndAllowOkOnlyWhereTheyAct) {
    game::BuildData& land = *bg.getBuildData(me.currPos);
    me.cardEventId = game::_CARD_DEVIEL;
    play.startSelectLandEvent();
    EXPECT_TRUE(game::CGPoint::CGPointEqualToPoint(bg.selectPoint, land.buPos));
    EXPECT_EQ(play.happendEvent(), game::_EVENT_SELECT_LAND_);
    // Ends the first choice so that the second card starts with no event running.
    play.endSelectLandEvent();
    // The superman card lets the board be dragged to any cell.
    me.cardEventId = game::_CARD_SUPERMAN_;
    play.startSelectLandEvent();
    EXPECT_TRUE(game::CGPoint::CGPointEqualToPoint(bg.selectPoint, me.currPos));
    // Unlike with the road item cards, scrolling stays on here, since the target may lie outside
    // the current view.
    EXPECT_TRUE(bg.scrollView().scrollEnabled);
    play.endSelectLandEvent();
}

// The card alone decides the largest total offered, 6 or 12. Ending with -1 instead of a total
// also has to clear the event.
TEST_F(CardTargetTest, TheDiceTotalChoiceOffersSixOrTwelve) {
    for (const auto& [card, faces] : std::vector<std::pair<int, int>>{
             {game::_CARD_ASSIGN_DICE_, 6}, {game::_CARD_TAMBRISE_, 12}}) {
        play.startSelectDiceEvent(card);
        EXPECT_EQ(play.happendEvent(), game::_EVENT_SELECT_DICE_);
        ASSERT_NE(game::SelectDiceView::delegates(), nullptr);
        EXPECT_EQ(game::SelectDiceView::delegates()->maxdice, faces);
        play.endSelectDiceEvent(-1);
        EXPECT_EQ(play.happendEvent(), game::_EVENT_NON_);
    }
}

// The bubble has an event of its own. That event does not block another bubble, so a second tap
// replaces the first, but any other running event does, as the dice event shows at the end.
TEST_F(CardTargetTest, TheBubbleOpensOnlyWhenNothingElseRunsAndEndLandInfoClosesIt) {
    game::BuildData& land = *bg.getBuildData(2, 1);
    play.startLandInfo(land);
    EXPECT_EQ(play.happendEvent(), game::_EVENT_LAND_INFO_);
    game::LandInfoView* first = game::LandInfoView::delegates();
    ASSERT_NE(first, nullptr);
    // A second tap replaces the bubble.
    play.startRoadItemInfo("4,6,801");
    game::LandInfoView* second = game::LandInfoView::delegates();
    ASSERT_NE(second, nullptr);
    // Only the two pointers are compared; the first bubble has been replaced and must not be used
    // any more.
    EXPECT_NE(second, first);
    EXPECT_EQ(play.happendEvent(), game::_EVENT_LAND_INFO_);
    play.endLandInfo();
    EXPECT_EQ(play.happendEvent(), game::_EVENT_NON_);
    EXPECT_EQ(game::LandInfoView::delegates(), nullptr);
    // While another event runs nothing opens, and endLandInfo leaves that event alone.
    play.setHappendEvent(game::_EVENT_DICE_);
    play.startLandInfo(land);
    EXPECT_EQ(game::LandInfoView::delegates(), nullptr);
    play.endLandInfo();
    // endLandInfo clears only its own event. If it cleared this one too, a running dice throw
    // would lose its state.
    EXPECT_EQ(play.happendEvent(), game::_EVENT_DICE_);
}

// ---- the card lines after the choice ----

TEST_F(CardTargetTest, TheUseLineSpendsTheCardAndCarriesOutTheQueuedHit) {
    // The whole path of a hit: selectChar queues the record and opens the user's line, the closing
    // of that line spends the card and takes the record from the queue for the victim's line, and
    // the closing of the victim's line goes on with the round.
    test::ContractViolations seen;
    me.allCards = {game::_CARD_TURN_, 5};
    me.cardEventId = game::_CARD_TURN_;
    play.selectChar(you._id);
    ASSERT_TRUE(closeShown());  // the user's line
    EXPECT_EQ(me.allCards, (std::vector<int>{5}));
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, game::_CARD_TURN_, 7, -1}));
    EXPECT_TRUE(play.tempBufferArr().empty());
    ASSERT_TRUE(closeShown());  // the victim's
    EXPECT_TRUE(routed("startThisRound"));
    EXPECT_EQ(seen.size(), 0u);
}

TEST_F(CardTargetTest, ThePayFeeCardChargesAFifthOfTheTargetsCashTruncated) {
    // A fifth of 999 is 199.8, and the fraction is dropped, so the charge is 199.
    you.money = 999;
    me.allCards = {game::_CARD_PAYFEE_};
    me.cardEventId = game::_CARD_PAYFEE_;
    // Opens the use line directly, without the player prompt. Entry 317 is seat 3's line for card
    // 17, and the target goes in as spcId.
    ASSERT_TRUE(showAndClose(game::_SYS_TEXT_USE_CARD_WORD_, 3 * 100 + 17, 3, you._id, {}));
    EXPECT_EQ(play.payMoney(), 199);
    EXPECT_EQ(play.totalPayMoney(), 199);
    EXPECT_TRUE(me.allCards.empty());
    // No counter card: the hit goes on at once, with the victim's line.
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, 17, 7, -1}));
}

// The hit goes around the other seats in turn order, with one line for each seat it affects. Seat
// 7 goes from 3 days to 5 and seat 11 from 0 to 5, while seat 9 already has 5 and gets no line.
// The user stays awake.
TEST_F(CardTargetTest, TheSleepCardPutsEachOtherLivingSeatToSleepWithItsOwnLine) {
    Char& fourth = seat(11, 4, 6);
    // Has to be raised along with the new seat, since the fixture set it for three players.
    gd.totalPlayers = 4;
    you.setStateCount(game::pSLEEP, 3);   // asleep, 3 days left: to 5
    them.setStateCount(game::pSLEEP, 5);  // exactly 5: passed over
    me.allCards = {game::_CARD_SLEEP_};
    me.cardEventId = game::_CARD_SLEEP_;
    ASSERT_TRUE(showAndClose(game::_SYS_TEXT_USE_CARD_WORD_, 338, 3, -1, {}));
    EXPECT_TRUE(me.allCards.empty());
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, 38, 7, -1}));
    EXPECT_EQ(you.inSleepingDays(), 5);
    ASSERT_TRUE(closeShown());
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, 38, 11, -1}));
    EXPECT_EQ(fourth.inSleepingDays(), 5);
    EXPECT_EQ(me.inSleepingDays(), 0);
    // Cleared so that the routing checked below can only come from the last closing.
    clearLog();
    ASSERT_TRUE(closeShown());
    EXPECT_TRUE(routed("conti_go_state_check"));
}

TEST_F(CardTargetTest, GuiltyFreeDropsEveryRecordAimedAtItsUser) {
    you.allCards = {game::_CARD_GUILTY_FREE_};
    // Two different cards aimed at seat 7, with one aimed at seat 9 between them, so the removal
    // has to go by the target and not by the card or the place in the queue.
    play.tempBufferArr() = {record(7, 2), record(9, 2), record(7, 10)};
    ASSERT_TRUE(showAndClose(game::_SYS_TEXT_USE_CARD_WORD_, 742, 7, -1, {}));
    EXPECT_TRUE(you.allCards.empty());
    // Only the record aimed at seat 9 was left, and it is carried out.
    EXPECT_TRUE(play.tempBufferArr().empty());
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, 2, 9, -1}));
}

// All three cases end with no god on the seat, but they differ in the cost. With no god there is
// nothing to release and the card stays, the first god costs the card without a line, and the
// second costs the card and adds the god's own line.
TEST_F(CardTargetTest, TheReleaseCardKeepsOrSpendsTheCardByTheGodItMeets) {
    struct Case {
        int god;  // -1 none
        bool spent, line;
    };
    for (const Case& c : {Case{-1, false, false}, Case{game::pGOD_RICH_S, true, false},
                          Case{game::pGOD_POOR_S, true, true}}) {
        // Clears the god and any other state left by the row before.
        me.stateCount = {};
        if (c.god >= 0) me.setStateCount(c.god, 4);
        me.allCards = {game::_CARD_RELEASE_};
        me.cardEventId = game::_CARD_RELEASE_;
        clearLog();
        ASSERT_TRUE(showAndClose(game::_SYS_TEXT_USE_CARD_WORD_, 313, 3, -1, {}));
        EXPECT_EQ(me.stickState(), -1) << c.god;
        EXPECT_EQ(me.allCards.empty(), c.spent) << c.god;
        // The step after the closing comes with a delay, so both the god's line and the start of
        // the round are looked for only after 1.3 s.
        h.advance(1.3);
        if (c.line) {
            EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_GOD_RELEASE_WORD_, 0, 3, -1})) << c.god;
            board()->exitView();
        } else {
            EXPECT_FALSE(lineShowing()) << c.god;
            EXPECT_TRUE(h.log().contains("startThisRound")) << c.god;
        }
    }
}

// The swap is tied to the owner's line: the use line spends the card and opens that line, and the
// owners are exchanged only by the time it has closed.
TEST_F(CardTargetTest, SwitchingLandsSwapsTheOwnersAfterTheOwnersLine) {
    game::BuildData& mine = *bg.getBuildData(me.currPos);
    game::BuildData* theirs = nullptr;
    for (const auto& land : bg.unBuildData)
        if (land.get() != &mine && land->buType == mine.buType) theirs = land.get();
    ASSERT_NE(theirs, nullptr);
    mine.buOwner = me._id;
    theirs->buOwner = you._id;
    // The use line carries only the card and its user. The other land of the swap is known from
    // this selection, so it must be set before the line closes.
    bg.selectPoint = theirs->buPos;
    me.allCards = {game::_CARD_SWITCH_LAND_};
    me.cardEventId = game::_CARD_SWITCH_LAND_;
    ASSERT_TRUE(showAndClose(game::_SYS_TEXT_USE_CARD_WORD_, 344, 3, -1, {}));
    EXPECT_TRUE(me.allCards.empty());
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, 44, 7, -1}));
    ASSERT_TRUE(closeShown());
    EXPECT_EQ(mine.buOwner, you._id);
    EXPECT_EQ(theirs->buOwner, me._id);
}

// The fee of 1500 is dropped to 0 and the card is spent when the use line closes. The land's
// owner, seat 7, then has a line, and the walk goes on only after that one.
TEST_F(CardTargetTest, AFreePassOnAFeeWaivesItAndTheOwnersLineLetsTheWalkGoOn) {
    game::BuildData& land = *bg.getBuildData(me.currPos);
    land.buOwner = you._id;
    // The seat stands at the end of its walk, the state in which a fee is due.
    me.go_state = game::_DO_WALK_END;
    me.allCards = {game::_CARD_FREE_};
    play.setPayMoney(1500);
    ASSERT_TRUE(showAndClose(game::_SYS_TEXT_USE_CARD_WORD_, 312, 3, -1, {}));
    EXPECT_EQ(play.payMoney(), 0);
    EXPECT_TRUE(me.allCards.empty());
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, 12, 7, -1}));
    clearLog();
    ASSERT_TRUE(closeShown());
    EXPECT_TRUE(routed("goOnMove"));
}

// On its own user the card acts at the closing of the self line. Both step counters have to drop
// from 6 to 0, and the stop state must be set on the seat.
TEST_F(CardTargetTest, AStopCardOnItsUserEndsTheWalkWithNoSteps) {
    gd.step = gd.steps = 6;
    me.allCards = {game::_CARD_STOP_};
    me.cardEventId = game::_CARD_STOP_;
    ASSERT_TRUE(showAndClose(game::_SYS_TEXT_BEUSE_SELF_CARD_WORD_, 310, 3, -1, {}));
    EXPECT_TRUE(me.allCards.empty());
    EXPECT_EQ(gd.step, 0);
    EXPECT_EQ(gd.steps, 0);
    EXPECT_GT(me.stateCount[game::pSTOP], 0);
}

// The hit is held back while the victim is asked for a counter card. The chosen card then goes
// through an announcement and a use line like a played one, and the original hit lands on the seat
// that started it.
TEST_F(CardTargetTest, AHitPersonAnswersWithRevengeThroughTheCardPromptAndTheHitTurnsBack) {
    test::ContractViolations seen;
    you.allCards = {game::_CARD_REVENGE_};
    me.allCards = {game::_CARD_TURN_};
    me.cardEventId = game::_CARD_TURN_;
    // The order is victim, attacker, kind of event and card, with the card as text: "2" is the
    // turn card that `me` played.
    play.checkBeSetupCard(you._id, me._id, "usecard", "2");
    game::AskSelectCardView* prompt = game::AskSelectCardView::delegates();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->enabled());
    EXPECT_EQ(prompt->ask_mode, game::_ASK_HITBACK_CARD_);
    EXPECT_EQ(prompt->fromCharid, you._id);
    EXPECT_EQ(prompt->cards, (std::vector<int>{game::_CARD_REVENGE_}));
    prompt->pick(game::_CARD_REVENGE_);
    // The victim announces its card; its use line turns the hit on the user.
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_CARD_INTRO_, 0, 7, game::_CARD_REVENGE_}));
    ASSERT_TRUE(closeShown());
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_USE_CARD_WORD_, game::_CARD_REVENGE_, 7, -1}));
    ASSERT_TRUE(closeShown());
    EXPECT_TRUE(you.allCards.empty());
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, game::_CARD_TURN_, 3, -1}));
    // The hit on the victim is gone: only the reversed one was carried out.
    for (const auto& r : play.tempBufferArr()) ADD_FAILURE() << "left: " << r;
    EXPECT_EQ(seen.size(), 0u);
}

// Like the revenge, but the new target has to be chosen, so a player prompt comes between the
// announcement and the use line. The hit on card 2 then lands on seat 9 instead of seat 7.
TEST_F(CardTargetTest, AHitPersonImputesTheHitToAThirdSeatItChooses) {
    test::ContractViolations seen;
    you.allCards = {game::_CARD_IMPUTE_};
    me.cardEventId = game::_CARD_TURN_;
    play.checkBeSetupCard(you._id, me._id, "usecard", "2");
    ASSERT_NE(game::AskSelectCardView::delegates(), nullptr);
    game::AskSelectCardView::delegates()->pick(game::_CARD_IMPUTE_);
    // The counter card is held by seat 7, yet it is noted on `me`, the seat whose turn it is.
    EXPECT_EQ(me.cardEventId, game::_CARD_IMPUTE_);
    ASSERT_TRUE(closeShown());  // the announcement: the player prompt without the hit seat
    ASSERT_NE(SelectCharView::delegates(), nullptr);
    // The seat that passes the hit on cannot be picked again. The attacker, seat 3, can be.
    EXPECT_EQ(SelectCharView::delegates()->enableId, (std::vector<int>{3, 9}));
    SelectCharView::delegates()->pick(them._id);
    // The speaker is the holder of the card, seat 7, and the spcId is the seat that takes the hit,
    // 9.
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_USE_CARD_WORD_, game::_CARD_IMPUTE_, 7, 9}));
    ASSERT_TRUE(closeShown());
    EXPECT_TRUE(you.allCards.empty());
    EXPECT_EQ(shown(), (Line{game::_SYS_TEXT_BEUSE_CARD_WORD_, game::_CARD_TURN_, 9, -1}));
    for (const auto& r : play.tempBufferArr()) ADD_FAILURE() << "left: " << r;
    EXPECT_EQ(seen.size(), 0u);
}

// Offline the hidden character's step after the monster card's hit line ends at once and
// the turn goes on, with no hidden character's line.
TEST_F(CardTargetTest, OfflineTheMonsterHuntStepEndsAndTheTurnGoesOn) {
    test::ContractViolations seen;
    // A copy of the static table, written back at the end because the entry changed below would
    // otherwise stay for later tests.
    const auto owned = game::GameData::ownedChars;
    game::GameData::ownedChars[game::_CHAR_MALTHORNE_] = 0;
    gd.initGameDate();
    // A saved condition of the hidden character could change the path taken, so it is deleted. The
    // store may be absent, hence the null check.
    if (engine::SealedStore* store = game::GameStores::sealed())
        store->deleteKey("hiding_char_malthorne_condition");
    Char& hunter = seat(game::_CHAR_PERIBALD_, 3, 2);
    // Counts from 0, so this gives the turn to the fourth seat, the hunter. The other three are
    // listed as computer players, which leaves the hunter as the only person.
    play.current = 3;
    gd.aiCharId = {3, 7, 9};
    ASSERT_TRUE(
        showAndClose(game::_SYS_TEXT_BEUSE_CARD_WORD_, 9 * 100 + game::_CARD_MONSTER_, 9, -1, {}));
    EXPECT_TRUE(routed("updateCollectionHidingChar step 1"));
    h.advance(0.2);
    EXPECT_EQ(play.hiding_talking, -1);
    // A board that is open with another family is accepted; only a line of the hidden character's
    // family would be wrong here.
    EXPECT_FALSE(board() != nullptr && board()->enabled() &&
                 board()->eventId == game::_SYS_TEXT_HIDING_WORD_);
    EXPECT_EQ(play.getCurrChar(), &hunter);
    EXPECT_EQ(hunter.cardEventId, -1) << "the person's round started again";
    game::GameData::ownedChars = owned;
    EXPECT_EQ(seen.size(), 0u) << (seen.size() ? seen.messages().front() : "");
}

}  // namespace
}  // namespace playboardtest
