/*
 * Checks which characters a player may pick and which ones the computer seats may get on each kind
 * of map. The tests put ownership keys into the sealed store, and loadAll copies them into the
 * static tables that the queries read, so a later key has no effect until loadAll runs again.
 * Computer lists are compared with order and repeats, because the number of entries is a
 * character's weight.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DataFixture.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"

using game::GameData;
using game::MyAppStore;

namespace {

class CharsTest : public datatest::DataTest {
protected:
    void loadAll() { MyAppStore::checkMapCharCardState(); }
    void own(const std::string& key, int value) { sealed().setInt(key, value); }
    // Spells out a weight as repeated entries: times(9, 4) is {9, 9, 9, 9}, and cat joins such
    // runs into one list.
    static std::vector<int> times(int id, int n) {
        return std::vector<int>(static_cast<std::size_t>(n), id);
    }
    static std::vector<int> cat(std::initializer_list<std::vector<int>> parts) {
        std::vector<int> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }
};

}  // namespace

TEST_F(CharsTest, OnAFreshStoreOnlyTheFreeCharactersMayBePicked) {
    GameData gd;
    loadAll();
    const std::vector<int> disabled = gd.getDisableChars();
    // begin and end come from two separate calls, so getCharsForSale must return the same
    // container each time.
    std::vector<int> onSale(MyAppStore::getCharsForSale().begin(),
                            MyAppStore::getCharsForSale().end());
    std::sort(onSale.begin(), onSale.end());
    EXPECT_EQ(disabled, onSale);  // in id order
    EXPECT_EQ(gd.getEnablePlayChars(), (std::vector<int>{9, 22}));
    EXPECT_EQ(GameData::numOfOwnedChars(), 2);
    EXPECT_EQ(GameData::getEnableChars(), MyAppStore::getCharsForPlay());
}

TEST_F(CharsTest, ACostumeAloneEnablesACharacterOnSale) {
    own("ownedSuitC-5", 1);
    own("ownedChar7", 1);
    GameData gd;
    loadAll();
    const std::vector<int> enabled = gd.getEnablePlayChars();
    // The free characters come first, then 5 through its costume and 7 through ownership. The
    // count below is 3, not 4, because a costume does not make 5 owned.
    EXPECT_EQ(enabled, (std::vector<int>{9, 22, 5, 7}));
    EXPECT_EQ(GameData::numOfOwnedChars(), 3);
}

TEST_F(CharsTest, OrdinaryMapsAllowTheFirstMapsCharactersAndWeighCostumes) {
    GameData gd;
    loadAll();
    // Characters 1, 3, 5, 4 and 11 are not owned, yet they may sit at computer seats.
    EXPECT_EQ(gd.getEnableAIChars(), (std::vector<int>{9, 22, 1, 3, 4, 5, 11}));

    own("ownedSuitB-9", 1);
    own("wearSuit9", 1);      // wears an owned costume: four entries
    own("ownedSuitC-22", 1);  // owns one to switch to: four entries
    own("ownedChar30", 1);    // basic costume only: one entry
    loadAll();
    EXPECT_EQ(gd.getEnableAIChars(), cat({times(9, 4), times(22, 4), {1, 3, 4, 5, 11, 30}}));
}

TEST_F(CharsTest, ThemeMapsUseTheirFixedLists) {
    // Character 30 is owned so that its absence from both lists shows that ownership adds nobody
    // on these maps.
    own("ownedChar30", 1);
    GameData gd;
    loadAll();
    gd.level = game::_LEVEL_WATER_;
    EXPECT_EQ(gd.getEnableAIChars(), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10}));
    gd.level = game::_LEVEL_TREASURE_;
    EXPECT_EQ(gd.getEnableAIChars(), (std::vector<int>{0, 1, 3, 4, 5, 8, 9, 10, 11, 35, 36, 7}));
}

TEST_F(CharsTest, SeaAndFairyMapsPutTheirListFirstAndAddThePlayableOnes) {
    GameData gd;
    loadAll();
    const std::vector<int> fixed{0, 1, 3, 4, 5, 7, 9, 11, 35, 36, 37};
    // The listed characters wear the map's costume, so each counts four times; 22 is left
    // alone. The fairy map dresses the same playable characters as the sea map.
    const std::vector<int> expected = cat({fixed,
                                           times(9, 4),
                                           {22},
                                           times(1, 4),
                                           times(3, 4),
                                           times(4, 4),
                                           times(5, 4),
                                           times(11, 4)});
    // The expected list has 11 fixed entries, then 9 four times, 22 once and five others four
    // times each: 11 + 4 + 1 + 20 = 36.
    for (const auto level : {game::_LEVEL_SEA_, game::_LEVEL_FAIRYISLAND}) {
        gd.level = level;
        EXPECT_EQ(gd.getEnableAIChars(), expected) << "level " << level;
    }
}

TEST_F(CharsTest, ComputerCandidatesOnEveryMapAreValidCharacters) {
    GameData gd;
    loadAll();
    for (int level = 0; level < 28; ++level) {
        gd.level = static_cast<game::LEVEL_ID>(level);
        const std::vector<int> candidates = gd.getEnableAIChars();
        // An empty list would leave a computer seat with nobody to take, and ids must stay within
        // 0 to 41 to fit the character tables.
        EXPECT_FALSE(candidates.empty()) << level;
        for (int id : candidates) {
            EXPECT_GE(id, 0) << level;
            EXPECT_LT(id, 42) << level;
        }
    }
}
