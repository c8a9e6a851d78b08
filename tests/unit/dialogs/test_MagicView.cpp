// The magic house: the condition and its targets, the item's filter and the queue it
// fills (the visitor last), the human dialog's timed steps and the computer's visit, and
// the claim of a queued result.

#include <set>

#include "FateFixture.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/MagicView.h"

namespace fatedialogtest {
namespace {

using dialogtest::BoardLine;
using game::MagicView;

// Checks the magic house from the choice of a condition to the result board. checkMagicRank turns
// a condition into target seats, updateUseToMagic filters them for the chosen item and writes one
// JSON record per remaining target into fake.buffer, and claimWhoWorksWaitFor shows the result of
// the first record. The tests either set condition and item directly on a disabled view, or run
// the computer's visit and the human dialog whole. All of them share the single instance behind
// MagicView::delegates().
class MagicTest : public FateTest {
protected:
    // The queue as (seat, item) pairs, read as the play controller reads it.
    std::vector<std::pair<int, int>> queue() {
        // Parses each record in order and checks its event name and the text form of its seat id
        // on the way, so a test that compares the queue also checks the format.
        std::vector<std::pair<int, int>> out;
        for (const std::string& r : fake.buffer) {
            const engine::JsonValue v = record(r);
            EXPECT_EQ(v["event"], "magic");
            EXPECT_TRUE(v["toCharId"].is_string());  // the house writes texts
            out.emplace_back(engine::jsonInt(v["toCharId"]), engine::jsonInt(v["event_id"]));
        }
        return out;
    }
    // A view with a fixed condition and item, as the dialog or the computer left them.
    MagicView& view(int condition, int item) {
        // The component is made once and disabled at once, so its dialog does not run; later calls
        // reuse it. Setting both fields here bypasses the random condition and the choice of an
        // item.
        if (MagicView::delegates() == nullptr) {
            play->addComponent<MagicView>();
            MagicView::delegates()->setEnabled(false);
        }
        MagicView& v = *MagicView::delegates();
        v.select_condition = condition;
        v.select_item = item;
        return v;
    }
};

TEST_F(MagicTest, RankedConditionsTargetEverySeatTiedAtTheTop) {
    game::Char& a = seat(1);
    game::Char& b = seat(2);
    game::Char& c = seat(3);
    a.money = 500;
    b.money = 90000;
    c.money = 400;
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_MONEY), std::vector<int>{2});
    // KEY is static and is set by the ranking call, so it has to be read before another call
    // changes it.
    EXPECT_EQ(MagicView::KEY, "money");
    c.money = 90000;
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_MONEY), (std::vector<int>{2, 3}));
    b.char_state = game::DIED;
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_MONEY), std::vector<int>{3});

    // The third argument is the building level, 0 for bare land. Seat 1 has two lands to seat 3's
    // one and leads in lands. Each has one land built on, at levels 2 and 1, and they tie in
    // buildings, so built lands are counted and not their levels.
    own(0, 1, 2);
    own(2, 1);
    own(3, 3, 1);
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_LANDS), std::vector<int>{1});
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_BUILDINGS), (std::vector<int>{1, 3}));
}

TEST_F(MagicTest, MatchingConditionsTargetEveryMatchingSeatInTurnOrder) {
    game::Char& a = seat(0);  // a man
    game::Char& b = seat(3);  // a woman
    game::Char& c = seat(6);  // a man
    // The expected lists rest on this table entry; if it changed, the test should stop here and
    // not fail on the targets.
    ASSERT_EQ(game::Constants::CHAR_SEXUAL[3], game::WOMAN);
    // The car takes seat 6 out of the walkers, which leaves seats 0 and 3.
    c.setStateCount(game::pCAR, 3);
    a.setStateCount(game::pGOD_LUCK_S, 3);
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_MAN), (std::vector<int>{0, 6}));
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_WOMAN), std::vector<int>{3});
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_WALKER), (std::vector<int>{0, 3}));
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_CAR), std::vector<int>{6});
    EXPECT_EQ(MagicView::checkMagicRank(MagicView::C_STICK), std::vector<int>{0});
    // These conditions match seats instead of ranking them by a field, so no key is left set.
    EXPECT_TRUE(MagicView::KEY.empty());
    (void)b;
}

TEST_F(MagicTest, ConditionsNobodyMeetsAreNeverDrawn) {
    seat(1);
    seat(2);
    MagicView& v = view(-1, -1);
    std::set<int> seen;
    // The condition is random, so many draws are needed: a possible one is then practically
    // certain to turn up, and one that must not appear gets 1500 chances to do so.
    for (int i = 0; i < 1500; ++i) {
        v.initCondition();
        seen.insert(v.select_condition);
    }
    // No seat has lands, cards, a vehicle or a god. All are then tied at zero in the ranked ones,
    // and a tie at zero must not count as meeting the condition.
    for (const int never : {MagicView::C_LANDS, MagicView::C_BUILDINGS, MagicView::C_CARDS,
                            MagicView::C_MOTOR, MagicView::C_CAR, MagicView::C_STICK})
        EXPECT_FALSE(seen.count(never)) << never;
    for (const int always :
         {MagicView::C_PROPERTY, MagicView::C_MONEY, MagicView::C_BANK, MagicView::C_WALKER})
        EXPECT_TRUE(seen.count(always)) << always;
    // Drawing a condition leaves the item unchosen.
    EXPECT_EQ(v.select_item, -1);
}

TEST_F(MagicTest, TheVisitorsItemWorksLast) {
    game::Char& me = seat(1);
    seat(2);
    seat(3);
    // Equal cash makes all three seats targets. Plain turn order would give 1, 2, 3; the visitor,
    // seat 1, moves to the end, giving 2, 3, 1.
    for (game::Char* s : fake.seats) s->money = 100;
    me.money = 100;
    view(MagicView::C_MONEY, MagicView::MAGIC_STAY).updateUseToMagic();
    EXPECT_EQ(queue(), (std::vector<std::pair<int, int>>{{2, 5}, {3, 5}, {1, 5}}));
}

TEST_F(MagicTest, ItemFiltersKeepOnlyTheTargetsTheyCanWorkOn) {
    game::Char& me = seat(1);
    game::Char& other = seat(2);
    game::BuildData& l = own(0, 2, 0);
    other.currPos = l.buPos;  // beside a bare land
    me.currPos = {5, 5};      // no land here
    MagicView& v = view(MagicView::C_PROPERTY, MagicView::MAGIC_BUILDUP);
    for (game::Char* s : fake.seats) s->money = 0;
    me.money = other.money = 0;
    // The land goes back to nobody, so it adds nothing to seat 2's property and both seats stay
    // tied at zero. Seat 2 still stands beside it, and that is what the item filters look at.
    l.buOwner = -1;
    // Both are tied at the top; only the seat beside an upgradable land keeps the item.
    v.updateUseToMagic();
    EXPECT_EQ(queue(), (std::vector<std::pair<int, int>>{{2, 3}}));
    v.select_item = MagicView::MAGIC_DESTROY;  // a bare land has nothing to pull down
    // The queue still held the record of the first item. Finding it empty shows that each call
    // rebuilds the queue instead of adding to it.
    v.updateUseToMagic();
    EXPECT_TRUE(queue().empty());
    v.select_item = MagicView::MAGIC_DESTINY;  // a land to auction
    v.updateUseToMagic();
    EXPECT_EQ(queue(), (std::vector<std::pair<int, int>>{{2, 8}}));
}

TEST_F(MagicTest, JailFirstReleasesTheTargetsFromHospital) {
    game::Char& me = seat(1);
    // A hospital stay and a journey are both pending, and both counts must be 0 before the jail
    // record takes effect, or the seat would be held in two places.
    me.char_state = game::HURT;
    me.setStateCount(game::pSICK, 3);
    me.setStateCount(game::pTRAVEL, 2);
    view(MagicView::C_PROPERTY, MagicView::MAGIC_JAIL).updateUseToMagic();
    EXPECT_EQ(me.char_state, game::NORMAL);
    EXPECT_EQ(me.stateCount[game::pSICK], 0);
    EXPECT_EQ(me.stateCount[game::pTRAVEL], 0);
    EXPECT_EQ(queue(), (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(MagicTest, TheComputersVisitShowsOnlyTheSummaryBoard) {
    seat(1);
    seat(2);
    // The fake play controller answers with this item when the computer is asked to choose.
    fake.aiMagicItem = MagicView::MAGIC_SAVE_MONEY;
    const int topBefore = game::BasicView::staticDepth;
    MagicView::runWithAI();
    MagicView* v = MagicView::delegates();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->enabled());
    // The first visit makes the view, which enters the depth stack as it starts; it must
    // leave it again, or the views below (the information board) stay unfocused.
    EXPECT_EQ(game::BasicView::depths.count("MagicView"), 0u);
    EXPECT_EQ(game::BasicView::staticDepth, topBefore);
    // The computer is asked with the condition just drawn, so the draw has to come before the
    // choice.
    EXPECT_EQ(fake.aiMagicAsked, v->select_condition);
    EXPECT_EQ(v->select_item, MagicView::MAGIC_SAVE_MONEY);
    ASSERT_EQ(fake.lines.size(), 1u);
    // The last field is the speaker: -1 marks the summary of the whole visit, whereas a target's
    // own result carries its seat id.
    EXPECT_EQ(fake.lines[0], (BoardLine{-1, game::_SYS_TEXT_STR_, game::_SYS_STR_MAGIC_, -1}));
    EXPECT_FALSE(v->getCondiItemString().empty());
    EXPECT_EQ(v->getCondiItemString(),
              v->getMagicString(v->select_condition) +
                  game::SYSTEM_MSG::msgType(game::_SYS_TEXT_MAGIC_ITEM_, 9));
    EXPECT_FALSE(queue().empty());
    frames(3);
    EXPECT_FALSE(drew("mg_bg1"));

    MagicView::runWithAI();  // one instance for every visit
    EXPECT_EQ(MagicView::delegates(), v);
    EXPECT_EQ(fake.lines.size(), 2u);
}

TEST_F(MagicTest, TheHumanDialogStepsThroughItsLinesAndWaitsForATap) {
    seat(1);
    seat(2);
    MagicView::create();
    MagicView& v = *MagicView::delegates();
    EXPECT_TRUE(v.enabled());
    EXPECT_EQ(v.speakIndex, MagicView::WELCOME);
    EXPECT_EQ(v.magicStrings.size(), 17u);
    EXPECT_EQ(v.message, v.magicStrings[0]);
    EXPECT_TRUE(v.lockButton);
    frames(2);
    EXPECT_TRUE(drew("mg_bg1"));
    EXPECT_TRUE(drew("mg_tx1"));
    h->advance(3.05);
    EXPECT_EQ(v.speakIndex, MagicView::I_CHOSE);
    // The 0.05 s left over from the first wait carries on through these steps, so round waits of 2
    // s still end just after each change.
    h->advance(2);
    EXPECT_EQ(v.speakIndex, MagicView::SHOW_CONDITION);
    // The condition's number is also the index of its text, and the spoken line contains that text
    // among other words.
    EXPECT_NE(v.message.find(v.magicStrings[static_cast<std::size_t>(v.select_condition)]),
              std::string::npos);
    h->advance(2);
    EXPECT_EQ(v.speakIndex, MagicView::U_CHOSE);
    EXPECT_FALSE(v.lockButton);
    h->advance(10);  // no limit on the choice
    EXPECT_EQ(v.speakIndex, MagicView::U_CHOSE);
    EXPECT_FALSE(drew("mg_tx1"));
    // At the choice the items have faded in fully and the witch has faded out.
    EXPECT_NEAR(v.item_color.color.a, 1, 1e-3);
    EXPECT_NEAR(v.witch_color.color.a, 0, 1e-3);

    // Picture names count from 1 and items from 0, so mg_item6 is item 5, the stay.
    ASSERT_TRUE(tapImage("mg_item6"));  // the stay
    EXPECT_EQ(v.select_item, MagicView::MAGIC_STAY);
    EXPECT_EQ(v.speakIndex, MagicView::SHOW_MAGIC);
    // The two waits bracket the closing: 6.1 s after the tap the dialog is still open and no
    // result is shown, 0.2 s later it is closed.
    h->advance(6.1);
    EXPECT_TRUE(v.enabled());
    EXPECT_TRUE(fake.lines.empty());
    h->advance(0.2);
    EXPECT_FALSE(v.enabled());
    // The queue's first target's result shows at once.
    ASSERT_FALSE(queue().empty());
    ASSERT_EQ(fake.lines.size(), 1u);
    EXPECT_EQ(fake.lines[0],
              (BoardLine{-1, game::_SYS_TEXT_STR_, game::_SYS_STR_MAGIC_, queue().front().first}));
}

TEST_F(MagicTest, AnEmptyQueueResumesTheWalk) {
    game::Char& me = seat(1);
    me.currPos = {5, 5};
    MagicView& v = view(MagicView::C_PROPERTY, MagicView::MAGIC_DESTROY);
    // endMagic fills the queue itself. The seat has no land beside it to destroy, so no record is
    // written, and with no result board to carry the turn on, the walk must be resumed here.
    v.endMagic();
    EXPECT_TRUE(fake.buffer.empty());
    EXPECT_TRUE(fake.lines.empty());
    EXPECT_TRUE(logged("goOnMove"));
}

TEST_F(MagicTest, AClaimShowsTheFirstRecordsResultNowOrLater) {
    seat(1);
    seat(2);
    // The first record holds its ids as text and the second as numbers. Both claims below show
    // seat 2, so the claim reads the front record and leaves it in place.
    fake.buffer = {R"({"toCharId":"2","event_id":"5","event":"magic"})",
                   R"({"toCharId":1,"event_id":3,"event":"magic"})"};
    MagicView::claimWhoWorksWaitFor(0);
    MagicView::claimWhoWorksWaitFor(0.6f);
    ASSERT_EQ(fake.lines.size(), 2u);
    EXPECT_EQ(fake.lines[0], (BoardLine{-1, game::_SYS_TEXT_STR_, game::_SYS_STR_MAGIC_, 2}));
    EXPECT_NEAR(fake.lines[1].delay, 0.6, 1e-6);
    EXPECT_EQ(fake.lines[1].speaker, 2);
    EXPECT_EQ(fake.buffer.size(), 2u);  // the board's ending drops the record

    // A record that cannot be parsed brings up no board; the walk resumes, so the turn does not
    // stall on it.
    fake.buffer = {"not a record"};
    MagicView::claimWhoWorksWaitFor(0);
    EXPECT_EQ(fake.lines.size(), 2u);
    EXPECT_TRUE(logged("goOnMove"));
}

}  // namespace
}  // namespace fatedialogtest
