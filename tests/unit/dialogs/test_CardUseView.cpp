// The card use dialog: which cards can be played where the seat stands (a table), the card
// in effect, the selected point it leaves for the card, playing a card, and the discard
// loop down to the hand limit.

#include "game/dialogs/CardUseView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "game/board/BackGroundView.h"
#include "game/board/BuildData.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/map/MapCodes.h"

namespace dialogtest {
namespace {

using game::CardUseView;

// Checks the card dialog at two levels: the static questions whether a card can be played or is
// already in effect, and the open dialog with its selection, buttons and closing. Selecting a card
// settles whether it is usable, its description and the target cell on the board. With a hand
// within the limit, OK announces the card and exit continues the turn; with a hand above it, the
// dialog offers only discarding until the limit is reached. Continuing the turn is seen as an
// entry in the fake's list of delayed calls.
class CardUseTest : public DialogTest {
protected:
    // The limit of 5 decides between the two modes: a longer hand opens the dialog for discarding.
    CardUseTest() : me(seat(3)), other(seat(8)) { gd->cardMax = 5; }
    // A cell whose land (from the road) is of that type, or none for -1.
    game::CGPoint cellWith(int type) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                // Cells without road are skipped, since a seat can only stand on the road.
                if (bg->map(game::LAYER_ROAD, x, y) <= 0) continue;
                const game::BuildData* land = bg->getBuildData(x, y);
                // For a real type the land must also lie in another row than the cell, so the
                // seat's own cell and the land's cell differ and a test can tell which one was
                // selected.
                if (type == -1 ? land == nullptr
                               : land != nullptr && land->buType == type && land->buPos.y != y)
                    return at(x, y);
            }
        // The failure is recorded without stopping, so a cell still has to be returned; the test
        // goes on from the corner but is already marked as failed.
        ADD_FAILURE() << "no road cell by a land of type " << type;
        return at(0, 0);
    }
    CardUseView& open() {
        CardUseView::create();
        h->advance(0.6);  // past the entry's zoom
        return *CardUseView::delegates();
    }
    game::Char& me;
    game::Char& other;
};

TEST_F(CardUseTest, EachCardIsUsableOnlyWhereItCanAct) {
    game::BuildData& small = *bg->getBuildData(2, 1);
    game::BuildData& tall = *bg->getBuildData(3, 1);
    // The worth is read with the other seat as owner. Cash equal to it must be enough to buy and
    // one unit less must not, which fixes the comparison at the exact boundary.
    const int worth = [&] {
        small.buOwner = other._id;
        return small.getTotalWorth();
    }();
    struct Case {
        const char* what;
        int card;
        game::BuildData* land;
        int owner, floor, money;
        bool usable;
    };
    using namespace game;
    const int mine = me._id, theirs = other._id;
    // Every row gives owner, floor and cash in full, because the rows share two lands and one
    // seat. The cards for changing a building need tall land with at least one floor, whoever owns
    // it; the sale card needs another's small land; the defensive cards are refused throughout.
    for (const Case& c : {
             Case{"buy: another's land, cash exactly its worth", _CARD_BUY_LAND_, &small, theirs, 0,
                  worth, true},
             Case{"buy: one unit short", _CARD_BUY_LAND_, &small, theirs, 0, worth - 1, false},
             Case{"buy: own land", _CARD_BUY_LAND_, &small, mine, 0, 1000000, false},
             Case{"buy: unowned", _CARD_BUY_LAND_, &small, -1, 0, 1000000, false},
             Case{"buy: no land", _CARD_BUY_LAND_, nullptr, -1, 0, 1000000, false},
             Case{"change: another's tall building", _CARD_CHANGE_BUILD_, &tall, theirs, 2, 0,
                  true},
             Case{"change: own tall building", _CARD_CHANGE_BUILD_, &tall, mine, 1, 0, true},
             Case{"change: bare tall land", _CARD_CHANGE_BUILD_, &tall, theirs, 0, 0, false},
             Case{"change: small land", _CARD_CHANGE_BUILD_, &small, theirs, 1, 0, false},
             Case{"sale: another's small land", _CARD_SALE_, &small, theirs, 0, 0, true},
             Case{"sale: another's tall land", _CARD_SALE_, &tall, theirs, 0, 0, false},
             Case{"sale: own", _CARD_SALE_, &small, mine, 0, 0, false},
             Case{"hyping: any land", _CARD_HYPING_, &small, -1, 0, 0, true},
             Case{"hyping: no land", _CARD_HYPING_, nullptr, -1, 0, 0, false},
             Case{"t-sale: owned", _CARD_T_SALE_, &tall, mine, 0, 0, true},
             Case{"t-sale: unowned", _CARD_T_SALE_, &tall, -1, 0, 0, false},
             Case{"switch land: own", _CARD_SWITCH_LAND_, &small, mine, 0, 0, true},
             Case{"switch land: another's", _CARD_SWITCH_LAND_, &small, theirs, 0, 0, false},
             Case{"switch building: own", _CARD_SWITCH_BUILD_, &tall, mine, 0, 0, true},
             Case{"switch building: no land", _CARD_SWITCH_BUILD_, nullptr, -1, 0, 0, false},
             Case{"free pass", _CARD_FREE_, &small, theirs, 0, 0, false},
             Case{"insurance", _CARD_INSURANCE_, nullptr, -1, 0, 0, false},
             Case{"revenge", _CARD_REVENGE_, nullptr, -1, 0, 0, false},
             Case{"impute", _CARD_IMPUTE_, nullptr, -1, 0, 0, false},
             Case{"guilty-free", _CARD_GUILTY_FREE_, nullptr, -1, 0, 0, false},
             Case{"release: no god, no bomb", _CARD_RELEASE_, nullptr, -1, 0, 0, false},
             Case{"turn: anywhere", _CARD_TURN_, nullptr, -1, 0, 0, true},
             Case{"barrier: anywhere", _CARD_BARRIER_, &small, theirs, 0, 0, true},
         }) {
        // Rows without a land pass null and leave both lands as the previous row set them, which
        // cannot matter to a card that is given no land.
        if (c.land != nullptr) {
            c.land->buOwner = c.owner;
            c.land->buFloor = c.floor;
        }
        me.money = c.money;
        EXPECT_EQ(CardUseView::isUsable(c.card, me, c.land), c.usable) << c.what;
    }
    // A bomb or a spirit is enough by itself for the release card, so the bomb is taken away again
    // before the spirit is tried.
    me.withBomb = true;
    EXPECT_TRUE(CardUseView::isUsable(game::_CARD_RELEASE_, me, nullptr));
    me.withBomb = false;
    me.setStateCount(game::pGOD_RICH_S, 3);
    // Confirms that the counter really attached a spirit; otherwise the next check would have
    // nothing to release.
    ASSERT_NE(me.stickState(), -1);
    EXPECT_TRUE(CardUseView::isUsable(game::_CARD_RELEASE_, me, nullptr));
}

TEST_F(CardUseTest, TheCardInEffectIsMarked) {
    using game::_CARD_CAR_, game::_CARD_MOTO_, game::_CARD_ONE_STEP_;
    EXPECT_FALSE(CardUseView::isUsing(_CARD_MOTO_, me));
    me.setStateCount(game::pMOTO, 2);
    EXPECT_TRUE(CardUseView::isUsing(_CARD_MOTO_, me));
    EXPECT_FALSE(CardUseView::isUsing(_CARD_CAR_, me));
    // The motorbike counter is still running here: each card is looked up by its own state, so
    // several can count as in effect.
    me.setStateCount(game::pCAR, 2);
    me.setStateCount(game::pONESTEP, 1);
    EXPECT_TRUE(CardUseView::isUsing(_CARD_CAR_, me));
    EXPECT_TRUE(CardUseView::isUsing(_CARD_ONE_STEP_, me));
    me.allCards = {_CARD_CAR_};
    // The hand holds the car card alone, so it is the one selected on opening and its mark must be
    // drawn.
    open();
    EXPECT_TRUE(drew("card_use_tx"));
}

TEST_F(CardUseTest, OffALandTheLandCardsAreNotUsableAndTheSeatsCellIsSelected) {
    me.currPos = cellWith(-1);
    me.allCards = {1, 3, 4, 18, 32, 44, 45, 2};
    CardUseView& v = open();
    // The first seven cards need a land and the eighth, at index 7, does not. A refused card must
    // still show its description, which is stored under the card's number plus one.
    for (int i = 0; i < 7; ++i) {
        v.selectCard(i);
        EXPECT_FALSE(v.usable) << v.selectedCard;
        EXPECT_EQ(v.info,
                  game::SYSTEM_MSG::msgType(game::_SYS_TEXT_CARD_INTRO_, v.selectedCard + 1));
    }
    v.selectCard(7);
    EXPECT_TRUE(v.usable);
    // With no land beside the road, the target falls back to the cell the seat stands on.
    EXPECT_TRUE(game::CGPoint::CGPointEqualToPoint(bg->selectPoint, me.currPos));
    // Beside a land the land's cell is the target.
    me.currPos = cellWith(0);
    // Selecting again is what moves the target after the seat has changed place; it is then the
    // land's cell and not the seat's.
    v.selectCard(0);
    EXPECT_TRUE(
        game::CGPoint::CGPointEqualToPoint(bg->selectPoint, bg->getBuildData(me.currPos)->buPos));
}

TEST_F(CardUseTest, OkAnnouncesThePlayableCardAndCloseGoesOnWithTheTurn) {
    me.allCards = {game::_CARD_FREE_, game::_CARD_TURN_};
    CardUseView& v = open();
    EXPECT_FALSE(v.isDiscard);
    EXPECT_EQ(v.selectedCard, game::_CARD_FREE_);
    EXPECT_FALSE(v.usable);
    EXPECT_TRUE(drew("ok"));
    EXPECT_FALSE(drew("discard"));
    // The button is drawn even for a card that cannot be played, so the tap finds it and the
    // dialog must stay open.
    ASSERT_TRUE(tapImage("ok"));  // inert
    EXPECT_TRUE(v.enabled());
    // The picture number is the card's number plus one, so this taps card 2, the turn card.
    ASSERT_TRUE(tapImage("card_3"));
    EXPECT_EQ(v.selectedCard, game::_CARD_TURN_);
    EXPECT_TRUE(v.usable);
    ASSERT_TRUE(tapImage("ok"));
    EXPECT_EQ(me.cardEventId, game::_CARD_TURN_);  // the announcement
    frames(2);
    EXPECT_FALSE(v.enabled());
    // Playing a card leaves the turn to the announcement, so nothing may be scheduled here; going
    // on as well would move the game twice.
    EXPECT_TRUE(fake.later.empty());

    open();
    ASSERT_TRUE(tapImage("exit"));
    h->advance(0.3);
    ASSERT_EQ(fake.later.size(), 1u);
    EXPECT_EQ(fake.later[0], (std::tuple<std::string, double>{"conti_go_state_check", 0.5}));
    // Both cards are still in the hand: neither announcing one nor closing the dialog removes it.
    EXPECT_EQ(me.allCards.size(), 2u);
}

TEST_F(CardUseTest, DiscardingCutsTheHandDownToTheLimitAndCloses) {
    me.allCards = {0, 1, 2, 3, 4, 5, 6, 7};  // the limit of 5 and three more
    CardUseView& v = open();
    EXPECT_TRUE(v.isDiscard);
    EXPECT_TRUE(drew("discard"));
    EXPECT_FALSE(drew("ok"));
    EXPECT_FALSE(drew("exit"));
    // The last card of the strip goes: the selection moves to the new last card.
    v.selectCard(7);
    // Index 7 no longer exists once its card is gone, so the selection has to step back to 6 and
    // the strip must keep that card in view.
    ASSERT_TRUE(tapImage("discard"));
    EXPECT_EQ(me.allCards, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(v.selectedIndex, 6);
    EXPECT_EQ(v.selectedCard, 6);
    EXPECT_TRUE(v.cardVisible(v.selectedIndex));
    ASSERT_TRUE(tapImage("discard"));
    EXPECT_EQ(me.allCards.size(), 6u);
    EXPECT_TRUE(v.enabled());
    // Six cards are still one too many, so the dialog stays open and the turn must not continue
    // yet.
    EXPECT_TRUE(fake.later.empty());
    ASSERT_TRUE(tapImage("discard"));  // the third: at the limit, it closes by itself
    EXPECT_EQ(me.allCards, (std::vector<int>{0, 1, 2, 3, 4}));
    h->advance(0.3);
    EXPECT_FALSE(v.enabled());
    ASSERT_EQ(fake.later.size(), 1u);
    EXPECT_EQ(std::get<0>(fake.later[0]), "conti_go_state_check");
}

}  // namespace
}  // namespace dialogtest
