// The dice prompt: the faces of forced and restricted throws, the dice count by vehicle,
// the human's choice of dice, and the one walk request per throw.

#include "game/dialogs/PlayDiceView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "DialogFixture.h"

namespace dialogtest {
namespace {

using game::PlayDiceView;

int sumOf(const std::array<int, 3>& f, int n) {
    int s = 0;
    for (int i = 0; i < n; ++i) s += f[static_cast<std::size_t>(i)];
    return s;
}

TEST(PlayDiceRules, ForcedFacesAlwaysReachTheTotal) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> face(1, 6);
    const auto draw = [&] { return face(gen); };
    EXPECT_EQ(PlayDiceView::forcedFaces(12, 2, draw), (std::array<int, 3>{6, 6, 0}));
    EXPECT_EQ(PlayDiceView::forcedFaces(18, 3, draw), (std::array<int, 3>{6, 6, 6}));
    EXPECT_EQ(PlayDiceView::forcedFaces(1, 1, draw), (std::array<int, 3>{1, 0, 0}));
    std::set<int> firstOfSeven;
    for (int run = 0; run < 300; ++run) {
        for (int total = 1; total <= 18; ++total) {
            const int n = PlayDiceView::forcedDiceCount(total);
            const auto f = PlayDiceView::forcedFaces(total, n, draw);
            ASSERT_EQ(sumOf(f, n), total) << total;
            for (int i = 0; i < n; ++i) ASSERT_TRUE(f[static_cast<std::size_t>(i)] >= 1);
        }
        firstOfSeven.insert(PlayDiceView::forcedFaces(7, 2, draw)[0]);
    }
    EXPECT_EQ(firstOfSeven.size(), 6u);  // a total of 7 leaves the first die free
    EXPECT_EQ(PlayDiceView::forcedDiceCount(6), 1);
    EXPECT_EQ(PlayDiceView::forcedDiceCount(7), 2);
    EXPECT_EQ(PlayDiceView::forcedDiceCount(12), 2);
    EXPECT_EQ(PlayDiceView::forcedDiceCount(13), 3);
}

TEST(PlayDiceRules, OddAndEvenItemsRestrictEveryFace) {
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> face(1, 6);
    const auto draw = [&] { return face(gen); };
    for (int run = 0; run < 200; ++run) {
        const auto odd = PlayDiceView::normalFaces(3, game::_DICE_ODD_, draw);
        const auto even = PlayDiceView::normalFaces(3, game::_DICE_EVEN_, draw);
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(odd[i] % 2, 1);
            ASSERT_EQ(even[i] % 2, 0);
        }
        ASSERT_EQ(sumOf(odd, 3) % 2, 1);  // a car's three odd dice sum to an odd total
    }
}

class PlayDiceViewTest : public DialogTest {
protected:
    std::vector<std::tuple<std::string, double>> walks() const {
        std::vector<std::tuple<std::string, double>> out;
        for (const auto& l : fake.later)
            if (std::get<0>(l) == "readyToWalk") out.push_back(l);
        return out;
    }
};

TEST_F(PlayDiceViewTest, HumanInACarChoosesOneDieAndWalksItsFace) {
    game::Char& c = seat(3);
    c.setStateCount(game::pCAR, 3);
    ASSERT_EQ(c.diceNum, 3);
    gd->diceMode = game::_DICE_ODD_;
    PlayDiceView::create(3, -1);
    PlayDiceView* view = PlayDiceView::_PlayDiceView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(gd->diceMode, game::_DICE_NORMAL_);  // the item served this throw
    EXPECT_EQ(c.go_state, game::_DO_DICE);
    EXPECT_TRUE(view->waitsForChoice());
    EXPECT_EQ(gd->step, 0);
    frames(1);
    EXPECT_TRUE(drew("die_bt3"));
    ASSERT_TRUE(tapImage("die_bt1"));
    EXPECT_TRUE(view->isRolling);
    EXPECT_EQ(view->imgDice[1].get(), nullptr);
    ASSERT_NE(view->imgDice[0].get(), nullptr);
    EXPECT_EQ(gd->step, view->dice[0]);
    EXPECT_EQ(gd->steps, view->dice[0]);
    EXPECT_EQ(view->dice[0] % 2, 1);
    ASSERT_TRUE(h->runUntil([&] { return !walks().empty(); }, 5.0));
    EXPECT_EQ(walks(), (std::vector<std::tuple<std::string, double>>{{"readyToWalk", 0.5}}));
}

TEST_F(PlayDiceViewTest, DreamingSeatThrowsOneDieWithoutButtons) {
    game::Char& c = seat(5);
    c.setStateCount(game::pCAR, 3);
    c.setStateCount(game::pDREAM, 2);
    c.diceNum = 1;  // as the round start counts it for a seat that is not awake
    PlayDiceView::create(5, -1);
    PlayDiceView* view = PlayDiceView::_PlayDiceView;
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->waitsForChoice());
    EXPECT_EQ(view->diceCount(), 1);
    frames(1);
    EXPECT_FALSE(drew("die_bt1"));
    ASSERT_TRUE(h->runUntil([&] { return view->doGoWalk; }, 5.0));
    EXPECT_EQ(gd->step, view->dice[0]);
    EXPECT_EQ(walks().size(), 1u);
    // A die reporting its landing again asks for nothing more.
    view->endOfDice();
    EXPECT_EQ(walks().size(), 1u);
    // A second throw handed to the same view starts afresh and asks again.
    PlayDiceView::create(5, -1);
    EXPECT_FALSE(view->doGoWalk);
    ASSERT_TRUE(h->runUntil([&] { return view->doGoWalk; }, 5.0));
    EXPECT_EQ(walks().size(), 2u);
}

TEST_F(PlayDiceViewTest, ForcedTotalThrowsItsDiceAndDrawsThem) {
    seat(2);
    PlayDiceView::create(2, 13);
    PlayDiceView* view = PlayDiceView::_PlayDiceView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->diceCount(), 3);
    EXPECT_EQ(sumOf(view->dice, 3), 13);
    h->advance(0.2);
    EXPECT_TRUE(view->isRolling);
    EXPECT_EQ(gd->step, 13);
    EXPECT_TRUE(drew("dice"));
    ASSERT_TRUE(h->runUntil([&] { return view->doGoWalk; }, 5.0));
    // Destroying the view takes its dice with it.
    engine::Ref<game::Dice> die = view->imgDice[0];
    view->destroy();
    frames(1);
    EXPECT_EQ(PlayDiceView::_PlayDiceView, nullptr);
    EXPECT_EQ(die.get(), nullptr);
}

TEST_F(PlayDiceViewTest, ComputerSeatAsksTheComputerPlayerAndATotalOutOfRangeIsKept) {
    game::Char& c = seat(7);
    c.isAI = true;
    c.setStateCount(game::pMOTO, 3);
    fake.aiDice = 1;
    PlayDiceView::create(7, -1);
    EXPECT_EQ(fake.aiDiceAsked, 2);
    EXPECT_EQ(PlayDiceView::_PlayDiceView->diceCount(), 1);
    PlayDiceView::_PlayDiceView->destroy();
    frames(1);
    // No faces make a total of 0: the throw is brought to 1 rather than never ending.
    PlayDiceView::create(7, 0);
    EXPECT_TRUE(logged("no faces make a total of 0"));
    EXPECT_EQ(PlayDiceView::_PlayDiceView->step, 1);
    EXPECT_EQ(PlayDiceView::_PlayDiceView->dice[0], 1);
}

}  // namespace
}  // namespace dialogtest
