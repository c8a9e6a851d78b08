// The destiny card: the weighted draw and its validity, the 2.4 s showing, and what each
// kind of card does to the seat, the queue and the message board, with and without a
// guardian spirit.

#include <map>
#include <set>

#include "FateFixture.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DestinyView.h"

namespace fatedialogtest {
namespace {

using dialogtest::BoardLine;
using game::DestinyView;

// Tests the destiny card from draw to effect. The draw is checked over many random runs for
// weights, excluded cards and price scaling, and the dialog is run once on the clock to see when
// the card takes effect. The other tests force a given card through apply() and read the outcome
// from the seats and from the fake's records: counter offers in setups, queued records in buffer,
// board lines and moods. A guardian spirit on the seat can cancel or double the card before it
// gets that far.
class DestinyTest : public FateTest {
protected:
    // Opens the dialog, then replaces its draw with the card under test and applies it.
    void apply(int id, int value) {
        DestinyView::create();
        DestinyView& v = *DestinyView::delegates();
        // Opening the dialog has already scheduled the randomly drawn card; without cancelling it,
        // that card would take effect later on top of the forced one.
        v.cancelPending();
        v.destinyEventArr = {id, {}, value};
        v.doDestinyEvent();
    }
    // Collects the distinct cards out of n draws without opening the dialog, so the seats stay as
    // the test set them.
    std::set<int> draws(int n) {
        std::set<int> seen;
        for (int i = 0; i < n; ++i) seen.insert(DestinyView::runDestinyEvent().id);
        return seen;
    }
};

TEST(DestinyDraw, TheExtraDrawsWeighTheCards) {
    std::map<int, int> weight;
    // Goes through all 32 draw numbers once instead of drawing at random, so the weights are
    // exact. Those checked add up to 5 + 5 x 2 + 15 = 30; the other two draws are left open.
    for (int d = 0; d < 32; ++d) ++weight[DestinyView::cardOfDraw(d)];
    EXPECT_EQ(weight[7], 5);
    for (const int twice : {10, 12, 14, 15, 20}) EXPECT_EQ(weight[twice], 2) << twice;
    for (const int once : {1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 16, 17, 19, 21, 22})
        EXPECT_EQ(weight[once], 1) << once;
}

TEST_F(DestinyTest, CardsThatCannotApplyAreNeverDrawn) {
    game::Char& me = seat(1);
    game::Char& other = seat(2);
    // Each setting rules a card out: no cash leaves nothing to halve for 16, a single card is too
    // few for 13, which takes two, and an empty hand opposite leaves nothing for 3 to take.
    me.money = 0;
    me.allCards = {3};
    other.allCards.clear();
    me.setStateCount(game::pCAR, 3);
    // 3000 draws make it practically impossible to miss a card that can come up, so absence here
    // means the card is excluded.
    const std::set<int> seen = draws(3000);
    for (const int never : {0, 18, 3, 13, 16, 21, 22}) EXPECT_FALSE(seen.count(never)) << never;
    EXPECT_TRUE(seen.count(1));
    EXPECT_TRUE(seen.count(7));

    // Once they can apply they come.
    me.money = 10;
    me.allCards = {3, 4};
    other.allCards = {5};
    me.setStateCount(game::pCAR, 0);
    const std::set<int> now = draws(3000);
    for (const int card : {3, 13, 16, 21, 22}) EXPECT_TRUE(now.count(card)) << card;
    for (const int never : {0, 18}) EXPECT_FALSE(now.count(never)) << never;
}

TEST_F(DestinyTest, ValuesFollowThePriceIndex) {
    seat(1);
    gd->govPriceIndex = 3;
    for (int i = 0; i < 2000; ++i) {
        const DestinyView::DestinyEvent e = DestinyView::runDestinyEvent();
        switch (e.id) {
            case 7:
                // At price index 3 these are 1000, 600 and 5000 tripled.
                EXPECT_TRUE(e.value == 3000 || e.value == 1800 || e.value == 15000) << e.value;
                break;
            case 9:
                EXPECT_EQ(e.value, -24000);
                // The text shows the amount without its sign and with a thousands separator, as
                // the wording of the card already says that it is a loss.
                EXPECT_EQ(e.texts, std::vector<std::string>{"24,000"});
                break;
            case 20:
                EXPECT_TRUE(e.value == -3000 || e.value == -15000) << e.value;
                break;
            case 19:
                EXPECT_EQ(e.value, 3);  // days are not priced
                break;
            default:
                break;
        }
    }
}

TEST_F(DestinyTest, TheCardShowsTwoPointFourSecondsThenApplies) {
    game::Char& me = seat(1);
    seat(2);
    // A record left over from an earlier action is planted so the test can see that the destiny
    // card clears the queue.
    fake.buffer = {"{\"event\":\"usecard\"}"};
    DestinyView::create();
    DestinyView& v = *DestinyView::delegates();
    const int id = v.destinyEventArr.id;
    EXPECT_EQ(v.message, game::SYSTEM_MSG::msgType(game::_SYS_TEXT_DESTINY_EVENT_, id,
                                                   v.destinyEventArr.texts));
    EXPECT_FALSE(v.message.empty());
    frames(2);
    EXPECT_TRUE(drew("destiny"));
    // Picture numbers start at 1 while card ids start at 0.
    EXPECT_TRUE(drew("destiny_" + std::to_string(id + 1)));
    // Together with the two frames this stays just under 2.4 seconds; the next 0.2 crosses it.
    h->advance(2.3);
    EXPECT_TRUE(v.enabled());
    h->advance(0.2);
    EXPECT_FALSE(v.enabled());
    EXPECT_EQ(me.bufferEvent, id);
    // The old queue is gone; at most the card's own record is in it.
    for (const std::string& r : fake.buffer) EXPECT_EQ(record(r)["event"], "destiny");
}

TEST_F(DestinyTest, StateCardsGoToTheQueueOrTheCounterOffer) {
    game::Char& me = seat(1);
    seat(2);
    fake.buffer = {"{\"event\":\"usecard\"}"};
    // Jail can be countered, so it goes to the offer as a setup and leaves no record in the queue.
    // The planted record must be gone as well.
    apply(19, 3);  // jail, no spirit
    ASSERT_EQ(fake.setups.size(), 1u);
    EXPECT_EQ(fake.setups[0], (dialogtest::FakePlay::Setup{1, -1, "destiny", "jail=3"}));
    EXPECT_TRUE(fake.buffer.empty());
    EXPECT_EQ(me.bufferEvent, 19);

    // Aliens skip the counter offer: the record is queued and the queue is started at once, with
    // no board line shown first.
    apply(17, 3);  // aliens: a record, run at once
    ASSERT_EQ(fake.buffer.size(), 1u);
    const engine::JsonValue r = record(fake.buffer[0]);
    EXPECT_TRUE(r["toCharId"].is_number());
    EXPECT_EQ(r["toCharId"], 1);
    EXPECT_EQ(r["event_id"], "alien=3");
    EXPECT_EQ(r["event"], "destiny");
    EXPECT_EQ(fake.bufferGoOns, 1);
    EXPECT_TRUE(fake.lines.empty());
}

TEST_F(DestinyTest, ALargeGoodSpiritCancelsTheCard) {
    game::Char& me = seat(1);
    me.setStateCount(game::pGOD_RICH_L, 5);
    // One state card and one payment are tried, because each has its own cancelling line, 11 and
    // 12; neither may leave a trace in the queue or the amounts.
    apply(19, 3);
    apply(9, -8000);
    EXPECT_TRUE(fake.setups.empty());
    EXPECT_TRUE(fake.buffer.empty());
    EXPECT_EQ(fake.payMoney, 0);
    ASSERT_EQ(fake.lines.size(), 2u);
    EXPECT_EQ(fake.lines[0], (BoardLine{-1, game::_SYS_TEXT_GOD_, 11, -1}));
    EXPECT_EQ(fake.lines[1], (BoardLine{-1, game::_SYS_TEXT_GOD_, 12, -1}));
}

TEST_F(DestinyTest, ALargeBadSpiritDoublesTheCard) {
    game::Char& me = seat(1);
    me.setStateCount(game::pGOD_POOR_L, 5);
    apply(19, 3);
    ASSERT_EQ(fake.buffer.size(), 1u);
    // Three days become six. The doubled card goes to the queue as a record and not to the counter
    // offer, because the board line is shown first.
    EXPECT_EQ(record(fake.buffer[0])["event_id"], "jail=6");
    EXPECT_TRUE(fake.setups.empty());  // the board's ending hands the record on
    apply(8, -600);
    // The loss of 600 is doubled and turned into a positive charge of 1200.
    EXPECT_EQ(fake.payMoney, 1200);
    EXPECT_EQ(fake.totalPayMoney, 1200);
    EXPECT_TRUE(fake.setups.empty());
    ASSERT_EQ(fake.lines.size(), 2u);
    EXPECT_EQ(fake.lines[0], (BoardLine{-1, game::_SYS_TEXT_GOD_, 13, -1}));
    EXPECT_EQ(fake.lines[1], (BoardLine{-1, game::_SYS_TEXT_GOD_, 14, -1}));
}

TEST_F(DestinyTest, TheAngelTheDevilAndTheLandGodLeaveDestinyAlone) {
    game::Char& me = seat(1);
    for (const int god : {game::pGOD_ANGLE_S, game::pGOD_DEVIEL_S, game::pGOD_LAND_S}) {
        // All counters are cleared on each round so that exactly one spirit is attached; a
        // leftover one could hide what the next does.
        for (int k = 0; k < game::Char::kStateCount; ++k) me.setStateCount(k, 0);
        me.setStateCount(god, 3);
        fake.setups.clear();
        apply(6, -1500);
        // The loss is charged as it stands, neither cancelled nor doubled, and still passes
        // through the counter offer.
        EXPECT_EQ(fake.payMoney, 1500) << god;
        ASSERT_EQ(fake.setups.size(), 1u) << god;
        EXPECT_EQ(fake.setups[0].eventId, "pay");
    }
    EXPECT_TRUE(fake.lines.empty());
}

TEST_F(DestinyTest, ATenthOfEachOtherDepositIsWorkedWithoutOverflow) {
    game::Char& me = seat(1);
    game::Char& rich = seat(2);
    game::Char& poor = seat(3);
    game::Char& dead = seat(4);
    rich.bank = 2000000000;  // x 10 would overflow 32 bits
    poor.bank = 55;
    dead.bank = 1000;
    dead.char_state = game::DIED;
    me.money = 0;
    // A tenth is taken from every other living seat and paid out as cash. 2000000000 gives
    // 200000000; 55 gives 5, rounded down, which leaves 50. The dead seat keeps its 1000, so the
    // sum is 200000005.
    apply(2, 10);
    EXPECT_EQ(rich.bank, 1800000000);
    EXPECT_EQ(poor.bank, 50);
    EXPECT_EQ(dead.bank, 1000);
    EXPECT_EQ(me.money, 200000005);
    ASSERT_EQ(fake.moods.size(), 1u);
    EXPECT_EQ(fake.moods[0], "getdesmoney=200000005");
    EXPECT_EQ(fake.moneyRefreshes, 1);
    ASSERT_EQ(fake.lines.size(), 1u);
    EXPECT_EQ(fake.lines[0], (BoardLine{0.1, game::_SYS_TEXT_EVENT_WORD_, 7 + 100, 1}));
}

TEST_F(DestinyTest, EmptyDepositsAndAnEmptyHandGiveNothing) {
    seat(1);
    seat(2).bank = 0;
    apply(2, 10);
    apply(11, 0);
    // Both cards still report their result with an amount of zero; having nothing to collect does
    // not suppress the mood.
    EXPECT_EQ(fake.moods, (std::vector<std::string>{"getdesmoney=0", "getcard=0"}));
}

TEST_F(DestinyTest, SellingTheHandAddsTheFullPrices) {
    game::Char& me = seat(1);
    me.allCards = {1, 3};
    me.cardPoint = 5;
    apply(11, 0);
    EXPECT_TRUE(me.allCards.empty());
    // The cards are sold at their full listed prices, added to the 5 points already held. The mood
    // counts the cards given up, hence -2.
    EXPECT_EQ(me.cardPoint,
              5 + game::Constants::_CARD_PRICE_[1] + game::Constants::_CARD_PRICE_[3]);
    EXPECT_EQ(fake.moods, (std::vector<std::string>{"getcard=-2"}));
}

TEST_F(DestinyTest, HalfTheCashIsChargedThroughTheCounterOffer) {
    game::Char& me = seat(1);
    // Half is rounded towards zero, so 7 charges 3. A seat in debt is charged too, on the size of
    // the debt: -9 gives 4.
    const std::pair<int, int> cases[] = {{7, 3}, {-9, 4}};
    for (const auto& [cash, charge] : cases) {
        me.money = cash;
        fake.setups.clear();
        apply(16, 0);
        EXPECT_EQ(fake.payMoney, charge) << cash;
        EXPECT_EQ(fake.totalPayMoney, charge) << cash;
        ASSERT_EQ(fake.setups.size(), 1u);
        EXPECT_EQ(fake.setups[0], (dialogtest::FakePlay::Setup{1, -1, "destiny", "pay"}));
    }
}

TEST_F(DestinyTest, CardsMoveBetweenHandsAndTheBoardShowsThem) {
    game::Char& me = seat(1);
    game::Char& a = seat(2);
    game::Char& b = seat(3);
    a.allCards = {7};
    b.allCards.clear();
    // Only one of the two others holds a card, so although the choice of victim is open, the card
    // taken has to be 7.
    apply(3, 1);
    EXPECT_EQ(me.allCards, (std::vector<int>{7}));
    EXPECT_TRUE(a.allCards.empty());
    ASSERT_EQ(fake.lines.size(), 1u);
    EXPECT_EQ(fake.lines[0], (BoardLine{-1, game::_SYS_TEXT_STR_, game::_SYS_STR_GET_CARDS_, 1}));

    me.allCards = {1, 2, 3};
    apply(13, -2);
    // Only the number left is checked, since which two of the three cards go is not fixed by the
    // card.
    EXPECT_EQ(me.allCards.size(), 1u);
    EXPECT_EQ(fake.lines.back(),
              (BoardLine{-1, game::_SYS_TEXT_STR_, game::_SYS_STR_LOST_CARDS_, 1}));
    EXPECT_TRUE(fake.moods.empty());
}

TEST_F(DestinyTest, CashGainsSaturateAndTheBankClosingIsACounter) {
    game::Char& me = seat(1);
    me.money = 2147480000;
    // 2147480000 + 10000 would pass the 32-bit maximum of 2147483647, so the cash stops there. The
    // mood still reports the full 10000.
    apply(14, 10000);
    EXPECT_EQ(me.money, 2147483647);
    apply(1, 10);
    EXPECT_EQ(me.stateCount[game::pBANK_OFF], 10);
    EXPECT_EQ(fake.moods, (std::vector<std::string>{"getdesmoney=10000", "badluck_min"}));
}

}  // namespace
}  // namespace fatedialogtest
