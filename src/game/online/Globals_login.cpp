// Globals: the sign-in and the server login check. awakeGlobal chooses the way in, the
// identity provider signs in (through the root controller), "checkLogin" names the
// account, a record flow (Globals_sync.cpp) settles the record, and the closing steps end
// the login. Every road, failed or not, ends with loginChecked set.
//
// No account id, identity token or record is written to the log: the lines name the step.

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MySettings.h"
#include "game/online/Activity.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/online/ReplyFields.h"
#include "game/shell/BasicView.h"
#include "game/shell/PlayWebView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace game {

// These statics live outside any Globals object, so a new instance would still see the old values.
// The reset registered below puts each of them back to its starting value; a static added here
// needs a line there too.
Globals::Record Globals::serverRecord;
bool Globals::hasServerRecord = false;
int Globals::decodeDataFromServer_state = 0;
bool Globals::hasLostLogs = false;
std::vector<Globals::Record> Globals::records;
int Globals::transferState = 0;

namespace {

// The lambda runs while the program's statics are initialised and only registers the reset; the
// inner function does the clearing later, when the runtime asks for it. The bool exists to give
// that registration something to initialise, and awakeGlobal mentions it so that it counts as
// used.
const bool kLoginReset = [] {
    engine::Runtime::registerStaticReset("online.Globals.login", [] {
        Globals::serverRecord.clear();
        Globals::hasServerRecord = false;
        Globals::decodeDataFromServer_state = 0;
        Globals::hasLostLogs = false;
        Globals::records.clear();
        Globals::transferState = 0;
    });
    return true;
}();

// The record-choice dialog's states.
constexpr int kSelectionNewOrLogout = 1;
constexpr int kSelectionLoginWay = 2;

// The clock is read once, so the number and the date text describe the same moment. Only the
// number is stored; the date text is kept in memory. Without a sealed store the stamp still holds
// for this run.
void stampLogin() {
    const std::int64_t t = GiftTime::now();
    LoginData::lastLoginTime = std::to_string(t);
    LoginData::lastLoginDateTime = GiftTime::getDateTime(t);
    if (engine::SealedStore* s = GameStores::sealed())
        s->setString("lastLoginTime", LoginData::lastLoginTime);
}

}  // namespace

// ---- Forms ---------------------------------------------------------------------------------

engine::FormData Globals::check_login_form() {
    // "init" carries the token count held on this device at the moment the form is built, not a
    // count from the server.
    engine::FormData form = basic_login_form();
    form.add("init", std::to_string(GameData::ownedToken));
    addIdToken(form);
    return form;
}

// Unlike check_login_form this starts from basic_form and adds the account fields itself, so the
// caller decides which account and token count are sent. The device id goes out as empty text when
// there is no runtime or platform service.
engine::FormData Globals::generate_sid_form(const std::string& fbid, int token) {
    engine::FormData form = basic_form();
    engine::Runtime* rt = engine::Runtime::current();
    const engine::Platform* p = rt != nullptr ? rt->services().find<engine::Platform>() : nullptr;
    form.add("did", p != nullptr ? p->device.did : "");
    form.add("said", fbid);
    form.add("saname", LoginData::getUsingTool());
    form.add("init", std::to_string(token));
    addIdToken(form);
    return form;
}

// Without a token the field is left out altogether, so the server can tell "no token" from an
// empty one.
void Globals::addIdToken(engine::FormData& form) {
    if (!LoginData::idToken.empty()) form.add("idtoken", LoginData::idToken);
}

// A reply's "sid": printable ASCII of bounded length, or nothing.
std::optional<std::string> Globals::replySid(const nlohmann::json& reply) {
    // A missing "sid" is a valid reply and gives an empty string. Only a present but unacceptable
    // value gives nullopt, so callers must test the optional and not the text.
    if (!reply.is_object() || !reply.contains("sid")) return std::string();
    const nlohmann::json& v = reply["sid"];
    if (!v.is_string()) return std::nullopt;
    const std::string sid = v.get<std::string>();
    if (sid.size() > kMaxSidLength) return std::nullopt;
    // The range 0x21 to 0x7e shuts out space, control characters and DEL. Bytes above 0x7f fail as
    // well: where char is signed they are negative and fall below 0x21, otherwise they exceed
    // 0x7e.
    for (const char c : sid)
        if (c < 0x21 || c > 0x7e) return std::nullopt;
    return sid;
}

// ---- Dialogs of the sign-in
// ----------------------------------------------------------------------

bool Globals::openLoginDialog(std::string_view className, int state) {
    // False means that no dialog was opened, and the caller must then take another road itself, or
    // the login would wait for a choice nobody can make. It is returned without a play object, for
    // an unregistered class, or for a view that has no "expireView" operation.
    engine::GameObject* play = BasicView::playObject();
    if (play == nullptr || !runtime().classes().has(className)) {
        mylog("no " + std::string(className) + " in this build: its stand-in road is taken");
        return false;
    }
    // A view that is already live is reused before one is created on the play object, so asking
    // again changes the state of the open dialog. The state travels as text, for example 2 as "2".
    engine::Behaviour* view = runtime().scene().findLive(className);
    if (view == nullptr) view = runtime().classes().findOrCreate(className, *play);
    if (view == nullptr || view->ops().find("expireView") == nullptr) return false;
    view->callNow("expireView", std::to_string(state));
    return true;
}

namespace {
// Only a live view is told to exit; nothing is created just to be closed.
void closeChoseRecordView(engine::Runtime& rt) {
    engine::Behaviour* view = rt.scene().findLive("ChoseRecordView");
    if (view != nullptr && view->ops().find("exitView") != nullptr) view->callNow("exitView");
}
}  // namespace

// ---- The way in
// ----------------------------------------------------------------------------------

void Globals::awakeGlobal() {
    (void)kLoginReset;
    if (_Globals != nullptr) _Globals->doawakeGlobal();
}

// With an accepted version and a network there are three cases: no way in chosen yet opens the
// choice, "FB" opens the transfer dialog, and any other tool signs in directly. In the remaining
// case the run goes on as "DD", without an account.
void Globals::doawakeGlobal() {
    awaked = true;
    if (isOKVersion && networkReachable()) {
        if (!LoginData::askedloginTool()) {
            if (openLoginDialog("ChoseRecordView", kSelectionLoginWay)) return;
            socialType("DD");  // without the dialog: this run plays without an account
            return;
        }
        if (LoginData::getUsingTool() == "FB") {
            if (openLoginDialog("TransferDataView", 0)) return;
            socialType("DD");
            return;
        }
        closeChoseRecordView(runtime());
        socialType(LoginData::getUsingTool());
        return;
    }
    closeChoseRecordView(runtime());
    socialType("DD");
}

void Globals::socialType(const std::string& type) {
    // A second request while a sign-in is pending is ignored, so the tool chosen first stays the
    // one that loginResult compares with.
    if (LoginData::loginToolChecking) return;
    myShowDialog("");
    // This must be set before loginResult can be reached, because loginResult drops any result
    // that arrives while the flag is false. Two of the paths below call it directly.
    LoginData::loginToolChecking = true;
    if (type == "Google") {
        // The tool is recorded before the sign-in starts, since the result is accepted only if its
        // type equals getUsingTool().
        LoginData::loginTool(2);
        if (RootViewController::shareDelegate != nullptr)
            RootViewController::shareDelegate->OnSignIn();
        else
            loginResult(std::nullopt, std::nullopt);
        return;
    }
    if (type == "FB") {
        LoginData::loginTool(1);  // no such sign-in here: the sign-in time-out ends it
        return;
    }
    // Other types, such as "DD", report an empty result at once. loginResult then clears the
    // account, sets the tool to 0 and schedules loginfail, so playing without an account uses the
    // same ending as a failed sign-in.
    LoginData::fbPic.clear();
    loginResult(std::nullopt, std::nullopt);
}

void Globals::loginResult(std::optional<std::string> accountID, std::optional<std::string> type) {
    mylog("--------------loginResult:" + type.value_or("null") +
          " usingTool:" + LoginData::getUsingTool() +
          " account:" + (accountID && !accountID->empty() ? "given" : "none"));
    // A result that comes in while the server check runs is dropped; otherwise it could change the
    // account in the middle of the check.
    if (LoginData::loginChecking) {
        mylog("--------------loginResult return!! " + type.value_or("null"));
        return;
    }
    // Each sign-in accepts one result. The flag is cleared just below, so a provider's answer
    // after the time-out, or a time-out after the answer, stops here.
    if (!LoginData::loginToolChecking) {
        mylog("--------------loginResult return!! #2 " + type.value_or("null"));
        return;
    }
    LoginData::loginToolChecking = false;
    cancelPending("dologinTimeout");
    // The account counts only if the id is not empty and the type names the tool in use. For
    // example, an id reported with type "Google" while another tool is selected is treated as no
    // sign-in.
    if (accountID && !accountID->empty() && type && *type == LoginData::getUsingTool()) {
        LoginData::mysaid = *accountID;
        LoginData::idToken = RootViewController::signInToken;
    } else {
        LoginData::mysaid.clear();
        LoginData::idToken.clear();
        LoginData::loginTool(0);
    }
    // The token was copied above if the result was accepted, so clearing the source must come
    // after that. It is cleared on failure too, so a later login cannot pick up this one's token.
    RootViewController::signInToken.clear();
    if (LoginData::mysaid.empty()) {
        callLater("loginfail", 1.0);
        return;
    }
    checkServerLoginStatus();
}

// Passing the network state as checkstore decides the ending: online the closing steps run,
// offline the login ends at once.
void Globals::loginfail() {
    finishLogin(false, true, networkReachable());
}

// Cancelling before scheduling restarts the wait, so the delay of 10.0 counts from the latest call
// and only one time-out is pending. Nothing is scheduled once the player is logged in or when no
// sign-in is pending.
void Globals::loginTimeout() {
    if (_Globals == nullptr) return;
    if (LoginData::SIDUpDownloadable || !LoginData::loginToolChecking) return;
    _Globals->cancelPending("dologinTimeout");
    _Globals->callLater("dologinTimeout", 10.0);
}

// The time-out is reported as an empty result, so loginResult's own guards decide whether it still
// matters.
void Globals::dologinTimeout() {
    mylog("dologinTimeout " + LoginData::getUsingTool());
    loginResult(std::nullopt, std::nullopt);
}

// The account and token are set directly here, without loginResult's checks and without clearing
// signInToken. They are in place before the request starts, since addIdToken reads the token from
// LoginData.
void Globals::check_login_account(const std::string& accountID, const std::string& saname) {
    myShowDialog("");
    LoginData::mysaid = accountID;
    LoginData::idToken = RootViewController::signInToken;
    if (saname == "FB") {
        LoginData::mysaid_sorce = accountID;
        startSteps(request_ANDROID_TCA_FB());
    } else {
        startSteps(request_ANDROID_TCA_GOOGLE());
    }
}

// ---- The server check
// ----------------------------------------------------------------------------

void Globals::checkServerLoginStatus() {
    if (!MySettings::IS_LOGIN()) return;
    myShowDialog(REQUEST_API::getString("checking_id"));
    LoginData::SIDUpDownloadable = false;
    LoginData::loginChecked = false;
    // From here until the login ends, loginResult rejects further results. Each way out of the
    // check has to clear this flag again.
    LoginData::loginChecking = true;
    engine::SealedStore* s = GameStores::sealed();
    // The stored sid has to be read before the two saveBuffer calls below, because the buffers are
    // kept per sid. Passing nullptr drops what those buffers held.
    LoginData::mysid = s != nullptr ? s->getString("sid", "") : "";
    stampLogin();
    saveBuffer("buyItem", LoginData::mysid, nullptr);
    saveBuffer("consumeItem", LoginData::mysid, nullptr);
    if (!LoginData::mysaid.empty())
        startSteps(request_LOGIN_WITH_SID_AND_SAID());
    else
        finishLogin(false, true, true);
}

engine::Task<> Globals::request_LOGIN_WITH_SID_AND_SAID() {
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::CHECK_LOGIN, check_login_form(),
        [](const nlohmann::json& reply) {
            // Each field may be missing, but one that is present must have the right type. An
            // empty sid passes too, because the test is on the optional and not on its text.
            if (replySid(reply) && (!reply.contains("Status") || reply["Status"].is_string()) &&
                (!reply.contains("UpdateTime") || reply["UpdateTime"].is_string() ||
                 reply["UpdateTime"].is_number_integer()))
                return true;
            mylog("checkLogin reply malformed: the login ends without a record");
            return false;
        },
        std::nullopt, 1.0);
    const std::optional<nlohmann::json> answer = co_await ask;
    if (!answer) {
        finishLogin(false, true);
        co_return;
    }
    const nlohmann::json& reply = *answer;
    const std::optional<std::string> sid = replySid(reply);
    const std::string status = field::text(reply, "Status");
    const std::string update = field::id(reply, "UpdateTime");  // text or whole, checked above
    // The dereference relies on the check given to exchange, which already ran replySid on this
    // reply. Loosening that check would break this line.
    LoginData::mysid = *sid;
    if (status == REQUEST_LOGIN_STATUS::LOGOUT_OR_NEW) {
        mylog("checkLogin: LogoutOrNew");
        myCloseDialog();
        if (!openLoginDialog("ChoseRecordView", kSelectionNewOrLogout)) {
            // Without the dialog the player goes on without an account.
            LoginData::loginChecking = false;
            // loginChecking has to be false by now: socialType("DD") calls loginResult directly,
            // and with the flag still set the result would be dropped and the login would never
            // end.
            socialType("DD");
        }
    } else if (status == REQUEST_LOGIN_STATUS::NEW_N || status == REQUEST_LOGIN_STATUS::NEW_UB) {
        mylog("checkLogin: " + status + ", choseGenerate");
        startSteps(choseGenerate());
    } else if (status == REQUEST_LOGIN_STATUS::LOGIN_NULLSID) {
        mylog("checkLogin: Login_NoClientSID, checkBeforeDownload");
        startSteps(checkBeforeDownload());
    } else if (status == REQUEST_LOGIN_STATUS::LOGIN_DIFFSID) {
        mylog("checkLogin: Login_DifferentSID, checkBeforeDownloadNoSelsNoCompare");
        startSteps(checkBeforeDownloadNoSelsNoCompare());
    } else if (status == REQUEST_LOGIN_STATUS::LOGIN_NORMAL) {
        mylog("checkLogin: Login_Normal, checkBeforeDownloadNoSels");
        // A different time means that the server's record changed since the last upload known
        // here, so game-over logs waiting under this sid are dropped before the record is fetched.
        // With "100" known and "100" in the reply they stay; with "200" they go.
        if (LoginData::lastUploadTime_server != update) {
            const auto waiting = loadBuffer("passMapLog", LoginData::mysid);
            mylog("server record time changed: " + std::to_string(waiting ? waiting->size() : 0) +
                  " waiting game-over logs dropped");
            saveBuffer("passMapLog", LoginData::mysid, nullptr);
        }
        startSteps(checkBeforeDownloadNoSels());
    } else {
        // A missing status is not rejected by the reply check, so it has to be caught here along
        // with unknown values.
        mylog("checkLogin: unknown status");
        finishLogin(false, true);
    }
}

// ---- The end of the login
// ------------------------------------------------------------------------

void Globals::finishLogin(bool success, bool error, bool checkstore) {
    // The three endings are tried in order: success fetches the lists first, checkstore goes
    // straight to the closing steps, and otherwise the login ends here. The error argument only
    // reaches the log line.
    mylog(std::string("--- Start Game! finishLogin : ") + (success ? "True" : "False") +
          " error : " + (error ? "True" : "False") +
          " checkstore : " + (checkstore ? "True" : "False"));
    // The switch to full screen: on the desktop the window keeps the size the player chose.
    LoginData::SIDUpDownloadable = success;
    Activity::clearLoginLists();
    if (success) {
        startSteps(updateAct_Gift_Mail());  // ends in finishLoginCheck
        return;
    }
    if (checkstore) {
        finishLoginCheck();
        return;
    }
    LoginData::loginChecking = false;
    LoginData::loginChecked = true;
    stampLogin();
    myCloseDialogConti();
}

// The flags change before the delay, so code waiting for loginChecked can go on while the second
// part is still pending.
void Globals::finishLoginCheck() {
    mylog("finishLoginCheck");
    LoginData::loginChecking = false;
    LoginData::loginChecked = true;
    callLater("finishLoginCheckPartII", 1.0);
}

void Globals::finishLoginCheckPartII() {
    mylog("finishLoginCheckPartII");
    // The last step runs once: when the check-in ends (the gift board closed), or now.
    partIIIPending_ = true;
    if (check_Daily_Gift(std::nullopt)) {
        if (RootViewController::shareDelegate != nullptr)
            RootViewController::shareDelegate->pause("Globals.delegates",
                                                     "finishLoginCheckPartIII");
        return;
    }
    finishLoginCheckPartIII();
}

void Globals::finishLoginCheckPartIII() {
    // This step is called by name when a pause ends as well as directly, so it may be reached more
    // than once. The pending flag lets through one call for each finishLoginCheckPartII.
    if (!partIIIPending_) {
        mylog("finishLoginCheckPartIII: not waiting, skipped");
        return;
    }
    partIIIPending_ = false;
    mylog("finishLoginCheckPartIII");
    RootViewController* root = RootViewController::shareDelegate;
    if (checkLostLog() && ops().find("uploadLostLog") != nullptr && root != nullptr) {
        // The target is set before the box is created, because the box's "ok" calls contiPause,
        // which is what goes on to the lost-log upload.
        root->pause("Globals.delegates", "uploadLostLog");
        SystemMsgView::create(REQUEST_API::getString("get_coins_now"), {"ok"},
                              {"RootViewController.shareDelegate.contiPause"});
    } else {
        myCloseDialog();
    }
    // Only the first notice is opened, whether or not the lost-log box was shown.
    if (!Activity::noticeList.empty()) {
        mylog("first notice opens");
        PlayWebView::ActivateWebView(Activity::noticeList.front().Site);
    }
}

}  // namespace game
