// Globals: life cycle, the notice fetch, the version check and the small forms.

#include "game/online/Globals.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/MySettings.h"
#include "game/online/Activity.h"
#include "game/online/GiftTime.h"
#include "game/online/LoginData.h"
#include "game/online/PageAddress.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"

namespace game {

// These starting values are repeated in the reset below. The two lists must stay equal, or a value
// from one runtime would reach the next.
Globals* Globals::_Globals = nullptr;
bool Globals::awaked = false;
bool Globals::isOKVersion = false;
std::map<std::string, std::string, std::less<>> Globals::versions_table;
bool Globals::isDoing = false;
bool Globals::isTimeOut = false;
bool Globals::requestResult = false;
nlohmann::json Globals::jsonObj1 = nlohmann::json::object();
std::string Globals::_request;
std::string Globals::urlBase;
std::string Globals::urlNotice;

namespace {
// The initialiser runs for its side effect, registering the reset during static initialisation;
// the bool only gives it something to initialise.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("online.Globals", [] {
        Globals::_Globals = nullptr;
        Globals::awaked = false;
        Globals::isOKVersion = false;
        Globals::versions_table.clear();
        Globals::isDoing = false;
        Globals::isTimeOut = false;
        Globals::requestResult = false;
        Globals::jsonObj1 = nlohmann::json::object();
        Globals::_request.clear();
        Globals::urlBase.clear();
        Globals::urlNotice.clear();
    });
    return true;
}();

// The address with a "/" at its end, or "" for none.
std::string folderOf(const std::string& address) {
    // An empty address must return here, because back() on an empty string is undefined. The empty
    // result also keeps "no server" distinguishable from a folder.
    if (address.empty()) return {};
    return address.back() == '/' ? address : address + "/";
}

// The unreserved characters of a URI, which safeNoticePath copies as they are. Explicit ranges
// keep the answer independent of the locale.
bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool hexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// Binds the text names used by named calls to methods. Methods that are static, return a step
// sequence or need fixed extra arguments go through a small lambda, which ignores the call's text
// argument unless it passes it on as an account id.
ENGINE_OPS(Globals) {
    ops.add("timeOut", &Globals::timeOutCall);
    ops.add("myCloseDialogConti", &Globals::myCloseDialogConti);
    ops.add("awakeGlobal", &Globals::awakeGlobal);
    ops.addFn("myCloseDialog", [](Globals&, const std::string&) { Globals::myCloseDialog(); });
    ops.addFn("request_CheckVersion",
              [](Globals& g, const std::string&) { g.startStepsByName("request_CheckVersion"); });
    // The new game's hand-over.
    ops.add("checkAnswerAfterStop", &Globals::checkAnswerAfterStop);
    ops.add("transferSignInStopped", &Globals::transferSignInStopped);
    ops.add("startAfterStop", &Globals::startAfterStop);
    // The sign-in, the login check and the record choices (Globals_login.cpp, _sync.cpp).
    ops.add("loginfail", &Globals::loginfail);
    ops.add("dologinTimeout", &Globals::dologinTimeout);
    ops.addFn("loginTimeout", [](Globals&, const std::string&) { Globals::loginTimeout(); });
    // As a named call this reports a sign-in that ended badly: success false, error true.
    ops.addFn("finishLogin", [](Globals& g, const std::string&) { g.finishLogin(false, true); });
    ops.add("finishLoginCheck", &Globals::finishLoginCheck);
    ops.add("finishLoginCheckPartII", &Globals::finishLoginCheckPartII);
    ops.add("finishLoginCheckPartIII", &Globals::finishLoginCheckPartIII);
    ops.add("socialType", &Globals::socialType);
    ops.addFn("loginResult",
              [](Globals& g, const std::string& id) { g.loginResult(id, std::string("Google")); });
    // Ends the sign-in with neither account id nor tool name, where "loginResult" above hands over
    // the id it was given.
    ops.addFn("signInEnded",
              [](Globals& g, const std::string&) { g.loginResult(std::nullopt, std::nullopt); });
    ops.addFn("check_login_account",
              [](Globals& g, const std::string& id) { g.check_login_account(id, "Google"); });
    // The lambda keeps a copy of the pointer, which stays valid after the loop because it points
    // to a string literal.
    for (const char* name : {"choseServer", "choseClient", "choseNewRecord", "choseGenerate"})
        ops.addFn(name, [name](Globals& g, const std::string&) { g.startLoginStepsByName(name); });
    ops.add("uploadGameData", &Globals::uploadGameData);
    ops.add("downloadGameData", &Globals::downloadGameData);
    Globals::registerListOps(ops);

    // The shop, purchases, the daily check-in and adverts (Globals_daily.cpp).
    Globals::addShopOps(ops);
}

bool Globals::acceptedServer(std::string_view address) {
    if (address.rfind("https://", 0) == 0) return address.size() > 8;
    if (address.rfind("http://", 0) != 0) return false;
    std::string_view rest = address.substr(7);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host = rest;
    // A bracketed IPv6 host contains colons itself, so it is cut after "]" and not at the first
    // ":". With no "]" the find gives npos, npos + 1 wraps to 0, and the empty host is refused.
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    // The whole host is compared, not its beginning, so a longer name that merely starts with
    // "localhost" does not match.
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

void Globals::setServers(const std::string& gameServer, const std::string& fileServer) {
    (void)kReset;
    if (!gameServer.empty() && !acceptedServer(gameServer)) {
        // Plain http only on this machine: anything else would carry the account in the clear.
        engine::logError(
            "game server refused: not an https address (plain http only for a loopback host); "
            "the game plays offline");
        // Both bases go, even when a separate file server was configured, so a refused game server
        // leaves the notices without a base as well.
        urlBase.clear();
        urlNotice.clear();
        return;
    }
    urlBase = gameServer.empty() ? "" : folderOf(gameServer) + "DalbrixVorn/";
    // Only the game server address is checked in this method; the https rule for the notice base
    // is applied in request_Notice, before a page is listed.
    const std::string files = fileServer.empty() ? gameServer : fileServer;
    urlNotice = files.empty() ? "" : folderOf(files) + "DalbrixVornAndroid/";
}

// Does not set _Globals itself: onAwake does that. A second call while a component is registered
// does nothing.
void Globals::create() {
    if (_Globals != nullptr) return;
    engine::GameObject* play = BasicView::playObject();
    if (play == nullptr) {
        engine::logWarning("Globals: no play object to add the online component to");
        return;
    }
    play->addComponent<Globals>();
}

void Globals::onAwake() {
    // Set before the login test below, so delegates() finds the component even when the start-up
    // flow is not run.
    _Globals = this;
    awaked = false;
    testmode = testingSetting;
    if (!MySettings::IS_LOGIN()) return;
    LoginData::loadTimes();
    LoginData::clearLoginFlags();
    Activity::loadLastTimeUpdateNotice();
    myShowDialog("");
    NoticeInfo info;
    info.next = "request_CheckVersion";
    // The busy box stays open because request_CheckVersion follows and ends with
    // myCloseDialogConti.
    info.closedialog = false;
    startSteps(request_Notice(std::move(info)));
}

void Globals::onDestroy() {
    // The comparison protects a newer component: if another one has awoken since, the pointer is
    // already its own and must survive this one's end.
    if (_Globals == this) _Globals = nullptr;
}

// Each accepted name needs its own branch here, and request_Notice's info.next can only name one
// of them. An unknown name starts nothing.
bool Globals::startStepsByName(std::string_view name) {
    if (name == "request_CheckVersion") {
        startSteps(request_CheckVersion());
        return true;
    }
    if (name == "request_CheckPushServer") {
        startSteps(request_CheckPushServer());
        return true;
    }
    engine::logWarning("Globals: no step sequence " + std::string(name));
    return false;
}

std::vector<std::string> Globals::downloadFilenames() {
    std::vector<std::string> names = {"basicmap", "ui", "uimenu", "map_basic", "map_normal"};
    for (const int suit : MyAppStore::getSuitForPlay()) {
        // Suit 0 adds the single pack "suit_normal"; any other suit adds two, its "suit_" pack and
        // then its "ui_" pack.
        if (suit == 0) {
            names.emplace_back("suit_normal");
        } else {
            const std::string word = GameData::getSuit(suit);
            names.push_back("suit_" + word);
            names.push_back("ui_" + word);
        }
    }
    return names;
}

std::string Globals::decodeLanguageString(std::string_view msg) {
    const RootViewController* root = RootViewController::shareDelegate;
    return decodeLanguageString(
        msg, root != nullptr && root->gamedata ? root->gamedata->language : LANGUAGE_NON);
}

// The text holds its language variants separated by commas, with no escape, so a variant cannot
// contain a comma itself. For "a,b,c,d" LANGUAGE_CH gives "b", LANGUAGE_EN "c", LANGUAGE_JP "d"
// and any other language "a".
std::string Globals::decodeLanguageString(std::string_view msg, int language) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = msg.find(',', start);
        parts.emplace_back(
            msg.substr(start, comma == std::string_view::npos ? msg.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    std::size_t want = 0;
    if (language == LANGUAGE_JP)
        want = 3;
    else if (language == LANGUAGE_EN)
        want = 2;
    else if (language == LANGUAGE_CH)
        want = 1;
    // A missing variant falls back to the first: "a,b" in LANGUAGE_EN wants index 2 and gives "a".
    // parts[0] exists even for an empty text, since the loop adds a part before it can stop.
    return want < parts.size() ? parts[want] : parts[0];
}

std::optional<std::string> Globals::safeNoticePath(std::string_view fragment) {
    if (fragment.empty() || fragment.size() > 1024) return std::nullopt;
    if (fragment.front() == '/') return std::nullopt;  // a path of its own host
    std::string out;
    std::size_t segmentStart = 0;
    // Runs one step past the last character so that the final segment gets the same check as those
    // ended by "/"; otherwise "a/.." would pass.
    for (std::size_t i = 0; i <= fragment.size(); ++i) {
        if (i == fragment.size() || fragment[i] == '/') {
            const std::string_view seg = fragment.substr(segmentStart, i - segmentStart);
            if (seg == ".." || seg == ".") return std::nullopt;
            segmentStart = i + 1;
            if (i == fragment.size()) break;
            out += '/';
            continue;
        }
        const char c = fragment[i];
        if (unreserved(c)) {
            out += c;
        } else if (c == '%' && i + 2 < fragment.size() + 0 && hexDigit(fragment[i + 1]) &&
                   hexDigit(fragment[i + 2])) {
            // An encoded byte stays encoded, except an encoded dot, slash or backslash,
            // which could make a ".." the server did not show.
            const std::string enc(fragment.substr(i + 1, 2));
            if (enc == "2e" || enc == "2E" || enc == "2f" || enc == "2F" || enc == "5c" ||
                enc == "5C")
                return std::nullopt;
            // The three characters are copied together, as "%41" stays "%41"; moving i on by 2
            // keeps the digits from being added again by the next rounds.
            out += fragment.substr(i, 3);
            i += 2;
        } else if (c == ':' || c == '\\' || c == '?' || c == '#' || c == '@' ||
                   static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return std::nullopt;  // no scheme, host, query or control character
        } else {
            // Reached by a "%" without two hex digits and by bytes above 0x7f, among others. The
            // unsigned cast in the test above matters for the latter: where char is signed they
            // would be negative and count as control characters.
            out += PageAddress::encode(std::string_view(&c, 1));
        }
    }
    return out;
}

engine::Task<> Globals::request_Notice(NoticeInfo info) {
    engine::WaitSeconds first = engine::waitSeconds(0.1);
    co_await first;
    if (networkReachable()) {
        engine::Task<> req = doHttpRequest("getBoardNotice", notice_form());
        co_await req;
    } else {
        // requestResult is shared by all requests, so without this the offline road would read the
        // outcome of an earlier one.
        requestResult = false;
        engine::WaitSeconds offline = engine::waitSeconds(0.4);
        co_await offline;
    }
    Activity::doUpdateNoticeList();
    // A failed fetch leaves noticeList as it was and only delays the flow: after the message has
    // shown for 1 s, the next step or the closing of the box still follows.
    if (!requestResult) {
        myShowDialog(REQUEST_API::getString("check_version_fail"));
        engine::WaitSeconds shown = engine::waitSeconds(1.0);
        co_await shown;
    } else {
        // A "Notice" that is not a whole number counts as no notice.
        long long notice = 0;
        // The conditional yields a temporary copy that the reference keeps alive, so n does not
        // depend on jsonObj1 staying unchanged. A missing member becomes null, which fits neither
        // branch below and leaves notice at 0.
        const nlohmann::json& n =
            jsonObj1.contains("Notice") ? jsonObj1["Notice"] : nlohmann::json();
        if (n.is_string()) {
            const std::string t = n.get<std::string>();
            const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), notice);
            // The reset is needed because from_chars has already stored the leading digits: "12a"
            // leaves 12 in notice.
            if (ec != std::errc{} || p != t.data() + t.size()) notice = 0;
        } else if (n.is_number_integer()) {
            notice = n.get<long long>();
        }
        Activity::noticeList.clear();
        // The number serves only as a switch: 0 leaves the list empty, anything else lists the one
        // page named by "Url".
        if (notice != 0) {
            const nlohmann::json& u = jsonObj1.contains("Url") ? jsonObj1["Url"] : nlohmann::json();
            const std::string url = u.is_string() ? decodeLanguageString(u.get<std::string>()) : "";
            const std::optional<std::string> path = safeNoticePath(url);
            // The base must be https as well as the path acceptable. A plain-http loopback server,
            // which setServers admits, therefore lists no notice page.
            if (path && urlNotice.rfind("https://", 0) == 0) {
                Activity::noticeList.push_back(
                    {urlNotice + *path, REQUEST_API::getString("server_notice")});
            } else {
                mylog("notice page refused: not an https page under the notice folder");
            }
        }
    }
    // A next step takes precedence: closedialog is not looked at when one is given, and the box is
    // left to that step.
    if (info.next) {
        startStepsByName(*info.next);
        co_return;
    }
    if (info.closedialog) myCloseDialog();
}

engine::Task<> Globals::updateNotice(NoticeInfo info) {
    // An elapsed time of exactly 30 minutes, 1,800,000 ms, still returns; 1,800,001 ms fetches. An
    // empty or unreadable stored stamp parses as 0, so the fetch then runs.
    if (now() - GiftTime::parseStamp(Activity::lastTimeUpdateNotice) < 1'800'001) co_return;
    engine::Task<> fetch = request_Notice(std::move(info));
    co_await fetch;
}

// The reply of "getVersion" is not read here. Online, offline or after a failure, the flow goes on
// to fill the table and finish, so start-up does not hang on the server.
engine::Task<> Globals::request_CheckVersion() {
    if (networkReachable()) {
        myShowDialog(REQUEST_API::getString("checking_version") + "(0)");
        engine::WaitSeconds a = engine::waitSeconds(1.0);
        co_await a;
        engine::Task<> req =
            send("getVersion", notice_form(), REQUEST_API::getString("checking_version"), 0.5);
        co_await req;
        engine::WaitSeconds c = engine::waitSeconds(0.5);
        co_await c;
    } else {
        requestResult = false;
        engine::WaitSeconds c = engine::waitSeconds(0.5);
        co_await c;
    }
    // The pack tags of this build; a pack the table lacks maps to "0", which the pack
    // cache refuses as "no checksum".
    versions_table.clear();
    const auto tags = GameData::sourceVersionDefault();
    for (const std::string& pack : downloadFilenames()) {
        // A pack named twice is taken once; the first entry stays.
        if (versions_table.count(pack) != 0) continue;
        std::string tag = "0";
        for (const auto& [name, t] : tags)
            if (name == pack) tag = t;
        versions_table.emplace(pack, tag);
    }
    // The table must be complete and the flag set before myCloseDialogConti, which lets the
    // loading screen's pack check go on.
    isOKVersion = true;
    myCloseDialogConti();
}

engine::Task<> Globals::request_CheckPushServer() {
    engine::SealedStore* s = GameStores::sealed();
    // Nothing to do without a push token, or once "addpushid" is 1. With no sealed store the mark
    // cannot be read, so the request is sent on every call.
    if (LoginData::pushToken.empty() || (s != nullptr && s->getInt("addpushid", 0) == 1)) co_return;
    engine::Task<> req = doHttpRequest("addPushDevice", check_push_form());
    co_await req;
    // The mark is written only after a success, so a failed registration is tried again the next
    // time this sequence is started.
    if (requestResult && s != nullptr) s->setInt("addpushid", 1);
}

// Builds on the login form, unlike showbtn_form below, which starts from the basic one.
engine::FormData Globals::check_push_form() {
    engine::FormData form = basic_login_form();
    form.add("DeviceID", LoginData::pushToken);
    return form;
}

engine::FormData Globals::showbtn_form(const std::string& buttonId) {
    engine::FormData form = basic_form();
    form.add("ButtonID", buttonId);
    return form;
}

}  // namespace game
