// Globals: the request machinery, the common forms and the message-box helpers.

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/data/Enums.h"
#include "game/data/GameStores.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/online/ReplyFields.h"
#include "game/online/RequestTransport.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace game {

namespace {

// A "Success" for one of these names makes applyReply record the upload times; for other names
// applyReply stops once the result is set.
constexpr std::array<std::string_view, 12> kUpdateTime = {
    "uploadRecord", "uploadGame", "downloadGame", "getSID",     "getTicket", "consumeItem",
    "buyItem",      "getCoin",    "getPoint",     "passMapLog", "tapjoyLog", "metapsLog"};
// Matters for a "Fail" verdict alone: these names are not sent again after it. A transport error
// or an unreadable body still earns them the second attempt.
constexpr std::array<std::string_view, 8> kNoRetryOnFail = {
    "uploadRecord", "uploadGame", "downloadGame", "getCoin",
    "getPoint",     "passMapLog", "tapjoyLog",    "metapsLog"};
// When one of these runs out of time, timeOut abandons its wait and leaves the other flows alone.
// doHttpRequest then returns normally with no success recorded.
constexpr std::array<std::string_view, 7> kEndedAlone = {
    "getBoardNotice", "getVersion", "buyItem",  "consumeItem",
    "passMapLog",     "tapjoyLog",  "metapsLog"};
// A time-out of one of these frees isDoing but neither cancels the exchange nor ends the wait, so
// a late reply is still parsed and applied. Names match as a whole, so the part before a slash
// belongs to the entry.
constexpr std::array<std::string_view, 12> kLeftRunning = {"uploadRecord",
                                                           "uploadGame",
                                                           "downloadGame",
                                                           "getCoin",
                                                           "getPoint",
                                                           "getADViewCount",
                                                           "addPushDevice",
                                                           "getShowButton",
                                                           "SecretChar",
                                                           "CollectEvent/getEvent",
                                                           "CollectEvent/gainGoods",
                                                           "CollectEvent/redeemGoods"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

bool Globals::isUpdateTimeRequest(std::string_view request) {
    return listed(kUpdateTime, request);
}
bool Globals::isNoRetryOnFail(std::string_view request) {
    return listed(kNoRetryOnFail, request);
}

// No name stands in both lists. A name in neither falls to StopAll, so a newly added request stops
// the running flows on time-out unless it is listed.
Globals::TimeOutClass Globals::timeOutClass(std::string_view request) {
    if (listed(kEndedAlone, request)) return TimeOutClass::EndedAlone;
    if (listed(kLeftRunning, request)) return TimeOutClass::LeftRunning;
    return TimeOutClass::StopAll;
}

// ---- Forms ---------------------------------------------------------------------------------

engine::FormData Globals::basic_form() {
    engine::FormData form;
    engine::Runtime* rt = engine::Runtime::current();
    const engine::Platform* p = rt != nullptr ? rt->services().find<engine::Platform>() : nullptr;
    // The same five fields go out with or without a Platform service; without one, os and device
    // are sent as empty text.
    form.add("platform", "AndroidGP");
    form.add("version", GameData::sourceVersionName());
    form.add("os", p != nullptr ? p->device.os : "");
    form.add("device", p != nullptr ? p->device.device : "");
    form.add("locale", GameData::locale);
    return form;
}

// Builds on basic_form, so a field added there reaches both kinds of form. Without a Platform
// service did is sent empty.
engine::FormData Globals::basic_login_form() {
    engine::FormData form = basic_form();
    engine::Runtime* rt = engine::Runtime::current();
    const engine::Platform* p = rt != nullptr ? rt->services().find<engine::Platform>() : nullptr;
    form.add("sid", LoginData::mysid);
    form.add("did", p != nullptr ? p->device.did : "");
    form.add("said", LoginData::mysaid);
    form.add("saname", LoginData::getUsingTool());
    return form;
}

// ---- Message box ---------------------------------------------------------------------------

void Globals::myShowDialog(const std::string& msg) {
    SystemMsgView::create(msg, true);
}

// The button names its action as text, so the compiler does not notice if that string and the
// handler's name drift apart.
void Globals::myShowDialogOK(const std::string& msg) {
    SystemMsgView::create(msg, {"ok"}, {"Globals.myCloseDialogConti"});
}

void Globals::myCloseDialog() {
    SystemMsgView::deleteSelf();
}

void Globals::myCloseDialogConti() {
    // contiPause runs before the box is removed; with no delegate set the box is still closed.
    if (RootViewController::shareDelegate != nullptr)
        RootViewController::shareDelegate->contiPause();
    myCloseDialog();
}

void Globals::mylog(std::string_view msg) {
    engine::logInfo("QZW Globals " + std::string(msg));
}

std::int64_t Globals::now() {
    return GiftTime::now();
}

// A missing Reachability service counts as no network, which sends doHttpRequest down its
// immediate time-out path.
bool Globals::networkReachable() const {
    auto* reach = runtime().services().find<engine::Reachability>();
    return reach != nullptr && reach->isNetworkReachable();
}

double Globals::requestTimeout() const {
    const auto* p = runtime().services().find<engine::Platform>();
    // The && binds tighter than the ?:, so a missing Platform gives 30.0, the same as a run
    // outside the editor.
    return p != nullptr && p->facts.isEditor ? 3.0 : 30.0;
}

// ---- The request ---------------------------------------------------------------------------

engine::Task<> Globals::doHttpRequest(std::string request, engine::FormData form) {
    engine::Task<> inner = doHttpRequest(std::move(request), std::move(form), false);
    co_await inner;
}

// Sends one request at most twice. The outcome is left in requestResult, jsonObj1 and isTimeOut,
// which the next call resets, and in the Request record that answerOf reads, so callers must read
// the shared fields before another request starts.
engine::Task<> Globals::doHttpRequest(std::string request, engine::FormData form, bool testFlag) {
    (void)testFlag;  // has no effect
    // One request holds isDoing at a time. A refusal returns before current_, _request and
    // nextSerial_ change, so the running request's time-out token and answerOf still refer to that
    // request.
    if (isDoing) {
        mylog("########## doHttpRequest " + _request + "isDoing. Return." + request);
        // The refused request reports its own outcome, not the one in flight.
        requestResult = false;
        isTimeOut = false;
        jsonObj1 = nlohmann::json::object();
        co_return;
    }
    // The record is shared by this coroutine, the wait condition and current_. A request left
    // running after its time-out can therefore finish in its own record when current_ already
    // points at a newer one.
    auto r = std::make_shared<Request>();
    r->name = request;
    r->form = std::move(form);
    r->serial = nextSerial_++;
    r->timeout = requestTimeout();
    current_ = r;
    _request = request;
    isTimeOut = false;
    requestResult = false;
    jsonObj1 = nlohmann::json::object();
    const bool notice = request == "getBoardNotice";
    const std::string& base = notice ? urlNotice : urlBase;

    // attempts is 0 on entry and 1 after the first pass, which still allows a second; at 2 the
    // loop ends. A continue below therefore means "retry if one is left".
    while (r->attempts <= 1) {
        ++r->attempts;
        r->inFlight = true;
        isDoing = true;
        r->armed = r->attempts;
        // The token is serial and attempt. With serial 7 the second attempt arms "7:2", so a late
        // "7:1" from the first no longer matches in timeOutCall.
        callLater("timeOut", r->timeout,
                  std::to_string(r->serial) + ":" + std::to_string(r->attempts));
        mylog("doHttpRequest " + request + " ..." + std::to_string(r->attempts));
        RequestTransport* transport = RequestTransport::of(runtime());
        // Nothing can be posted, so the time-out is taken at once. For a StopAll name the flows
        // are stopped by then and this one ends at the await; for the other classes it resumes and
        // leaves the loop without a retry.
        if (!networkReachable() || base.empty() || transport == nullptr) {
            r->attempts += 5;
            timeOut();
            engine::NextFrame frame = engine::nextFrame();
            co_await frame;
            break;
        }
        engine::HttpExchange ex = transport->post(request, base + request, r->form);
        r->exchange = ex.id;
        engine::Job<engine::HttpResult> job = ex.result;
        // The condition holds its own copies of job and r. Setting abandoned releases the wait
        // when no reply is wanted any more; a LeftRunning time-out does not set it, so the wait
        // goes on.
        engine::WaitUntil answered =
            engine::waitUntil([job, r] { return job.done() || r->abandoned; });
        co_await answered;
        // This test must precede job.value(), because an abandoned wait can end while the job has
        // no result yet.
        if (r->abandoned) break;  // ended by its time-out; the flow goes on
        const engine::HttpResult res = job.value();
        // Whatever ended this attempt, its own in-flight mark and time-out end with it.
        r->inFlight = false;
        r->armed = 0;
        r->exchange = 0;
        // After a LeftRunning time-out a newer request may hold isDoing, and clearing it without
        // this test would admit another beside it. On a retry no co_await lies between here and
        // the top of the loop, where isDoing is set again.
        if (current_ == r) isDoing = false;
        if (!res.ok()) {
            mylog("An error has occured when trying to access " + request + ": " + res.error);
            continue;
        }
        mylog("doHttpRequest " + request + " result: " + std::to_string(res.body.size()) +
              " bytes");
        // With exceptions switched off, malformed text gives a discarded value, which is not an
        // object and so takes the same retry path as a wrong type.
        nlohmann::json reply = nlohmann::json::parse(res.body, nullptr, false);
        if (!reply.is_object()) {
            mylog("doHttpRequest not a Hashtable type");
            continue;
        }
        r->reply = reply;
        // The record keeps its own reply in any case; the shared field is written just while this
        // is still the last accepted request.
        if (current_ == r) jsonObj1 = reply;
        // A missing or non-text "Result" becomes an empty verdict, which matches no branch below
        // and leads to the next attempt.
        const nlohmann::json* resultField = reply.contains("Result") ? &reply["Result"] : nullptr;
        const std::string verdict = resultField != nullptr && resultField->is_string()
                                        ? resultField->get<std::string>()
                                        : "";
        if (verdict == "Success") {
            applyReply(*r, reply);
            break;
        }
        // A "getTicket" that fails is sent once more, a "getCoin" is not. Either way the failed
        // reply stays in the record with its result false.
        if (verdict == "Fail") {
            if (isNoRetryOnFail(request)) break;
            continue;
        }
        if (verdict == "Update") {
            // Marked here because stopAllFlows ends this coroutine too, so the closing lines after
            // the loop are not reached.
            r->ended = true;
            myCloseDialog();
            if (engine::GameObject* play = BasicView::playObject()) {
                if (engine::Behaviour* prompt =
                        runtime().classes().findOrCreate("UpdateAppView", *play))
                    prompt->setEnabled(true);
                else
                    engine::logWarning("no app-update prompt to open");
            }
            stopAllFlows();
            engine::NextFrame frame = engine::nextFrame();
            co_await frame;  // stopped: never resumes
            co_return;
        }
        // Ends without a retry and without applyReply: the reply is kept, but the result stays
        // false.
        if (verdict == "Fake") break;
        // Anything else (or no "Result"): one more attempt.
    }
    // Common exit for success, the last failed attempt, an abandoned wait and the unreachable
    // case.
    r->inFlight = false;
    r->ended = true;
}

// ---- The flows' road ------------------------------------------------------------------------

engine::Task<> Globals::send(std::string request, engine::FormData form,
                             std::optional<std::string> busy, double pause) {
    // The box goes up before the pause and is not closed here; that is left to the caller. An
    // empty text still shows a box, std::nullopt shows none.
    if (busy) myShowDialog(*busy);
    if (pause > 0) {
        engine::WaitSeconds wait = engine::waitSeconds(pause);
        co_await wait;
    }
    engine::Task<> req = doHttpRequest(std::move(request), std::move(form));
    co_await req;
}

engine::Task<std::optional<nlohmann::json>> Globals::exchange(std::string request,
                                                              engine::FormData form,
                                                              ReplyCheck check,
                                                              std::optional<std::string> busy,
                                                              double pause) {
    engine::Task<> sent = send(std::move(request), std::move(form), std::move(busy), pause);
    co_await sent;
    // Covers a refused, failed or abandoned request alike. A StopAll time-out does not get here,
    // because this flow is stopped with the others.
    if (!requestResult) co_return std::nullopt;
    if (check && !check(jsonObj1)) {
        requestResult = false;  // a reply that fails its check is a failed request
        co_return std::nullopt;
    }
    // The caller gets its own copy, which stays valid when the next request resets jsonObj1.
    co_return jsonObj1;
}

Globals::Answer Globals::answerOf(std::string_view request) const {
    // Just the last accepted request can be asked about; another name gets a default Answer.
    if (current_ == nullptr || current_->name != request) return Answer{};
    return Answer{current_->result, current_->reply};
}

bool Globals::accountRequestAllowed() {
    // The sign-in test comes before the network test, so a player lacking both sees the sign-in
    // message. Each refusal shows its own box, and the caller has merely to stop.
    if (!LoginData::SIDUpDownloadable) {
        myShowDialogOK(REQUEST_API::getString("please_loginfb"));
        return false;
    }
    if (!networkReachable()) {
        myShowDialogOK(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
        return false;
    }
    return true;
}

void Globals::applyReply(Request& r, const nlohmann::json& reply) {
    r.result = true;
    // Compares identity, not name: a late reply must not turn a newer request's shared result to
    // true.
    if (current_.get() == &r) requestResult = true;
    if (!isUpdateTimeRequest(r.name)) return;
    engine::SealedStore* s = GameStores::sealed();
    // Without a usable "UpdateTime" the earlier server time stays, while the local upload time
    // below is written regardless.
    if (reply.contains("UpdateTime")) {
        if (auto t = field::textOrWhole(reply["UpdateTime"])) {
            LoginData::lastUploadTime_server = *t;
            if (s != nullptr) s->setString("lastUploadTime_server", *t);
        }
    }
    const std::int64_t stamp = now();
    LoginData::lastUploadTime = std::to_string(stamp);
    LoginData::lastUploadDateTime = GiftTime::getDateTime(stamp);
    if (s != nullptr) s->setString("lastUploadTime", LoginData::lastUploadTime);
}

void Globals::timeOutCall(const std::string& token) {
    // Only the armed time-out of the live attempt of the request last accepted counts;
    // one whose attempt has ended (or whose request was superseded) is dropped.
    const std::string live =
        current_ != nullptr && current_->armed != 0
            ? std::to_string(current_->serial) + ":" + std::to_string(current_->armed)
            : std::string();
    // An armed value of 0 gives an empty live text, which no token made by doHttpRequest equals,
    // so a finished attempt cannot be timed out.
    if (token != live) {
        mylog("time-out of an ended attempt dropped");
        return;
    }
    timeOut();
}

// Reached from timeOutCall and directly from doHttpRequest when nothing can be sent. In the second
// case exchange is 0, so there is nothing to cancel.
void Globals::timeOut() {
    mylog("--------------- timeOut!!! " + _request);
    isDoing = false;
    isTimeOut = true;
    std::shared_ptr<Request> r = current_;
    if (r != nullptr) {
        r->armed = 0;
        r->timedOut = true;
    }
    switch (timeOutClass(_request)) {
        case TimeOutClass::EndedAlone:
            // abandoned satisfies the wait condition in doHttpRequest, which then breaks out of
            // its loop and returns to its caller.
            if (r != nullptr && r->inFlight) {
                r->abandoned = true;
                r->inFlight = false;
                if (r->exchange != 0)
                    if (RequestTransport* t = RequestTransport::of(runtime()))
                        t->cancel(r->exchange);
                r->exchange = 0;
            }
            return;
        case TimeOutClass::LeftRunning:
            return;  // the reply is still read when it comes, into its own record
        case TimeOutClass::StopAll:
            break;
    }
    if (r != nullptr && r->exchange != 0)
        if (RequestTransport* t = RequestTransport::of(runtime())) t->cancel(r->exchange);
    if (r != nullptr) {
        // The stopped coroutine will not run its own closing lines, so the record is closed here.
        r->inFlight = false;
        r->exchange = 0;
        r->ended = true;
    }
    // Flows that owe a caller an answer give their failure answer after the stop.
    const std::vector<std::string> owed = std::exchange(afterStop_, {});
    // The owed names are moved out first because stopAllFlows clears afterStop_; in the other
    // order those callers would get no answer.
    stopAllFlows();
    for (const std::string& op : owed) callLater(op, 0);
    // The ending depends on how far the login got: after the check a box with an "ok" button,
    // before it one of the two login endings below.
    if (LoginData::loginChecked) {
        if (networkReachable())
            myShowDialogOK(REQUEST_API::getString("server_no_response"));
        else
            myShowDialogOK(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
    } else if (!LoginData::SIDUpDownloadable) {
        // The sign-in flow ends the login as failed; until it exists there is none to end.
        if (ops().find("finishLogin") != nullptr)
            callNow("finishLogin");
        else
            LoginData::loginChecking = false;
    } else {
        // This box has no button of its own; the login check is finished 2.0 later, if that
        // operation is registered.
        myShowDialog(REQUEST_API::getString("server_no_response"));
        if (ops().find("finishLoginCheck") != nullptr) callLater("finishLoginCheck", 2.0);
    }
}

void Globals::stopAllFlows() {
    stopAllSteps();
    // A stopped doHttpRequest cannot clear this itself, and left set it would have later requests
    // refused.
    isDoing = false;
    afterStop_.clear();  // the stopped flows owe nothing any more
}

}  // namespace game
