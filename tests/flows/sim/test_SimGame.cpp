// Whole games of the simulator (tools/sim): a seeded game to its end on every authored map,
// with the simulator's watchdog on, and the same seed giving the same lines.
//
// The game's own turn flow runs (the round start is built): a game names no unknown
// operation, so any contract violation fails the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ContractHook.h"
#include "Harness.h"
#include "Simulation.h"
#include "engine/assets/ResourceTree.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/MAPS_INFO.h"
#include "game/map/MapCodes.h"

namespace {

// The sanitizers' build runs a game some twenty times slower: the dealt games would pass
// the test time bound there, so it plays the first alone (the other builds play all).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct SimRun {
    sim::SimResult result;
    std::vector<std::string> lines;
};

SimRun play(sim::SimOptions o) {
    // One pack cache for the whole build's runs: the packs are copied into it once.
    o.packCache = DALBRIX_SIM_TEST_PACKS;
    SimRun run;
    test::ContractViolations seen;
    run.result = sim::playGame(o, [&](const std::string& line) { run.lines.push_back(line); });
    for (const std::string& m : seen.messages()) ADD_FAILURE() << "contract violation: " << m;
    return run;
}

// day=1 .. day=N, one line each in order, each with `seats` seats and their four figures.
void expectDayLines(const SimRun& run, int seats) {
    ASSERT_FALSE(run.lines.empty());
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const std::string& line = run.lines[i];
        EXPECT_EQ(line.rfind("day=" + std::to_string(i + 1) + " ", 0), 0u) << line;
        int figures = 0;
        for (std::size_t at = line.find(":cash="); at != std::string::npos;
             at = line.find(":cash=", at + 1))
            ++figures;
        EXPECT_EQ(figures, seats) << line;
        EXPECT_NE(line.find(",deposit="), std::string::npos) << line;
        EXPECT_NE(line.find(",lands="), std::string::npos) << line;
        EXPECT_NE(line.find(",worth="), std::string::npos) << line;
    }
    EXPECT_EQ(static_cast<int>(run.lines.size()), run.result.days);
}

bool hasMapFile(int level) {
    return engine::ResourceTree(test::resourceRoot()).exists(game::mapResourcePath(level));
}

class SimEveryMap : public ::testing::TestWithParam<int> {};

// A month: its first month end (and the settlement's tap) and its day limit on one day.
TEST_P(SimEveryMap, ASeededGameRunsToItsDayLimit) {
    const int level = GetParam();
    if (!hasMapFile(level)) GTEST_SKIP() << "map " << level << " has no map file";
    sim::SimOptions o;
    o.level = level;
    o.seats = 4;
    o.seed = 1000 + static_cast<std::uint64_t>(level);
    o.days = 32;
    const SimRun run = play(o);
    ASSERT_EQ(run.result.status, sim::kExitDone) << run.result.error;
    expectDayLines(run, 4);
    EXPECT_EQ(run.result.days, 32);
    // The game may end sooner than its limit (a target, the last seat, a bankruptcy).
    if (run.result.reason == "time") {
        // The winner is the leader of the last day's line.
        EXPECT_NE(run.lines.back().find(" " + std::to_string(run.result.winner) + ":cash="),
                  std::string::npos);
    } else {
        EXPECT_TRUE(run.result.reason == "target" || run.result.reason == "last" ||
                    run.result.reason == "bankrupt")
            << run.result.reason;
    }
    const std::vector<int> seats(sim::kSeatChars, sim::kSeatChars + 4);
    EXPECT_NE(std::find(seats.begin(), seats.end(), run.result.winner), seats.end())
        << run.result.resultLine();
}

INSTANTIATE_TEST_SUITE_P(Maps, SimEveryMap,
                         ::testing::Range(0, static_cast<int>(game::MAPS_INFO::MAP_WORD.size())),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::string(game::MAPS_INFO::mapWord(p.param));
                         });

TEST(SimDeterminism, OneSeedPrintsTheSameLinesTwiceAndWithThePicturesDecoded) {
    sim::SimOptions o;
    o.level = game::_LEVEL_TAIWAN_;
    // Two seats and a day past the first month end: three runs stay quick under the
    // sanitizers too.
    o.seats = 2;
    o.seed = 77;
    o.days = 33;
    const SimRun first = play(o);
    ASSERT_EQ(first.result.status, sim::kExitDone) << first.result.error;
    const SimRun second = play(o);
    ASSERT_EQ(second.result.status, sim::kExitDone) << second.result.error;
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.result.resultLine(), second.result.resultLine());
    EXPECT_EQ(first.result.frames, second.result.frames);
    // A run that decodes the atlases' pictures, as a window does, plays the same game.
    o.decodePictures = true;
    const SimRun pictures = play(o);
    ASSERT_EQ(pictures.result.status, sim::kExitDone) << pictures.result.error;
    EXPECT_EQ(first.lines, pictures.lines);
    EXPECT_EQ(first.result.resultLine(), pictures.result.resultLine());
}

TEST(SimDeterminism, AnotherSeedDealsAnotherTurnOrder) {
    sim::SimOptions o;
    o.level = game::_LEVEL_MINI_;
    o.seats = 6;
    o.days = 3;
    std::vector<std::string> firstDays;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        o.seed = seed;
        const SimRun run = play(o);
        ASSERT_EQ(run.result.status, sim::kExitDone) << run.result.error;
        firstDays.push_back(run.lines.front());
    }
    // Four seeds of six seats: the turn orders are not all one (a fixed order would be).
    bool differ = false;
    for (const std::string& l : firstDays) differ = differ || l != firstDays.front();
    EXPECT_TRUE(differ) << firstDays.front();
}

// Dealt hands: computer seats play their cards turn by turn. A fixed set of seeded games on
// several maps, each dealing another group of cards, together plays every card the
// computer has a check for and answers attacks with each counter card.
struct DealtGame {
    int level;
    std::uint64_t seed;
    std::vector<int> deal;
    int days;
    int money;
};

std::string describe(const DealtGame& g) {
    std::string d = "map " + std::to_string(g.level) + " seed " + std::to_string(g.seed) + " deal";
    for (const int c : g.deal) d += " " + std::to_string(c);
    return d;
}

TEST(SimCards, TheDealtGamesPlayEveryCardWithACheck) {
    const DealtGame games[] = {
        // Cards against seats, and every counter card to answer them.
        {game::_LEVEL_MINI_, 2, {9, 11, 17, 19, 33, 39, 47, 2, 40, 41, 42, 12}, 60, 100000},
        // Walking, dice and flights.
        {game::_LEVEL_TAIWAN_, 1, {10, 20, 21, 22, 26, 36, 28, 34}, 60, 100000},
        // Attacks on lands and road items: the devil and the monster wait for other seats'
        // buildings of two and of four floors in view, which a long, rich game builds.
        {game::_LEVEL_TAIWAN_, 2, {6, 7, 8, 30, 23, 24, 25, 43}, 200, 300000},
        // Table-wide, stock and god cards.
        {game::_LEVEL_MINI_, 1, {0, 13, 15, 16, 35, 14, 12, 40}, 60, 100000},
        // Land cards: long, rich games, so that streets fill and buildings grow.
        {game::_LEVEL_TAIWAN_, 2, {3, 18, 27, 44, 45, 46, 29, 32, 4, 5, 33}, 200, 300000},
        {game::_LEVEL_USA_, 2, {4, 29, 32, 5, 33, 1}, 200, 300000},
        {game::_LEVEL_HK_, 2, {4, 29, 32, 5, 33, 1}, 200, 300000},
        {game::_LEVEL_TAIWAN_, 1, {4, 29, 32, 5, 33, 1}, 200, 300000},
    };
    std::map<int, int> cards, counters;
    for (const DealtGame& g : games) {
        if (kSanitized && &g != &games[0]) continue;
        sim::SimOptions o;
        o.level = g.level;
        o.seats = 4;
        o.seed = g.seed;
        o.deal = g.deal;
        o.days = g.days;
        o.money = g.money;
        const SimRun run = play(o);
        ASSERT_EQ(run.result.status, sim::kExitDone) << describe(g) << ": " << run.result.error;
        // The day lines name the cards the tally counts.
        int shown = 0;
        for (const std::string& line : run.lines)
            for (std::size_t at = line.find(",cards="); at != std::string::npos;
                 at = line.find(",cards=", at + 1)) {
                ++shown;
                for (std::size_t i = at + 7; i < line.size() && line[i] != ' '; ++i)
                    shown += line[i] == '/';
            }
        int tallied = 0;
        for (const auto& [card, n] : run.result.cards) tallied += n;
        for (const auto& [card, n] : run.result.counters) tallied += n;
        EXPECT_EQ(shown, tallied) << describe(g) << ": " << run.result.tallyLine();
        for (const auto& [card, n] : run.result.cards) cards[card] += n;
        for (const auto& [card, n] : run.result.counters) counters[card] += n;
    }
    if (kSanitized) return;  // the whole set's tally needs the long games
    std::set<int> unplayed;
    for (int card = 0; card <= 47; ++card) {
        const bool noCheck = card == 12 || card == 31 || (card >= 40 && card <= 42);
        if (!noCheck && cards.count(card) == 0) unplayed.insert(card);
        EXPECT_FALSE(noCheck && cards.count(card) != 0) << card << " has no check of its own";
    }
    EXPECT_TRUE(unplayed.empty()) << "never played: " << ::testing::PrintToString(unplayed);
    for (const int counter : {12, 40, 41, 42})
        EXPECT_GT(counters[counter], 0) << "no attack answered with " << counter;
    for (const auto& [card, n] : counters)
        EXPECT_TRUE(card == 12 || (card >= 40 && card <= 42)) << card;
}

TEST(SimCards, ADealtGameIsTheSameTwice) {
    sim::SimOptions o;
    o.level = game::_LEVEL_MINI_;
    o.seats = 4;
    o.seed = 7;
    o.days = 33;
    o.deal = std::vector<int>{30, 7, 25, 44, 9, 40};
    const SimRun first = play(o);
    ASSERT_EQ(first.result.status, sim::kExitDone) << first.result.error;
    const SimRun second = play(o);
    ASSERT_EQ(second.result.status, sim::kExitDone) << second.result.error;
    EXPECT_FALSE(first.result.cards.empty()) << "the dealt seats played no card";
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.result.tallyLine(), second.result.tallyLine());
    EXPECT_EQ(first.result.resultLine(), second.result.resultLine());
    EXPECT_EQ(first.result.frames, second.result.frames);
}

// The watchdog: a game that waits for nothing and is not over fails with the reason. Here
// the turn flow loses its next call on day 3: every timed call and step sequence of the
// scene is dropped, so nothing will move the game again. (A loading curtain opened over
// the board is no stall: the turns play on behind it.)
TEST(SimWatchdog, AGameWithNothingPendingThatIsNotOverFails) {
    sim::SimOptions o;
    o.level = game::_LEVEL_MINI_;
    o.seats = 3;
    o.seed = 5;
    o.days = 40;
    o.afterSetup = [] {
        // On day 3, once.
        engine::Runtime* rt = engine::Runtime::current();
        auto hook = std::make_shared<engine::Runtime::HookId>();
        *hook = rt->addPhaseHook(engine::Phase::EndFrame, [rt, hook] {
            if (game::GameData::current()->roundCount < 3) return;
            for (engine::Behaviour* b : rt->scene().behaviours()) {
                if (b == nullptr) continue;
                b->cancelPending();
                b->stopAllSteps();
            }
            rt->removePhaseHook(*hook);
        });
    };
    const SimRun run = play(o);
    EXPECT_EQ(run.result.status, sim::kExitFailed);
    EXPECT_NE(run.result.error.find("stalled on day "), std::string::npos) << run.result.error;
    EXPECT_NE(run.result.error.find("nothing is pending and the game is not over"),
              std::string::npos)
        << run.result.error;
    EXPECT_EQ(run.lines.size(), 3u) << "the days before the stall";
}

}  // namespace
