// Globals: the daily check-in ("getTicket"), the gift board's advert gift
// ("getDailyAdReward"), the shop's money-bag reward ("getADReward") and the video offer
// during play. The screens these open come by class name (GiftView, StoreView, ViewPlay):
// one not in the build is logged and skipped, and the flow goes on.
//
// At the end of the login the check-in pauses the login's last step; that step runs exactly
// once: when the gift board closes (its close calls "giftBoardClosed"), or at once when no
// board opens. While the board is open the paused pair is not left on the root controller,
// so no unrelated resume can fire it.

#include <algorithm>
#include <climits>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/Activity.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace game {

// Filled by request_DailyCheck_RewardAd once the record download is done, just before the same id
// is handed to the gift board.
std::string Globals::adRewardGiftID;
bool LoginData::showAdBtn = false;

namespace {

// The value itself carries nothing. Its initialiser registers the callback that puts both statics
// back to their starting values on a static reset.
const bool kDailyReset = [] {
    engine::Runtime::registerStaticReset("online.Globals.daily", [] {
        Globals::adRewardGiftID.clear();
        LoginData::showAdBtn = false;
    });
    return true;
}();

// Upper limit for reward amounts and balances, which are parsed as long long but kept as int.
constexpr long long kIntMax = INT_MAX;
// Applies to the gift text and to each award text alike, counted in bytes.
constexpr std::size_t kMaxGiftText = 512;
// The largest number of awards accepted, and the number of day slots assumed when a reply brings
// no awards.
constexpr std::size_t kBoardDays = 7;

// A gift text member: missing reads as "", a text of bounded length as it is; anything
// else is nothing.
std::optional<std::string> giftMember(const nlohmann::json& reply) {
    if (!reply.contains("Gift")) return std::string();
    const nlohmann::json& g = reply["Gift"];
    if (!g.is_string() || g.get<std::string>().size() > kMaxGiftText) return std::nullopt;
    return g.get<std::string>();
}

// A reply refused by its check: logged under the request's name; always false.
bool refused(const char* request) {
    // Returning false lets a check be written as "valid or refused(name)": the log line appears
    // only on failure and the result stays false.
    Globals::mylog(std::string(request) + ": the reply failed its checks");
    return false;
}

// Target and selector must both match, so that callers clear only the login's own pause and leave
// one set for another purpose in place.
bool isLoginPartIII(const RootViewController* root) {
    return root != nullptr && root->pauseTarget == "Globals.delegates" &&
           root->pauseSEL == "finishLoginCheckPartIII";
}

}  // namespace

// Map ids are joined with commas, so 3, 5 and 8 are sent as "3,5,8". With no maps the field is
// still sent, but empty.
engine::FormData Globals::daily_form() {
    engine::FormData form = basic_login_form();
    std::string maps;
    for (const std::int32_t id : MyAppStore::getMapsForPlay())
        maps += (maps.empty() ? "" : ",") + std::to_string(id);
    form.add("maps", maps);
    return form;
}

// Carries the slot number that request_ADVedio picks from its "adSlot" text.
engine::FormData Globals::vedio_form() {
    engine::FormData form = basic_login_form();
    form.add("AdSlot", std::to_string(LoginData::adSlot));
    return form;
}

// Decides whether request_DailyCheck may use the reply. Gift, Awards and Day may each be missing,
// but a member that is present must be well formed, and one bad member refuses the whole reply.
bool Globals::validDailyReply(const nlohmann::json& reply) {
    if (!reply.is_object() || !giftMember(reply)) return false;
    std::size_t slots = kBoardDays;
    if (reply.contains("Awards")) {
        const nlohmann::json& awards = reply["Awards"];
        // Refusing an empty object also keeps the day limit below, slots - 1, from becoming
        // negative.
        if (!awards.is_object() || awards.empty() || awards.size() > kBoardDays) return false;
        // Only the start of the key is tested, so "day1" and "dayX" both pass while "Monday" does
        // not.
        for (const auto& [key, value] : awards.items())
            if (key.rfind("day", 0) != 0 || !value.is_string() ||
                value.get<std::string>().size() > kMaxGiftText)
                return false;
        slots = awards.size();
        // Awards without a day are refused, because request_DailyCheck would otherwise fall back
        // to day 0 and show the wrong position.
        if (!reply.contains("Day")) return false;
    }
    if (reply.contains("Day")) {
        // The day counts from zero. Three awards allow a day up to 2; without awards the seven
        // default slots allow up to 6.
        const auto day = wholeNumber(reply["Day"], static_cast<long long>(slots) - 1);
        if (!day) return false;
    }
    return true;
}

// ---- The daily check-in --------------------------------------------------------------------

bool Globals::check_Daily_Gift(std::optional<std::string> way) {
    (void)kDailyReset;
    const bool due = GiftTime::isGiftAvailable(LoginData::giftDate);
    // A given way marks a check-in asked for by name, for example "press" from addShopOps. It
    // opens the board even when no gift is due, then with an empty gift and without asking the
    // server.
    if (way) {
        if (!accountRequestAllowed()) return false;
        if (!due) {
            callScreen("GiftView", "create", "");
            return true;
        }
        startSteps(request_DailyCheck(std::move(way)));
        return true;
    }
    // Without a way nothing is shown unless a gift is due, and false tells the caller that no
    // request was started.
    if (LoginData::SIDUpDownloadable && due) {
        startSteps(request_DailyCheck(std::nullopt));
        return true;
    }
    return false;
}

// Asks the server, stores the awards and day in Activity, then ends in one of three ways: a gift
// downloads the record and opens the board with it, no gift but a given nextinfo opens the board
// with an empty gift, and otherwise only the dialog closes.
engine::Task<> Globals::request_DailyCheck(std::optional<std::string> nextinfo) {
    myShowDialog(REQUEST_API::getString("checking_daily"));
    engine::WaitSeconds first = engine::waitSeconds(0.5);
    co_await first;
    // Taken before the request goes out, so giftDate later records when the check-in was asked
    // for, not when the answer or the download finished.
    const std::int64_t moment = now();
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::DAILY_CHECK, daily_form(),
        [](const nlohmann::json& r) { return validDailyReply(r) || refused("getTicket"); });
    const std::optional<nlohmann::json> answer = co_await ask;
    // A failed or refused answer leaves giftDate as it was, so the check-in does not count as
    // done.
    if (!answer) {
        myCloseDialogConti();
        co_return;
    }
    const nlohmann::json& reply = *answer;
    // A reply without awards stores a null value, which removes the awards of an earlier reply.
    Activity::dailyActivity = reply.contains("Awards") ? reply["Awards"] : nlohmann::json();
    // The limit of 6 is enough here because validDailyReply has already held the day to the actual
    // number of awards.
    Activity::daily_day =
        reply.contains("Day") ? static_cast<int>(wholeNumber(reply["Day"], 6).value_or(0)) : 0;
    const std::string gift = giftMember(reply).value_or("");
    // The server time is not part of the reply check: a bad value reads as none, and it is used
    // for the log line only.
    const auto serverTime = reply.contains("NowTime")
                                ? wholeNumber(reply["NowTime"], GiftTime::kLargestStamp)
                                : std::nullopt;
    mylog("getTicket: day " + std::to_string(Activity::daily_day) + ", server time " +
          (serverTime ? std::to_string(*serverTime) : std::string("none")));
    // Written for each accepted reply, with or without a gift, and before the download and the
    // board, so their outcome does not affect it.
    LoginData::giftDate = std::to_string(moment);
    if (!gift.empty()) {
        Activity::clearReadDaily();
        engine::Task<> download = downloadRecordForBoard();
        co_await download;
        // The board resumes the login's last step when it closes: the paused pair is not
        // left on the root controller meanwhile.
        RootViewController* root = RootViewController::shareDelegate;
        if (isLoginPartIII(root)) root->clearPause();
        const bool opened = callScreen("GiftView", "create", gift);
        myCloseDialog();
        // With no board there is no close to call this later, so the waiting login step is run
        // here. Outside the login nothing is pending and the call does nothing.
        if (!opened) giftBoardClosed();
        co_return;
    }
    if (nextinfo) {
        callScreen("GiftView", "create", "");
        myCloseDialog();
        co_return;
    }
    myCloseDialogConti();
}

// The one-second wait starts after the download ends and happens whatever its outcome, since no
// result is looked at here.
engine::Task<> Globals::downloadRecordForBoard() {
    engine::Task<> download = downloadRecord(true);
    co_await download;
    engine::WaitSeconds shown = engine::waitSeconds(1.0);
    co_await shown;
}

// Called by name when the board closes, and directly when it could not open. The pending flag
// makes it harmless for a board opened outside the login. The paused pair is cleared before the
// step runs, so that a later resume cannot run it again.
void Globals::giftBoardClosed() {
    if (!partIIIPending_) return;
    RootViewController* root = RootViewController::shareDelegate;
    if (isLoginPartIII(root)) root->clearPause();
    finishLoginCheckPartIII();
}

// ---- The gift board's advert gift -----------------------------------------------------------

bool Globals::startReward(engine::Task<> flow) {
    // False is returned on both paths, so callers cannot tell from it whether the flow was
    // started.
    if (accountRequestAllowed()) startSteps(std::move(flow));
    return false;
}

bool Globals::check_Daily_Gift_RewardAd() {
    return startReward(request_DailyCheck_RewardAd());
}

// The gift lives in this coroutine's frame, which outlasts the exchange, so the check may safely
// hold a reference to it and fill it in.
engine::Task<> Globals::request_DailyCheck_RewardAd() {
    std::optional<std::string> gift;
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::DAILY_AD_REWARD, daily_form(),
        [&gift](const nlohmann::json& r) {
            // The check also delivers the value: once an answer is accepted, gift is known to be
            // set and can be dereferenced below.
            gift = giftMember(r);
            return gift.has_value() || refused("getDailyAdReward");
        },
        REQUEST_API::getString("checking_daily"), 0.5);
    const std::optional<nlohmann::json> answer = co_await ask;
    if (!answer) {
        myCloseDialogConti();
        co_return;
    }
    // A missing or empty gift is a valid answer meaning there is nothing to show, so the record is
    // not downloaded either.
    if (gift->empty()) {
        myCloseDialog();
        co_return;
    }
    Activity::clearReadDaily();
    engine::Task<> download = downloadRecordForBoard();
    co_await download;
    adRewardGiftID = *gift;
    mylog("GiftView.AdReward_giftID = " + adRewardGiftID);
    callScreen("GiftView", "Pop_Gift_AdReward", adRewardGiftID);
    myCloseDialog();
}

// ---- The money-bag reward ---------------------------------------------------------------------

bool Globals::check_AD_RewardAd() {
    return startReward(request_AD_RewardAd());
}

// Reads amount and type inside the reply check, adds the reward to the balance in memory and in
// the sealed store, then downloads the record and shows the amount in the store screen.
engine::Task<> Globals::request_AD_RewardAd() {
    std::optional<long long> amount;
    std::string type;
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::AD_REWARD, basic_login_form(),
        [&amount, &type](const nlohmann::json& r) {
            // A missing or out-of-range amount leaves this empty, which refuses the reply. The
            // same goes for a type other than "T" or "R", so the branches below need no third
            // case.
            amount = r.contains("RewardNum") ? wholeNumber(r["RewardNum"], kIntMax) : std::nullopt;
            type = r.contains("RewardType") && r["RewardType"].is_string()
                       ? r["RewardType"].get<std::string>()
                       : std::string();
            return (amount && (type == "T" || type == "R")) || refused("getADReward");
        },
        REQUEST_API::getString("checking_AD"), 0.5);
    const std::optional<nlohmann::json> answer = co_await ask;
    if (!answer) {
        myCloseDialogConti();
        co_return;
    }
    const nlohmann::json& reply = *answer;
    // The server's balance is only logged. The new total comes from adding the reward to the local
    // one, and a bad balance does not refuse the reply.
    const auto balance =
        reply.contains("Balance") ? wholeNumber(reply["Balance"], kIntMax) : std::nullopt;
    mylog("getADReward " + std::to_string(*amount) + " " + type + " balance " +
          (balance ? std::to_string(*balance) : std::string("none")));
    // The sum is made in long long and capped before it is narrowed: 2147483600 owned plus 100
    // gives 2147483647 instead of overflowing.
    const auto add = [&](int owned) {
        return static_cast<int>(std::min<long long>(kIntMax, owned + *amount));
    };
    engine::SealedStore* s = GameStores::sealed();
    // "T" adds to the tokens and "R" to the coins. Without a sealed store the new total is kept in
    // memory only.
    if (type == "T") {
        GameData::ownedToken = add(GameData::ownedToken);
        if (s != nullptr) s->setInt("ownedToken", GameData::ownedToken);
    } else {
        GameData::ownedCoin = add(GameData::ownedCoin);
        if (s != nullptr) s->setInt("ownedCoin", GameData::ownedCoin);
    }
    engine::Task<> download = downloadRecordForBoard();
    co_await download;
    const std::string values[] = {std::to_string(*amount)};
    callScreen("StoreView", "pageHintMB",
               SYSTEM_MSG::msgType(_SYS_TEXT_IAP_MONEYBAG_MSG_, 2, values));
    myCloseDialog();
}

// ---- The video offer during play ---------------------------------------------------------------

bool Globals::check_InGameADVedio() {
    if (_Globals == nullptr || !_Globals->networkReachable() || LoginData::askedInGameADVedio)
        return false;
    // Set only on the path that returns true, so a call made while the network is unreachable does
    // not use up the offer. Later calls return false while the flag stays set.
    LoginData::askedInGameADVedio = true;
    return true;
}

void Globals::check_ADVedio(const std::map<std::string, std::string>& info) {
    if (_Globals != nullptr) _Globals->startSteps(_Globals->request_ADVedio(info));
}

// The map is taken by value because the coroutine reads it after the two-second wait, when the
// caller's map may be gone.
engine::Task<> Globals::request_ADVedio(std::map<std::string, std::string> info) {
    myShowDialog("");
    engine::WaitSeconds first = engine::waitSeconds(2.0);
    co_await first;
    // A missing key reads as an empty text, so a missing "adSlot" keeps slot 1 and a missing
    // "next" goes straight to the interstitial.
    const auto value = [&info](const char* key) {
        const auto it = info.find(key);
        return it != info.end() ? it->second : std::string();
    };
    LoginData::adSlot = 1;
    if (value("adSlot") == ADVEDIO_TYPE::ADVEDIO_TYPE_BROKEN) LoginData::adSlot = 2;
    if (value("adSlot") == ADVEDIO_TYPE::ADVEDIO_TYPE_DESTINY) LoginData::adSlot = 3;
    // The callback reads the slot each time it is called, so it follows later changes instead of
    // keeping today's value.
    RootViewController::adSlotSource = [] { return LoginData::adSlot; };
    if (value("next") != "ask") {
        gotoAdsInterstitial();
        co_return;
    }
    openVideoOffer(value("msg"), this, runtime().scene().findLive("ViewPlay"));
}

// Builds a message with two buttons. Each names an operation in "sel" and the object to run it on
// in "target": watching goes to watchTarget, closing to closeTarget. The button tables are passed
// in the same order as their images, watch first.
void Globals::openVideoOffer(const std::string& msg, engine::Behaviour* watchTarget,
                             engine::Behaviour* closeTarget) {
    MsgTable board;
    board.set("board", std::string("continue_movie_bg"));
    board.set("font", std::string("32"));
    board.set("textColor", Color::black());
    board.set("fontRect", Rect{5, 300, 442, 88});
    MsgTable watch;
    watch.set("image", std::string("continue_movie_btn1"));
    watch.set("anchor", std::string("arc_cc"));
    watch.set("point", std::string("300,170"));
    // This text must match the name registered in addShopOps, as the button finds the operation by
    // it.
    watch.set("sel", std::string("gotoAds_RewardedVideoAd"));
    watch.set("target", MsgTarget(watchTarget));
    MsgTable close;
    close.set("image", std::string("achievements_x"));
    close.set("folder", std::string("achievement"));
    close.set("anchor", std::string("arc_tr"));
    close.set("point", std::string("arc_r + 10,arc_t - 10"));
    close.set("sel", std::string("goOnBufferEvent"));
    close.set("target", MsgTarget(closeTarget));
    SystemMsgView::create(msg, {"continue_movie_btn1", "achievements_x"}, {"", ""}, {watch, close},
                          board, false);
}

void Globals::gotoAds_RewardedVideoAd() {
    myShowDialog("");
    if (RootViewController* root = RootViewController::shareDelegate) {
        // Drops whatever pause is still set before the advert starts, so that a resume afterwards
        // does not run an unrelated step.
        root->clearPause();
        root->showRewardedVideoAd();
    }
}

// Reached directly from request_ADVedio when the player is not to be asked first, and by name
// through addShopOps.
void Globals::gotoAdsInterstitial() {
    myShowDialog("");
    if (RootViewController* root = RootViewController::shareDelegate) {
        root->clearPause();
        root->adsWithFull();
    }
}

engine::Task<> Globals::request_FreeCoinButton(bool closedialog) {
    if (!networkReachable()) co_return;
    engine::Task<> req = send(REQUEST_API::GET_SHOW_BUTTON, showbtn_form("FreeCoin"), "", 0.1);
    co_await req;
    // The time is stored whether or not the request succeeded.
    if (engine::SealedStore* s = GameStores::sealed())
        s->setString("lastTimeUpdateStore", std::to_string(now()));
    // A failed request keeps the previous setting. After a successful one only a Show of 1 turns
    // the button on; a missing or unusable value turns it off.
    if (requestResult)
        LoginData::showAdBtn =
            jsonObj1.contains("Show") && wholeNumber(jsonObj1["Show"], 1).value_or(0) == 1;
    if (closedialog) myCloseDialog();
}

// ---- Named operations -----------------------------------------------------------------------

void Globals::addShopOps(engine::OpTableBuilder<Globals>& ops) {
    // These names are the contract with callers that hold only text, such as the video offer's
    // watch button and the gift board's close. Renaming one here breaks them without a compile
    // error.
    ops.add("gotoAds_RewardedVideoAd", &Globals::gotoAds_RewardedVideoAd);
    ops.add("gotoAdsInterstitial", &Globals::gotoAdsInterstitial);
    ops.add("giftBoardClosed", &Globals::giftBoardClosed);
    ops.add("updateShopList", &Globals::updateShopList);
    // An empty argument becomes "press", so a call by name takes the branch with a given way and
    // not the silent login one.
    ops.addFn("check_Daily_Gift", [](Globals& g, const std::string& way) {
        g.check_Daily_Gift(way.empty() ? std::string("press") : way);
    });
    ops.addFn("check_Daily_Gift_RewardAd",
              [](Globals& g, const std::string&) { g.check_Daily_Gift_RewardAd(); });
    ops.addFn("check_AD_RewardAd", [](Globals& g, const std::string&) { g.check_AD_RewardAd(); });
}

}  // namespace game
