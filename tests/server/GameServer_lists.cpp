// GameServer: the collection events, the hunts, the activities and lotteries, the gifts and
// the earn logs (see the section in GameServer.h).

#include <algorithm>
#include <utility>

#include "GameServer.h"

namespace test {

namespace {

// The text travels as "Description" beside the "Fail" verdict, so a test can tell one refusal from
// another; the verdict itself is the same for every cause.
GameServer::Reply fail(const std::string& why) {
    return GameServer::result("Fail", {{"Description", why}});
}

// A whole number of digits only, or -1.
long long wholeOf(const std::string& t) {
    if (t.empty() || t.size() > 15 || t.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(t);
}

// The record's "id@count,id@count" list of a type.
std::vector<std::pair<std::string, long long>> countList(const std::string& data) {
    std::vector<std::pair<std::string, long long>> out;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t comma = data.find(',', start);
        if (comma == std::string::npos) comma = data.size();
        const std::string item = data.substr(start, comma - start);
        const std::size_t at = item.find('@');
        if (at != std::string::npos)
            out.emplace_back(item.substr(0, at), std::max(0LL, wholeOf(item.substr(at + 1))));
        start = comma + 1;
    }
    return out;
}

// The reverse of countList, giving "" for an empty list. Items countList skipped are gone from the
// text once a list has been through both.
std::string joinCounts(const std::vector<std::pair<std::string, long long>>& list) {
    std::string out;
    for (const auto& [id, n] : list) out += (out.empty() ? "" : ",") + id + "@" + std::to_string(n);
    return out;
}

// Rewrites the whole list with n added to the first entry of that id, or to a new entry at the
// end. The cap applies to the sum: with a cap of 5, "3@4" plus 2 becomes "3@5". A missing type
// starts as an empty list.
void addCount(std::map<std::string, std::string>& record, const std::string& type,
              const std::string& id, long long n, long long cap) {
    auto list = countList(record.count(type) != 0 ? record[type] : "");
    auto it =
        std::find_if(list.begin(), list.end(), [&id](const auto& e) { return e.first == id; });
    if (it == list.end()) {
        list.emplace_back(id, 0);
        it = list.end() - 1;
    }
    it->second = std::min(cap, it->second + n);
    record[type] = joinCounts(list);
}

// Puts a gift text ("C-26x2,Rx500,UC-40") on the record.
void grant(std::map<std::string, std::string>& record, const std::string& gift) {
    std::size_t start = 0;
    while (start < gift.size()) {
        std::size_t comma = gift.find(',', start);
        if (comma == std::string::npos) comma = gift.size();
        std::string id = gift.substr(start, comma - start);
        long long n = 1;
        // The count is what follows the last 'x', and only if it is a positive whole number:
        // "C-26x2" is two of "C-26", while "UC-40" has no count and means one.
        if (const std::size_t x = id.rfind('x');
            x != std::string::npos && wholeOf(id.substr(x + 1)) > 0) {
            n = wholeOf(id.substr(x + 1));
            id = id.substr(0, x);
        }
        // The prefixes are tested at position 0, so "UC-40" can't be taken for a "C-" item. The
        // caps differ by type: an unlocked character stays at 1 however often it is granted, and a
        // ticket stops at 5. For "TL-" just the two characters after the prefix form the key, so
        // "TL-DO-1x3" adds 3 to "DO".
        if (id == "R") {
            const long long coins =
                std::max(0LL, wholeOf(record.count("coin") != 0 ? record["coin"] : "0"));
            record["coin"] = std::to_string(coins + n);
        } else if (id.rfind("C-", 0) == 0) {
            addCount(record, "consumercard", id.substr(2), n, 2147483647);
        } else if (id.rfind("UC-", 0) == 0) {
            addCount(record, "unlockchar", id.substr(3), n, 1);
        } else if (id.rfind("M-", 0) == 0) {
            addCount(record, "ticket", id.substr(2), n, 5);
        } else if (id.rfind("TL-", 0) == 0) {
            addCount(record, "tools", id.substr(3, 2), n, 2147483647);
        }
        start = comma + 1;
    }
}

// An entry with count 0 doesn't count as owned, so being listed in the record is not enough.
bool owns(const std::map<std::string, std::string>& record, const std::string& type,
          const std::string& id) {
    const auto it = record.find(type);
    if (it == record.end()) return false;
    for (const auto& [k, n] : countList(it->second))
        if (k == id && n > 0) return true;
    return false;
}

// Ids may be JSON strings or integers; both become text so that 13 and "13" compare equal to each
// other and to a form field. Other kinds, and the null callers pass as the default for an absent
// key, give "".
std::string idText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}

}  // namespace

// Serves both as the initial value of lists_ and as the base that loadListsState fills in, so the
// content here is also what a restored state runs on.
GameServer::Lists GameServer::defaultLists() {
    Lists l;
    l.events = nlohmann::json::parse(R"([{
        "EventID": "E1", "EventType": 1, "StartTime": "2020-01-01", "EndTime": "2099-12-31",
        "ItemCount": 0,
        "MapSets": [{"MapID": 0, "GenerateDay": [3, 13, 23], "Gods": [], "Icon": 1},
                    {"MapID": 3, "GenerateDay": [5, 15], "Gods": [], "Icon": 1}],
        "AwardList": [{"AwardID": "13", "ItemNum": 3, "Gift": "C-26x2"},
                      {"AwardID": "14", "ItemNum": 10, "Gift": "Rx5000"},
                      {"AwardID": "15", "ItemNum": 30, "Gift": "M-3x1"}]}])");
    l.activities = nlohmann::json::parse(R"([
        {"ActivityID": "A1", "Type": "redeemcode", "Name": "Redeem a code",
         "Site": "https://www.dalbrix.example/redeem"},
        {"ActivityID": "A2", "Type": "ticket", "Name": "Daily ticket",
         "Site": "https://www.dalbrix.example/daily?day=1"}])");
    l.lotteries = nlohmann::json::parse(R"([
        {"LotteryID": "L1", "Name": "Lottery", "Site": "https://www.dalbrix.example/lottery"}])");
    l.defaultGifts = nlohmann::json::parse(R"([
        {"giftID": "G1", "RecID": "R1", "Name": "Welcome", "Msg": "Two cards", "Items": "C-26x2"},
        {"giftID": "G2", "RecID": "R2", "Name": "Coins", "Msg": "500 coins", "Items": "Rx500"}])");
    return l;
}

// Items and redeemed awards are kept apart from the events, by event id, so an event that returns
// under the same id continues with the account's earlier progress.
void GameServer::setEvents(nlohmann::json events) {
    std::lock_guard<std::mutex> lock(mutex_);
    lists_.events = std::move(events);
}

void GameServer::setActivities(nlohmann::json activities, nlohmann::json lotteries) {
    std::lock_guard<std::mutex> lock(mutex_);
    lists_.activities = std::move(activities);
    lists_.lotteries = std::move(lotteries);
}

void GameServer::addGift(const std::string& sid, nlohmann::json gift) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The default gifts must go in before the push. Otherwise the new entry would hold this gift
    // alone, and giftReply, which seeds only accounts without an entry, would never add the
    // defaults.
    if (lists_.gifts.count(sid) == 0) lists_.gifts[sid] = lists_.defaultGifts;
    lists_.gifts[sid].push_back(std::move(gift));
}

long long GameServer::eventItems(const std::string& sid, const std::string& eventId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = lists_.items.find(sid + "|" + eventId);
    return it != lists_.items.end() ? it->second : 0;
}

void GameServer::setEventItems(const std::string& sid, const std::string& eventId,
                               long long items) {
    std::lock_guard<std::mutex> lock(mutex_);
    lists_.items[sid + "|" + eventId] = items;
}

std::size_t GameServer::paidLogs(const std::string& sid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    // The "|" after the sid keeps account "1" from matching the keys of account "12". Titles
    // acknowledged with 0 coins are counted as well.
    for (const auto& [key, coins] : lists_.paid) n += key.rfind(sid + "|", 0) == 0 ? 1 : 0;
    return n;
}

long long GameServer::paidCoins(const std::string& sid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    long long n = 0;
    for (const auto& [key, coins] : lists_.paid) n += key.rfind(sid + "|", 0) == 0 ? coins : 0;
    return n;
}

// Saves the accounts' progress only. Events, activities, lotteries and the default gifts are
// content and are not part of the state.
nlohmann::json GameServer::listsState() const {
    return {
        {"gifts", lists_.gifts}, {"items", lists_.items},         {"redeemed", lists_.redeemed},
        {"goods", lists_.goods}, {"announced", lists_.announced}, {"huntSteps", lists_.huntSteps},
        {"paid", lists_.paid}};
}

void GameServer::loadListsState(const nlohmann::json& state) {
    if (!state.is_object()) return;
    try {
        // Everything is read into a local copy and moved over last, so a value of the wrong type
        // leaves lists_ as it was instead of half loaded. An absent key keeps its default. Since
        // the copy starts from defaultLists, content given through setEvents or setActivities is
        // replaced by a load and has to be set again after it.
        Lists l = defaultLists();
        l.gifts = state.value("gifts", l.gifts);
        l.items = state.value("items", l.items);
        l.redeemed = state.value("redeemed", l.redeemed);
        l.goods = state.value("goods", l.goods);
        l.announced = state.value("announced", l.announced);
        l.huntSteps = state.value("huntSteps", l.huntSteps);
        l.paid = state.value("paid", l.paid);
        lists_ = std::move(l);
    } catch (const nlohmann::json::exception&) {
        // A state file of another shape: the lists start anew.
    }
}

bool GameServer::listsReply(const Post& post, Reply& reply) {
    static const std::vector<std::string> kNames = {"CollectEvent/getEventList",
                                                    "CollectEvent/getEvent",
                                                    "CollectEvent/gainGoods",
                                                    "CollectEvent/redeemGoods",
                                                    "SecretChar",
                                                    "getActivityList",
                                                    "getGiftList",
                                                    "getGift",
                                                    "passMapLog",
                                                    "tapjoyLog",
                                                    "metapsLog",
                                                    "getCoin",
                                                    "getPoint"};
    // False leaves the post to the caller; from here on the result is true even when the reply is
    // a refusal. A name added to the list without a branch of its own below ends up in logReply.
    if (std::find(kNames.begin(), kNames.end(), post.name) == kNames.end()) return false;
    const auto it = accounts_.find(post.field("sid"));
    // The empty check matters because field() gives "" for an absent key: without it, a post with
    // no "said" would match an account that is bound to no sign-in.
    if (it == accounts_.end() || it->second.said.empty() || it->second.said != post.field("said")) {
        reply = fail("no such account for this sign-in");
        return true;
    }
    Account& a = it->second;
    if (post.name.rfind("CollectEvent/", 0) == 0 || post.name == "SecretChar")
        reply = eventReply(post, a);
    else if (post.name == "getActivityList")
        reply = result("Success", {{"Activity", lists_.activities}, {"Lottery", lists_.lotteries}});
    else if (post.name == "getGiftList" || post.name == "getGift")
        reply = giftReply(post, a);
    else
        reply = logReply(post, a);
    return true;
}

GameServer::Reply GameServer::eventReply(const Post& post, Account& a) {
    const std::string sid = post.field("sid");
    // Hunts belong to no event, so they are answered before the event lookup further down.
    if (post.name == "SecretChar") {
        const std::string charid = post.field("charid");
        // The number of steps in each hunt; 0 marks an id that has none. A missing or malformed
        // step reads as -1 and is refused by the same test.
        const int total = charid == "UC-40" || charid == "UC-38" ? 3 : charid == "UC-39" ? 1 : 0;
        const long long step = wholeOf(post.field("step"));
        if (total == 0 || step < 1 || step > total) return fail("no such hunt step");
        // A hunt not seen before starts at 0, so step 2 as the first report is refused. So is a
        // repeated step 2, since 3 is then expected.
        int& last = lists_.huntSteps[sid + "|" + charid];
        // Step 1 starts the hunt again; any other must follow the one before.
        if (step != 1 && step != last + 1) return fail("hunt step out of order");
        last = static_cast<int>(step);
        bool complete = false;
        // A character already owned isn't granted twice: the last step still succeeds, but with
        // "complete" "False" and no new update time. After a grant the counter returns to 0, so
        // the final step of a three-step hunt can't be repeated without starting over.
        if (step == total && !owns(a.record, "unlockchar", charid.substr(3))) {
            grant(a.record, charid);
            a.updateTime = tick();
            complete = true;
            last = 0;
        }
        return result("Success", {{"step", step}, {"complete", complete ? "True" : "False"}});
    }
    if (post.name == "CollectEvent/getEventList") {
        nlohmann::json list = nlohmann::json::array();
        // Each event is copied on purpose: the account's item count and "isRedeem" marks are
        // written into the copy, and "Gift" is erased from it, while the shared list must keep its
        // gifts for redeemGoods.
        for (nlohmann::json e : lists_.events) {
            const std::string id = idText(e.value("EventID", nlohmann::json()));
            const std::string key = sid + "|" + id;
            e["ItemCount"] = lists_.items.count(key) != 0 ? lists_.items[key] : 0;
            const auto& redeemed = lists_.redeemed[key];
            if (e.contains("AwardList") && e["AwardList"].is_array())
                for (nlohmann::json& award : e["AwardList"]) {
                    const std::string aid = idText(award.value("AwardID", nlohmann::json()));
                    award.erase("Gift");  // the server's own
                    if (std::find(redeemed.begin(), redeemed.end(), aid) != redeemed.end())
                        award["isRedeem"] = "1";
                }
            list.push_back(e);
        }
        return result("Success", {{"EventList", list}});
    }
    // The running collection event the post names.
    const std::string eventId = post.field("eventid");
    // Points into lists_.events, which stays put while the caller holds the lock. Of several
    // matching events the last one is used.
    const nlohmann::json* event = nullptr;
    for (const nlohmann::json& e : lists_.events)
        if (idText(e.value("EventID", nlohmann::json())) == eventId && e.value("EventType", 0) == 1)
            event = &e;
    if (event == nullptr) return fail("no such event");
    const std::string key = sid + "|" + eventId;
    long long& items = lists_.items[key];
    // The key has three parts, sid, event and game id, so one game played under two events has
    // separate collectibles in each.
    const std::string game = key + "|" + post.field("gameid");
    if (post.name == "CollectEvent/getEvent") {
        const std::string month = post.field("gametime").substr(0, 7);
        const long long map = wholeOf(post.field("mapid"));
        // A new game may reuse a game id within the same month; forgetting the announcement makes
        // the block below hand out collectibles again.
        if (post.field("newgame") == "1") lists_.announced.erase(game);
        // Repeating the request within a month gives what is left, not a fresh supply: map 0 of
        // the default event starts at 3, and after one gainGoods the answer is 2. A new month
        // overwrites the remainder instead of adding to it, and a map the event doesn't list gets
        // 0.
        if (lists_.announced.count(game) == 0 || lists_.announced[game] != month) {
            // A new game month: the map's days of the month are its collectibles.
            long long days = 0;
            for (const nlohmann::json& s : event->value("MapSets", nlohmann::json::array()))
                if (s.value("MapID", -1) == map && s.contains("GenerateDay"))
                    days = static_cast<long long>(s["GenerateDay"].size());
            lists_.goods[game] = days;
            lists_.announced[game] = month;
        }
        return result("Success", {{"GoodsNum", lists_.goods[game]}, {"ItemCount", items}});
    }
    if (post.name == "CollectEvent/gainGoods") {
        // A game never announced gets a fresh entry of 0 here, which the next test refuses. Items
        // are held in lists_ and not on the record, so a pick-up doesn't move the update time.
        long long& goods = lists_.goods[game];
        if (goods <= 0) return fail("no collectible left in this game");
        --goods;
        ++items;
        return result("Success", {{"addItemCount", 1}, {"GoodsNum", goods}, {"ItemCount", items}});
    }
    // redeemGoods: the cheapest award not redeemed that the items reach.
    auto& redeemed = lists_.redeemed[key];
    const nlohmann::json* best = nullptr;
    static const nlohmann::json kNone = nlohmann::json::array();
    const nlohmann::json& awards = event->contains("AwardList") ? (*event)["AwardList"] : kNone;
    // Items are a threshold and are not spent. With 12 items and the default awards, the first
    // call gives "13" (needs 3), the second "14" (needs 10), and the third fails because "15"
    // needs 30. On equal "ItemNum" the award listed first wins.
    for (const nlohmann::json& award : awards) {
        const std::string aid = idText(award.value("AwardID", nlohmann::json()));
        if (std::find(redeemed.begin(), redeemed.end(), aid) != redeemed.end()) continue;
        if (award.value("ItemNum", 0) > items) continue;
        if (best == nullptr || award.value("ItemNum", 0) < best->value("ItemNum", 0)) best = &award;
    }
    if (best == nullptr) return fail("nothing to redeem");
    const std::string aid = idText(best->value("AwardID", nlohmann::json()));
    redeemed.push_back(aid);
    grant(a.record, best->value("Gift", ""));
    // The new update time no longer equals the "utime" the device holds, so its next
    // downloadRecord is answered "D" and it fetches the record with the gift.
    a.updateTime = tick();
    return result("Success", {{"ItemCount", items}, {"AwardID", aid}});
}

GameServer::Reply GameServer::giftReply(const Post& post, Account& a) {
    const std::string sid = post.field("sid");
    // Seeding happens once per account. A list emptied by claims still has its entry, so the
    // default gifts don't come back.
    if (lists_.gifts.count(sid) == 0) lists_.gifts[sid] = lists_.defaultGifts;
    nlohmann::json& gifts = lists_.gifts[sid];
    if (post.name == "getGiftList") {
        nlohmann::json list = nlohmann::json::array();
        for (nlohmann::json g : gifts) {
            g.erase("Items");
            list.push_back(g);
        }
        return result("Success", {{"Gift", list}});
    }
    for (auto it = gifts.begin(); it != gifts.end(); ++it) {
        if (idText((*it).value("giftID", nlohmann::json())) != post.field("giftID") ||
            idText((*it).value("RecID", nlohmann::json())) != post.field("RecID"))
            continue;
        // The gift text is read before the erase, which invalidates the iterator; the return that
        // follows keeps the loop from using it again.
        grant(a.record, (*it).value("Items", ""));
        gifts.erase(it);
        a.updateTime = tick();
        return result("Success");
    }
    return fail("no such gift, or claimed already");
}

GameServer::Reply GameServer::logReply(const Post& post, Account& a) {
    const std::string sid = post.field("sid");
    // Reads the record at each call, so the reply built at the end shows the balance after the
    // payout.
    const auto balance = [&a] {
        return std::max(0LL, wholeOf(a.record.count("coin") != 0 ? a.record["coin"] : "0"));
    };
    if (post.name == "getCoin" || post.name == "getPoint")
        // No offer wall reports to this server: nothing is earned.
        return result(
            "Success",
            {{"earnCoin", 0}, {"Coin", balance()}, {"UpdateTime", std::to_string(a.updateTime)}});
    // With exceptions turned off, bad JSON or an absent field gives a discarded value, which the
    // array test turns into "Fail".
    const nlohmann::json list = nlohmann::json::parse(post.field("Record"), nullptr, false);
    if (!list.is_array()) return fail("Record is not a list");
    nlohmann::json items = nlohmann::json::array();
    long long earned = 0;
    for (const nlohmann::json& e : list) {
        // An entry without a text title has nothing to be acknowledged by and is left out of the
        // answer; the rest of the batch goes on.
        if (!e.is_object() || !e.contains("title") || !e["title"].is_string()) continue;
        const std::string title = e["title"].get<std::string>();
        const std::string key = sid + "|" + title;
        long long earn = 0;
        // The key doesn't include the log's name, so a title is used up for all logs at once. A
        // title seen before, even earlier in this same batch, is acknowledged again with 0 coins.
        if (lists_.paid.count(key) == 0) {
            if (post.name == "passMapLog") {
                // A plausible win: a title of four numbers and figures in range.
                int parts = 0;
                bool numbers = true;
                std::size_t start = 0;
                // The "<=" lets a trailing slash count as one more, empty part, which then fails
                // the number test. "-1" is accepted by its exact text because wholeOf uses -1 for
                // failure; "1/0/-1/4" passes.
                while (start <= title.size()) {
                    std::size_t slash = title.find('/', start);
                    if (slash == std::string::npos) slash = title.size();
                    const std::string part = title.substr(start, slash - start);
                    numbers = numbers && (part == "-1" || wholeOf(part) >= 0);
                    ++parts;
                    start = slash + 1;
                }
                const long long months = wholeOf(e.value("data", ""));
                const long long property = wholeOf(e.value("data1", ""));
                // Unreadable figures are -1 and fall outside these ranges. The pay grows by 10 a
                // month up to 50 months: 12 months earn 620, and 50 or more earn 1000.
                if (parts == 4 && numbers && months >= 1 && months <= 1200 && property >= 0 &&
                    property <= 1'000'000'000'000LL)
                    earn = 500 + 10 * std::min(months, 50LL);
            }
            // Recorded even when it is 0, so a title refused as implausible can't be sent again
            // with better figures.
            lists_.paid[key] = earn;
            earned += earn;
        }
        nlohmann::json item = {{"receipt", title}, {"earnCoin", earn}};
        if (post.name == "passMapLog") item["rate"] = 1.5;
        items.push_back(item);
    }
    // A batch that pays nothing leaves the update time alone, so the device's copy of the record
    // still counts as current.
    if (earned > 0) {
        a.record["coin"] = std::to_string(balance() + earned);
        a.updateTime = tick();
    }
    return result(
        "Success",
        {{"Item", items}, {"Coin", balance()}, {"UpdateTime", std::to_string(a.updateTime)}});
}

}  // namespace test
