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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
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

    // ---- Start-up flows (Globals.cpp) ----------------------------------------------------
    // Starts the sign-in check once per component. The sign-in flows are not in this build
    // yet: the check ends at once without a server record (the offline road), so the menu
    // shows its buttons.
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
    // The answers given when a stop-all time-out ends the flow waiting for them
    // (timeOut runs them after stopping every flow).
    void armAfterStop(const std::string& op);     // op runs (next frame) after a stop-all
    void disarmAfterStop(const std::string& op);  // the flow got past its request
    void checkAnswerAfterStop();                  // the check: pass
    void startAfterStop();                        // the game start: the collection step
    static int collect_valid;                     // collectible figures this game may place

    // ---- Stand-ins for the record and save-slot sync (Globals_syncStandIn.cpp) -----------
    // What the hand-over calls of the record sync, kept minimal until that sync lands: the
    // download posts "downloadRecord" and keeps the reply's three stamps in serverRecord
    // (no record is decoded, so nothing differs and nothing is written); the uploads send
    // nothing and fail.
    static std::map<std::string, std::string, std::less<>> serverRecord;
    engine::Task<> downloadRecord(bool coverClient);
    engine::Task<> uploadRecord(std::string record, bool closedialog, bool uploadgame);
    engine::Task<> upload_GameDatas(bool closedialog);
    static std::string encodeRecordsToServerFormat(std::string_view type);
    std::string differenceBetweenServerClient() const;
    void writeGameData(const std::map<std::string, std::string, std::less<>>& record);

protected:
    void onAwake() override;
    void onDestroy() override;

private:
    void stopAllFlows();  // every step sequence of the component
    void applyReply(Request& r, const nlohmann::json& reply);
    std::shared_ptr<Request> current_;
    std::uint64_t nextSerial_ = 1;
    std::vector<std::string> afterStop_;  // ops that give a waiting flow's answer on a stop
};

}  // namespace game
