// GameServer: the shop list, purchases, item uses, the daily check-in and the advert
// rewards of the loopback game server (see GameServer.h).

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

#include "GameServer.h"

namespace test {

namespace {

// One day in milliseconds. Dividing an epoch time by it gives a day number, so the daily limits
// turn over at midnight UTC.
constexpr long long kDay = 86'400'000;
constexpr long long kIntMax = INT_MAX;

// For requests rejected outright. A purchase the shop turns down is answered differently, through
// refuse in buyItem.
GameServer::Reply fail(const std::string& why) {
    return GameServer::result("Fail", {{"Description", why}});
}

// A record list "id@n,id@n" as ordered pairs, and back.
using Counts = std::vector<std::pair<std::string, long long>>;
// Keeps order and duplicates: "DO@3,DE@3" gives DO 3, then DE 3. An entry without '@' is dropped,
// so it is gone once the list is written back.
Counts parseCounts(const std::string& data) {
    Counts out;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t comma = data.find(',', start);
        if (comma == std::string::npos) comma = data.size();
        const std::string item = data.substr(start, comma - start);
        const std::size_t at = item.find('@');
        if (at != std::string::npos) {
            long long n = 0;
            try {
                // stoll throws when there is no number or it is out of range; such an entry stays
                // in the list with a count of 0.
                n = std::stoll(item.substr(at + 1));
            } catch (...) {
                n = 0;
            }
            out.emplace_back(item.substr(0, at), n);
        }
        start = comma + 1;
    }
    return out;
}
// Zero counts are written too, so a used-up item stays in the record as "DO@0".
std::string writeCounts(const Counts& counts) {
    std::string out;
    for (const auto& [id, n] : counts)
        out += (out.empty() ? "" : ",") + id + "@" + std::to_string(n);
    return out;
}
// Adds a missing id with count 0 and returns a reference into the vector. A later call may grow
// the vector and leave that reference dangling, so finish with one before asking for the next.
long long& countOf(Counts& counts, const std::string& id) {
    for (auto& [k, n] : counts)
        if (k == id) return n;
    counts.emplace_back(id, 0);
    return counts.back().second;
}

// Accepts digits only, so a sign, a blank or a decimal point gives def. The limit of 12 digits
// keeps stoll from throwing and leaves room to add amounts in a long long.
long long whole(const std::string& text, long long def = -1) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 12)
        return def;
    return std::stoll(text);
}

long long balance(GameServer::Account& a, const char* type) {
    // Looks with count first, because operator[] alone would create an empty record just by
    // reading.
    return std::max(0LL, whole(a.record.count(type) != 0 ? a.record[type] : "0", 0));
}

// Adds n of an item id to the record; the new count (a balance for coins).
long long addItem(GameServer::Account& a, const std::string& id, long long n) {
    // Rewrites the whole list with the count capped at max; anything above the cap is lost. With 4
    // tickets, a grant of 3 under the cap of 5 leaves 5. A cap of 1 makes the entry a plain
    // "owned" mark, so granting it again changes nothing.
    const auto add = [&](const char* type, const std::string& key, long long max) {
        Counts c = parseCounts(a.record[type]);
        long long& v = countOf(c, key);
        v = std::min(max, v + n);
        const long long out = v;
        a.record[type] = writeCounts(c);
        return out;
    };
    // Only the first '-' splits: "SC-B-7" becomes kind SC and key "B-7". An id without '-' is all
    // kind, with an empty rest.
    const std::size_t dash = id.find('-');
    const std::string kind = id.substr(0, dash);
    const std::string rest = dash == std::string::npos ? "" : id.substr(dash + 1);
    if (kind == "R" && rest.empty()) {
        const long long v = std::min(kIntMax, balance(a, "coin") + n);
        a.record["coin"] = std::to_string(v);
        return v;
    }
    if (kind == "UC") return add("unlockchar", rest, 1);
    if (kind == "SC") return add("suit", rest, 1);
    if (kind == "VH") return add("vehicle", rest, 1);
    if (kind == "M") return add("ticket", rest, 5);
    if (kind == "C") return add("consumercard", rest, kIntMax);
    // The pack size is cut off, so "TL-DO-1" and "TL-DO-10" both count under "DO". consumeItem
    // uses all that follows the first '-', so a use has to name "TL-DO" to reach this count.
    if (kind == "TL") return add("tools", rest.substr(0, rest.find('-')), kIntMax);
    return 0;  // a gift box "R-<letter>": its content is not modelled
}

}  // namespace

void GameServer::setShopItems(std::vector<ShopItem> items) {
    std::lock_guard<std::mutex> lock(mutex_);
    shopItems_ = std::move(items);
}
void GameServer::setServerNow(long long ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    serverNow_ = ms;
}
// A set time of 0 means the system clock. It takes no lock, so code already holding mutex_ can
// call it.
long long GameServer::serverNow() const {
    if (serverNow_ != 0) return serverNow_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
void GameServer::setDailyAwards(std::vector<std::string> awards) {
    std::lock_guard<std::mutex> lock(mutex_);
    dailyAwards_ = std::move(awards);
}
void GameServer::setDailyAdGift(std::string gift) {
    std::lock_guard<std::mutex> lock(mutex_);
    dailyAdGift_ = std::move(gift);
}
// Type "T" pays tokens and any other type pays coins. With perDay at 0 or below, every advert
// reward is refused.
void GameServer::setAdReward(int amount, std::string type, int perDay) {
    std::lock_guard<std::mutex> lock(mutex_);
    adAmount_ = amount;
    adType_ = std::move(type);
    adsPerDay_ = perDay;
}
void GameServer::setNewAccountTools(std::string data) {
    std::lock_guard<std::mutex> lock(mutex_);
    newAccountTools_ = std::move(data);
}

// Each setter locks mutex_ for itself, so this must not be called with the mutex held. The sale
// window is fixed from the time of this call and does not move with a later setServerNow.
void GameServer::useDefaultContent() {
    const long long now = serverNow();
    // A price of "0" means not sold in that currency; a sale price of "0" means the normal price
    // holds during the sale.
    setShopItems({
        {"TL-DO-1", 0, 0, "2", "2000", "0", "0"},
        {"TL-DE-1", 0, 0, "2", "2000", "0", "0"},
        {"C-5", now - kDay, now + 7 * kDay, "1", "500", "0", "250"},  // the sale running
        {"M-3", 0, 0, "30", "0", "0", "0"},
        {"UC-12", 0, 0, "100", "0", "0", "0"},
        {"SC-B-7", 0, 0, "60", "0", "0", "0"},
        {"R-300000", 0, 0, "50", "0", "0", "0"},
    });
    // Entries are read by grantGift as id, 'x', count: "Rx500" is 500 coins. The last one,
    // "R-ax1", is reported as a gift but adds nothing to the record.
    setDailyAwards({"Rx500", "TL-DOx1", "C-5x2", "Rx1000", "TL-DEx1", "M-3x1", "R-ax1"});
    setDailyAdGift("Rx300");
    setAdReward(500, "R", 2);
    setNewAccountTools("DO@3,DE@3");
}

// Refused orders sit in the same map with a status code, so only those with an empty Status count
// as charged. A repeated order id has one entry and counts once.
std::size_t GameServer::charges(const std::string& sid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = orders_.find(sid);
    std::size_t n = 0;
    if (it != orders_.end())
        for (const auto& [id, reply] : it->second)
            n += reply.value("Status", std::string()).empty() ? 1 : 0;
    return n;
}

// Sums what was really taken from the stock, which can be less than the uses asked for.
std::size_t GameServer::usesSpent(const std::string& sid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = spent_.find(sid);
    std::size_t n = 0;
    if (it != spent_.end())
        for (const auto& [id, uses] : it->second) n += static_cast<std::size_t>(uses);
    return n;
}

void GameServer::grantGift(Account& a, const std::string& gift) {
    std::size_t start = 0;
    while (start < gift.size()) {
        std::size_t comma = gift.find(',', start);
        if (comma == std::string::npos) comma = gift.size();
        const std::string entry = gift.substr(start, comma - start);
        // The first 'x' ends the id, so an id must not contain a small x. "C-5x2" gives two of
        // C-5; a missing or unreadable count gives one.
        const std::size_t x = entry.find('x');
        const std::string id = entry.substr(0, x);
        const long long n = x == std::string::npos ? 1 : whole(entry.substr(x + 1), 1);
        addItem(a, id, n);
        start = comma + 1;
    }
}

// Returns nullopt for a request name it does not handle, and a reply for every name it does. It
// takes no lock although it changes state the setters guard, so it needs its caller to hold
// mutex_.
std::optional<GameServer::Reply> GameServer::shopReply(const Post& post) {
    static const char* const kNames[] = {"getStoreList", "buyItem",          "consumeItem",
                                         "getTicket",    "getDailyAdReward", "getADReward"};
    if (std::find(std::begin(kNames), std::end(kNames), post.name) == std::end(kNames))
        return std::nullopt;
    const std::string sid = post.field("sid");
    const auto it = accounts_.find(sid);
    // An account whose stored said is empty is turned away even if the post's is empty too;
    // comparing the two alone would let that through.
    if (it == accounts_.end() || it->second.said.empty() || it->second.said != post.field("said"))
        return fail("no such account for this sign-in");
    Account& a = it->second;
    // Read once, so the sale check, the day number and the NowTime sent back agree within one
    // reply.
    const long long now = serverNow();
    const long long today = now / kDay;

    if (post.name == "getStoreList") {
        // Sale prices are listed whether or not the sale is running; NowTime goes along so they
        // can be set against StartTime and EndTime.
        nlohmann::json items = nlohmann::json::array();
        for (const ShopItem& item : shopItems_)
            items.push_back({{"ItemID", item.id},
                             {"StartTime", std::to_string(item.start)},
                             {"EndTime", std::to_string(item.end)},
                             {"Token", item.token},
                             {"Coin", item.coin},
                             {"TokenD", item.tokenD},
                             {"CoinD", item.coinD}});
        return result("Success", {{"Item", items}, {"NowTime", std::to_string(now)}});
    }

    if (post.name == "buyItem") {
        const std::string itemid = post.field("itemid");
        const std::string payway = post.field("payway");
        const std::string orderid = post.field("orderid");
        // An order id is the account's own: "<sid>-<item id>-<ms>".
        if (orderid.rfind(sid + "-" + itemid + "-", 0) != 0)
            return fail("not this account's order");
        auto& orders = orders_[sid];
        // A repeated order gets its first answer again and is not charged twice. This holds for
        // refusals too: after NOMONEY, the same order id stays refused even once the balance would
        // do, and a new id is needed.
        if (const auto done = orders.find(orderid); done != orders.end()) return json(done->second);
        // A refusal still has Result "Success"; the reason is in Status. It is stored under the
        // order id, unlike the answers from fail.
        const auto refuse = [&](const std::string& status, const std::string& msg) {
            nlohmann::json r = {{"Result", "Success"},
                                {"OrderID", orderid},
                                {"ItemID", itemid},
                                {"Status", status},
                                {"Msg", msg}};
            orders[orderid] = r;
            return json(r);
        };
        const auto item = std::find_if(shopItems_.begin(), shopItems_.end(),
                                       [&](const ShopItem& i) { return i.id == itemid; });
        if (item == shopItems_.end())
            return refuse("NOITEM", "無此商品,无此商品,Not on sale,販売なし");
        // Both ends of the window count as sale time. An item with 0 for both is never on sale at
        // a real clock time.
        const bool sale = item->start <= now && now <= item->end;
        const std::string& saleText = payway == "T" ? item->tokenD : item->coinD;
        const std::string& normal = payway == "T" ? item->token : item->coin;
        // For C-5 in its sale, coins cost 250, while tokens stay at the normal 1 because their
        // sale price is "0". A price that cannot be read becomes 0 and is refused as NOPAY below.
        long long price = whole(sale && saleText != "0" ? saleText : normal, 0);
        if ((payway != "T" && payway != "R") || price <= 0)
            return refuse("NOPAY", "不可購買,不可购买,Not for sale that way,購入不可");
        const char* currency = payway == "T" ? "token" : "coin";
        const long long have = balance(a, currency);
        if (have < price) return refuse("NOMONEY", "餘額不足,余额不足,Not enough,残高不足");
        const std::string kind = itemid.substr(0, itemid.find('-'));
        // These are owned at most once. Without this check the buyer would pay and addItem's cap
        // of 1 would add nothing. The counts here are a copy and are not written back.
        if ((kind == "UC" || kind == "SC" || kind == "VH")) {
            const std::string rest = itemid.substr(itemid.find('-') + 1);
            const char* type = kind == "UC" ? "unlockchar" : kind == "SC" ? "suit" : "vehicle";
            Counts c = parseCounts(a.record[type]);
            if (countOf(c, rest) >= 1)
                return refuse("OWNED", "已擁有,已拥有,Owned already,所持済み");
        }
        // The charge comes before the grant: have was read earlier, so storing have - price
        // afterwards would wipe out coins that a coin pack had just added.
        a.record[currency] = std::to_string(have - price);
        long long itemNum = 0;
        if (kind == "R") {
            // The amount is part of the id: "R-300000" adds 300000 to the coins, and itemNum is
            // then the new coin balance.
            itemNum = addItem(a, "R", whole(itemid.substr(2), 0));
        } else if (kind == "TL") {
            // Position 6 is where the pack size starts after a two-letter tool key: "TL-DO-10"
            // gives 10, "TL-DO-1" gives 1.
            itemNum = addItem(a, itemid, itemid.size() > 6 && itemid.substr(6) == "10" ? 10 : 1);
        } else {
            itemNum = addItem(a, itemid, 1);
        }
        a.updateTime = tick();
        nlohmann::json r = {{"Result", "Success"},
                            {"OrderID", orderid},
                            {"ItemID", itemid},
                            {"Status", ""},
                            {"Msg", ""},
                            {"Token", std::to_string(balance(a, "token"))},
                            {"Coin", std::to_string(balance(a, "coin"))},
                            {"ItemNum", std::to_string(itemNum)},
                            {"UpdateTime", std::to_string(a.updateTime)}};
        // Stored so that a repeat returns the same balances and UpdateTime, and so that charges
        // can count it.
        orders[orderid] = r;
        return json(r);
    }

    if (post.name == "consumeItem") {
        // With exceptions turned off, broken JSON yields a discarded value, which is not an array
        // and so ends in the same Fail.
        const nlohmann::json uses = nlohmann::json::parse(post.field("Record"), nullptr, false);
        if (!uses.is_array()) return fail("Record is not a list");
        auto& spent = spent_[sid];
        std::vector<std::pair<std::string, long long>> recorded;  // item id -> uses, in order
        // Uses are applied one by one, so a Fail on a later entry leaves the earlier ones spent.
        // Their order ids are remembered, so sending the list again does not spend them twice.
        for (const nlohmann::json& e : uses) {
            if (!e.is_object()) return fail("malformed use");
            const std::string itemid = e.value("itemid", "");
            const std::string orderid = e.value("orderid", "");
            const long long n = whole(e.value("itemnum", ""), 0);
            // The order id must begin with this account and this item, and the count must be a
            // positive whole number.
            if (orderid.rfind(sid + "-" + itemid + "-", 0) != 0 || n <= 0)
                return fail("not this account's use");
            const std::string kind = itemid.substr(0, itemid.find('-'));
            const std::string rest = itemid.substr(itemid.find('-') + 1);
            const char* type = kind == "C" ? "consumercard" : kind == "TL" ? "tools" : nullptr;
            if (type == nullptr) return fail("not a consumable");
            long long done = 0;
            if (const auto old = spent.find(orderid); old != spent.end()) {
                done = old->second;  // spent already: reported again, not spent twice
            } else {
                Counts c = parseCounts(a.record[type]);
                long long& have = countOf(c, rest);
                // Never takes more than is there: with 3 left, a use of 5 spends 3 and leaves 0.
                // The amount taken is what is remembered for the order, even when it is 0.
                done = std::min(have, n);
                have -= done;
                a.record[type] = writeCounts(c);
                spent[orderid] = done;
            }
            bool merged = false;
            // Uses of the same item are added into one line, replayed ones included, in order of
            // first appearance.
            for (auto& [id, total] : recorded)
                if (id == itemid) total += done, merged = true;
            if (!merged) recorded.emplace_back(itemid, done);
        }
        nlohmann::json items = nlohmann::json::array();
        for (const auto& [itemid, done] : recorded) {
            const std::string kind = itemid.substr(0, itemid.find('-'));
            // Read only after all uses are applied, so the count under the item's own id is what
            // remains. Two single uses of "TL-DO" from a stock of 3 give num 2 and "TL-DO" 1.
            Counts c = parseCounts(a.record[kind == "C" ? "consumercard" : "tools"]);
            items.push_back({{"itemid", itemid},
                             {"receipt", "num"},
                             {"num", done},
                             {itemid, countOf(c, itemid.substr(itemid.find('-') + 1))}});
        }
        a.updateTime = tick();
        return result("Success", {{"Item", items}, {"UpdateTime", std::to_string(a.updateTime)}});
    }

    if (post.name == "getTicket") {
        DailyState& d = daily_[sid];
        nlohmann::json awards = nlohmann::json::object();
        for (std::size_t i = 0; i < dailyAwards_.size() && i < 7; ++i)
            awards["day" + std::to_string(i)] = dailyAwards_[i];
        std::string gift;
        // When nothing is granted, Day shows the slot granted last, or 0 before the first
        // check-in.
        std::size_t day = d.nextSlot == 0 ? 0 : d.nextSlot - 1;
        if (!dailyAwards_.empty() && d.lastDay != today) {
            // nextSlot is kept as the granted slot plus one, so after the seventh award it is 7
            // and 7 % 7 starts again at slot 0. Missed days do not reset the row, and the modulo
            // also keeps the index valid if a shorter list is set.
            day = d.nextSlot % std::min<std::size_t>(dailyAwards_.size(), 7);
            gift = dailyAwards_[day];
            grantGift(a, gift);
            d.lastDay = today;
            d.nextSlot = day + 1;
            a.updateTime = tick();
        }
        nlohmann::json reply = {{"Result", "Success"},
                                {"Gift", gift},
                                {"NowTime", std::to_string(now)},
                                {"UpdateTime", std::to_string(a.updateTime)}};
        if (!dailyAwards_.empty()) {
            reply["Awards"] = awards;
            reply["Day"] = day;
        }
        return json(reply);
    }

    if (post.name == "getDailyAdReward") {
        DailyState& d = daily_[sid];
        std::string gift;
        // A second request on the same day still succeeds, but with an empty Gift and no new
        // update time.
        if (!dailyAdGift_.empty() && d.adGiftDay != today) {
            gift = dailyAdGift_;
            grantGift(a, gift);
            d.adGiftDay = today;
            a.updateTime = tick();
        }
        return result("Success", {{"Gift", gift}});
    }

    // getADReward: limited per account and day, whatever the device says it watched.
    DailyState& d = daily_[sid];
    if (d.adDay != today) {
        d.adDay = today;
        d.adsToday = 0;
    }
    // Checked before counting, so a refusal does not raise the counter. With a limit of 2, the
    // third request of the day fails.
    if (d.adsToday >= adsPerDay_) return fail("advert rewards used up for today");
    ++d.adsToday;
    const char* currency = adType_ == "T" ? "token" : "coin";
    // Written to the balance directly, since addItem has no item kind for tokens.
    const long long v = std::min(kIntMax, balance(a, currency) + adAmount_);
    a.record[currency] = std::to_string(v);
    a.updateTime = tick();
    return result(
        "Success",
        {{"RewardNum", adAmount_}, {"RewardType", adType_}, {"Balance", std::to_string(v)}});
}

}  // namespace test
