// Globals: the collection and god events and the hidden-character hunt. The event list
// ("CollectEvent/getEventList") fills Activity's event table; a game asks for its
// collection state when it starts, is restored or starts a month; a collectible picked up
// on the board, a gift redeemed on the event board and a hunt step each go to the server.
//
// The server decides: pick-ups, redeems and hunt steps are reports of the device's play,
// which the server has to judge (docs/online.md). Replies are checked before a count
// reaches the board or the event table.

#include <cstdio>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MySettings.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/online/ReplyFields.h"
#include "game/shell/BasicView.h"
#include "game/shell/SystemMsgView.h"
#include "game/shell/ViewBase.h"

namespace game {

namespace {

// The board view resumes the walk.
void resumeWalk() {
    // The board view and its op are looked up on each call, since the view may not exist at that
    // moment. Without them the walk is not resumed and only a warning is logged.
    engine::Behaviour* board = Globals::liveScreen("BackGroundView");
    if (board == nullptr || board->ops().find("startWalking") == nullptr) {
        engine::logWarning("no board view to resume the walk");
        return;
    }
    board->callNow("startWalking");
}

// A text of the hunt table: a text member as it stands, a number in decimal, else "".
std::string infoText(const engine::JsonValue& info, const std::string& key) {
    return field::id(info, key);
}
// Nine characters is the longest text accepted, so the largest value is 999999999, which still
// fits a 32-bit int. The text must be used up entirely: for "12a" stoi stops after two of three
// characters and def is returned.
int infoNumber(const engine::JsonValue& info, const std::string& key, int def) {
    const std::string t = infoText(info, key);
    if (t.empty() || t.size() > 9) return def;
    try {
        std::size_t used = 0;
        const int v = std::stoi(t, &used);
        return used == t.size() ? v : def;
    } catch (...) {
        return def;
    }
}

// The reply's count members, checked; nothing when one is missing or out of range.
std::optional<long long> count(const nlohmann::json& reply, const char* key) {
    // Giving nullopt instead of 0 lets callers tell a missing or out-of-range count from a real
    // zero. They later cast the value to int, so they rely on kMaxCount fitting an int.
    if (!reply.is_object() || !reply.contains(key)) return std::nullopt;
    return Activity::wholeIn(reply[key], 0, Activity::kMaxCount);
}

// Only raises a flag in Activity; no view is called from here.
void showCollectedOnBoard() {
    Activity::showCollection = true;
}

}  // namespace

// ---- Field values and forms -----------------------------------------------------------------

std::string Globals::playgameid() {
    const GameData* gd = GameData::current();
    return std::to_string(gd != nullptr ? gd->uniqueGameId : 0);
}

// The level's enum value is sent as a decimal number. Without a current game this gives "0", as
// playgameid does, while play1date gives an empty string.
std::string Globals::playmapid() {
    const GameData* gd = GameData::current();
    return std::to_string(gd != nullptr ? static_cast<int>(gd->level) : 0);
}

std::string Globals::play1date() {
    const GameData* gd = GameData::current();
    if (gd == nullptr) return {};
    // The date is the one in the running game, not the device's clock. Zero padding keeps the
    // width fixed: year 2005, month 3, day 7 becomes "2005-03-07".
    const GameData::Date d = gd->getNowDate();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

engine::FormData Globals::gameact_list_form() const {
    engine::FormData form = basic_login_form();
    form.add("testing", std::to_string(testmode));
    return form;
}

// The event forms build on one another: the list's, then the event, then the game.
engine::FormData Globals::gameact_get_monthly_available_form(bool newgame) const {
    // The chain runs from here through gameact_add_collect_form, gameact_redeem_form and
    // gameact_list_form down to basic_login_form. A field added further down therefore shows up in
    // each form above it: a new one in the redeem form would also be sent with pick-ups and month
    // queries.
    engine::FormData form = gameact_add_collect_form();
    form.add("gametime", play1date());
    form.add("mapid", playmapid());
    form.add("newgame", newgame ? "1" : "0");
    return form;
}

engine::FormData Globals::gameact_add_collect_form() const {
    engine::FormData form = gameact_redeem_form();
    form.add("gameid", playgameid());
    return form;
}

engine::FormData Globals::gameact_redeem_form() const {
    engine::FormData form = gameact_list_form();
    // Without a running event the field is sent empty. The flows for the month state, the pick-up
    // and the redeem each test collect_event_id first, so they don't get as far as sending such a
    // form.
    form.add("eventid", Activity::collect_event_id().value_or(""));
    return form;
}

// Built directly on the login form, so a hunt step carries neither the testing field nor an event
// id. The caller passes charid with its prefix, for example "UC-5".
engine::FormData Globals::gameact_hidchar_form(const std::string& charid, int hiding_step) {
    engine::FormData form = basic_login_form();
    form.add("charid", charid);
    form.add("step", std::to_string(hiding_step));
    return form;
}

// ---- Screens of later parts -----------------------------------------------------------------

engine::Behaviour* Globals::liveScreen(std::string_view className) {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr ? rt->scene().findLive(className) : nullptr;
}

// When the controller or its op is absent the call is dropped; required only decides whether that
// leaves a warning. A delay of zero or less runs the op at once, before this method returns, so
// callers can rely on its effect in their next line.
void Globals::callPlay(std::string_view op, double delay, bool required) {
    engine::Behaviour* vp = liveScreen("ViewPlay");
    if (vp == nullptr || vp->ops().find(op) == nullptr) {
        if (required) engine::logWarning("no play controller to call " + std::string(op));
        return;
    }
    if (delay <= 0)
        vp->callNow(op);
    else
        vp->callLater(op, delay);
}

bool Globals::callScreen(std::string_view className, std::string_view op, bool create,
                         const std::string& arg) {
    engine::Runtime* rt = engine::Runtime::current();
    return rt != nullptr && callScreenIn(*rt, className, op, create, arg);
}

bool Globals::callScreenIn(engine::Runtime& rt, std::string_view className, std::string_view op,
                           bool create, const std::string& arg) {
    engine::Behaviour* view = rt.scene().findLive(className);
    // A view is built only when the caller allows it, its class is registered and the play object
    // exists to carry it. If one of these fails, view stays null and the call ends in the log line
    // below.
    if (view == nullptr && create && rt.classes().has(className))
        if (engine::GameObject* play = BasicView::playObject())
            view = rt.classes().findOrCreate(className, *play);
    if (view == nullptr || view->ops().find(op) == nullptr) {
        // A view without the op is treated like no view at all: it is logged and answered with
        // false, so callers that don't look at the result simply go on.
        mylog("no " + std::string(className) + "." + std::string(op) + " in this build: skipped");
        return false;
    }
    view->callNow(op, arg);
    return true;
}

// ---- The event list -------------------------------------------------------------------------

void Globals::updateCollectionActivity(bool closedialog) {
    if (_Globals == nullptr) {
        // The menu's button without the online component: nothing to open (play is not
        // started from here).
        mylog("updateCollectionActivity: no online component");
        return;
    }
    // A table that is present and not stale is shown without a request. Both tests are needed,
    // because the optional can be empty whatever the time stamp says.
    if (Activity::gameActivityList && !Activity::isStale(Activity::lastTimeUpdateEvent)) {
        callScreen("CollectionActListView", "expireView", true);
        return;
    }
    myShowDialog("");
    _Globals->startSteps(_Globals->requestCollectionActivity(closedialog));
}

engine::Task<> Globals::requestCollectionActivity(bool closedialog) {
    engine::WaitSeconds first = engine::waitSeconds(0.5);
    co_await first;
    // Offline, a menu call (closedialog true) stores an empty table, so the view opens with no
    // events instead of an absent table. A call from the login (closedialog false) returns with
    // the table untouched and leaves the dialog to its caller.
    if (!LoginData::SIDUpDownloadable || !networkReachable()) {
        if (closedialog) {
            Activity::gameActivityList = Activity::EventTable{};
            engine::WaitSeconds shown = engine::waitSeconds(0.5);
            co_await shown;
            callScreen("CollectionActListView", "expireView", true);
            myCloseDialog();
        }
        co_return;
    }
    engine::Task<> req = doHttpRequest(REQUEST_API::GAMEACT_GET_LIST, gameact_list_form());
    co_await req;
    // Called before the result is looked at, so it runs after a failed download as well as after a
    // good one.
    Activity::doUpdateEvent();
    // doHttpRequest leaves its outcome in the members requestResult and jsonObj1, which other
    // requests share. They have to be read here, before another request is awaited. The local ok
    // can then also turn false for a list that arrived but was refused.
    bool ok = requestResult;
    if (ok) {
        std::string why;
        const nlohmann::json list =
            jsonObj1.contains("EventList") ? jsonObj1["EventList"] : nlohmann::json::array();
        // Decoding goes into a local first. A refused list leaves the former table in place, and
        // why holds the reason for the log.
        std::optional<Activity::EventTable> table = Activity::decodeEventList(list, &why);
        if (!table) {
            mylog("requestCollectionActivity: event list refused: " + why);
            ok = false;
        } else {
            Activity::gameActivityList = std::move(*table);
            if (const std::optional<std::string> id = Activity::collect_event_id()) {
                // The count falls back to 0 when the event is not in the table, has no ItemCount,
                // or has one outside 0 to kMaxCount. A count from an earlier event therefore
                // doesn't linger.
                const nlohmann::json* event = Activity::findEvent(*id);
                Activity::collected = static_cast<int>(
                    event != nullptr && event->contains("ItemCount")
                        ? Activity::wholeIn((*event)["ItemCount"], 0, Activity::kMaxCount)
                              .value_or(0)
                        : 0);
                showCollectedOnBoard();
                if (closedialog) callScreen("CollectionActListView", "expireView", true);
            }
            mylog("requestCollectionActivity " +
                  Activity::describeEvents(*Activity::gameActivityList));
        }
    }
    if (!ok) mylog("requestCollectionActivity: the event list was not downloaded");
    if (closedialog) myCloseDialog();
}

// ---- This game's collection state -----------------------------------------------------------

void Globals::updateCollectionMonthAvailable(bool newgame) {
    // Without the component or a login nothing is asked, but the game must still start, so
    // switchToPlay is called after a second. collect_valid keeps its value on this path.
    if (_Globals == nullptr || !MySettings::IS_LOGIN()) {
        callPlay("switchToPlay", 1.0, true);
        return;
    }
    _Globals->startSteps(_Globals->_updateCollectionMonthAvailable(newgame));
}

engine::Task<> Globals::startPlayWithCollectibles(int valid) {
    // Stored before the play controller is called, so checkGameActivityNPC, which runs at once,
    // already finds this game's number. The second of waiting then separates that check from the
    // switch to play.
    collect_valid = valid;
    myCloseDialog();
    callPlay("checkGameActivityNPC", 0, false);
    engine::WaitSeconds wait = engine::waitSeconds(1.0);
    co_await wait;
    callPlay("switchToPlay", 0, true);
}

engine::Task<> Globals::_updateCollectionMonthAvailable(bool newgame) {
    // Offline or without a running event the game starts with 0 collectibles and no message. This
    // is the ordinary case, unlike a failed request, which the player is told about further down.
    if (!LoginData::SIDUpDownloadable || !networkReachable() || !Activity::collect_event_id()) {
        engine::Task<> play = startPlayWithCollectibles(0);
        co_await play;
        co_return;
    }
    engine::Task<> req = send(REQUEST_API::GAMEACT_MONTH_AVAILABLE,
                              gameact_get_monthly_available_form(newgame), "", 1.0);
    co_await req;
    const Answer a = answerOf(REQUEST_API::GAMEACT_MONTH_AVAILABLE);
    const std::optional<long long> goods = count(a.reply, "GoodsNum");
    const std::optional<long long> items = count(a.reply, "ItemCount");
    // All conditions must hold before either number is stored, so a reply that is only half right
    // changes nothing. A GoodsNum of 31 passes; 32 is handled like a failed request.
    if (a.ok && goods && items && *goods <= 31) {
        Activity::collected = static_cast<int>(*items);
        engine::Task<> play = startPlayWithCollectibles(static_cast<int>(*goods));
        co_await play;
        co_return;
    }
    mylog("CollectEvent/getEvent failed: the game starts without collectibles");
    // Reset so that a number from an earlier game does not carry over into this one.
    collect_valid = 0;
    callPlay("checkGameActivityNPC", 0, false);
    engine::WaitSeconds half = engine::waitSeconds(0.5);
    co_await half;
    // Passing false for create keeps a loading view from being built just to be faded out. The
    // half second after it lets the fade run before the message appears.
    callScreen("LoadingView", "FadeOut", false);
    engine::WaitSeconds fade = engine::waitSeconds(0.5);
    co_await fade;
    // The game is not started here: the box's ok button carries the switchToPlay call. Without
    // that target the player would be left on the message with no game running.
    SystemMsgView::create(REQUEST_API::getString("collect_init_fail"), {"ok"},
                          {"ViewPlay.delegates.switchToPlay"});
}

// ---- A pick-up ------------------------------------------------------------------------------

void Globals::updateCollection() {
    // Each way out of a pick-up has to set the walk going again, either by resumeWalk or by a box
    // whose button calls imgBG.startWalking. A new early return without one of them would leave
    // the board standing still.
    if (_Globals == nullptr) {
        resumeWalk();
        return;
    }
    _Globals->startSteps(_Globals->request_Collection());
}

engine::Task<> Globals::request_Collection() {
    myShowDialog("");
    engine::WaitSeconds first = engine::waitSeconds(0.5);
    co_await first;
    // With no running event the pick-up is dropped without a message, and the walk goes on once
    // the dialog is closed.
    if (!Activity::collect_event_id()) {
        myCloseDialog();
        resumeWalk();
        co_return;
    }
    if (!LoginData::SIDUpDownloadable || !networkReachable()) {
        SystemMsgView::create(REQUEST_API::getString("please_loginfb"), {"ok"},
                              {"imgBG.startWalking"});
        co_return;
    }
    engine::Task<> req = send(REQUEST_API::GAMEACT_ADD_COLLECT, gameact_add_collect_form());
    co_await req;
    const Answer a = answerOf(REQUEST_API::GAMEACT_ADD_COLLECT);
    const std::optional<long long> added = count(a.reply, "addItemCount");
    const std::optional<long long> goods = count(a.reply, "GoodsNum");
    const std::optional<long long> items = count(a.reply, "ItemCount");
    // The three counts are required together. With a failed answer, one count missing or GoodsNum
    // above 31, neither collect_valid nor the collected count is changed.
    if (!a.ok || !added || !goods || !items || *goods > 31) {
        mylog("CollectEvent/gainGoods failed");
        SystemMsgView::create(REQUEST_API::getString("collect_add_fail"), {"ok"},
                              {"imgBG.startWalking"});
        co_return;
    }
    // Both values are replaced by the server's totals; the added amount is not summed up locally
    // and serves only the log and the message. The device's count therefore can't drift from the
    // server's after a lost reply.
    collect_valid = static_cast<int>(*goods);
    Activity::collected = static_cast<int>(*items);
    showCollectedOnBoard();
    mylog("collectible picked up: " + std::to_string(*added) + " items");
    const std::vector<std::string> values = {std::to_string(*added)};
    MsgTable board;
    board.set("board", std::string("event_newyear_3"));
    board.set("folder", std::string("activity_collection"));
    board.set("font", std::string("36"));
    // The channels are fractions of 255, so 0xf9 is 249 / 255, about 0.98.
    board.set("textColor", Color{0xf9 / 255.0f, 0xdc / 255.0f, 0x3d / 255.0f, 1.0f});
    MsgTable button;
    button.set("folder", std::string("activity_collection"));
    button.set("anchor", std::string("arc_bc"));
    button.set("point", std::string("arc_c,arc_b - 10"));
    SystemMsgView::create(Game::combine(REQUEST_API::getString("collect_earn"), values),
                          {"event_btn_ok"}, {"imgBG.startWalking"}, {button}, board, false);
}

// ---- A redeem -------------------------------------------------------------------------------

void Globals::updateCollectionReward() {
    // The checks come before the steps start, so a redeem that can't be sent ends silently and
    // opens no dialog.
    if (_Globals == nullptr || !LoginData::SIDUpDownloadable || !_Globals->networkReachable() ||
        !Activity::collect_event_id())
        return;
    _Globals->startSteps(_Globals->request_CollectionReward());
}

engine::Task<> Globals::request_CollectionReward() {
    engine::Task<> req = send(REQUEST_API::GAMEACT_GET_REWARD, gameact_redeem_form(), "", 0.5);
    co_await req;
    const Answer a = answerOf(REQUEST_API::GAMEACT_GET_REWARD);
    const nlohmann::json& reply = a.reply;
    const std::optional<long long> items = count(reply, "ItemCount");
    // The event is looked up after the reply has come in, since the table may have been replaced
    // while the request was under way. The pointer leads into that table, so it must not be used
    // past the next co_await.
    const std::optional<std::string> id = Activity::collect_event_id();
    nlohmann::json* event = id ? Activity::findEvent(*id) : nullptr;
    // Text and whole numbers lead to the same key: "7" and 7 both give "GIFT-7". Any other type,
    // or no AwardID, leaves the key empty, which the test below refuses.
    std::string awardKey;
    if (reply.contains("AwardID") &&
        (reply["AwardID"].is_string() || reply["AwardID"].is_number_integer()))
        awardKey = "GIFT-" + (reply["AwardID"].is_string()
                                  ? reply["AwardID"].get<std::string>()
                                  : std::to_string(reply["AwardID"].get<long long>()));
    // The award must be one of the running event's.
    if (!a.ok || !items || event == nullptr || awardKey.empty() || !event->contains(awardKey)) {
        mylog("CollectEvent/redeemGoods failed: no award of the running event redeemed");
        myCloseDialog();
        co_return;
    }
    // The count and the redeemed mark are set before the record is downloaded, because event may
    // no longer be valid after that wait.
    Activity::collected = static_cast<int>(*items);
    (*event)[awardKey]["isRedeem"] = "1";
    engine::Task<> download = downloadRecord(true);
    co_await download;
    // The optional is tested again because the table may have changed during the download.
    if (Activity::gameActivityList)
        mylog("requestCollectionReward " + Activity::describeEvents(*Activity::gameActivityList));
    callScreen("CollectionExchangeView", "create", true, awardKey);
    myCloseDialog();
}

// ---- A hunt step ----------------------------------------------------------------------------

void Globals::updateCollectionHidingChar(engine::JsonValue info, engine::Behaviour* target,
                                         std::function<void()> skipped) {
    // The caller's object may go away while the steps wait, so they hold a Ref and ask it again at
    // the end instead of keeping the bare pointer.
    engine::Ref<engine::Behaviour> ref(target);
    if (_Globals == nullptr) {
        // No online component (a game without the start-up road): no line is due, and the
        // step's caller goes on.
        if (skipped) skipped();
        const std::string sel = infoText(info, "sel");
        // The caller's op is queued with a delay of 0 instead of being run inside this call.
        // Without a target object, the step is passed on by the target and sel names in the table,
        // provided sel is not empty.
        if (target != nullptr && target->ops().find(sel) != nullptr)
            target->callLater(sel, 0);
        else if (target == nullptr && !sel.empty())
            SystemMsgView::doTargetSel(infoText(info, "target"), sel);
        return;
    }
    // The table, the Ref and the callback are handed over by value, so they live in the
    // coroutine's own frame. References to this method's parameters would dangle after the first
    // wait.
    _Globals->startSteps(
        _Globals->request_HidingChar(std::move(info), std::move(ref), std::move(skipped)));
}

engine::Task<> Globals::request_HidingChar(engine::JsonValue info,
                                           engine::Ref<engine::Behaviour> target,
                                           std::function<void()> skipped) {
    // Noted before the first wait, because later a null target could mean two things: there was
    // none from the start, or it has gone since. The end of the method treats the two differently.
    const bool toTarget = target.get() != nullptr;
    myShowDialog("");
    engine::WaitSeconds first = engine::waitSeconds(0.5);
    co_await first;
    const int hidingChar = infoNumber(info, "hiding_char", -1);
    const int hidingStep = infoNumber(info, "hiding_step", 0);
    // A speaker of -1, also the default for a missing or unreadable number, means that no line is
    // spoken after the step.
    const int speaker = infoNumber(info, "speak_charid", -1);
    bool sent = false;
    int step = 0;
    // requestResult is cleared by hand because no request runs on this path that would set it.
    // With sent still false, the offline case then follows the same road as a refused step.
    if (!LoginData::SIDUpDownloadable || !networkReachable()) {
        requestResult = false;
    } else {
        engine::Task<> req =
            send(REQUEST_API::GAMEACT_ADD_COLLECT_CHAR,
                 gameact_hidchar_form("UC-" + std::to_string(hidingChar), hidingStep));
        co_await req;
        const Answer a = answerOf(REQUEST_API::GAMEACT_ADD_COLLECT_CHAR);
        const nlohmann::json& reply = a.reply;
        const std::optional<long long> replyStep =
            reply.contains("step") ? Activity::wholeIn(reply["step"], 0, 99) : std::nullopt;
        // The member must be the text "True" or "False" in exactly this spelling. A JSON true or a
        // lower-case "true" makes the whole step count as failed.
        const nlohmann::json complete = reply.contains("complete") ? reply["complete"] : nullptr;
        const bool completeOk = complete.is_string() && (complete.get<std::string>() == "True" ||
                                                         complete.get<std::string>() == "False");
        if (a.ok && replyStep && completeOk) {
            sent = true;
            // The step from the reply, not the one sent, picks the line and the sound below.
            step = static_cast<int>(*replyStep);
            if (complete.get<std::string>() == "True" && hidingChar != -1) {
                // The character's number is stored before the record is downloaded, so it is
                // already there during that wait. A sealed store that isn't available is passed
                // over, and the download still runs.
                if (engine::SealedStore* s = GameStores::sealed())
                    s->setInt("showNewChar", hidingChar);
                engine::Task<> download = downloadRecord(true);
                co_await download;
            }
        } else {
            mylog("SecretChar failed: the step is skipped");
        }
    }
    // Runs only for a step that did not go through, and before the dialog closes. It does not
    // replace the sel call at the end, which follows in both cases.
    if (!sent && skipped) skipped();
    if (sent && speaker != -1) {
        // With step 2 the key is "speak_messege=2". The spelling is part of the key, so correcting
        // it only here would make the lookup come back empty.
        const std::string text = infoText(info, "speak_messege=" + std::to_string(step));
        std::vector<MsgTable> subviews;
        // A step without a text shows a picture in its place, added before the portrait in the
        // list of subviews.
        if (text.empty()) {
            MsgTable picture;
            picture.set("image", infoText(info, "speak_image"));
            picture.set("folder", infoText(info, "speak_image_folder"));
            picture.set("anchor", std::string("arc_cc"));
            picture.set("point", std::string("arc_c,arc_c"));
            subviews.push_back(std::move(picture));
        }
        MsgTable portrait;
        // Image numbers start at 1 while the speaker's number starts at 0: speaker 0 uses
        // "player1_1@2x".
        portrait.set("image", "player" + std::to_string(speaker + 1) + "_1@2x");
        if (engine::Runtime* rt = engine::Runtime::current())
            portrait.set("atlas", ViewBase::findAtlas(*rt, infoText(info, "atlas"), std::nullopt,
                                                      std::nullopt));
        portrait.set("anchor", std::string("arc_cl"));
        portrait.set("point", std::string("5,arc_c"));
        subviews.push_back(std::move(portrait));
        std::string sound = infoText(info, "sound=" + std::to_string(step));
        std::string soundFolder = infoText(info, "sound_folder=" + std::to_string(step));
        // Sound and folder are replaced as a pair, so a step's own folder is not combined with the
        // general sound. If the general one is empty too, the board gets no sound entries.
        if (sound.empty()) {
            sound = infoText(info, "sound");
            soundFolder = infoText(info, "sound_folder");
        }
        MsgTable board;
        board.set("board", std::string("board_c1"));
        board.set("textColor", Color::black());
        board.set("font", std::string("30"));
        board.set("textAnchor", std::string("arc_cl"));
        board.set("fontRect", Rect{177, 5, 341, 172});
        board.set("subview", std::move(subviews));
        if (!sound.empty()) {
            board.set("sound_folder", soundFolder);
            board.set("sound", sound);
        }
        // The box has no buttons, so the steps themselves move on after three seconds.
        SystemMsgView::create(text, {}, {}, {}, board, false);
        engine::WaitSeconds spoken = engine::waitSeconds(3.0);
        co_await spoken;
    }
    myCloseDialog();
    const std::string sel = infoText(info, "sel");
    if (toTarget) {
        engine::Behaviour* t = target.get();
        // Asked again after all the waits: a caller that has gone, or lacks the op, gets no call
        // and only a log line is left. The target name in the table is not tried in its place.
        if (t != nullptr && t->ops().find(sel) != nullptr)
            t->callNow(sel);
        else
            mylog("hunt step: its caller is gone");
    } else if (!sel.empty()) {
        SystemMsgView::doTargetSel(infoText(info, "target"), sel);
    }
}

}  // namespace game
