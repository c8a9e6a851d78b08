// Globals: the mail box's activities and lotteries, the gift box's gifts and their claim,
// and the list refresh at the end of a successful login.
//
// A page address of an entry goes through PageAddress: only an https page of a host the
// web view allows keeps its address (with the account's query for a redeem-code page and a
// lottery); any other entry stays in the list without a page. The log names hosts only.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/PageAddress.h"
#include "game/online/REQUEST_API.h"
#include "game/online/ReplyFields.h"
#include "game/shell/PlayWebView.h"

namespace game {

namespace {

std::string languageText(const nlohmann::json& obj, const char* key) {
    // The contains test comes first because reading an absent key of a const JSON object is
    // undefined. A missing member becomes null and, like any value that is not text, ends as an
    // empty string.
    const nlohmann::json v = obj.contains(key) ? obj[key] : nlohmann::json();
    return v.is_string() ? Globals::decodeLanguageString(v.get<std::string>()) : std::string();
}

// A list member of the reply: missing reads as empty; anything but a short list of objects
// is refused.
std::optional<std::vector<nlohmann::json>> entries(const nlohmann::json& reply, const char* key) {
    std::vector<nlohmann::json> out;
    // An empty vector and nullopt mean different things to the callers: the first is a good reply
    // with nothing in it, the second makes them refuse the reply.
    if (!reply.contains(key)) return out;
    const nlohmann::json& v = reply[key];
    if (!v.is_array() || v.size() > Globals::kMaxListEntries) return std::nullopt;
    for (const nlohmann::json& e : v) {
        // One wrong entry refuses the whole list. Nine objects and one number give nullopt, not
        // nine entries.
        if (!e.is_object()) return std::nullopt;
        out.push_back(e);
    }
    return out;
}

void noNetworkBox() {
    Globals::myShowDialogOK(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
}

}  // namespace

int Globals::testingSetting = 1;

namespace {
const bool kListsReset = [] {
    // The lambda runs once, while the static kListsReset is initialized, and registers the reset.
    // The value set there has to match the initial one above, or a reset would not restore the
    // starting state.
    engine::Runtime::registerStaticReset("online.Globals.lists",
                                         [] { Globals::testingSetting = 1; });
    return true;
}();
}  // namespace

void Globals::registerListOps(engine::OpTableBuilder<Globals>& ops) {
    (void)kListsReset;
    ops.add("uploadLostLog", &Globals::uploadLostLog);
    ops.add("uploadOFFERWALL", &Globals::uploadOFFERWALL);
    // The static methods are wrapped in lambdas that ignore the instance and the argument. For the
    // event list the wrapper also fixes closedialog to true, so a call by name opens the view and
    // closes the dialog.
    ops.addFn("updateList_Act", [](Globals&, const std::string&) { Globals::updateList_Act(); });
    ops.addFn("updateList_Gift", [](Globals&, const std::string&) { Globals::updateList_Gift(); });
    ops.addFn("updateCollectionReward",
              [](Globals&, const std::string&) { Globals::updateCollectionReward(); });
    ops.addFn("updateCollectionActivity",
              [](Globals&, const std::string&) { Globals::updateCollectionActivity(true); });
}

// ---- Forms ----------------------------------------------------------------------------------

engine::FormData Globals::actlist_form() const {
    return gameact_list_form();  // the same fields as the event list's
}

engine::FormData Globals::gift_form(const std::string& giftId, const std::string& recId) {
    // Both ids are sent because a gift is told apart by the pair; request_GIFT_Get later marks the
    // claimed entry by the same two values.
    engine::FormData form = basic_login_form();
    form.add("giftID", giftId);
    form.add("RecID", recId);
    return form;
}

// ---- Entries --------------------------------------------------------------------------------

nlohmann::json Globals::activityEntry(const nlohmann::json& entry, bool lottery) {
    // Works on a copy, so members not rewritten below reach the views as the server sent them.
    nlohmann::json out = entry;
    const char* idKey = lottery ? "LotteryID" : "ActivityID";
    // The id is made text here because the lottery case below reads it back with get<std::string>,
    // which throws on a number.
    out[idKey] = field::id(entry, idKey);
    out["Name"] = languageText(entry, "Name");
    const std::string site = languageText(entry, "Site");
    std::optional<std::string> page;
    // The account's sid goes only to lotteries and to entries of type "redeemcode"; a lottery also
    // gets its own id. Other entries pass through withQuery with an empty query, so their address
    // is still checked.
    if (lottery) {
        page = PageAddress::withQuery(site, {{"sid", LoginData::mysid},
                                             {"platform", "AndroidGP"},
                                             {"LotteryID", out[idKey].get<std::string>()}});
    } else if (field::id(entry, "Type") == "redeemcode") {
        page = PageAddress::withQuery(site, {{"sid", LoginData::mysid}, {"platform", "AndroidGP"}});
    } else {
        page = PageAddress::withQuery(site, {});
    }
    // An empty address is no refusal and is not logged. Both cases end with an empty Site below.
    if (!page && !site.empty())
        mylog(std::string(lottery ? "lottery" : "activity") + " page of host \"" +
              PageAddress::hostOf(site) + "\" refused: kept without a page");
    out["Site"] = page.value_or("");
    return out;
}

// ---- Activities and lotteries ---------------------------------------------------------------

void Globals::updateList_Act() {
    // A download needs the component, a login and a list that is stale or absent. Otherwise the
    // open view is only told to refresh with what Activity already holds.
    if (_Globals != nullptr && LoginData::SIDUpDownloadable &&
        (Activity::isStale(Activity::lastTimeUpdateAct) || !Activity::activityList)) {
        myShowDialog("");
        _Globals->startSteps(_Globals->request_ACT_GetList(true));
        return;
    }
    callScreen("ActivityListView", "updateMessage", false);
}

engine::Task<> Globals::request_ACT_GetList(bool closedialog) {
    // Stays false until a checked list is stored. After a failure the flag is false, while a list
    // from an earlier download is kept.
    Activity::actDownloaded = false;
    engine::WaitSeconds first = engine::waitSeconds(0.5);
    co_await first;
    engine::Task<> notice = updateNotice(NoticeInfo{});
    co_await notice;
    std::optional<std::vector<nlohmann::json>> acts;
    std::optional<std::vector<nlohmann::json>> lots;
    // The check writes both lists into locals of this coroutine, whose frame outlives the wait, so
    // capturing them by reference holds.
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::ACT_GET_LIST, actlist_form(), [&acts, &lots](const nlohmann::json& reply) {
            acts = entries(reply, "Activity");
            lots = entries(reply, "Lottery");
            if (acts && lots) return true;
            mylog("getActivityList: a list that is not a short list of entries: refused");
            return false;
        });
    const std::optional<nlohmann::json> answer = co_await ask;
    // The lists are dereferenced without a test, which relies on exchange giving an answer only
    // when the check returned true. A check that accepted a reply with one list refused would
    // break this.
    if (answer) {
        std::vector<nlohmann::json> activities;
        std::vector<nlohmann::json> lotteries;
        for (const nlohmann::json& a : *acts) activities.push_back(activityEntry(a, false));
        for (const nlohmann::json& l : *lots) lotteries.push_back(activityEntry(l, true));
        Activity::activityList = std::move(activities);
        Activity::lotteryActivityList = std::move(lotteries);
        // These calls take no arguments and can only work on what Activity holds, so both lists
        // must be stored before them.
        Activity::doUpdateActivityList();
        Activity::updateUnReadMails();
        Activity::actDownloaded = true;
        mylog("getActivityList: " + std::to_string(Activity::activityList->size()) +
              " activities, " + std::to_string(Activity::lotteryActivityList->size()) +
              " lotteries");
        callScreen("ActivityListView", "updateMessage", false);
        if (closedialog) myCloseDialog();
    }
    if (!answer && closedialog) myShowDialogOK(REQUEST_API::getString("downloading_acts_fail"));
    callScreen("ActivityListView", "updateMessage", false);
}

// ---- Gifts ----------------------------------------------------------------------------------

void Globals::updateList_Gift() {
    if (_Globals != nullptr && LoginData::SIDUpDownloadable &&
        (Activity::isStale(Activity::lastTimeUpdateGift) || !Activity::giftList)) {
        myShowDialog("");
        _Globals->startSteps(_Globals->request_GIFT_GetList(true));
        return;
    }
    // Claimed gifts are removed here, on the path that keeps the list, so a gift just claimed
    // stays visible until the box is updated again. The is_object test is needed because value()
    // throws on anything but an object.
    if (LoginData::SIDUpDownloadable && Activity::giftList)
        std::erase_if(*Activity::giftList, [](const nlohmann::json& g) {
            return g.is_object() && g.value("Get", "") == "YES";
        });
    callScreen("GiftListView", "updateMessage", false);
}

engine::Task<> Globals::request_GIFT_GetList(bool closedialog) {
    Activity::giftDownloaded = false;
    Activity::newgift = false;
    std::optional<std::vector<nlohmann::json>> list;
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::ACTGIFT_GET_LIST, giftlist_form(),
        [&list](const nlohmann::json& reply) {
            // The list is kept in the coroutine's local for use after the wait; returning false
            // for a refused list leads to the failure branch below.
            list = entries(reply, "Gift");
            if (!list) mylog("getGiftList: Gift is not a short list of entries: refused");
            return list.has_value();
        },
        std::nullopt, 0.5);
    const std::optional<nlohmann::json> answer = co_await ask;
    if (answer) {
        std::vector<nlohmann::json> gifts;
        for (const nlohmann::json& g : *list) {
            nlohmann::json e = g;
            // The ids are stored as text, and entries without them get whatever field::id gives
            // for an absent member. Later comparisons read both sides through the same function.
            e["giftID"] = field::id(g, "giftID");
            e["RecID"] = field::id(g, "RecID");
            e["Msg"] = languageText(g, "Msg");
            e["Name"] = languageText(g, "Name");
            e["Get"] = "NO";  // whatever the server sent: nothing is claimed yet
            gifts.push_back(std::move(e));
        }
        Activity::giftList = std::move(gifts);
        Activity::doUpdateGiftList();
        // Follows the storing of the list, in which each entry's Get has just been set to "NO".
        Activity::updateUnGetGifts();
        Activity::giftDownloaded = true;
        mylog("getGiftList: " + std::to_string(Activity::giftList->size()) + " gifts");
        callScreen("GiftListView", "updateMessage", false);
        if (closedialog) myCloseDialog();
    } else {
        callScreen("GiftListView", "updateMessage", false);
        myShowDialogOK(REQUEST_API::getString("downloading_gifts_fail"));
    }
}

void Globals::requestGetGift(const nlohmann::json& info) {
    // The network is tested before the login, so a player who lacks both is told about the network
    // first.
    if (_Globals == nullptr || !_Globals->networkReachable()) {
        noNetworkBox();
        return;
    }
    if (!LoginData::SIDUpDownloadable) {
        myShowDialogOK(REQUEST_API::getString("please_loginfb"));
        return;
    }
    isTimeOut = false;
    myShowDialog("");
    // The coroutine takes its own copy of info, so the caller's entry may be erased or replaced
    // while the claim is under way.
    _Globals->startSteps(_Globals->request_GIFT_Get(info));
}

engine::Task<> Globals::request_GIFT_Get(nlohmann::json info) {
    const std::string giftId = field::id(info, "giftID");
    const std::string recId = field::id(info, "RecID");
    engine::Task<> req =
        send(REQUEST_API::ACTGIFT_GET_GIFT, gift_form(giftId, recId), std::nullopt, 0.5);
    co_await req;
    if (!requestResult) {
        myShowDialogOK(REQUEST_API::getString("downloading_gifts_fail"));
        co_return;
    }
    // The record is fetched before the gift is marked, so the list doesn't show it as claimed
    // while the download is still running.
    engine::Task<> download = downloadRecord(true);
    co_await download;
    // The list is searched afresh after the waits, as it may have been replaced. Both ids must
    // match: with giftID "5" under RecID "10" and "11", claiming the first leaves the second open.
    if (Activity::giftList)
        for (nlohmann::json& g : *Activity::giftList)
            if (field::id(g, "giftID") == giftId && field::id(g, "RecID") == recId)
                g["Get"] = "YES";
    Activity::updateUnGetGifts();
    callScreen("GiftListView", "updateMessage", false);
    myShowDialogOK(REQUEST_API::getString("got_gift"));
}

// ---- The login's list refresh ---------------------------------------------------------------

engine::Task<> Globals::updateAct_Gift_Mail() {
    // The steps run strictly one after another. They share the dialog and the members that hold a
    // request's result, so running two at once could let one read the other's reply.
    myShowDialog(REQUEST_API::getString("checking_success"));
    engine::WaitSeconds first = engine::waitSeconds(1.0);
    co_await first;
    myShowDialog("");
    engine::Task<> push = request_CheckPushServer();
    co_await push;
    engine::Task<> shop = request_Shop_List(false);  // the shop's own file
    co_await shop;
    myShowDialog(REQUEST_API::getString("downloading_acts") + "...");
    // Passing false leaves the dialog open between the steps and doesn't open the event view in
    // the middle of a login.
    engine::Task<> events = requestCollectionActivity(false);
    co_await events;
    myShowDialog(REQUEST_API::getString("downloading_acts"));
    engine::Task<> acts = request_ACT_GetList(false);
    co_await acts;
    myShowDialog(REQUEST_API::getString("downloading_gifts"));
    engine::Task<> gifts = request_GIFT_GetList(false);
    co_await gifts;
    // Reached whatever the list steps brought, since none of their results is tested here: a list
    // that could not be loaded does not hold up the login.
    finishLoginCheck();
}

}  // namespace game
