// The shop's replies as the online layer reads them: the shop list (sale windows moved onto
// the device clock, the costume order), the item names, and the checks a purchase, a use
// and a check-in reply pass before they touch owned items.

#include <gtest/gtest.h>

#include <climits>

#include "Harness.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/Globals.h"
#include "game/online/REQUEST_API.h"

namespace {

using game::Globals;
using nlohmann::json;

// The base is taken by value, so a shared sample reply stays as it was for the next case. The
// patch replaces or adds top-level members; a null in it is stored as null and does not remove the
// member.
json patched(json base, const json& patch) {
    base.update(patch);
    return base;
}

// The window's ends are json values, not strings, so a test can pass a whole number, a fraction or
// a word where the default is a number in text.
json item(const std::string& id, json start = "1000", json end = "2000") {
    return {{"ItemID", id}, {"StartTime", start}, {"EndTime", end}, {"Token", "5"},
            {"Coin", "0"},  {"TokenD", "3"},      {"CoinD", "0"}};
}

TEST(ShopList, SaleWindowsMoveOntoTheDeviceClockAndEveryOtherMemberStays) {
    // The server's clock two minutes behind the device's.
    const json reply = {{"Item", json::array({item("C-26", "1000", 2000), item("TL-DO-1")})},
                        {"NowTime", "1767225480000"}};
    // The shift is the device's time less the server's: 1767225600000 - 1767225480000 = 120000 ms,
    // so a start of 1000 becomes 121000 and an end of 2000 becomes 122000.
    const auto list = Globals::decodeShopList(reply, 1767225600000);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items.size(), 2u);
    const engine::JsonValue& c5 = list->items.at("C-26");
    EXPECT_EQ(c5.at("StartTime"), "121000");
    EXPECT_EQ(c5.at("EndTime"), "122000");  // a number in the reply, text in the entry
    EXPECT_EQ(c5.at("TokenD"), "3");
    // The id has become the entry's key and is not repeated among its members.
    EXPECT_FALSE(c5.contains("ItemID"));
    // The reply's order is kept.
    EXPECT_EQ(list->items.begin().key(), "C-26");
    EXPECT_TRUE(list->suits.empty()) << "no costume: an empty list, not none";
}

TEST(ShopList, ItemsWithoutAWholeWindowOrAKnownIdOrListedTwiceAreSkipped) {
    json second = item("C-26", "1", "2");
    // The repeat differs from the first entry in its window and its price, so the "Token" read
    // below tells which of the two was kept.
    second["Token"] = "99";
    // Ten entries, one kept and nine skipped. The device time of 10 against a "NowTime" of 0
    // shifts by 10, which pushes the end of M-3, already the largest 64-bit value, out of range.
    const json reply = {{"Item", json::array({item("C-26"), second, item("C-27", "soon", "2000"),
                                              item("C-28", "1000", 2.5), json{{"StartTime", "1"}},
                                              item(""), item("X-1"), item("C-400"), "text",
                                              item("M-3", "-5", "9223372036854775807")})},
                        {"NowTime", 0}};
    const auto list = Globals::decodeShopList(reply, 10);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items.size(), 1u) << "the window that would overflow is skipped too";
    EXPECT_EQ(list->items.at("C-26").at("Token"), "5") << "the first entry stays";
    EXPECT_EQ(list->skipped, 9u);
    // Without a usable "NowTime" nothing is shifted.
    const auto plain = Globals::decodeShopList({{"Item", json::array({item("C-26")})}}, 5000);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->items.at("C-26").at("StartTime"), "1000");
    // No list of items: the request failed and the shop list stays.
    EXPECT_FALSE(Globals::decodeShopList(json::object(), 0));
    EXPECT_FALSE(Globals::decodeShopList({{"Item", "C-26"}}, 0));
    // An empty list is still a list: the result holds a value, unlike the two replies above, and
    // the shop may be shown with nothing in it.
    EXPECT_FALSE(Globals::decodeShopList({{"Item", json::array()}}, 0) == std::nullopt);
    // The json constructor with a count makes an array of that many copies. One entry over the
    // limit refuses the whole reply, although the copies all share one id.
    EXPECT_FALSE(
        Globals::decodeShopList({{"Item", json(Globals::kMaxShopEntries + 1, item("C-26"))}}, 0));
}

TEST(ShopList, CostumesFollowTheFixedKeysThenEachLetterInOrder) {
    // The ids go in out of order, so the order checked below has to come from the decoder's
    // sorting. UC-3 is a character and does not join the costumes.
    json items = json::array();
    for (const char* id : {"SC-C-3", "SC-B-40", "SC-B-7", "SC-C-1", "SC-B-32", "UC-3"})
        items.push_back(item(id));
    const auto list = Globals::decodeShopList({{"Item", items}}, 0);
    ASSERT_TRUE(list);
    // The list drops the "SC-" prefix. B-32 comes first as a fixed key although 7 is less than 32;
    // the rest of B follows by number, then C.
    EXPECT_EQ(list->suits, (std::vector<std::string>{"B-32", "B-7", "B-40", "C-1", "C-3"}));
    // Without a group of letter B the letters simply follow one another.
    json others = json::array({item("SC-E-2"), item("SC-A-10"), item("SC-A-9")});
    // Numbers are compared as numbers: as text, "A-10" would come before "A-9".
    EXPECT_EQ(Globals::decodeShopList({{"Item", others}}, 0)->suits,
              (std::vector<std::string>{"A-9", "A-10", "E-2"}));
}

TEST(ShopList, ItemNamesComeFromTheTextTables) {
    test::Harness h;
    using game::SYSTEM_MSG;
    EXPECT_EQ(Globals::decodeItemIDName("R-300000"), game::REQUEST_API::getString("title_coin"));
    // The line above compares two look-ups and would also hold if both gave an empty text, so the
    // name is checked for content as well.
    EXPECT_FALSE(Globals::decodeItemIDName("R-300000").empty());
    EXPECT_EQ(Globals::decodeItemIDName("UC-12"),
              SYSTEM_MSG::msgType(game::_SYS_TEXT_CHAR_NAME_, 12));
    // A costume takes its character's name: the number picks the text, and the letter plays no
    // part in it.
    EXPECT_EQ(Globals::decodeItemIDName("SC-B-12"),
              SYSTEM_MSG::msgType(game::_SYS_TEXT_CHAR_NAME_, 12));
    EXPECT_EQ(Globals::decodeItemIDName("C-5"), SYSTEM_MSG::msgType(game::_SYS_TEXT_CARD_NAME_, 5));
    EXPECT_EQ(Globals::decodeItemIDName("M-3"), SYSTEM_MSG::msgType(game::_SYS_TEXT_MAP_NAME_, 3));
    EXPECT_EQ(Globals::decodeItemIDName("TL-DO"), game::REQUEST_API::getString("title_DO"));
    EXPECT_FALSE(Globals::decodeItemIDName("TL-DE-10").empty());
    // An unknown prefix or a missing number gives an empty name. VH-3 gives one too, although the
    // catalogue test below accepts it as an item.
    for (const char* none : {"VH-3", "C", "C-", "X-1", ""})
        EXPECT_EQ(Globals::decodeItemIDName(none), "") << none;
}

TEST(ShopReplies, AConsumeReplyIsCheckedAgainstTheUsesSent) {
    // The uses sent per item are the upper limit for what the reply may report back. std::less<>
    // lets the map be searched with other string types without building a std::string.
    const std::map<std::string, long long, std::less<>> sent = {{"C-26", 2}, {"TL-DO", 1}};
    // An entry is read through two indirections: "receipt" names the member that holds the uses,
    // and the member named after the item's id holds its count. The first entry thus gives 2 uses
    // from "num" and a count of 3 from "C-26"; the second does the same with "used" and numbers in
    // text.
    const json good = {
        {"Item",
         json::array({{{"itemid", "C-26"}, {"receipt", "num"}, {"num", 2}, {"C-26", 3}},
                      {{"itemid", "TL-DO"}, {"receipt", "used"}, {"used", "1"}, {"TL-DO", "0"}}})}};
    const auto items = Globals::decodeConsumeReply(good, sent);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].itemid, "C-26");
    EXPECT_EQ((*items)[0].uses, 2);
    EXPECT_EQ((*items)[0].count, 3);
    EXPECT_EQ((*items)[1].uses, 1);
    EXPECT_TRUE(Globals::decodeConsumeReply(json::object(), sent)->empty())
        << "no items: nothing recorded";
    // Each reply built this way has a single entry, so the cause of a refusal lies in that entry
    // alone.
    const auto with = [](json entry) { return json{{"Item", json::array({entry})}}; };
    // One use, within the two sent for C-26, so each patch below breaks one rule of an otherwise
    // fitting entry.
    const json c26 = {{"itemid", "C-26"}, {"receipt", "num"}, {"num", 1}, {"C-26", 3}};
    struct Case {
        const char* what;
        json reply;
    };
    // The limits are met from just outside: 3 uses against 2 sent, and a count of 2147483648, one
    // more than the INT_MAX that ownedBound gives for C-26.
    const Case bad[] = {
        {"more uses than sent", with(patched(c26, {{"num", 3}}))},
        {"an item not sent",
         with({{"itemid", "C-27"}, {"receipt", "num"}, {"num", 1}, {"C-27", 1}})},
        {"an unknown item", with({{"itemid", "Z-1"}, {"receipt", "num"}, {"num", 1}, {"Z-1", 1}})},
        {"a receipt naming no member", with(patched(c26, {{"receipt", "count"}}))},
        {"a receipt naming the id", with(patched(c26, {{"receipt", "C-26"}}))},
        {"a receipt that is not text", with(patched(c26, {{"receipt", 5}}))},
        {"negative uses", with(patched(c26, {{"num", -1}}))},
        {"fractional count", with(patched(c26, {{"C-26", 2.5}}))},
        {"count past its bound", with(patched(c26, {{"C-26", 2147483648LL}}))},
        {"no count", with({{"itemid", "C-26"}, {"receipt", "num"}, {"num", 1}})},
        {"not a list", {{"Item", "C-26"}}},
        {"an item not an object", with("C-26")},
    };
    for (const Case& c : bad) EXPECT_FALSE(Globals::decodeConsumeReply(c.reply, sent)) << c.what;
}

TEST(ShopReplies, APurchaseReplyNeedsWholeBalancesWithinTheirBounds) {
    // Balances may come as text or as numbers, so the sample mixes both. The count of 5 is the
    // most that ownedBound allows for M-3, which makes 6 the first refused value below.
    const json good = {{"OrderID", "o-1"}, {"ItemID", "M-3"}, {"Status", ""},
                       {"Token", "12"},    {"Coin", 300},     {"ItemNum", "5"}};
    const auto p = Globals::decodeBuyReply(good);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->orderid, "o-1");
    EXPECT_EQ(p->token, 12);
    EXPECT_EQ(p->coin, 300);
    EXPECT_EQ(p->itemNum, 5);
    const auto refused =
        Globals::decodeBuyReply({{"OrderID", "o-1"}, {"Status", "NOMONEY"}, {"Msg", "a,b,c"}});
    ASSERT_TRUE(refused) << "a refusal carries no balances";
    EXPECT_EQ(refused->status, "NOMONEY");
    EXPECT_TRUE(Globals::decodeBuyReply(patched(good, {{"ItemID", "VH-3"}})))
        << "a vehicle needs no count: the record brings it";
    struct Case {
        const char* what;
        json patch;
    };
    // Each patch replaces members of the good reply. The item decides the bound of its count: 2
    // would fit M-3 but is too many for a character.
    const Case bad[] = {
        {"a ticket count over 5", {{"ItemNum", 6}}},
        {"a character count over 1", {{"ItemID", "UC-3"}, {"ItemNum", 2}}},
        {"a negative balance", {{"Token", -1}}},
        {"a balance past 2^31-1", {{"Coin", "2147483648"}}},
        {"a balance in words", {{"Coin", "many"}}},
        {"no coins", {{"Coin", nullptr}}},
        {"an unknown item", {{"ItemID", "UC-99"}}},
        {"an order id that is not text", {{"OrderID", 7}}},
        {"a status that is not text", {{"Status", json::array()}}},
    };
    for (const Case& c : bad) {
        json reply = good;
        reply.update(c.patch);
        // The null in the patch stands for a missing member: update would store it as null, so the
        // member is erased. The key is looked for first because reading an absent key from a const
        // object is undefined.
        if (c.patch.contains("Coin") && c.patch["Coin"].is_null()) reply.erase("Coin");
        EXPECT_FALSE(Globals::decodeBuyReply(reply)) << c.what;
    }
}

TEST(ShopReplies, ACheckInReplyFitsTheSevenDayBoard) {
    json awards = json::object();
    for (int i = 0; i < 7; ++i) awards["day" + std::to_string(i)] = "Rx" + std::to_string(i);
    // The keys day0 to day6 make the seven days, so Day 6 is the last valid index, and 7 is
    // refused below even with a full board.
    EXPECT_TRUE(Globals::validDailyReply({{"Awards", awards}, {"Day", 6}, {"Gift", "Rx6"}}));
    EXPECT_TRUE(Globals::validDailyReply(json::object())) << "no awards and no gift";
    json eight = awards;
    eight["day7"] = "Rx7";
    EXPECT_FALSE(Globals::validDailyReply({{"Awards", eight}, {"Day", 0}}));
    EXPECT_FALSE(Globals::validDailyReply({{"Awards", awards}, {"Day", 7}}));
    // Day may be left out only when there are no awards, as in the empty reply above.
    EXPECT_FALSE(Globals::validDailyReply({{"Awards", awards}}));
    EXPECT_FALSE(Globals::validDailyReply({{"Awards", {{"day0", 5}}}, {"Day", 0}}));
    // An award's key has to follow the "dayN" form, and its value, like the gift, has to be text.
    EXPECT_FALSE(Globals::validDailyReply({{"Awards", {{"first", "Rx1"}}}, {"Day", 0}}));
    EXPECT_FALSE(Globals::validDailyReply({{"Gift", 5}}));
    EXPECT_FALSE(Globals::validDailyReply({{"Gift", std::string(600, 'R')}}));
}

TEST(ShopReplies, ServerTextsAreShownWithoutMarkupAndBounded) {
    // Each "<" turns into the full-width sign U+FF1C, three bytes in UTF-8, so no tag can open;
    // ">" may stay. The literal is split after \x9C because a hex escape would otherwise swallow
    // the "c" of "color" as another digit.
    EXPECT_EQ(Globals::plainServerText("<color=red>x</color>", 100),
              "\xEF\xBC\x9C"
              "color=red>x\xEF\xBC\x9C"
              "/color>");
    EXPECT_EQ(Globals::plainServerText("abcdef", 3), "abc");
    // A cut never splits a character: "é" is two bytes.
    EXPECT_EQ(Globals::plainServerText("a\xC3\xA9", 2), "a");
}

TEST(ShopReplies, ItemIdsOfTheCatalogue) {
    // The highest numbers stand here and the first ones past them in the refused list: UC-41 and
    // UC-42, M-27 and M-28, letters G and H.
    for (const char* id : {"UC-0", "UC-41", "SC-B-7", "SC-G-41", "VH-3", "M-27", "R-300000", "C-42",
                           "TL-DO-1", "TL-DE-10"})
        EXPECT_TRUE(Globals::knownItemId(id)) << id;
    // Being inside the range is not enough: UC-9 and C-5 are refused though UC-0, UC-41 and C-42
    // pass. UC-03 is refused as well, so an item has one spelling and cannot appear under two
    // keys.
    for (const char* id : {"UC-42", "UC-", "UC-03", "SC-H-1", "SC-B", "M-28", "R-0", "R", "C-5",
                           "UC-9", "TL-DO", "TL-DO-2", "C-+1", "C-1-1", ""})
        EXPECT_FALSE(Globals::knownItemId(id)) << id;
    // With true the question changes from what is sold to what can be used up, and there a tool's
    // id comes without a number.
    EXPECT_TRUE(Globals::knownItemId("TL-DE", true));
    EXPECT_TRUE(Globals::knownItemId("C-26", true));
    EXPECT_FALSE(Globals::knownItemId("UC-5", true)) << "only cards and tools are used up";
    EXPECT_EQ(Globals::ownedBound("M-3"), 5);
    EXPECT_EQ(Globals::ownedBound("SC-B-7"), 1);
    EXPECT_EQ(Globals::ownedBound("C-26"), INT_MAX);
}

}  // namespace
