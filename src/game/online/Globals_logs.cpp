// Globals: the earn logs and the game-over log. A log goes into its upload buffer first
// ("bufferCoin", "bufferTapjoy", "bufferMetaps") and leaves it only when a reply names its
// "title"; the lost-log upload sends what waits. The coin requests ("getCoin", "getPoint")
// take the server's grant and balance.
//
// The log's figures are the device's claims and the server has to judge them (docs/
// online.md). Replies are checked whole (decodeLogAck) before a coin count is taken; a
// reply that fails the check counts as a failed send. The log lines give counts, never the
// account id or an entry.

#include <cmath>

#include "engine/core/Log.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/online/ReplyFields.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace game {

namespace {

// These three kinds carry an entry that waits in an upload buffer. Any other request asks for
// coins, has no entry, and is not buffered or resent.
bool isLogRequest(const std::string& api) {
    return api == REQUEST_API::COIN_LOG || api == REQUEST_API::OFFERWALL_LOG ||
           api == REQUEST_API::OFFERWALL2_LOG;
}

// Parsing runs with exceptions off, so a damaged entry yields a discarded value instead of
// throwing.
std::string titleOf(const std::string& entry) {
    return field::text(nlohmann::json::parse(entry, nullptr, false), "title");
}

// A coin count: a whole number (or its decimal digits) of 0..kMaxCoins.
std::optional<long long> coinCount(const nlohmann::json& v) {
    // The start value -1 marks "not a count", so a value that matches neither form fails the range
    // test. Text is limited to 11 digits, which cannot overflow stoll: "150" gives 150, while "-3"
    // and "12.5" are refused. An unsigned number too large for long long turns negative and is
    // refused too.
    long long n = -1;
    if (v.is_number_integer())
        n = v.get<long long>();
    else if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>().size() < 12 &&
             v.get<std::string>().find_first_not_of("0123456789") == std::string::npos)
        n = std::stoll(v.get<std::string>());
    if (n < 0 || n > Globals::kMaxCoins) return std::nullopt;
    return n;
}

// The server's balance replaces the local one and is not added to it. The cast depends on
// kMaxCoins fitting in an int, so check that before raising the limit.
void takeBalance(long long coin) {
    GameData::ownedCoin = static_cast<int>(coin);
    if (engine::SealedStore* s = GameStores::sealed()) s->setInt("ownedCoin", GameData::ownedCoin);
}

std::string coinsText(long long coins) {
    const std::vector<std::string> values = {Game::numberCommaFormat(static_cast<double>(coins))};
    return Game::combine(REQUEST_API::getString("get_coins_success"), values);
}

void clearPausedTarget() {
    if (RootViewController::shareDelegate != nullptr)
        RootViewController::shareDelegate->pause("", "");
}

// The coin requests' gate: signed in and online, else the paused target cleared and the box
// that says which is missing.
bool coinRequestAllowed(bool online) {
    if (online && LoginData::SIDUpDownloadable) return true;
    clearPausedTarget();
    Globals::myShowDialogOK(
        REQUEST_API::getString(online ? "please_loginfb" : "get_coins_fail_nonet"));
    return false;
}

// Only a game-over log has a caller waiting for the outcome; the other kinds return silently.
// Failures are reported with a reward of -1, which tells them apart from an accepted log that
// earned 0.
void answer(const Globals::LogInfo& info, bool granted, int reward, float rate) {
    if (info.api != REQUEST_API::COIN_LOG) return;
    if (info.answered)
        info.answered(granted, reward, rate);
    else
        Globals::mylog("game-over log answered with nobody to tell");
}

}  // namespace

// ---- Entries and forms ----------------------------------------------------------------------

std::string Globals::encodeGORewardToServerFormat(const std::string& way, const std::string& months,
                                                  const std::string& property,
                                                  const std::string& cardpoint,
                                                  const std::string& initmoney) {
    // The ordered type keeps the fields in the order written here. The title is the plain way, and
    // it is what a reply's receipt must equal for the entry to leave the buffer.
    const nlohmann::ordered_json entry = {{"type", "log"},      {"title", way},
                                          {"data", months},     {"data1", property},
                                          {"data2", cardpoint}, {"data3", initmoney}};
    return entry.dump();
}

// The time is added to the way so that separate earns get separate titles: "metaps" at 1000
// becomes "metaps/1000". A receipt has to repeat that whole text.
std::string Globals::encodeEarnLogsToServerFormat(const std::string& way, int earn,
                                                  const std::string& pakgname) {
    const nlohmann::ordered_json entry = {{"type", "log"},
                                          {"title", way + "/" + std::to_string(now())},
                                          {"data", std::to_string(earn)},
                                          {"receipt", pakgname}};
    return entry.dump();
}

engine::FormData Globals::upload_golog_form(const std::string& record) {
    engine::FormData form = basic_login_form();
    // The record is one JSON object or several joined by commas, and the brackets turn either into
    // an array: {a},{b} is sent as [{a},{b}].
    form.add("Record", "[" + record + "]");
    mylog("upload_golog_form: Record of " + std::to_string(record.size()) + " characters");
    return form;
}

// ---- Acknowledgements -----------------------------------------------------------------------

std::optional<Globals::LogAck> Globals::decodeLogAck(const nlohmann::json& reply, bool withRate) {
    // Decoding is all or nothing: one bad item rejects the whole reply, so no balance, grant or
    // receipt is taken from a reply that is partly wrong.
    if (!reply.is_object()) return std::nullopt;
    LogAck ack;
    // A reply without a balance is accepted and leaves ack.coin empty, so callers must test it
    // before taking the balance. A balance that is present but malformed fails the reply.
    if (reply.contains("Coin")) {
        ack.coin = coinCount(reply["Coin"]);
        if (!ack.coin) return std::nullopt;
    }
    if (!reply.contains("Item")) return ack;  // nothing acknowledged
    const nlohmann::json& items = reply["Item"];
    if (!items.is_array() || items.size() > 256) return std::nullopt;
    for (const nlohmann::json& item : items) {
        if (!item.is_object()) return std::nullopt;
        // An item without a receipt still counts, and its coins are added, but it contributes an
        // empty receipt.
        std::string receipt;
        if (item.contains("receipt")) {
            if (!item["receipt"].is_string() || item["receipt"].get<std::string>().size() > 256)
                return std::nullopt;
            receipt = item["receipt"].get<std::string>();
        }
        long long earn = 0;
        if (item.contains("earnCoin")) {
            const std::optional<long long> e = coinCount(item["earnCoin"]);
            if (!e) return std::nullopt;
            earn = *e;
        }
        if (withRate && item.contains("rate")) {
            const nlohmann::json& r = item["rate"];
            // The rate starts at -1 so that any other type is refused below. Text must be used up
            // completely: "1.5" is taken, while "1.5x" stops after 3 of 4 characters and is
            // refused.
            double rate = -1;
            if (r.is_number())
                rate = r.get<double>();
            else if (r.is_string())
                try {
                    std::size_t used = 0;
                    const std::string t = r.get<std::string>();
                    rate = std::stod(t, &used);
                    if (used != t.size()) rate = -1;
                } catch (...) {
                    rate = -1;
                }
            // The finite test is needed because stod accepts texts such as "nan" and "inf", and
            // NaN would pass both comparisons. If several items give a rate, the last one is kept.
            if (!std::isfinite(rate) || rate < 0 || rate > 1000) return std::nullopt;
            ack.rate = rate;
        }
        // The total is checked after each addition. Both parts are at most kMaxCoins at that
        // point, so the sum cannot run away before the test.
        ack.earned += earn;
        if (ack.earned > kMaxCoins) return std::nullopt;
        ack.receipts.push_back(std::move(receipt));
    }
    return ack;
}

// Returns the entries that still have to wait, in their old order. With titles A, B and C and a
// receipt for B, A and C remain. The caller has to save the result; nothing is written here.
std::vector<std::string> Globals::acknowledgeLogs(const std::vector<std::string>& buffer,
                                                  const std::vector<std::string>& receipts) {
    std::vector<std::string> out;
    for (const std::string& entry : buffer) {
        const nlohmann::json e = nlohmann::json::parse(entry, nullptr, false);
        // An entry that cannot be read as an object is dropped, since no receipt could ever name
        // it and it would wait forever.
        if (!e.is_object()) continue;
        const std::string title = field::text(e, "title");
        if (std::find(receipts.begin(), receipts.end(), title) != receipts.end()) continue;
        out.push_back(entry);
    }
    return out;
}

// ---- Entry points ---------------------------------------------------------------------------

void Globals::uploadGOLog(const std::vector<std::pair<std::string, std::string>>& info,
                          std::function<void(bool granted, int reward, float rate)> answered) {
    // A key that is missing gives empty text, so the entry keeps all its fields. If a key appears
    // twice the first value wins.
    const auto value = [&info](const char* key) {
        for (const auto& [k, v] : info)
            if (k == key) return v;
        return std::string();
    };
    LogInfo log;
    log.api = REQUEST_API::COIN_LOG;
    log.data = encodeGORewardToServerFormat(value("ways"), value("months"), value("property"),
                                            value("cardpoint"), value("initmoney"));
    log.answered = std::move(answered);
    // With no Globals object nothing can be sent or buffered, so the caller is told of the failure
    // at once instead of being left waiting.
    if (_Globals == nullptr) {
        answer(log, false, -1, 0);
        return;
    }
    _Globals->startSteps(_Globals->uploadLog(std::move(log)));
}

void Globals::uploadOFFERWALL() {
    if (!coinRequestAllowed(networkReachable())) return;
    startSteps(uploadLog(LogInfo{REQUEST_API::OFFERWALL, "", nullptr}));
}

void Globals::uploadADNET() {
    if (!coinRequestAllowed(networkReachable())) return;
    // The target is set before the request starts, so that it is in place when the result box's
    // "ok" calls contiPause. If the connection is lost before the send, uploadLog clears it again.
    if (RootViewController::shareDelegate != nullptr)
        RootViewController::shareDelegate->pause("RootViewController", "awakeAdNetwork");
    startSteps(uploadLog(LogInfo{REQUEST_API::ADNET, "", nullptr}));
}

void Globals::uploadOfferWall2Log(int earn, const std::string& pakgname) {
    // This returns without a message, unlike the coin requests, and the earn is not buffered
    // either.
    if (!LoginData::SIDUpDownloadable) return;
    startSteps(uploadLog(LogInfo{REQUEST_API::OFFERWALL2_LOG,
                                 encodeEarnLogsToServerFormat("metaps", earn, pakgname), nullptr}));
}

// The closing steps of the login reach this by name through a paused target, so the sign-in state
// is tested again when it runs.
void Globals::uploadLostLog() {
    if (!LoginData::SIDUpDownloadable) {
        myShowDialogOK(REQUEST_API::getString("please_loginfb"));
        return;
    }
    startSteps(uploadLogLost());
}

// ---- One log or coin request ----------------------------------------------------------------

engine::Task<> Globals::uploadLog(LogInfo info) {
    // The coroutine owns its LogInfo by value, so the entry and the callback outlive the function
    // that started it.
    const std::string api = info.api;
    const bool log = isLogRequest(api);
    myShowDialog("");
    engine::WaitSeconds first = engine::waitSeconds(1.0);
    co_await first;
    if (log) {
        // Buffers are kept per sid, so without one the log has nowhere to wait. It is answered as
        // failed and not kept.
        if (LoginData::mysid.empty()) {
            myShowDialogOK(REQUEST_API::getString("get_coins_fail_noaccount"));
            answer(info, false, -1, 0);
            co_return;
        }
        // The entry is buffered before the connection is tested. An offline or failed send
        // therefore leaves it waiting for the lost-log upload.
        addtoBuffer(api, info.data);
    }
    if (!LoginData::SIDUpDownloadable || !networkReachable()) {
        if (log) {
            checkLostLog();
            myShowDialogOK(REQUEST_API::getString("get_coins_fail_nonet"));
            answer(info, false, -1, 0);
        } else {
            // A coin request cannot be retried from a buffer, so its paused target is dropped as
            // well; a later contiPause would otherwise run a step meant for this request.
            clearPausedTarget();
            myCloseDialog();
        }
        engine::NextFrame frame = engine::nextFrame();
        co_await frame;
        co_return;
    }
    if (!log) {
        engine::Task<> req = send(api, upload_freecoin_form());
        co_await req;
        const Answer a = answerOf(api);
        const nlohmann::json& reply = a.reply;
        std::optional<LogAck> grant;
        // Both fields are required. A reply of Coin 500 and earnCoin 20 is wrapped as Coin 500
        // with one item of 20, and decodes to a balance of 500 and a grant of 20.
        if (a.ok && reply.contains("Coin") && reply.contains("earnCoin")) {
            // The same checks as a log's: one item with the grant.
            nlohmann::json asLog = {
                {"Coin", reply["Coin"]},
                {"Item", nlohmann::json::array({{{"earnCoin", reply["earnCoin"]}}})}};
            grant = decodeLogAck(asLog, false);
        }
        if (!grant || !grant->coin) {
            mylog(api + " failed");
            myCloseDialogConti();
            co_return;
        }
        // Coin already is the balance to show afterwards, so the grant is used only for the log
        // line and the message, never added.
        takeBalance(*grant->coin);
        mylog(api + ": " + std::to_string(grant->earned) + " coins granted");
        SystemMsgView::create(coinsText(grant->earned), {"ok"},
                              {"RootViewController.shareDelegate.contiPause"});
        co_return;
    }
    std::optional<LogAck> ack;
    // The same entry is sent at most twice, and the first reply that passes its checks ends the
    // loop. The title is unchanged on the second send, so both sends name the same log.
    for (int sends = 0; sends < 2 && !ack; ++sends) {
        engine::Task<> req = send(api, upload_golog_form(info.data));
        co_await req;
        const Answer a = answerOf(api);
        if (!a.ok) continue;
        ack = decodeLogAck(a.reply, api == REQUEST_API::COIN_LOG);
        if (!ack) mylog(api + ": a reply that fails its checks counts as a failed send");
    }
    if (!ack) {
        checkLostLog();
        myShowDialogOK(REQUEST_API::getString("get_coins_fail"));
        answer(info, false, -1, 0);
        co_return;
    }
    // The buffer is read again after the waits, so that entries added in the meantime are kept
    // when it is saved below.
    const std::vector<std::string> buffer = acknowledgeLogs(
        loadBuffer(api, LoginData::mysid).value_or(std::vector<std::string>{}), ack->receipts);
    const std::string mine = titleOf(info.data);
    // A valid reply may acknowledge other logs and not this one. The caller's "granted" therefore
    // depends on this entry's own title, not on the reply having passed.
    const bool ours =
        std::find(ack->receipts.begin(), ack->receipts.end(), mine) != ack->receipts.end();
    if (ack->coin) takeBalance(*ack->coin);
    saveBuffer(api, LoginData::mysid, &buffer);
    checkLostLog();
    mylog(api + ": " + std::to_string(ack->receipts.size()) + " logs acknowledged, " +
          std::to_string(ack->earned) + " coins, " + std::to_string(buffer.size()) + " waiting");
    engine::Task<> download = downloadRecord(true);
    co_await download;
    if (api != REQUEST_API::COIN_LOG) {
        myShowDialogOK(coinsText(ack->earned));
        co_return;
    }
    // Only a game-over log gets this far. Its caller is answered after the record download and the
    // game data upload have ended, so it does not go on while they run.
    engine::Task<> slots = upload_GameDatas(true);
    co_await slots;
    answer(info, ours, static_cast<int>(ack->earned), static_cast<float>(ack->rate));
}

// ---- The lost-log upload --------------------------------------------------------------------

engine::Task<> Globals::uploadLogLost() {
    myShowDialog("");
    long long earned = 0;
    // Each kind has its own buffer and its own request. A failure leaves that buffer untouched and
    // the loop moves on to the next kind.
    for (const char* api :
         {REQUEST_API::COIN_LOG, REQUEST_API::OFFERWALL_LOG, REQUEST_API::OFFERWALL2_LOG}) {
        engine::WaitSeconds pause = engine::waitSeconds(0.1);
        co_await pause;
        const std::vector<std::string> buffer =
            loadBuffer(api, LoginData::mysid).value_or(std::vector<std::string>{});
        if (buffer.empty()) continue;
        std::string record;
        // The comma goes before every entry but the first, so the joined text has no stray comma
        // when upload_golog_form puts it in brackets.
        for (const std::string& entry : buffer) record += (record.empty() ? "" : ",") + entry;
        engine::Task<> req = send(api, upload_golog_form(record));
        co_await req;
        const Answer a = answerOf(api);
        if (!a.ok) {
            mylog(std::string(api) + ": the lost logs stay");
            continue;
        }
        const std::optional<LogAck> ack =
            decodeLogAck(a.reply, std::string(api) == REQUEST_API::COIN_LOG);
        if (!ack) {
            mylog(std::string(api) + ": a reply that fails its checks: the lost logs stay");
            continue;
        }
        // The buffer as it is now: nothing else writes it while this runs.
        const std::vector<std::string> left = acknowledgeLogs(
            loadBuffer(api, LoginData::mysid).value_or(std::vector<std::string>{}), ack->receipts);
        earned += ack->earned;
        if (ack->coin) takeBalance(*ack->coin);
        saveBuffer(api, LoginData::mysid, &left);
        // The min keeps the unsigned subtraction from wrapping to a huge number should the buffer
        // have grown during the send.
        mylog(std::string(api) + ": " +
              std::to_string(buffer.size() - std::min(buffer.size(), left.size())) +
              " lost logs acknowledged, " + std::to_string(left.size()) + " waiting");
        engine::Task<> download = downloadRecord(true);
        co_await download;
    }
    // This covers empty buffers, failed sends and logs acknowledged for 0 coins alike: the waiting
    // box stays up a little longer and closes without a message.
    if (earned == 0) {
        engine::WaitSeconds wait = engine::waitSeconds(1.0);
        co_await wait;
        myCloseDialog();
        co_return;
    }
    checkLostLog();
    // One message gives the sum over the three kinds: 30, 0 and 12 coins are shown as 42.
    myShowDialogOK(coinsText(earned));
}

}  // namespace game
