#pragma once
// Globals: the online component. One behaviour on the play object that runs every
// exchange with the game server as a step sequence of its own and keeps the online state
// in static fields.
//
// Requests (Globals_request.cpp): doHttpRequest posts one form to the server base plus
// the request name, at most two attempts, each under its own time-out (30 s; 3 s in a
// development run), and reads the reply's "Result". Only one request is in flight at a
// time. Each request keeps its own outcome (Request); the statics isDoing, isTimeOut,
// requestResult, jsonObj1 and _request describe the request last accepted, so a late
// reply of a request that has been superseded only reaches its own record, never the
// statics of a newer one. A request refused because another is in flight ends at once
// with requestResult false and an empty jsonObj1. An attempt's end (reply, transport
// error) clears its own in-flight mark and its own time-out.
//
// Start-up (Globals.cpp): when made, it loads the kept login times, shows the busy box,
// fetches the notices, runs the version check, fills the graphics-pack table and resumes
// the root controller's paused target (the loading screen's pack check).
//
// Nothing here logs a form, a reply body or an account id.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Json.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/FormData.h"

namespace game {

class Globals : public engine::Behaviour {
    ENGINE_BEHAVIOUR(Globals, engine::Behaviour)

public:
    // The outcome of one request: what its waiter reads.
    struct Request {
        std::string name;
        engine::FormData form;
        std::uint64_t serial = 0;  // unique per request of the run
        int attempts = 0;          // 0..2; raised by 5 to end early
        double timeout = 30;
        int armed = 0;  // the attempt whose time-out is armed, 0 when none
        std::uint64_t exchange = 0;
        bool inFlight = false;
        bool abandoned = false;  // ended by its time-out: a late reply is not read
        bool timedOut = false;
        bool result = false;   // "Result" was "Success"
        bool refused = false;  // another request was in flight: nothing was sent
        bool ended = false;
        nlohmann::json reply = nlohmann::json::object();  // the last JSON object received
    };

    // What request_Notice is asked to do afterwards.
    struct NoticeInfo {
        std::optional<std::string> next;  // a step sequence of Globals to start, by name
        bool closedialog = false;         // close the busy box when no next is given
    };

    static Globals* _Globals;
    static Globals* delegates() { return _Globals; }
    static void create();  // adds the component to the play object when there is none

    // Shared state (reset with every runtime).
    static bool awaked;       // the sign-in has been started for this component
    static bool isOKVersion;  // the version check has ended
    static std::map<std::string, std::string, std::less<>> versions_table;  // pack -> tag
    static bool isDoing;
    static bool isTimeOut;
    static bool requestResult;
    static nlohmann::json jsonObj1;
    static std::string _request;
    // Server bases, from the app's settings: the game server's "DalbrixVorn/" folder and
    // the file server's "DalbrixVornAndroid/" folder. Empty: offline.
    static std::string urlBase;
    static std::string urlNotice;
    // Sets both bases from the configured addresses (the notice base falls back to the
    // game server's host when no file server is set).
    static void setServers(const std::string& gameServer, const std::string& fileServer);
    // An https address, or a plain-http one whose host is 127.0.0.1, [::1] or localhost.
    // setServers refuses any other game server address (logged) and the game plays offline.
    static bool acceptedServer(std::string_view address);

    int testmode = 1;

    // ---- Requests (Globals_request.cpp) --------------------------------------------------
    engine::Task<> doHttpRequest(std::string request, engine::FormData form);
    engine::Task<> doHttpRequest(std::string request, engine::FormData form, bool testFlag);
    // The time-out handler for the request last accepted (also run at once when offline).
    void timeOut();
    void timeOutCall(const std::string& token);  // the armed call: "serial:attempt"
    std::shared_ptr<const Request> lastRequest() const { return current_; }
    static engine::FormData basic_form();
    static engine::FormData basic_login_form();
    static void myShowDialog(const std::string& msg);
    static void myShowDialogOK(const std::string& msg);
    static void myCloseDialog();
    void myCloseDialogConti();
    static void mylog(std::string_view msg);  // "QZW Globals " + msg, debug level
    static std::int64_t now();                // the local time in ms
    bool networkReachable() const;
    double requestTimeout() const;  // 30 s, 3 s in a development run

    // The request names by their time-out class.
    enum class TimeOutClass { EndedAlone, LeftRunning, StopAll };
    static TimeOutClass timeOutClass(std::string_view request);
    static bool isUpdateTimeRequest(std::string_view request);  // the 12 names
    static bool isNoRetryOnFail(std::string_view request);      // the 8 names

    // The flows' road to the server. `send`: the busy box with `busy` (unset: the box stays
    // as it is), a pause of `pause` seconds, then the request; the flow reads requestResult
    // and jsonObj1 afterwards. `exchange`: send, then the reply's check: the reply when the
    // request succeeded and `check` (when given) accepts it, else nothing with requestResult
    // false. A check logs its own refusal.
    using ReplyCheck = std::function<bool(const nlohmann::json&)>;
    engine::Task<> send(std::string request, engine::FormData form,
                        std::optional<std::string> busy = std::nullopt, double pause = 0);
    engine::Task<std::optional<nlohmann::json>> exchange(
        std::string request, engine::FormData form, ReplyCheck check,
        std::optional<std::string> busy = std::nullopt, double pause = 0);
    // A request's outcome read from the record of the request last accepted, when that one
    // has this name (the flows whose reply may come after their time-out read it so): ok when
    // it succeeded; its reply, empty when the record is another request's.
    struct Answer {
        bool ok = false;
        nlohmann::json reply = nlohmann::json::object();
    };
    Answer answerOf(std::string_view request) const;
    // Signed in and online, else the message box that says which is missing (the requests a
    // player asks for check both before they start).
    bool accountRequestAllowed();

    // ---- Start-up flows (Globals.cpp) ----------------------------------------------------
    // Starts the sign-in on the one instance (doawakeGlobal, Globals_login.cpp).
    void awakeGlobal();
    engine::Task<> request_Notice(NoticeInfo info);
    engine::Task<> updateNotice(NoticeInfo info);  // only when the last fetch is > 30 min old
    engine::Task<> request_CheckVersion();
    engine::Task<> request_CheckPushServer();
    // Starts the step sequence of that name; false (logged) for a name it does not have.
    bool startStepsByName(std::string_view name);
    static std::string decodeLanguageString(std::string_view msg);  // the game's language
    static std::string decodeLanguageString(std::string_view msg, int language);
    static engine::FormData notice_form() { return basic_form(); }
    static engine::FormData check_push_form();
    static engine::FormData showbtn_form(const std::string& buttonId);
    // The graphics packs of the edition, in load order (18 names).
    static std::vector<std::string> downloadFilenames();
    // A notice page's path as the server gave it, when it is safe to join to the notice
    // base: no scheme, no "..", no query breakers; percent-encoded where needed. Nothing
    // for anything else.
    static std::optional<std::string> safeNoticePath(std::string_view fragment);

    // ---- Sign-in, server records, save slots, upload buffers -----------------------------
    // (Globals_login.cpp: the sign-in and the login check; Globals_sync.cpp: the record
    // choices and the record and slot requests; Globals_record.cpp: the record and slot
    // texts, write-back and reset; Globals_buffers.cpp: the upload buffers.)

    // A record table: owned-item key -> count text, plus "UpdateTime", "NowTime", "action".
    using Record = std::map<std::string, std::string, std::less<>>;

    static Record serverRecord;             // the last downloaded server record; empty: none
    static bool hasServerRecord;            // serverRecord holds a downloaded record
    static int decodeDataFromServer_state;  // 0 replace every slot, 1 fill empty slots only
    static bool hasLostLogs;                // checkLostLog's last answer
    static std::vector<Record> records;     // server and device summaries (recordToTempRecordList)

    // The sign-in.
    void doawakeGlobal();
    void socialType(const std::string& type);
    // The end of a tool sign-in: the account id and the tool name, or none of them.
    void loginResult(std::optional<std::string> accountID, std::optional<std::string> type);
    void loginfail();
    static void loginTimeout();  // re-arms the 10 s sign-in time-out on the live component
    void dologinTimeout();
    void checkServerLoginStatus();
    engine::Task<> request_LOGIN_WITH_SID_AND_SAID();
    void finishLogin(bool success, bool error, bool checkstore);
    void finishLogin(bool success, bool error) { finishLogin(success, error, true); }
    void finishLoginCheck();
    void finishLoginCheckPartII();
    void finishLoginCheckPartIII();
    void check_login_account(const std::string& accountID, const std::string& saname);
    static engine::FormData check_login_form();
    static engine::FormData generate_sid_form(const std::string& fbid, int token);
    // The identity token of the present sign-in, added as "idtoken" after a form's fields
    // when the provider gave one (sign-in requests only).
    static void addIdToken(engine::FormData& form);
    // A reply's "sid" when it is printable ASCII of at most kMaxSidLength characters ("" when
    // missing); nothing for any other value, which fails the request.
    static constexpr std::size_t kMaxSidLength = 64;
    static std::optional<std::string> replySid(const nlohmann::json& reply);
    // Opens a dialog of the sign-in by class name in that state; false when the dialog is
    // not in this build (the caller then takes its stand-in road).
    bool openLoginDialog(std::string_view className, int state);

    // The record choices.
    bool isEmptyServer() const;
    bool isServerClientRecordSame();
    std::string differenceBetweenServerClient() const;
    engine::Task<> checkBeforeDownload();
    engine::Task<> checkBeforeDownloadNoSels();
    engine::Task<> checkBeforeDownloadNoSelsNoCompare();
    engine::Task<> choseGenerate();
    engine::Task<> choseClient();
    engine::Task<> choseServer();
    engine::Task<> choseNewRecord();
    bool startLoginStepsByName(std::string_view name);  // the four decisions, by name

    // Account transfer.
    engine::Task<> request_ANDROID_TCA_FB();
    engine::Task<> request_ANDROID_TCA_GOOGLE();
    // The transfer stopped by a time-out: the sign-in it had marked as pending ends.
    void transferSignInStopped();
    static engine::FormData androidTrans_form(const std::string& saname);
    engine::Task<> FreeTokenReward(int freeToken);
    static int transferState;  // the transfer dialog's state as this flow set it (3..6), 0

    // Record requests.
    engine::Task<> downloadRecord(bool coverClient);
    engine::Task<> uploadRecord(std::string record, bool closedialog, bool uploadgame);
    engine::Task<> uploadRecordNOD(std::string record);
    static engine::FormData download_form(const std::string& sid);
    static engine::FormData upload_form(const std::string& record);
    std::string decodeActionErrorMsg() const;
    static std::string decodeActionErrorMsg(std::string_view action);
    bool lastUploadAccepted() const;  // the last "uploadRecord" succeeded with "action" "U"

    // Record texts.
    static std::string encodeRecordsToServerFormat(const std::string& type);
    static std::string encodeRecordsToServerFormat(const std::vector<std::string>& types);
    static std::string intArrayToString(const std::string& type);
    // The record table of a received list; nothing when the list is not well formed (an
    // entry that is not an object of text members, a count that is not a whole number in
    // its store's range, an id outside its sale list).
    static std::optional<Record> decodeRecordsFrServerFormat(const nlohmann::json& list);
    static bool writeGameData(const Record& record);  // one transaction; false: not written
    static void newGameRecord();                      // one transaction
    static void newGameID();
    void recordToTempRecordList(const std::string& serversid, const std::string& sid,
                                const Record& record);
    // A whole count of the record (empty or missing: 0; not a whole number: 0, logged).
    static long long recordCount(const Record& record, const std::string& key);

    // Save slots.
    static std::string encodeGameDataToServerFormat(int save);
    static engine::FormData upload_gamedata_form();
    static engine::FormData download_gamedata_form();
    // A received slot text checked and decoded: the slot list (current layout), its market
    // text and its game id; nothing (with the reason) for a malformed text.
    struct ServerSlot {
        engine::JsonValue list;
        std::string market;
        int gameId = -1;
    };
    static std::optional<ServerSlot> decodeServerSlot(std::string_view text,
                                                      std::string* why = nullptr);
    static void decodeGameDataFrServer(int mode);
    static void decodeGameDataFrServer(int mode, const nlohmann::json& reply);
    engine::Task<> upload_GameDatas(bool closedialog);
    engine::Task<> download_GameDatas(bool closedialog);
    void uploadGameData();
    void downloadGameData();

    // Upload buffers.
    static std::optional<std::string> getBufferKey(std::string_view api);
    static std::string bufferPrefKey(std::string_view api, std::string_view sid);  // "" none
    static std::optional<std::vector<std::string>> loadBuffer(std::string_view api,
                                                              std::string_view sid);
    static void saveBuffer(std::string_view api, std::string_view sid,
                           const std::vector<std::string>* buffer);
    static void addtoBuffer(std::string_view api, const std::string& data);
    static bool checkLostLog();
    static std::string orderId(std::string_view itemId);  // sid-itemid-ms

    // ---- The new game's hand-over (Globals_start.cpp) ------------------------------------
    // Before a new game: whether the server record still matches the device's owned items.
    // The answer is exactly one named call on the set-up screen ("SelectView"), once:
    // checkServerRecordIsNewest, checkServerRecordIsPass or checkServerRecordIsModify.
    // Without the component the answer is pass at once; a stop-all time-out of the record
    // download answers pass too, so the set-up screen never waits for good.
    static void check_before_start_new_game();
    engine::Task<> _check_before_start_new_game();
    // After the play controller built the new game: the start's uploads (the ticket record
    // with consumeTicket, else the four save slots), then the collection step, which ends
    // in the play controller's switchToPlay (a named call on the live "ViewPlay"). A
    // stop-all time-out on the way still reaches the collection step.
    static void start_new_game(bool consumeTicket);
    engine::Task<> _start_new_game(bool consumeTicket);
    // This game's collection state, then switchToPlay. Without the component switchToPlay
    // comes after 1 s by name.
    static void updateCollectionMonthAvailable(bool newgame);
    engine::Task<> _updateCollectionMonthAvailable(bool newgame);
    // The collection step's end: `valid` figures for this game, the box closed, the play
    // controller's checkGameActivityNPC, 1 s, switchToPlay.
    engine::Task<> startPlayWithCollectibles(int valid);
    // The answers given when a stop-all time-out ends the flow waiting for them
    // (timeOut runs them after stopping every flow).
    void armAfterStop(const std::string& op);     // op runs (next frame) after a stop-all
    void disarmAfterStop(const std::string& op);  // the flow got past its request
    void checkAnswerAfterStop();                  // the check: pass
    void startAfterStop();                        // the game start: the collection step
    // Both hand-over flows begin so: the busy box, 0.5 s, the last outcome cleared; true
    // when signed in and online.
    engine::Task<bool> beginHandOver();
    static int collect_valid;  // collectible figures this game may place

    // ---- Events, lists and logs (Globals_events.cpp, Globals_lists.cpp, Globals_logs.cpp) --
    // Their named operations, added to the component's table.
    static void registerListOps(engine::OpTableBuilder<Globals>& ops);
    // The "testing" value the list requests send (testmode), from the app's settings.
    static int testingSetting;
    // A screen of a later part reached by class name: its live instance (made on the play
    // object when `create` and the class is registered) gets the named call; a screen that
    // is not there, or lacks the operation, is logged and skipped.
    static bool callScreen(std::string_view className, std::string_view op, bool create,
                           const std::string& arg = {});
    // Both callScreen forms end here, on the runtime given.
    static bool callScreenIn(engine::Runtime& rt, std::string_view className, std::string_view op,
                             bool create, const std::string& arg);
    static engine::Behaviour* liveScreen(std::string_view className);  // null when not live
    // A named operation of the play controller ("ViewPlay"), now or after a delay; one that is
    // not there is skipped (logged when `required`).
    static void callPlay(std::string_view op, double delay, bool required);

    // Collection events and the hidden-character hunt. The event table lives in Activity.
    static void updateCollectionActivity(bool closedialog);  // the event button
    engine::Task<> requestCollectionActivity(bool closedialog);
    static void updateCollection();  // one collectible picked up; the walk resumes after
    engine::Task<> request_Collection();
    static void updateCollectionReward();  // the event board's claim
    engine::Task<> request_CollectionReward();
    // One hunt step. `info` holds "hiding_char", "hiding_step", "speak_charid", the speech
    // texts, sounds and pictures, and "target"/"sel"; with `target` given, "sel" is called on
    // it instead. `skipped` runs when no step reached the server (offline, a failure).
    static void updateCollectionHidingChar(engine::JsonValue info, engine::Behaviour* target,
                                           std::function<void()> skipped);
    engine::Task<> request_HidingChar(engine::JsonValue info, engine::Ref<engine::Behaviour> target,
                                      std::function<void()> skipped);
    static std::string playgameid();  // the running game's id
    static std::string playmapid();   // its map
    static std::string play1date();   // its game day, "YYYY-MM-DD"
    engine::FormData gameact_list_form() const;
    engine::FormData gameact_get_monthly_available_form(bool newgame) const;
    engine::FormData gameact_add_collect_form() const;
    engine::FormData gameact_redeem_form() const;
    static engine::FormData gameact_hidchar_form(const std::string& charid, int hiding_step);

    // Activities, lotteries and gifts; the login's list refresh.
    static void updateList_Act();  // the mail box's refresh
    engine::Task<> request_ACT_GetList(bool closedialog);
    static void updateList_Gift();  // the gift box's refresh
    engine::Task<> request_GIFT_GetList(bool closedialog);
    static void requestGetGift(const nlohmann::json& info);  // the gift box's claim
    engine::Task<> request_GIFT_Get(nlohmann::json info);
    engine::Task<> updateAct_Gift_Mail();  // the end of a successful login
    engine::FormData actlist_form() const;
    static engine::FormData giftlist_form() { return basic_login_form(); }
    static engine::FormData gift_form(const std::string& giftId, const std::string& recId);
    // An activity or lottery entry of a reply made ready for the list: its texts in the
    // game's language, and "Site" given the account's query (and the lottery id) when it is
    // a page the web view may show, else "" (the entry stays, without a page).
    static nlohmann::json activityEntry(const nlohmann::json& entry, bool lottery);
    static constexpr std::size_t kMaxListEntries = 200;

    // Earn logs and the game-over log (upload buffers "bufferCoin", "bufferTapjoy",
    // "bufferMetaps"). The server acknowledges a log by its "title".
    struct LogInfo {
        std::string api;   // "passMapLog", "tapjoyLog", "metapsLog", "getCoin", "getPoint"
        std::string data;  // the entry's JSON text, for a log
        // The game-over log's answer: granted (our log acknowledged), coins, rate.
        std::function<void(bool granted, int reward, float rate)> answered;
    };
    // A log reply checked: the acknowledged titles, the coins granted, the rate and the
    // balance (when the reply has one). Nothing when "Item" is not a short list of objects
    // with a text "receipt", a whole "earnCoin" of 0..kMaxCoins and a "rate" of 0..1000, or
    // "Coin" is there and not a whole number of 0..kMaxCoins.
    struct LogAck {
        std::vector<std::string> receipts;
        long long earned = 0;
        double rate = 0;
        std::optional<long long> coin;
    };
    static constexpr long long kMaxCoins = 2'147'483'647;
    static std::optional<LogAck> decodeLogAck(const nlohmann::json& reply, bool withRate);
    // The buffer without the entries that are not JSON objects and those whose "title" is
    // one of the receipts.
    static std::vector<std::string> acknowledgeLogs(const std::vector<std::string>& buffer,
                                                    const std::vector<std::string>& receipts);
    static std::string encodeGORewardToServerFormat(const std::string& way,
                                                    const std::string& months,
                                                    const std::string& property,
                                                    const std::string& cardpoint,
                                                    const std::string& initmoney);
    static std::string encodeEarnLogsToServerFormat(const std::string& way, int earn,
                                                    const std::string& pakgname);
    // The game-over dialog's log ("ways", "months", "property", "cardpoint", "initmoney").
    static void uploadGOLog(const std::vector<std::pair<std::string, std::string>>& info,
                            std::function<void(bool granted, int reward, float rate)> answered);
    void uploadOFFERWALL();
    void uploadLostLog();
    void uploadADNET();
    void uploadOfferWall2Log(int earn, const std::string& pakgname);
    engine::Task<> uploadLog(LogInfo info);
    engine::Task<> uploadLogLost();
    static engine::FormData upload_golog_form(const std::string& record);
    static engine::FormData upload_freecoin_form() { return basic_login_form(); }

protected:
    void onAwake() override;
    void onDestroy() override;

private:
    // Steps the record and slot flows share (Globals_sync.cpp).
    // The record download of a record choice ("#3 <step>" logged); a failure ends the login
    // without a record. True when the record came down.
    engine::Task<bool> downloadForChoice(const char* step);
    // The device's whole record up; a failed or refused upload ends the login without a
    // record (logged under `step` when given). True when the server took it.
    engine::Task<bool> uploadWholeRecord(const char* step);
    // The four slots up (or down), 0.5 s, and the login ends with its record.
    engine::Task<> finishLoginWithSlots(bool upload);
    // A failed record upload's text: the OK box, or the busy box for 1 s; requestResult false.
    engine::Task<> uploadFailed(const char* text, bool closedialog);
    // The end of a slot request: requestResult set to its outcome; with `closedialog`, the box
    // closes 1 s after a success, or the OK box gives the failure (no answer, or failText).
    engine::Task<> endSlotRequest(bool ok, bool timedOut, bool closedialog, const char* failText);
    // The transfer check for a sign-in ("AndroidTrans_checkAccount" after 1 s): the account
    // and whether it has a record; nothing for a failure or an unreadable reply.
    struct TransferAccount {
        bool hasRecord = false;
        std::string sid;
    };
    engine::Task<std::optional<TransferAccount>> checkTransferAccount(std::string saname);

    void stopAllFlows();  // every step sequence of the component
    void applyReply(Request& r, const nlohmann::json& reply);
    std::shared_ptr<Request> current_;
    std::uint64_t nextSerial_ = 1;
    std::vector<std::string> afterStop_;  // ops that give a waiting flow's answer on a stop

public:
    // ---- Shop list, purchases and item use, daily check-in and adverts ----------------------
    // (Globals_shop.cpp: the shop list and item names; Globals_purchase.cpp: the purchase
    // and use passes; Globals_daily.cpp: the daily check-in, the advert rewards and the
    // video offer during play.) Every reply is checked before it touches owned items or a
    // screen; a reply that fails a check counts as a failed request.

    // The shop list: item id -> entry (every member the server sent but "ItemID", with
    // "StartTime" and "EndTime" moved onto the device clock), in the reply's order; and the
    // costumes on sale in display order. Both null until the first successful fetch.
    static std::optional<engine::JsonValue> shoplist;
    static std::optional<std::vector<std::string>> suitlist;
    static constexpr std::size_t kMaxShopEntries = 1000;  // longest shop list a reply may hold
    struct ShopList {
        engine::JsonValue items = engine::JsonValue::object();
        std::vector<std::string> suits;
        std::size_t skipped = 0;  // elements left out (no id, unknown id, no whole window, twice)
    };
    // A "getStoreList" reply decoded with the device clock at localNow; nothing when "Item"
    // is not a list of bounded size.
    static std::optional<ShopList> decodeShopList(const nlohmann::json& reply,
                                                  std::int64_t localNow);
    static std::vector<std::string> buildSuitList(const engine::JsonValue& items);
    engine::Task<> request_Shop_List(bool closedialog);
    void updateShopList();
    static engine::FormData shoplist_form() { return basic_login_form(); }
    static std::string decodeItemIDName(std::string_view itemid);
    // An item id of the catalogue: a character, costume or map on sale, a playable
    // character's vehicles, a coin pack, a card on sale or one of the four dice-tool packs;
    // with uses, a card on sale or "TL-DO" / "TL-DE".
    static bool knownItemId(std::string_view itemid, bool uses = false);
    // A whole number from 0 to max, as an integer or decimal text; nothing otherwise.
    static std::optional<long long> wholeNumber(const nlohmann::json& v, long long max);
    // The largest owned count of an item id's store (maps 5; characters, costumes and
    // vehicles 1; coins, tokens, cards and tools 2^31-1).
    static long long ownedBound(std::string_view itemid);

    // Purchases and item uses.
    void useby(const std::string& payby, const std::string& itemid);
    void shopby(const std::string& payby, const std::string& itemid);
    void requestUseby(const std::string& payby, const std::string& itemid);
    void requestShopby(const std::string& payby, const std::string& itemid);
    static void uploadBeforShopping(const std::string& type);
    engine::Task<> request_UploadBeforShopping();
    engine::Task<> request_Lost_Using(bool closedialog);
    engine::Task<> request_Lost_Shopping(bool closedialog);
    // The end of a pass: the card shop's pending cards rolled back, the server record down over
    // the device's, and the four slots up when the rollback changed them.
    engine::Task<> settlePass();
    static engine::FormData shop_form(const std::string& itemid, const std::string& payby,
                                      const std::string& orderid);
    static engine::FormData consume_form(const std::string& record);
    // One item of a "consumeItem" reply: the uses the server recorded and the new count.
    struct ConsumedItem {
        std::string itemid;
        long long uses = 0;
        long long count = 0;
    };
    // The reply's "Item" checked against the uses sent (item id -> uses): nothing when any
    // item is malformed, unknown, not sent, or records more uses than were sent.
    static std::optional<std::vector<ConsumedItem>> decodeConsumeReply(
        const nlohmann::json& reply, const std::map<std::string, long long, std::less<>>& sent);
    // A "buyItem" reply's balances and count, checked; nothing when one is not a whole
    // number within its store's bound or "ItemID" is unknown.
    struct Purchase {
        std::string orderid, itemid, status, msg;
        long long token = 0, coin = 0, itemNum = 0;
    };
    static std::optional<Purchase> decodeBuyReply(const nlohmann::json& reply);
    // A server text as the message box shows it: at most maxBytes (whole characters), with
    // no colour markup (a "<" becomes its full-width form).
    static std::string plainServerText(std::string_view text, std::size_t maxBytes);

    // Daily check-in and advert rewards.
    bool check_Daily_Gift(std::optional<std::string> way);
    engine::Task<> request_DailyCheck(std::optional<std::string> nextinfo);
    // An advert reward's flow, started when accountRequestAllowed; false either way (the flow
    // shows its own outcome).
    bool startReward(engine::Task<> flow);
    bool check_Daily_Gift_RewardAd();
    engine::Task<> request_DailyCheck_RewardAd();
    bool check_AD_RewardAd();
    engine::Task<> request_AD_RewardAd();
    static bool check_InGameADVedio();
    static void check_ADVedio(const std::map<std::string, std::string>& info);
    engine::Task<> request_ADVedio(std::map<std::string, std::string> info);
    // The offer's board: the message, the watch button (gotoAds_RewardedVideoAd on the
    // first target) and the close button (goOnBufferEvent on the second).
    static void openVideoOffer(const std::string& msg, engine::Behaviour* watchTarget,
                               engine::Behaviour* closeTarget);
    void gotoAds_RewardedVideoAd();
    void gotoAdsInterstitial();
    void gotoInterstitialNetworkB() { myShowDialog(""); }
    void gotoInterstitialNetworkBFull() { myShowDialog(""); }
    void gotoVideoNetwork() { myShowDialog(""); }
    static engine::FormData daily_form();
    static engine::FormData vedio_form();
    engine::Task<> request_FreeCoinButton(bool closedialog);
    // The gift board has closed: the login's paused last step runs, once, if it waits.
    void giftBoardClosed();
    // A reward's end: the server record comes down over the device's, then 1 s before the
    // board or text that shows the reward.
    engine::Task<> downloadRecordForBoard();
    // "Awards" of seven days at most, each a text; "Day" one of its slots.
    static bool validDailyReply(const nlohmann::json& reply);
    static std::string adRewardGiftID;  // the advert gift the board's second animation shows
    // Calls a named operation on a screen by class name (the live one, else made on the play
    // object); false, logged, when the screen or the operation is not in this build.
    bool callScreen(std::string_view className, std::string_view op, const std::string& arg);
    static void addShopOps(engine::OpTableBuilder<Globals>& ops);

private:
    // The shop, purchases and the daily check-in.
    bool partIIIPending_ = false;      // the login's last step waits to run
    engine::StepHandle uploadPass_{};  // the running request_UploadBeforShopping
};

}  // namespace game
