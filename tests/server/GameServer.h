#pragma once
// GameServer: a loopback game server for the online flows' tests. cpp-httplib on
// 127.0.0.1 and a port the system picks, on its own thread; it speaks the game's wire
// protocol (URL-encoded form posts to <base>/DalbrixVorn/<name>, notices under
// <base>/DalbrixVornAndroid/) with in-memory state, logs every post with its ordered,
// decoded form fields, and can be told, per request name, how to answer next: a JSON
// object (any "Result"), a JSON array, a body that is not JSON, an HTTP error status, a
// dropped connection, a late reply, or no answer at all.
//
//   test::GameServer server;                       // listening
//   app.config.gameServer = server.base();
//   server.script("getVersion", test::GameServer::result("Update"));
//   ... server.count("getVersion"), server.posts()[0].fields ...
//
// A request with nothing scripted gets the model's answer: notices "Notice" "0", the
// version "Success", and the account model:
//   - accounts keyed by "sid", each with a record (type -> data text), four slot texts, an
//     update time and the sign-in id ("said") bound to it (one account per sign-in id);
//   - "checkLogin" derives its "Status" from the device's account id and the sign-in id:
//     no (known) device id: "Login_NoClientSID" when the sign-in has an account, else
//     "CreateNew_Normal" (a new account); a device id bound to this sign-in: "Login_Normal";
//     bound to none: "CreateNew_UnBind" (a new account); bound to another sign-in:
//     "Login_DifferentSID" when this sign-in has an account, else "LogoutOrNew";
//   - "downloadRecord" answers the record with "UpdateTime", "NowTime" and "action": "U"
//     (the device may upload) for an account without a record yet or a device whose
//     "utime" is the account's update time, "D" otherwise;
//   - "uploadRecord" merges only the types it is sent, from a record list that decodes
//     whole; the account's own ledger decides the tokens: a device record is taken whole
//     only by an account that has none yet, else a token count other than the ledger's
//     is refused with "DTOKEN" and nothing changes;
//   - "getSID" makes a new account for the sign-in; the two transfer requests move the
//     binding of a record from one sign-in id to another, and the move's 50-token gift
//     goes on the server's ledger;
//   - strict mode: "checkLogin", "getSID" and the transfer requests need an "idtoken" the
//     server issued for that sign-in id (issueToken), else "Fail".
// A model-answered request whose account is unknown, or whose fields are malformed,
// gets "Fail".

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

class GameServer {
public:
    struct Post {
        std::string path;                                         // "/DalbrixVorn/getVersion"
        std::string name;                                         // "getVersion"
        std::vector<std::pair<std::string, std::string>> fields;  // in the order sent
        std::string field(const std::string& key) const;          // "" when absent
    };

    enum class Kind { Body, Status, Drop, Never, Late };
    struct Reply {
        Kind kind = Kind::Body;
        std::string body;
        int status = 200;
        int delayMillis = 0;  // Late: real time before the answer
    };

    static Reply json(const nlohmann::json& object);  // 200 with the JSON
    static Reply result(const std::string& verdict,
                        nlohmann::json extra = nlohmann::json::object());
    static Reply array();                                         // a JSON array
    static Reply notJson();                                       // "<html>...</html>"
    static Reply status(int code);                                // an HTTP error
    static Reply drop();                                          // promises more, sends less
    static Reply never();                                         // no answer until release
    static Reply late(int millis, const nlohmann::json& object);  // the reply, after a while

    GameServer();
    explicit GameServer(int port, const std::string& host = "127.0.0.1");  // 0: any port
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    std::string base() const;                           // "http://127.0.0.1:<port>/"
    void script(const std::string& name, Reply reply);  // queued: one reply per post
    std::vector<Post> posts() const;
    std::size_t count(const std::string& name) const;
    void releaseHeld();  // answers every post held by never() (with an HTTP 503)

    // The account model.
    struct Account {
        std::string said;                           // the bound sign-in id; "" none
        std::map<std::string, std::string> record;  // "type" -> "data"
        std::map<std::string, std::string> slots;   // "data_00".."data_03"
        long long updateTime = 0;                   // 0: no record yet
    };
    // Slot texts uploaded per sid ("data_00".."data_03").
    std::map<std::string, std::string> slots(const std::string& sid) const;
    std::map<std::string, Account> accounts() const;
    // Adds an account bound to the sign-in id (with its record types), giving its sid.
    std::string addAccount(const std::string& said, std::map<std::string, std::string> record,
                           long long updateTime = 1767225600000);
    void setSlots(const std::string& sid, std::map<std::string, std::string> slots);
    void setStrict(bool on);
    std::string issueToken(const std::string& said);  // a valid identity token for said
    // The whole model as JSON, and back (the program's --state file).
    nlohmann::json saveState() const;
    void loadState(const nlohmann::json& state);
    // Called after every post, outside the lock (the program prints and saves there).
    void setOnPost(std::function<void(const Post&)> onPost);
    int port() const { return port_; }

private:
    void handle(const httplib::Request& req, httplib::Response& res, const std::string& name,
                const std::string& path);
    Reply modelReply(const Post& post);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable held_;
    bool release_ = false;
    std::map<std::string, std::deque<Reply>> scripts_;
    std::vector<Post> posts_;
    std::string newAccount(const std::string& said);  // under the lock
    Reply recordReply(const Post& post);
    Reply transferReply(const Post& post);
    bool proved(const Post& post, const std::string& said) const;
    long long tick();  // the model's clock: one second per change

    std::map<std::string, Account> accounts_;    // sid -> account
    std::map<std::string, std::string> tokens_;  // idtoken -> said
    bool strict_ = false;
    long long clock_ = 1767225600000;
    int nextSid_ = 1;
    std::function<void(const Post&)> onPost_;

    // ---- Events, activities, gifts and logs (GameServer_lists.cpp) ------------------------
    // The server's side of the collection events, the mail and gift boxes and the earn logs.
    // The device's reports are judged here, not taken as told:
    //   - "CollectEvent/getEvent" gives a game its collectibles ("GoodsNum") once per game
    //     and game month; "gainGoods" pays one item per collectible the game still has, so
    //     a pick-up reported twice or for a game never announced is refused;
    //   - "redeemGoods" picks the award itself (the cheapest one not redeemed whose
    //     "ItemNum" the account's items reach) and puts its gift on the record;
    //   - "SecretChar" takes a hunt's steps only in order, one each, and grants the
    //     character on the last;
    //   - "getGift" pays a gift once ("giftID" and "RecID"), then drops it from the list;
    //   - the logs are acknowledged by "title"; a title is paid once, and a game-over log
    //     whose figures are implausible is acknowledged with 0 coins;
    //   - every grant changes the account's record and its update time.
    // Default content: one collection event running on maps 0 and 3, an activity of each
    // kind and a lottery, and two gifts for every account.
public:
    // Replaces the event list (the "EventList" array as the server sends it).
    void setEvents(nlohmann::json events);
    // Replaces the activities and lotteries ("Activity", "Lottery").
    void setActivities(nlohmann::json activities, nlohmann::json lotteries);
    // Gives the account a gift: {"giftID", "RecID", "Name", "Msg"} and the server's own
    // "Items" (a gift text, "C-26x2,R-500x1").
    void addGift(const std::string& sid, nlohmann::json gift);
    // The collection items of the account in the event.
    long long eventItems(const std::string& sid, const std::string& eventId) const;
    void setEventItems(const std::string& sid, const std::string& eventId, long long items);
    // How many titles of that log were paid for the account, and the coins paid.
    std::size_t paidLogs(const std::string& sid) const;
    long long paidCoins(const std::string& sid) const;

private:
    struct Lists {
        nlohmann::json events = nlohmann::json::array();
        nlohmann::json activities = nlohmann::json::array();
        nlohmann::json lotteries = nlohmann::json::array();
        nlohmann::json defaultGifts = nlohmann::json::array();
        std::map<std::string, nlohmann::json> gifts;  // sid -> its gift list (once seeded)
        std::map<std::string, long long> items;       // sid + "|" + event -> items
        std::map<std::string, std::vector<std::string>> redeemed;  // sid + "|" + event
        std::map<std::string, long long> goods;        // sid + "|" + game id -> collectibles left
        std::map<std::string, std::string> announced;  // sid + "|" + game id -> game month
        std::map<std::string, int> huntSteps;          // sid + "|" + charid -> last step
        std::map<std::string, long long> paid;         // sid + "|" + title -> coins paid
    };
    static Lists defaultLists();
    nlohmann::json listsState() const;                 // under the lock: the saved part
    void loadListsState(const nlohmann::json& state);  // under the lock
    bool listsReply(const Post& post, Reply& reply);   // under the lock; false: not a list name
    Reply eventReply(const Post& post, Account& a);
    Reply giftReply(const Post& post, Account& a);
    Reply logReply(const Post& post, Account& a);
    Lists lists_ = defaultLists();

public:
    // ---- The shop, purchases and uses, the daily check-in, advert rewards --------------------
    // (GameServer_shop.cpp) The server prices every purchase from its own list and keeps the
    // balances on the account's record; it carries out an order id once ("buyItem" answers a
    // resend with the first answer), spends a use's order id once ("consumeItem"), grants
    // one daily gift per account and server day, and limits advert rewards per account and
    // day. Every change of owned items changes the account's record and its update time.
    struct ShopItem {
        std::string id;       // "C-5", "TL-DO-1", "UC-12", ...
        long long start = 0;  // the sale window, server clock (ms)
        long long end = 0;
        std::string token = "0", coin = "0";    // prices; "0": not offered that way
        std::string tokenD = "0", coinD = "0";  // sale prices
    };
    void setShopItems(std::vector<ShopItem> items);
    // The clock of the sale windows, "NowTime" and the days (ms); 0: the system clock.
    void setServerNow(long long ms);
    long long serverNow() const;
    void setDailyAwards(std::vector<std::string> awards);  // a gift text per board day
    void setDailyAdGift(std::string gift);                 // the board's advert gift
    void setAdReward(int amount, std::string type, int perDay);
    void setNewAccountTools(std::string data);  // "tools" data of every new account
    void useDefaultContent();                   // the program's small content
    // Orders carried out (each charged once) and uses spent, per account.
    std::size_t charges(const std::string& sid) const;
    std::size_t usesSpent(const std::string& sid) const;

private:
    std::optional<Reply> shopReply(const Post& post);  // under the lock; none: not a shop name
    void grantGift(Account& a, const std::string& gift);
    struct DailyState {
        long long lastDay = -1;  // server day of the last check-in gift
        std::size_t nextSlot = 0;
        long long adGiftDay = -1;
        long long adDay = -1;
        int adsToday = 0;
    };
    std::vector<ShopItem> shopItems_;
    long long serverNow_ = 0;
    std::vector<std::string> dailyAwards_;
    std::string dailyAdGift_;
    int adAmount_ = 500;
    std::string adType_ = "R";
    int adsPerDay_ = 2;
    std::string newAccountTools_;
    std::map<std::string, DailyState> daily_;                              // sid -> state
    std::map<std::string, std::map<std::string, nlohmann::json>> orders_;  // sid -> id -> reply
    std::map<std::string, std::map<std::string, long long>> spent_;        // sid -> id -> uses
};

}  // namespace test
