#pragma once
// LoginData: the sign-in and server-record state of the run, as static fields. The times
// are millisecond stamps as decimal text (GiftTime). The sign-in tool code lives only in
// the sealed preference "useLoginTool": 0 none, 1 Facebook, 2 Google, 3 and 4 a sign-in
// for an account transfer pending (they send "DD" like no tool).
//
// The account ids sit in the sealed store like every login value; that seal is not a
// protection of the account's identity, and no id is ever written to the log.

#include <string>

#include "engine/core/WallClock.h"

namespace game {

class LoginData {
public:
    LoginData() = delete;

    static std::string mysid;         // server account id (sealed "sid")
    static std::string mysaid;        // sign-in account id from the identity provider
    static std::string mysaid_sorce;  // source sign-in id of an account transfer
    static std::string pushToken;     // never set: this system has no push service
    static std::string giftDate;      // stamp of the last daily check-in, "0" before
    static std::string lastUploadTime;
    static std::string lastUploadTime_server;
    static std::string lastSyncTime_server;
    static std::string lastLoginTime;
    static std::string lastADVedioTime;
    static engine::LocalDateTime lastLoginDateTime;
    static engine::LocalDateTime lastUploadDateTime;
    static bool SIDUpDownloadable;   // logged in with a server record
    static bool loginToolChecking;   // a sign-in through a tool is pending
    static bool loginChecking;       // the server login check runs
    static bool loginChecked;        // the login check has ended for this run
    static bool askedInGameADVedio;  // the in-play video was offered this turn
    static int adSlot;               // the running rewarded video's offer (1..3), 0 none
    static bool getFreeTokenReward;  // an account transfer's token reward is due
    // The identity provider's token of the present sign-in (memory only, never stored or
    // logged); empty when the provider gives none.
    static std::string idToken;
    static std::string fbPic;  // the sign-in's picture address; never set here

    static int toolCode();              // "useLoginTool", 0 without the store
    static std::string getUsingTool();  // "Google" (2), "FB" (1), else "DD"
    static bool googleEnable() { return toolCode() == 2; }
    static bool facebookEnable() { return toolCode() == 1; }
    static bool checkGoogleEnable() { return toolCode() == 4; }
    static bool checkFacebookEnable() { return toolCode() == 3; }
    static bool askedloginTool();       // "askUseLoginTool" is 1
    static void loginTool(int toolid);  // stores the tool (see the top of the file)
    static void doWatchADVedio();       // stamps and stores lastADVedioTime
    // Loads the kept times from the sealed store with their defaults and derives the
    // two dates; then clears the run's login flags (the online component's creation).
    static void loadTimes();
    static void clearLoginFlags();
    static void reset();  // every field back to its first value (each runtime's teardown)

    // ---- Adverts (Globals_daily.cpp) ------------------------------------------------------
    static bool showAdBtn;  // the server's answer to the free-coin button question
};

// The "Status" values of the login check's reply.
struct REQUEST_LOGIN_STATUS {
    static constexpr const char* LOGOUT_OR_NEW = "LogoutOrNew";
    static constexpr const char* NEW_N = "CreateNew_Normal";
    static constexpr const char* NEW_UB = "CreateNew_UnBind";
    static constexpr const char* LOGIN_NULLSID = "Login_NoClientSID";
    static constexpr const char* LOGIN_DIFFSID = "Login_DifferentSID";
    static constexpr const char* LOGIN_NORMAL = "Login_Normal";
};

// The "type" names of the server record's entries.
struct UPLOAD_DATA_INDEX {
    static constexpr const char* TYPE_TOKEN = "token";
    static constexpr const char* TYPE_COIN = "coin";
    static constexpr const char* TYPE_TICKETS = "ticket";
    static constexpr const char* TYPE_TOOLS = "tools";
    static constexpr const char* TYPE_VEHICLE = "vehicle";
    static constexpr const char* TYPE_CHARS = "unlockchar";
    static constexpr const char* TYPE_CCARDS = "consumercard";
    static constexpr const char* TYPE_GCARDS = "glorycard";
    static constexpr const char* TYPE_SUITS = "suit";
    static constexpr const char* TYPE_ACHIEVE = "achieve";
    static constexpr const char* TYPE_LOG = "log";
    static constexpr const char* TYPE_ALL = "all";
};

// The rewarded-video offers.
struct ADVEDIO_TYPE {
    static constexpr const char* ADVEDIO_TYPE_POPULAR = "popular";
    static constexpr const char* ADVEDIO_TYPE_BROKEN = "broken";
    static constexpr const char* ADVEDIO_TYPE_DESTINY = "destiny";
};

}  // namespace game
