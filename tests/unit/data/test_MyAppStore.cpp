/*
 * Pins the shop catalogue: which characters, maps, cards and tools can be played or sold, how item
 * ids are taken apart, and what an item costs. Ownership is written to the sealed store and
 * reaches the show and sale lists through checkMapCharCardState, which therefore runs before those
 * lists are read. Prices come from a fixed table unless the player is signed in and the online
 * shop list has an entry for the id. The component is a single instance attached to a scene
 * object, and it loads the owned items when it wakes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DataFixture.h"
#include "game/data/GameData.h"
#include "game/data/MyAppStore.h"

using game::GameData;
using game::MyAppStore;

namespace {

class MyAppStoreTest : public datatest::DataTest {
protected:
    // Writes ownership straight into the sealed store. The tests call checkMapCharCardState
    // afterwards to bring it into the lists.
    void own(const std::string& key, int value) { sealed().setInt(key, value); }
    static bool has(const std::vector<int>& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
};

}  // namespace

TEST_F(MyAppStoreTest, PlayableCharactersPutTheFreeOnesFirst) {
    const std::vector<int> play = MyAppStore::getCharsForPlay();
    ASSERT_EQ(play.size(), 42u);
    EXPECT_EQ(play[0], 9);
    EXPECT_EQ(play[1], 22);
    // After the free 9 and 22, places 2 to 10 hold 0 to 8 in ascending order.
    EXPECT_EQ(std::vector<int>(play.begin() + 2, play.begin() + 11),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // A set as large as the list proves there are no duplicates, so moving the free characters to
    // the front left no second copy behind.
    EXPECT_EQ(std::set<int>(play.begin(), play.end()).size(), 42u);
    EXPECT_EQ(play.back(), 41);
    // 42 characters less the two free ones.
    EXPECT_EQ(MyAppStore::getCharsForSale().size(), 40u);
    EXPECT_FALSE(MyAppStore::charForSale(9) || MyAppStore::charForSale(22));
    EXPECT_TRUE(MyAppStore::charForSale(41));
    EXPECT_EQ(MyAppStore::getCharsForInitOpen(), (std::vector<int>{9, 22}));
}

TEST_F(MyAppStoreTest, EditionListsOfMapsCardsAndTools) {
    EXPECT_EQ(MyAppStore::getMapsForPlay().size(), 28u);
    EXPECT_EQ(MyAppStore::getMapsForPlay()[0], 2);
    // 28 playable maps less 2, 4 and 7, which are not sold.
    EXPECT_EQ(MyAppStore::getMapsForSale().size(), 25u);
    for (int m : {2, 4, 7}) EXPECT_FALSE(MyAppStore::mapForSale(m));
    EXPECT_TRUE(MyAppStore::mapForSale(27));
    EXPECT_EQ(MyAppStore::MAP_FOR_TOKEN_SALE.size(), 24u);
    EXPECT_EQ(MyAppStore::MAP_FOR_TOKEN_SALE.front(), 26);
    // Map 27 is for sale, as checked above, but not for tokens; the token list is one shorter than
    // the sale list.
    EXPECT_EQ(std::count(MyAppStore::MAP_FOR_TOKEN_SALE.begin(),
                         MyAppStore::MAP_FOR_TOKEN_SALE.end(), 27),
              0);
    EXPECT_EQ(MyAppStore::getCardsForSale().size(), 12u);
    EXPECT_TRUE(MyAppStore::cardForSale(42));
    EXPECT_FALSE(MyAppStore::cardForSale(0));
    EXPECT_EQ(MyAppStore::getCardsForDefault1().size(), 9u);
    EXPECT_EQ(MyAppStore::getStoreTools(), (std::vector<std::string>{"DO", "DE"}));
    EXPECT_EQ(MyAppStore::getSuitForPlay(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // The last entry joins the five before it with slashes.
    EXPECT_EQ(MyAppStore::getLoginGift(),
              (std::vector<std::string>{"0", "5", "1", "6", "3", "0/5/1/6/3"}));
}

TEST_F(MyAppStoreTest, HiddenCharactersShowOnceTheyOwnACostume) {
    GameData gd;
    MyAppStore::checkMapCharCardState();
    std::vector<int> shown = MyAppStore::getCharsForShowPlay();
    // Nothing is owned yet, so 38, 39 and 40 stay hidden: 42 - 3 = 39.
    EXPECT_EQ(shown.size(), 39u);
    for (int id : {38, 39, 40}) EXPECT_FALSE(has(shown, id));
    EXPECT_FALSE(has(MyAppStore::getVehicleForShowPlay(), 38));

    // Either kind of key reveals a hidden character: a lettered costume, as for 38, or the
    // character's own key, as for 40. Character 39 gets neither and stays hidden.
    own("ownedSuitE-38", 1);
    own("ownedChar40", 1);  // the basic costume counts
    MyAppStore::checkMapCharCardState();
    shown = MyAppStore::getCharsForShowPlay();
    EXPECT_TRUE(has(shown, 38));
    EXPECT_FALSE(has(shown, 39));
    EXPECT_TRUE(has(shown, 40));
    const std::vector<int> vehicles = MyAppStore::getVehicleForShowPlay();
    EXPECT_TRUE(has(vehicles, 38));
    EXPECT_EQ(vehicles.front(), 34);
    EXPECT_EQ(vehicles.size(), 21u);
}

TEST_F(MyAppStoreTest, TokenSaleStartsWithFortyOneAndNeverOffersTheFreeOrHidden) {
    own("ownedSuitB-38", 1);
    GameData gd;
    MyAppStore::checkMapCharCardState();
    const std::vector<int> token = MyAppStore::getCharsForTokenSale();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(token.front(), 41);
    EXPECT_EQ(std::count(token.begin(), token.end(), 41), 1);
    // Owning a costume makes 38 visible but does not put it on sale. Leaving out the two free and
    // the three hidden characters gives 42 - 5 = 37.
    for (int id : {9, 22, 38, 39, 40}) EXPECT_FALSE(has(token, id)) << id;
    EXPECT_EQ(token.size(), 37u);
    const std::vector<int> coin = MyAppStore::getCharsForCoinSale();
    EXPECT_EQ(coin.size(), 30u);
}

TEST_F(MyAppStoreTest, ItemIds) {
    struct Case {
        const char* id;
        const char* inner;
    };
    // The prefix decides what is cut out. SC- keeps the costume letter with the character, R and T
    // give the kind itself, and TL- gives the tool without its amount, provided the tool is known.
    // VH-, unknown prefixes and a prefix with nothing after it give the empty text.
    for (const Case& c : {Case{"SC-E-7", "E-7"},
                          {"UC-5", "5"},
                          {"R-300000", "R"},
                          {"T", "T"},
                          {"VH-3", ""},
                          {"M-12", "12"},
                          {"C-26", "26"},
                          {"TL-DO-1", "DO"},
                          {"TL-XX-1", ""},
                          {"", ""},
                          {"UC", ""},
                          {"Q-1", ""}})
        EXPECT_EQ(MyAppStore::getItemID(c.id), c.inner) << c.id;
    // The two dice lookups have to be inverses of each other for indexes 0 to 3; outside that
    // range they give the empty text and -1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MyAppStore::getDiceID(MyAppStore::getStoreDiceID(i)), i);
    EXPECT_EQ(MyAppStore::getStoreDiceID(0), "TL-DO-1");
    EXPECT_EQ(MyAppStore::getStoreDiceID(3), "TL-DE-10");
    EXPECT_EQ(MyAppStore::getStoreDiceID(4), "");
    // The tool is known, but 5 is not an amount the store sells, so the whole id has to match and
    // not just its tool.
    EXPECT_EQ(MyAppStore::getDiceID("TL-DO-5"), -1);
    EXPECT_EQ(MyAppStore::getToolID("TL-DE-10"), "DE");
    EXPECT_EQ(MyAppStore::getToolID("C-1"), "");
}

TEST_F(MyAppStoreTest, FixedPricesWhenNotSignedIn) {
    struct Case {
        const char* pay;
        const char* id;
        const char* price;
    };
    // Without sign-in the sale flag changes nothing, so each row has to hold for both values.
    for (bool sale : {false, true}) {
        for (const Case& c : {Case{"T", "C-26", "500"},
                              {"R", "VH-3", "0"},
                              {"T", "VH-3", "100000"},
                              {"R", "SC-E-7", "120000"},
                              {"T", "SC-E-7", "120000"},
                              {"R", "UC-7", "120000"},
                              {"T", "R-300000", "300000"},
                              {"R", "M-18", "5000"},
                              {"R", "TL-DE-10", "10000"},
                              {"R", "TL-DO-1", "2000"},
                              {"T", "X-1", "500000"},
                              // Ids of the catalogue's kinds that name nothing are not priced.
                              {"T", "C-44", "0"},
                              {"T", "C-x", "0"},
                              {"R", "UC-42", "0"},
                              {"R", "M-", "0"},
                              {"R", "SC-E", "0"},
                              {"R", "TL-XX-1", "0"},
                              {"T", "R-lots", "0"},
                              {"T", "UC--1", "0"}})
            EXPECT_EQ(MyAppStore::payby(c.pay, sale, c.id), c.price)
                << c.pay << " " << c.id << " sale " << sale;
    }
}

TEST_F(MyAppStoreTest, ShopListPricesWhenSignedIn) {
    auto& online = installShopLists();
    online.shop =
        *engine::parseJson(R"({"C-26": {"Token": "120", "TokenD": 90}, "UC-5": {"Coin": "7000"}})");
    // A shop list without sign-in is not consulted.
    EXPECT_EQ(MyAppStore::payby("T", false, "C-26"), "500");
    // The list is consulted only from here on; installing it was not enough.
    online.signedIn = true;
    // One price is JSON text and the other a number; both come back as text. The sale flag
    // switches from the Token key to TokenD.
    EXPECT_EQ(MyAppStore::payby("T", false, "C-26"), "120");
    EXPECT_EQ(MyAppStore::payby("T", true, "C-26"), "90");
    // Once an id is in the list, the fixed table is out of play for it, even for a currency the
    // entry leaves out.
    EXPECT_EQ(MyAppStore::payby("R", false, "C-26"), "0");  // no coin price: not offered
    EXPECT_EQ(MyAppStore::payby("T", true, "UC-5"), "0");   // no sale price in tokens
    EXPECT_EQ(MyAppStore::payby("R", false, "UC-5"), "7000");
    EXPECT_EQ(MyAppStore::payby("X", false, "UC-5"), "0");
    EXPECT_EQ(MyAppStore::payby("R", false, "UC-7"), "120000");  // not in the list: fixed table
}

TEST_F(MyAppStoreTest, CostumesOnSaleComeFromTheShopList) {
    EXPECT_TRUE(MyAppStore::hasSaleSuit().empty());
    EXPECT_TRUE(MyAppStore::getCharsForSuitSale().empty());
    auto& online = installShopLists();
    online.shop =
        *engine::parseJson(R"({"SC-B-3": {}, "UC-1": {}, "SC-B-5": {}, "SC-E-7": {}, "SC-": {}})");
    online.suits = std::vector<std::string>{"B-3", "E-7"};
    // Letters B and E come out as 1 and 4 and the basic costume as 0. The two B entries count
    // once, and SC- with no letter adds nothing.
    EXPECT_EQ(MyAppStore::hasSaleSuit(), (std::vector<int>{1, 4, 0}));
    // This list is handed through from the online side and is not worked out from the shop
    // entries.
    EXPECT_EQ(MyAppStore::getCharsForSuitSale(), (std::vector<std::string>{"B-3", "E-7"}));
}

TEST_F(MyAppStoreTest, TheComponentLoadsTheOwnedItemsWhenItWakes) {
    own("ownedToken", 12);
    GameData gd;
    auto& root = h().rt().scene().createObject("RootViewController");
    EXPECT_EQ(MyAppStore::delegates(), nullptr);
    MyAppStore* store = MyAppStore::create(root);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(MyAppStore::delegates(), store);
    // Waking read the sealed store: the 12 written before the component existed is now in the
    // static field.
    EXPECT_EQ(GameData::ownedToken, 12);
    EXPECT_EQ(MyAppStore::create(root), store);  // one instance only
    EXPECT_EQ(root.components().size(), 1u);
    store->destroy();
    // A frame is run after the destroy request before the instance pointer is expected to be null.
    h().frames(1);
    EXPECT_EQ(MyAppStore::delegates(), nullptr);
}
