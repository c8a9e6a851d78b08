/*
 * Checks how owned items pass between the sealed store and the static tables of GameData, and the
 * costume and map rules that read those tables. Many tests write keys, build a GameData and call
 * loadAll, which corrects values while it fills the tables; keys must therefore be written first.
 * Other steps set a table entry directly after the load, to reach a state the load would have
 * corrected. The completion flags belong to the GameData object instead, and are stored as one
 * text.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "DataFixture.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"

using game::GameData;
using game::MyAppStore;

namespace {

class OwnedTest : public datatest::DataTest {
protected:
    void loadAll() { MyAppStore::checkMapCharCardState(); }
    void own(const std::string& key, int value) { sealed().setInt(key, value); }
};

}  // namespace

TEST_F(OwnedTest, AFreshStoreOwnsTheDefaultCardsAndTheFreeCharacters) {
    // Installed before the load, since the load reports the dice counts to the board, once.
    auto& board = installDiceItemBoard();
    GameData gd;
    loadAll();
    for (int c = 0; c < 48; ++c) {
        // Nine cards, 26 to 30 and 34 to 37, are the ones a start writes as 1 into an empty store;
        // the load has to bring exactly these into the table.
        const bool default1 = (c >= 26 && c <= 30) || (c >= 34 && c <= 37);
        EXPECT_EQ(GameData::ownedCards[c], default1 ? 1 : 0) << "card " << c;
    }
    for (int id = 0; id < 42; ++id) {
        const bool free = id == 9 || id == 22;  // playable and not on sale
        EXPECT_EQ(GameData::ownedChars[id], free ? 1 : 0) << id;
        EXPECT_EQ(GameData::ownedSuit.at("A-" + std::to_string(id)), free ? "1" : "0") << id;
        EXPECT_EQ(GameData::ownedSuit.at("G-" + std::to_string(id)), "0") << id;
        EXPECT_EQ(GameData::wearSuit[id], 0);
        EXPECT_TRUE(sealed().hasKey("wearSuit" + std::to_string(id)))
            << "absent worn costumes are written as 0";
        EXPECT_EQ(GameData::ownedVehicle[id], 0);
    }
    // 42 characters times the 7 costumes A to G. The load enters "0" for what is not owned instead
    // of leaving it out, a difference that char_suit_id depends on.
    EXPECT_EQ(GameData::ownedSuit.size(), 42u * 7u);
    EXPECT_EQ(GameData::ownedToken, 0);
    EXPECT_EQ(GameData::ownedCoin, 0);
    // ownedTool is empty until a load fills it, so it is asserted before being dereferenced. Its
    // counts are kept as text.
    ASSERT_TRUE(GameData::ownedTool);
    EXPECT_EQ(GameData::ownedTool->at("DO"), "0");
    EXPECT_EQ(GameData::ownedTool->at("DE"), "0");
    EXPECT_EQ(board.calls, 1);
    EXPECT_EQ(board.diceo, 0);
}

TEST_F(OwnedTest, StoredItemsLoadAndDiceCountsReachTheBoard) {
    auto& board = installDiceItemBoard();
    own("ownedCoin", 1200);
    own("ownedToken", 35);
    own("ownedTool-DO", 3);
    own("ownedTool-DE", 12);
    own("ownedCard21", 4);
    own("ownedCard0", 9);  // not on sale: ignored
    own("ownedChar5", 1);
    own("ownedSuitC-5", 1);
    own("ownedVehicle5", 1);
    own("ownedVehicle6", 1);  // 6 has no vehicle in this edition
    GameData gd;
    loadAll();
    EXPECT_EQ(GameData::ownedCoin, 1200);
    EXPECT_EQ(GameData::ownedToken, 35);
    // The two counts differ, so passing them to the board in the wrong order would show.
    EXPECT_EQ(board.diceo, 3);
    EXPECT_EQ(board.dicee, 12);
    EXPECT_EQ(GameData::ownedCards[21], 4);
    EXPECT_EQ(GameData::ownedCards[0], 0);
    EXPECT_EQ(GameData::ownedChars[5], 1);
    EXPECT_EQ(GameData::ownedSuit.at("A-5"), "1");  // the basic costume follows the character
    EXPECT_EQ(GameData::ownedSuit.at("C-5"), "1");
    EXPECT_EQ(GameData::ownedVehicle[5], 1);
    EXPECT_EQ(GameData::ownedVehicle[6], 0);
}

TEST_F(OwnedTest, TicketCountsAreClampedOnLoadAndSave) {
    own("ownedMap3", 9);
    own("ownedMap5", -3);
    own("ownedMap0", 2);
    own("ownedMap2", 4);  // map 2 is never sold
    GameData gd;
    loadAll();
    // Counts are held within 0 to 5 on load: 9 becomes 5, -3 becomes 0 and 2 stays.
    EXPECT_EQ(GameData::ownedMaps[3], 5);
    EXPECT_EQ(GameData::ownedMaps[5], 0);
    EXPECT_EQ(GameData::ownedMaps[0], 2);
    EXPECT_EQ(GameData::ownedMaps[2], 0);

    GameData::ownedMaps[0] = 7;
    GameData::ownedMaps[1] = -1;
    GameData::ownedMaps[4] = 3;
    GameData::saveOwnedMaps();
    EXPECT_EQ(sealed().getInt("ownedMap0"), 5);
    EXPECT_EQ(sealed().getInt("ownedMap1", -9), 0);
    // Map 4 is treated differently from map 1. Its 3 is set back to 0 in memory and no key is
    // written, while the -1 of map 1 is stored as 0.
    EXPECT_EQ(GameData::ownedMaps[4], 0);
    EXPECT_FALSE(sealed().hasKey("ownedMap4"));
}

TEST_F(OwnedTest, AWornCostumeNoLongerOwnedBecomesTheFirstOwnedOne) {
    own("ownedSuitC-5", 1);  // 5 is not owned itself, but holds costume 2
    own("wearSuit5", 4);     // worn, not owned
    own("wearSuit6", 3);     // 6 owns nothing at all
    own("ownedChar7", 1);
    own("ownedSuitD-7", 1);
    own("wearSuit7", 3);  // owned: kept
    own("wearSuit9", 9);  // outside the edition's list; 9 owns its basic costume
    own("ownedSuitF-10", 1);
    own("wearSuit10", -2);  // outside the list; 10 owns only costume 5
    GameData gd;
    loadAll();
    // The replacement is the first costume owned, not always the basic one. Character 5 holds only
    // costume 2 and 10 only costume 5, so they get those; 9 falls back to its basic 0, and 6,
    // owning nothing, gets 0 as well.
    EXPECT_EQ(GameData::wearSuit[5], 2);
    EXPECT_EQ(GameData::wearSuit[6], 0);
    EXPECT_EQ(GameData::wearSuit[7], 3);
    EXPECT_EQ(GameData::wearSuit[9], 0);
    EXPECT_EQ(GameData::wearSuit[10], 5);
}

// One load has to be enough, so the costumes of these characters must be known by the time their
// vehicles are judged.
TEST_F(OwnedTest, HiddenCharactersShowTheirVehiclesOnTheFirstLoad) {
    own("ownedSuitB-38", 1);
    own("ownedVehicle38", 1);
    own("ownedVehicle39", 1);  // 39 owns no costume: its vehicle is not shown
    GameData gd;
    loadAll();
    EXPECT_EQ(GameData::ownedVehicle[38], 1);
    EXPECT_EQ(GameData::ownedVehicle[39], 0);
}

TEST_F(OwnedTest, CostumeLettersAndPrefixes) {
    EXPECT_EQ(GameData::getStoreSuitID(0), "A");
    EXPECT_EQ(GameData::getStoreSuitID(6), "G");
    EXPECT_EQ(GameData::getStoreSuitID(-1), "");
    EXPECT_EQ(GameData::getSuitID("C-12"), 2);
    // The leading letter decides, with or without an id after it. H is past the last costume and
    // gives 0, as does an empty text.
    EXPECT_EQ(GameData::getSuitID("G"), 6);
    EXPECT_EQ(GameData::getSuitID("H"), 0);
    EXPECT_EQ(GameData::getSuitID(""), 0);
    // Costume 0 has no prefix because it is the basic one; 7 has none because the costumes end at
    // 6.
    const char* prefixes[] = {"", "xms_", "ny_", "swim_", "pirate_", "undersea_", "fairy_", ""};
    for (int s = 0; s < 8; ++s) EXPECT_EQ(GameData::getSuit(s), prefixes[s]) << s;
    EXPECT_EQ(GameData::getSuit(-1), "");
}

TEST_F(OwnedTest, ThemeMapsForceTheirCostumeOnListedCharacters) {
    // Character 6 wears an owned costume and 2 has just the basic one, so a forced costume can be
    // told from a worn one.
    own("ownedChar6", 1);
    own("ownedSuitB-6", 1);
    own("wearSuit6", 1);
    own("ownedChar2", 1);
    GameData gd;
    loadAll();
    gd.level = game::_LEVEL_TREASURE_;
    EXPECT_EQ(GameData::char_suit_id(2), game::_SUIT_PIRATE_);
    EXPECT_EQ(GameData::suit_name(2), "pirate_");
    // The next costume is the forced one again, so switching changes nothing on such a map, even
    // for a character that doesn't own it.
    EXPECT_EQ(GameData::char_nextsuit(2), game::_SUIT_PIRATE_);
    EXPECT_EQ(GameData::char_suit_id(6), game::_SUIT_XMS_);  // 6 is not listed there
    struct Case {
        game::LEVEL_ID level;
        int charId;
        // nullopt means that the map forces nothing, which is not the same as forcing costume 0.
        std::optional<int> suit;
    };
    for (const Case& c : {Case{game::_LEVEL_WATER_, 35, 3},
                          {game::_LEVEL_WATER_, 36, std::nullopt},
                          {game::_LEVEL_SEA_, 8, 5},
                          {game::_LEVEL_FAIRYISLAND, 10, 6},
                          {game::_LEVEL_FAIRYISLAND, 2, std::nullopt},
                          {game::_LEVEL_MINI_, 0, std::nullopt}})
        EXPECT_EQ(GameData::forcedSuit(c.level, c.charId), c.suit) << c.level << "/" << c.charId;
    // The static calls follow the level of the live GameData, so changing it is enough to lift the
    // forced costume; nothing has to be reloaded.
    gd.level = game::_LEVEL_MINI_;
    EXPECT_EQ(GameData::char_suit_id(2), 0);
    // Ids just outside 0 to 41 give the basic costume instead of reading past the tables.
    EXPECT_EQ(GameData::char_suit_id(-1), 0);
    EXPECT_EQ(GameData::char_suit_id(42), 0);
}

TEST_F(OwnedTest, AWornCostumeMarkedNotOwnedShowsTheBasicOne) {
    GameData gd;
    loadAll();
    // Set after the load, because loadAll would replace a costume that is not owned.
    GameData::wearSuit[4] = 3;  // the table says "0" for D-4
    EXPECT_EQ(GameData::char_suit_id(4), 0);
    GameData::ownedSuit.erase("D-4");  // a missing entry leaves the worn costume
    EXPECT_EQ(GameData::char_suit_id(4), 3);
}

TEST_F(OwnedTest, NextCostumeSearchesCyclicallyFromTheWornOne) {
    own("ownedChar12", 1);
    own("ownedSuitC-12", 1);
    own("ownedSuitF-12", 1);
    GameData gd;
    loadAll();
    EXPECT_EQ(GameData::char_suits(12), (std::vector<int>{0, 2, 5}));
    // The search goes through the owned list {0, 2, 5} and wraps at its end: 2 leads to 5, 5 to 0
    // and 0 to 2.
    GameData::wearSuit[12] = 2;
    EXPECT_EQ(GameData::char_nextsuit(12), 5);
    GameData::wearSuit[12] = 5;
    EXPECT_EQ(GameData::char_nextsuit(12), 0);
    GameData::wearSuit[12] = 0;
    EXPECT_EQ(GameData::char_nextsuit(12), 2);
    // Position 1 of {0, 2, 5} holds 2, so that is the result.
    GameData::wearSuit[12] = 9;  // not in the list: the search starts at position 1
    EXPECT_EQ(GameData::char_nextsuit(12), 2);
    // The list of 3 is empty, so there is no position to search from and the worn costume is
    // returned.
    GameData::wearSuit[3] = 0;  // owns nothing else: stays
    EXPECT_EQ(GameData::char_nextsuit(3), 0);
    EXPECT_TRUE(GameData::char_suits(3).empty());
}

TEST_F(OwnedTest, CompletedMapsAreStoredAsTwentyEightFlags) {
    GameData gd;
    gd.loadCompleteLevel("ignored");
    EXPECT_EQ(std::count(gd.completeLevel.begin(), gd.completeLevel.end(), true), 0);
    gd.level = game::_LEVEL_STAR_;
    gd.setLevelComplete();
    std::string expected;
    for (int i = 0; i < 28; ++i)
        expected += std::string(i ? "," : "") + (i == 4 ? "True" : "False");
    EXPECT_EQ(sealed().getString("completeLevel"), expected);
    // Cleared so that flag 4 can come only from the stored text and not from the earlier
    // setLevelComplete.
    gd.completeLevel.fill(false);
    gd.loadCompleteLevel("True,True");  // the argument is not read
    EXPECT_TRUE(gd.completeLevel[4]);
    EXPECT_EQ(std::count(gd.completeLevel.begin(), gd.completeLevel.end(), true), 1);
}

TEST_F(OwnedTest, ACompletionTextOfTheWrongShapeReadsSafely) {
    GameData gd;
    struct Case {
        std::string stored;
        std::vector<int> trueFlags;
    };
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += std::string(i ? "," : "") + "True";
    // Becomes 0 to 27: of the thirty stored flags, the last two are dropped.
    std::vector<int> all(28);
    std::iota(all.begin(), all.end(), 0);
    // The word true counts in any letter case, while yes and 1 read as false, and a short text
    // leaves the remaining flags false. The same object is used for each case, so a load must also
    // clear old flags: the last case follows one that set all 28.
    for (const Case& c :
         {Case{"True,False", {0}}, {"False,TRUE,yes,1,true", {1, 4}}, {thirty, all}, {",,,", {}}}) {
        sealed().setString("completeLevel", c.stored);
        gd.loadCompleteLevel("");
        std::vector<int> got;
        for (int i = 0; i < 28; ++i)
            if (gd.completeLevel[i]) got.push_back(i);
        EXPECT_EQ(got, c.trueFlags) << c.stored;
    }
    EXPECT_TRUE(h().log().contains("completeLevel holds 2 flags instead of 28"));
}

TEST_F(OwnedTest, NotCompleteLevelsFollowsThePlayOrderWithoutMapEight) {
    GameData gd;
    std::vector<int> open = gd.notCompleteLevels();
    // 28 valid maps without map 8. The front is 2 because the list follows the order of play and
    // not the ids.
    EXPECT_EQ(open.size(), 27u);
    EXPECT_EQ(open.front(), 2);
    EXPECT_EQ(std::count(open.begin(), open.end(), 8), 0);
    EXPECT_FALSE(gd.checkAllComplete());
    gd.completeLevel.fill(true);
    gd.completeLevel[8] = false;  // map 8 is never needed
    EXPECT_TRUE(gd.notCompleteLevels().empty());
    EXPECT_TRUE(gd.checkAllComplete());
    EXPECT_EQ(GameData::getValidMaps().size(), 28u);
}

TEST_F(OwnedTest, ZeroDataClearsOneKindOfItem) {
    own("ownedToken", 8);
    own("ownedCard26", 3);
    own("ownedChar5", 1);
    own("ownedMap3", 2);
    // The name picks a whole kind of item, so the token count must still be 8 after the cards are
    // cleared.
    GameData::zeroData("ownedCard");
    EXPECT_EQ(sealed().getInt("ownedCard26", -1), 0);
    EXPECT_EQ(sealed().getInt("ownedToken"), 8);
    GameData::zeroData("ownedChar");
    GameData::zeroData("ownedMap");
    GameData::zeroData("ownedToken");
    // A name that matches no kind has to be accepted without an error.
    GameData::zeroData("somethingElse");
    EXPECT_EQ(sealed().getInt("ownedChar5", -1), 0);
    EXPECT_EQ(sealed().getInt("ownedMap3", -1), 0);
    EXPECT_EQ(sealed().getInt("ownedToken", -1), 0);
    // Map 2 is never sold, so clearing the tickets must not create a key for it.
    EXPECT_FALSE(sealed().hasKey("ownedMap2"));
}
