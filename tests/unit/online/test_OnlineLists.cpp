// The checked decoders and small rules of the server lists: the page-address builder, the
// event table, the gift text, the log acknowledgement, the freshness window and the mail
// count. Replies are outside input: each malformed form is refused whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "game/data/GameStores.h"
#include "game/online/Activity.h"
#include "game/online/GiftText.h"
#include "game/online/Globals.h"
#include "game/online/PageAddress.h"
#include "game/shell/PlayWebView.h"

namespace {

using game::Activity;
using game::GiftText;
using game::Globals;
using game::PageAddress;

TEST(OnlineLists, ThePageAddressJoinsEncodedValuesOnlyToAnAllowedHttpsPage) {
    test::Harness h;
    // The list of allowed hosts is static, so the test sets it before the first address is built.
    game::PlayWebView::allowedHosts = {"pages.dalbrix.example"};
    const PageAddress::Query account = {{"sid", "S100001"}, {"platform", "AndroidGP"}};
    struct Case {
        const char* site;
        PageAddress::Query query;
        const char* want;  // nullptr: no page
    };
    // The joining sign depends on the address: "?" without a query, "&" after one, and nothing
    // more if it already ends in either; a "#top" part stays last. Values are encoded byte by
    // byte, so "L 1&x=2" becomes L%201%26x%3D2 and cannot open a second parameter. The host
    // matches in either letter case but is left as written. Plain http, a host that only begins
    // with the allowed name, and the allowed name placed before an "@" give no page.
    const std::vector<Case> cases = {
        {"https://pages.dalbrix.example/redeem", account,
         "https://pages.dalbrix.example/redeem?sid=S100001&platform=AndroidGP"},
        {"https://pages.dalbrix.example/redeem?lang=en", account,
         "https://pages.dalbrix.example/redeem?lang=en&sid=S100001&platform=AndroidGP"},
        {"https://pages.dalbrix.example/redeem?", account,
         "https://pages.dalbrix.example/redeem?sid=S100001&platform=AndroidGP"},
        {"https://pages.dalbrix.example/r?a=1&", account,
         "https://pages.dalbrix.example/r?a=1&sid=S100001&platform=AndroidGP"},
        {"https://pages.dalbrix.example/lot#top",
         {{"LotteryID", "L 1&x=2"}},
         "https://pages.dalbrix.example/lot?LotteryID=L%201%26x%3D2#top"},
        {"https://PAGES.dalbrix.example/x",
         {{"sid", "a/b?c#d\xc3\xa9"}},
         "https://PAGES.dalbrix.example/x?sid=a%2Fb%3Fc%23d%C3%A9"},
        {"https://pages.dalbrix.example/plain", {}, "https://pages.dalbrix.example/plain"},
        {"http://pages.dalbrix.example/redeem", account, nullptr},
        {"https://evil.example/redeem", account, nullptr},
        {"https://pages.dalbrix.example@evil.example/redeem", account, nullptr},
        {"https://pages.dalbrix.example.evil.example/", account, nullptr},
        {"javascript:alert(1)", account, nullptr},
        {"", account, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        const auto got = PageAddress::withQuery(c.site, c.query);
        // The streamed *got is evaluated only when the expectation fails, which is when got holds
        // a value.
        if (c.want == nullptr)
            EXPECT_FALSE(got) << *got;
        else
            EXPECT_EQ(got.value_or("(none)"), c.want);
    }
    // User, password and port are taken off, leaving the bare host that can be compared with the
    // allowed ones.
    EXPECT_EQ(PageAddress::hostOf("https://u:p@pages.dalbrix.example:8443/x?sid=1"),
              "pages.dalbrix.example");
}

// A good reply that mixes numbers and texts for ids, types and counts. The malformed cases reach
// into it by position, /0 being E9 and /1 the event 7, so a change of order here would make them
// alter the wrong entry.
nlohmann::json goodEvents() {
    return nlohmann::json::parse(R"([
      {"EventID": "E9", "EventType": 2, "StartTime": "2025-12-01", "EndTime": "2026-01-01",
       "MapSets": [{"MapID": 3, "GenerateDay": [2], "Gods": [810, 820], "Icon": 4}]},
      {"EventID": 7, "EventType": "1", "StartTime": "2025-12-20", "EndTime": "2026-01-01",
       "ItemCount": "12", "Extra": "kept",
       "MapSets": [{"MapID": 0, "GenerateDay": [3, 13], "Icon": 1},
                   {"MapID": 0, "GenerateDay": [9]}],
       "AwardList": [{"AwardID": "13", "ItemNum": 3}, {"AwardID": 14, "ItemNum": "10",
                      "isRedeem": "1"}]},
      {"EventID": "E2", "EventType": 1, "StartTime": "2026-01-02", "EndTime": "2026-02-01"},
      {"EventID": "7", "EventType": 1, "StartTime": "2000-01-01", "EndTime": "2000-01-01"}
    ])");
}

TEST(OnlineLists, TheEventTableKeepsTheReplyOrderAndReKeysItsSets) {
    test::Harness h;  // 2026-01-01 08:00 at home
    const auto table = Activity::decodeEventList(goodEvents());
    ASSERT_TRUE(table);
    // Four entries go in and three come out: the number 7 and the text "7" both become EVENT-7.
    ASSERT_EQ(table->size(), 3u) << "an event id listed twice keeps its first entry";
    EXPECT_EQ((*table)[0].first, "EVENT-E9");
    EXPECT_EQ((*table)[1].first, "EVENT-7");
    EXPECT_EQ((*table)[2].first, "EVENT-E2");
    const nlohmann::json& e = (*table)[1].second;
    EXPECT_FALSE(e.contains("EventID"));
    EXPECT_FALSE(e.contains("MapSets"));
    EXPECT_EQ(e["Extra"], "kept");
    // Map 0 is listed twice in this event; the first set with days 3 and 13 stays and the one with
    // day 9 is dropped.
    EXPECT_EQ(e["MAP-0"]["GenerateDay"], nlohmann::json::array({3, 13}));
    EXPECT_FALSE(e["MAP-0"].contains("MapID"));
    // AwardID moves into the key in the same way. The values keep the kind they came with:
    // isRedeem is still a text, ItemNum still a number.
    EXPECT_EQ(e["GIFT-14"]["isRedeem"], "1");
    EXPECT_EQ(e["GIFT-13"]["ItemNum"], 3);

    Activity::gameActivityList = *table;
    // E9 stands earlier in the table but is of type 2, so it is passed over here and found by
    // stick_event_id below.
    EXPECT_EQ(Activity::collect_event_id().value_or(""), "7") << "the first of type 1";
    EXPECT_TRUE(Activity::collect_event_time_valid()) << "its end day counts all day";
    EXPECT_EQ(Activity::stick_event_id().value_or(""), "E9");
    ASSERT_NE(Activity::collectionMapSet(0), nullptr);
    // Map 3 does have a set, but it belongs to E9, which is not the collection event.
    EXPECT_EQ(Activity::collectionMapSet(3), nullptr);
    // The next day the collection event is over; E2 is of type 1 too, but not the first.
    h.wall().set(h.wall().nowMillis() + 24LL * 3600 * 1000);
    EXPECT_FALSE(Activity::collect_event_time_valid());
    // E9 also ended on 2026-01-01, and an event that is over gives no id here.
    EXPECT_FALSE(Activity::stick_event_id());
    // No table at all is a state of its own, and the questions must answer it without an event.
    Activity::gameActivityList.reset();
    EXPECT_FALSE(Activity::collect_event_id());
    EXPECT_FALSE(Activity::collect_event_time_valid());
    // An empty list is a good reply with no events, unlike the object refused in the next test.
    EXPECT_TRUE(Activity::decodeEventList(nlohmann::json::array())->empty());
    // The log line gives keys and counts.
    EXPECT_EQ(Activity::describeEvents({(*table)[1]}), "[EVENT-7 type 1 items 12 maps 1 awards 2]");
}

TEST(OnlineLists, AMalformedEventListIsRefusedWhole) {
    test::Harness h;
    // Returns a fresh copy of the good list with one value replaced, so each case has a single
    // fault. A nullptr sets the field to JSON null; it does not remove the key.
    const auto with = [](const char* path, nlohmann::json value) {
        nlohmann::json list = goodEvents();
        list[nlohmann::json::json_pointer(path)] = std::move(value);
        return list;
    };
    nlohmann::json many = nlohmann::json::array();
    // Every event here is well formed and has its own id, 0 to 32, so only their number can be the
    // reason for the refusal.
    for (int i = 0; i < 33; ++i)
        many.push_back({{"EventID", i},
                        {"EventType", 1},
                        {"StartTime", "2026-01-01"},
                        {"EndTime", "2026-01-01"}});
    const std::vector<std::pair<const char*, nlohmann::json>> cases = {
        {"not a list", nlohmann::json::object()},
        {"an event that is a text", nlohmann::json::array({"E1"})},
        {"too many events", many},
        {"no EventID", with("/0/EventID", nullptr)},
        {"an EventID with a space", with("/0/EventID", "E 1")},
        {"an EventType that is a list", with("/0/EventType", nlohmann::json::array())},
        {"a date of another form", with("/1/StartTime", "2025/12/20")},
        {"month 13", with("/1/EndTime", "2026-13-01")},
        {"a negative ItemCount", with("/1/ItemCount", -1)},
        {"a huge ItemCount", with("/1/ItemCount", "99999999999")},
        {"an unknown map", with("/1/MapSets/0/MapID", 99)},
        {"day 0", with("/1/MapSets/0/GenerateDay/0", 0)},
        {"day 32", with("/1/MapSets/0/GenerateDay/0", 32)},
        {"a day as a fraction", with("/1/MapSets/0/GenerateDay/0", 3.5)},
        {"a figure that is no god", with("/0/MapSets/0/Gods/0", 807)},
        {"MapSets not a list", with("/1/MapSets", "MAP")},
        {"an award without id", with("/1/AwardList/0/AwardID", nullptr)},
        {"an award need out of range", with("/1/AwardList/0/ItemNum", -3)},
    };
    for (const auto& [what, list] : cases) {
        SCOPED_TRACE(what);
        std::string why;
        EXPECT_FALSE(Activity::decodeEventList(list, &why));
        // A refusal must also say why, whichever check it fell on.
        EXPECT_FALSE(why.empty());
    }
}

TEST(OnlineLists, TheGiftTextIsCheckedWhole) {
    test::Harness h;
    using Items = std::vector<GiftText::Item>;
    // An item is a code with an optional count after "x": "C-26x2" is two of C-26, and "M-3"
    // without a count is one. Digits behind a dash belong to the code, so "UC-40" is one item, not
    // forty.
    EXPECT_EQ(GiftText::parse("C-26x2,TL-DOx1,Rx500,R-A,M-3,UC-40,SC-B-12x1,TL-DE-10"),
              (Items{{"C-26", 2},
                     {"TL-DO", 1},
                     {"R", 500},
                     {"R-A", 1},
                     {"M-3", 1},
                     {"UC-40", 1},
                     {"SC-B-12", 1},
                     {"TL-DE-10", 1}}));
    // An empty text is a gift with no items and is accepted, while an empty place between commas
    // is refused below.
    EXPECT_EQ(GiftText::parse(""), Items{});
    // Compare "Rx500" above: here the number is part of the code and the count is 1.
    EXPECT_EQ(GiftText::parse("R-300000"), (Items{{"R-300000", 1}}));
    // One bad item refuses the whole text, even beside good ones as in "C-26,,C-27". The long row
    // of C-26 holds only good items and is refused for how many there are.
    for (const char* bad : {"C-26x0", "C-26x-1", "C-26x99999999", "C-999", "UC-42", "M-99", "X-1",
                            "C-26,,C-27", ",", "R-AB", "SC-H-1", "TL-DO-0", "C-26 x2", "C-26x2x3",
                            "C-26,C-26,C-26,C-26,C-26,C-26,C-26,C-26,C-26,C-26,C-26,"
                            "C-26,C-26,C-26,C-26,C-26,C-26"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(GiftText::parse(bad));
    }
    // The picture name can differ from the code: the letter after "R-" turns small, and the number
    // is dropped from "R-300000" and "TL-DO-10" but kept in "C-26".
    EXPECT_EQ(GiftText::pictureOf("R-A"), "R-a");
    EXPECT_EQ(GiftText::pictureOf("R-300000"), "R");
    EXPECT_EQ(GiftText::pictureOf("TL-DO-10"), "TL-DO");
    EXPECT_EQ(GiftText::pictureOf("C-26"), "C-26");
}

TEST(OnlineLists, ALogReplyIsCheckedBeforeAnythingIsAcknowledged) {
    test::Harness h;
    const auto ack = Globals::decodeLogAck(
        nlohmann::json::parse(R"({"Item": [{"receipt": "0/1/-1/5", "earnCoin": 500, "rate": 1.5},
                                           {"receipt": "0/1/-1/5", "earnCoin": "20"},
                                           {"receipt": "other", "earnCoin": 7, "rate": "2"}],
                                  "Coin": "9100"})"),
        true);
    ASSERT_TRUE(ack);
    // The receipt listed twice stays twice, in reply order.
    EXPECT_EQ(ack->receipts, (std::vector<std::string>{"0/1/-1/5", "0/1/-1/5", "other"}));
    // 500 + 20 + 7 = 527, with the text "20" read as a number and the repeated receipt counted
    // again.
    EXPECT_EQ(ack->earned, 527) << "every earnCoin counts";
    // The rates are 1.5, none and "2"; an item without a rate does not reset it.
    EXPECT_DOUBLE_EQ(ack->rate, 2.0) << "the last rate";
    EXPECT_EQ(ack->coin.value_or(-1), 9100);
    {
        SCOPED_TRACE("no Item: nothing acknowledged; no Coin: no balance");
        const auto none = Globals::decodeLogAck(nlohmann::json::object(), true);
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->receipts.empty());
        EXPECT_FALSE(none->coin);
    }
    // Each reply has one fault, and one is enough to refuse it all. 3000000000 is more than a
    // signed 32-bit number holds; the two 2000000000 would each fit, but their sum does not, so
    // the total has to be checked as well as the single values.
    for (const char* bad :
         {R"({"Item": {}})", R"({"Item": ["t"]})", R"({"Item": [{"receipt": 5}]})",
          R"({"Item": [{"earnCoin": -1}]})", R"({"Item": [{"earnCoin": 1.5}]})",
          R"({"Item": [{"earnCoin": "3000000000"}]})",
          R"({"Item": [{"earnCoin": 2000000000}, {"earnCoin": 2000000000}]})",
          R"({"Item": [{"rate": -1}]})", R"({"Item": [{"rate": "1x"}]})", R"({"Coin": -5})",
          R"({"Coin": "12a"})", R"({"Coin": 1.5})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Globals::decodeLogAck(nlohmann::json::parse(bad), true));
    }
    // Only an exact title leaves the buffer; entries that are not objects go too.
    const std::vector<std::string> buffer = {R"({"type":"log","title":"0/1/-1/5"})", "not json",
                                             R"(["list"])", R"({"type":"log","title":"0/1/-1/6"})",
                                             R"({"type":"log","title":"0/1/-1/5 "})"};
    // Entries 0, 1 and 2 go: the acknowledged title, the text that is not JSON and the list. Entry
    // 3 has another title and entry 4 a trailing space, so both stay, in order. The receipt
    // "unknown" matches nothing and changes nothing.
    EXPECT_EQ(Globals::acknowledgeLogs(buffer, {"0/1/-1/5", "unknown"}),
              (std::vector<std::string>{buffer[3], buffer[4]}));
    // The whole text is compared, so the order of the fields is fixed too, and the numbers go out
    // as texts.
    EXPECT_EQ(
        Globals::encodeGORewardToServerFormat("0/1/-1/5", "3", "90000", "12", "50000"),
        R"({"type":"log","title":"0/1/-1/5","data":"3","data1":"90000","data2":"12","data3":"50000"})");
}

TEST(OnlineLists, StampsAreFreshForThreeMinutesAndMailsCountReadMarks) {
    test::Harness h;
    // A stamp of "0" or one that is no number counts as stale, so it leads to an update instead of
    // an error.
    EXPECT_TRUE(Activity::isStale("0"));
    EXPECT_TRUE(Activity::isStale("soon"));
    Activity::doUpdateActivityList();
    EXPECT_FALSE(Activity::isStale(Activity::lastTimeUpdateAct));
    // 180,000 ms is exactly three minutes and still inside the window; the single millisecond
    // added next is what ends it.
    h.wall().set(h.wall().nowMillis() + 180'000);
    EXPECT_FALSE(Activity::isStale(Activity::lastTimeUpdateAct)) << "3 minutes: still fresh";
    h.wall().set(h.wall().nowMillis() + 1);
    EXPECT_TRUE(Activity::isStale(Activity::lastTimeUpdateAct));

    Activity::noticeList = {{"https://n.example/a.html", "n"}};
    Activity::lotteryActivityList = std::vector<nlohmann::json>{{{"LotteryID", "L1"}}};
    Activity::activityList = std::vector<nlohmann::json>{
        {{"ActivityID", "A1"}, {"Type", "redeemcode"}}, {{"ActivityID", "A2"}, {"Type", "ticket"}}};
    Activity::updateUnReadMails();
    // One notice, one lottery and two activities make 4.
    EXPECT_EQ(Activity::mails, 4);
    Activity::doRead("A1");
    Activity::doRead("A2");
    // 4 - 2 = 2 right after the two marks: doRead brings the count up to date itself, whereas
    // clearReadDaily below is followed by updateUnReadMails.
    EXPECT_EQ(Activity::mails, 2) << "notices and lotteries always count";
    // Only the mark of A2, the "ticket" activity, is taken away; A1 of type "redeemcode" stays
    // read, so the count goes from 2 to 3.
    Activity::clearReadDaily();
    Activity::updateUnReadMails();
    EXPECT_EQ(Activity::mails, 3) << "the daily activity is unread again";
    EXPECT_TRUE(Activity::isRead("A1"));
    // The marks are the stored ones: written through, and a mark stored before it was
    // first asked for is seen.
    engine::SealedStore* sealed = game::GameStores::sealed();
    ASSERT_NE(sealed, nullptr);
    // A mark is kept under "readAID" followed by the activity's id. Clearing removes the key of A2
    // and does not store a 0.
    EXPECT_EQ(sealed->getInt("readAIDA1", 0), 1);
    EXPECT_FALSE(sealed->hasKey("readAIDA2"));
    // Written straight into the store, past doRead, so isRead can know of A3 only by looking
    // there; A4 has no key and is unread.
    sealed->setInt("readAIDA3", 1);
    EXPECT_TRUE(Activity::isRead("A3"));
    EXPECT_FALSE(Activity::isRead("A4"));
}

}  // namespace
