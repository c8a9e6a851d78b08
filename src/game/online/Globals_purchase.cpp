// Globals: purchases ("buyItem") and item uses ("consumeItem"). Both go through the upload
// buffers first, so a purchase or use that is resent carries the order id its entry was
// given; afterwards the server record is downloaded over the owned items. The replies are
// checked before they touch anything: a reply for another order changes nothing, and a
// balance or count that is not a whole number within its store's bound fails the request.
//
// The log lines name item ids, pay ways and counts only: an order id holds the account id.

#include <climits>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/CardShopPending.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/online/ReplyFields.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

using field::text;

// Token, coin and use counts are checked against this bound while still long long, so the later
// casts to int keep their value.
constexpr long long kIntMax = INT_MAX;
// This counts bytes of the incoming text, not characters. The cut comes before "<" is widened to
// three bytes, so 200 "<" signs still give 600 bytes of output.
constexpr std::size_t kMaxServerText = 200;

// The wrapper gives the list a type of its own in the runtime's services. As the type is local to
// this file, other code reaches the list only through the static functions of CardShopPending.
struct PendingService {
    std::unique_ptr<CardShopPending> pending;
};

// Gives a borrowed pointer, or null when no runtime is current or no list is installed. Callers
// take null as "nothing pending", and look the list up again on each call instead of keeping the
// pointer.
CardShopPending* registeredPending() {
    engine::Runtime* rt = engine::Runtime::current();
    PendingService* s = rt != nullptr ? rt->services().find<PendingService>() : nullptr;
    return s != nullptr ? s->pending.get() : nullptr;
}

std::string shown(std::string_view t) {
    return Globals::plainServerText(t, kMaxServerText);
}

// An upload entry's text as a JSON object; nothing for a text that is not one.
std::optional<nlohmann::json> entryObject(const std::string& entry) {
    // With exceptions switched off, a syntax error yields a discarded value, which is_object()
    // refuses along with valid JSON of another kind, such as a list or a number.
    nlohmann::json e = nlohmann::json::parse(entry, nullptr, false);
    if (!e.is_object()) return std::nullopt;
    return e;
}

// The printable summary of entries: item ids and counts, never order ids.
std::string summary(const std::vector<std::string>& entries) {
    // An entry with item "TL-DO", number "2" and pay way "coin" is logged as "TL-DOx2/coin". A
    // malformed entry still takes a place in the line, so the log shows how many entries were
    // waiting.
    std::string out;
    for (const std::string& entry : entries) {
        const auto e = entryObject(entry);
        if (!out.empty()) out += ",";
        if (!e) {
            out += "(malformed)";
            continue;
        }
        out += text(*e, "itemid");
        const std::string n = text(*e, "itemnum");
        if (!n.empty()) out += "x" + n;
        const std::string pay = text(*e, "payby");
        if (!pay.empty()) out += "/" + pay;
    }
    return out;
}

// An upload entry of a purchase or use (a use adds its "itemnum").
nlohmann::json orderEntry(const std::string& payby, const std::string& itemid,
                          const std::string& orderid) {
    // These key names are also the stored format: the passes read the entries back by them,
    // perhaps in a later run, so a renamed key would orphan entries already saved.
    nlohmann::json entry = nlohmann::json::object();
    entry["itemid"] = itemid;
    entry["payby"] = payby;
    entry["orderid"] = orderid;
    return entry;
}

GameData* gameData() {
    RootViewController* root = RootViewController::shareDelegate;
    return root != nullptr ? root->gamedata.get() : nullptr;
}

// Writes only the stored count and does nothing without a sealed store. Values held in memory are
// set or reloaded by the caller, which must also have bounded the value to the int range.
void storeCount(const std::string& key, long long value) {
    if (engine::SealedStore* s = GameStores::sealed()) s->setInt(key, static_cast<int>(value));
}

}  // namespace

std::string Globals::plainServerText(std::string_view text, std::size_t maxBytes) {
    // Cut at a character boundary, then every "<" shown as its full-width form, so no
    // colour tag of the labels can be formed.
    std::size_t end = std::min(text.size(), maxBytes);
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts at
    // byte 199 and the limit is 200, the cut steps back to 199 and drops the whole character. The
    // size test keeps text[end] in range when nothing was cut.
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    std::string out;
    for (const char c : text.substr(0, end)) {
        if (c == '<')
            out += "\xEF\xBC\x9C";  // U+FF1C
        else
            out += c;
    }
    return out;
}

// ---- The card shop's pending list -------------------------------------------------------------

void CardShopPending::install(engine::Runtime& rt, std::unique_ptr<CardShopPending> pending) {
    // Ownership passes to the runtime's services here. The static functions below look the list up
    // through the current runtime, so they find it only while this runtime is the current one.
    auto s = std::make_unique<PendingService>();
    s->pending = std::move(pending);
    rt.services().set<PendingService>(std::move(s));
}

void CardShopPending::uninstall(engine::Runtime& rt) {
    rt.services().remove<PendingService>();
}

void CardShopPending::remove(int card) {
    if (CardShopPending* p = registeredPending()) p->removeToTempBag(card);
}

// True only if a list is installed and it reports that something was undone. settlePass uses that
// answer to decide whether the save slots must be uploaded again.
bool CardShopPending::rollback() {
    CardShopPending* p = registeredPending();
    return p != nullptr && p->clearUnUploadTempBag();
}

// ---- Forms ------------------------------------------------------------------------------------

engine::FormData Globals::shop_form(const std::string& itemid, const std::string& payby,
                                    const std::string& orderid) {
    // The stored entry calls the pay way "payby" while the form field is "payway". The order id is
    // taken as given, never made anew, so that a resend stays the same order.
    engine::FormData form = basic_login_form();
    form.add("itemid", itemid);
    form.add("payway", payby);
    form.add("orderid", orderid);
    return form;
}

engine::FormData Globals::consume_form(const std::string& record) {
    // The record arrives as JSON objects joined by commas without brackets. Wrapping them here
    // turns {..},{..} into one JSON list.
    engine::FormData form = basic_login_form();
    form.add("Record", "[" + record + "]");
    return form;
}

// ---- Reply checks -----------------------------------------------------------------------------

std::optional<std::vector<Globals::ConsumedItem>> Globals::decodeConsumeReply(
    const nlohmann::json& reply, const std::map<std::string, long long, std::less<>>& sent) {
    // The numbers of an item sit under keys that the item itself names. With itemid "TL-DO",
    // receipt "r1", 2 under "r1" and 5 under "TL-DO", the result is 2 uses and a remaining count
    // of 5. One bad item fails the whole reply, so no part of it is applied.
    if (!reply.is_object()) return std::nullopt;
    // A reply without "Item" is valid and means that no use was recorded. That differs from
    // nullopt, which marks the reply as unusable.
    if (!reply.contains("Item")) return std::vector<ConsumedItem>{};
    const nlohmann::json& list = reply["Item"];
    if (!list.is_array() || list.size() > kMaxShopEntries) return std::nullopt;
    std::vector<ConsumedItem> out;
    for (const nlohmann::json& item : list) {
        if (!item.is_object()) return std::nullopt;
        ConsumedItem c;
        c.itemid = text(item, "itemid");
        const std::string receipt = text(item, "receipt");
        // A receipt equal to a fixed key or to the item id would make one field serve two
        // meanings. Both keys must also be present before the lookups below, because operator[] on
        // a const JSON object requires an existing key.
        if (!knownItemId(c.itemid, true) || receipt.empty() || receipt == "itemid" ||
            receipt == "receipt" || receipt == c.itemid || !item.contains(receipt) ||
            !item.contains(c.itemid))
            return std::nullopt;
        const auto it = sent.find(c.itemid);
        const auto uses = wholeNumber(item[receipt], kIntMax);
        const auto count = wholeNumber(item[c.itemid], ownedBound(c.itemid));
        // The uses recorded can only be uses that were sent.
        if (!uses || !count || it == sent.end() || *uses > it->second) return std::nullopt;
        c.uses = *uses;
        c.count = *count;
        out.push_back(std::move(c));
    }
    return out;
}

// There are three outcomes: nullopt for an unusable reply, a Purchase with a status for a refusal
// by the server, and a Purchase with an empty status for a completed purchase. Callers must test
// the status before using the numbers.
std::optional<Globals::Purchase> Globals::decodeBuyReply(const nlohmann::json& reply) {
    if (!reply.is_object()) return std::nullopt;
    Purchase p;
    // An empty Status means success further down, so a Status present with another type is refused
    // here instead of being left to text().
    for (const char* key : {"OrderID", "ItemID", "Status", "Msg"})
        if (reply.contains(key) && !reply[key].is_string()) return std::nullopt;
    p.orderid = text(reply, "OrderID");
    p.itemid = text(reply, "ItemID");
    p.status = text(reply, "Status");
    p.msg = text(reply, "Msg");
    if (!p.status.empty()) return p;  // refused: nothing else is read
    if (!knownItemId(p.itemid)) return std::nullopt;
    // Both balances are required on success. They are new totals that replace the owned values,
    // not differences, so a missing one cannot be taken as zero.
    const auto token =
        reply.contains("Token") ? wholeNumber(reply["Token"], kIntMax) : std::nullopt;
    const auto coin = reply.contains("Coin") ? wholeNumber(reply["Coin"], kIntMax) : std::nullopt;
    if (!token || !coin) return std::nullopt;
    p.token = *token;
    p.coin = *coin;
    const std::string kind = p.itemid.substr(0, p.itemid.find('-'));
    // Only these kinds must bring the resulting count. A "C" purchase passes without one: its card
    // is only taken off the pending list, and the count comes with the record download in
    // settlePass.
    if (kind == "UC" || kind == "M" || kind == "SC" || kind == "TL") {
        const auto n = reply.contains("ItemNum")
                           ? wholeNumber(reply["ItemNum"], ownedBound(p.itemid))
                           : std::nullopt;
        if (!n) return std::nullopt;
        p.itemNum = *n;
    }
    return p;
}

// ---- Buffers ----------------------------------------------------------------------------------

void Globals::useby(const std::string& payby, const std::string& itemid) {
    // Uses of one item are merged into a single entry. If an entry with itemnum "2" is waiting, it
    // is removed and a new one with "3" and a fresh order id goes to the end of the buffer.
    std::vector<std::string> buffer =
        loadBuffer(REQUEST_API::SHOP_USE, LoginData::mysid).value_or(std::vector<std::string>{});
    const std::string orderid = orderId(itemid);
    long long count = 1;
    for (auto it = buffer.begin(); it != buffer.end(); ++it) {
        const auto e = entryObject(*it);
        if (!e || text(*e, "itemid") != itemid) continue;
        // The bound is one below the int maximum so that adding this use cannot pass it. A stored
        // number that fails the check counts as 0, which makes this use the first.
        count = wholeNumber((*e)["itemnum"], kIntMax - 1).value_or(0) + 1;
        // Erasing invalidates the iterator, so the loop has to end right after it.
        buffer.erase(it);
        break;
    }
    nlohmann::json entry = orderEntry(payby, itemid, orderid);
    entry["itemnum"] = std::to_string(count);
    buffer.push_back(entry.dump());
    saveBuffer(REQUEST_API::SHOP_USE, LoginData::mysid, &buffer);
}

// Purchases are not merged as uses are. Each gets its own entry and order id, since the shopping
// pass sends them one by one.
void Globals::shopby(const std::string& payby, const std::string& itemid) {
    addtoBuffer(REQUEST_API::SHOP_BUY, orderEntry(payby, itemid, orderId(itemid)).dump());
}

// Saves a buffer holding just this use instead of adding to the waiting one, and starts the use
// pass on its own. Passing true makes that pass settle the record and end its box itself, as no
// purchase pass follows.
void Globals::requestUseby(const std::string& payby, const std::string& itemid) {
    if (!accountRequestAllowed()) return;
    nlohmann::json entry = orderEntry(payby, itemid, orderId(itemid));
    entry["itemnum"] = "1";
    const std::vector<std::string> buffer = {entry.dump()};
    saveBuffer(REQUEST_API::SHOP_USE, LoginData::mysid, &buffer);
    startSteps(request_Lost_Using(true));
}

// Saves this single purchase but starts the combined pass, so uses that are still waiting go to
// the server before it.
void Globals::requestShopby(const std::string& payby, const std::string& itemid) {
    if (!accountRequestAllowed()) return;
    const std::vector<std::string> buffer = {orderEntry(payby, itemid, orderId(itemid)).dump()};
    saveBuffer(REQUEST_API::SHOP_BUY, LoginData::mysid, &buffer);
    uploadBeforShopping("all");
}

void Globals::uploadBeforShopping(const std::string& type) {
    (void)type;  // not read: every pending use and purchase goes
    // Without the instance nothing starts and the saved entries stay in their buffers. The handle
    // is kept because the running pass must be able to spare itself when it stops the other steps.
    if (_Globals == nullptr) return;
    _Globals->uploadPass_ = _Globals->startSteps(_Globals->request_UploadBeforShopping());
}

// ---- The passes -------------------------------------------------------------------------------

engine::Task<> Globals::request_UploadBeforShopping() {
    // Uses go first, and purchases follow only if the uses left requestResult true. Being offline
    // sets it false and so takes the same way out as a failed upload.
    if (LoginData::SIDUpDownloadable && networkReachable()) {
        engine::Task<> uses = request_Lost_Using(false);
        co_await uses;
        // After a timeout the remaining steps are stopped, but this pass is itself one of them.
        // Without the exception it would stop itself before reaching the clean-up below.
        if (isTimeOut) stopAllStepsExcept(uploadPass_);
    } else {
        requestResult = false;
        engine::NextFrame frame = engine::nextFrame();
        co_await frame;
    }
    // requestResult is shared with the awaited step. For an empty use buffer that step sets it
    // true itself, so having nothing to use does not hold back the purchases.
    if (requestResult) {
        startSteps(request_Lost_Shopping(true));
        co_return;
    }
    saveBuffer(REQUEST_API::SHOP_BUY, LoginData::mysid, nullptr);
    saveBuffer(REQUEST_API::SHOP_USE, LoginData::mysid, nullptr);
    CardShopPending::rollback();
    myCloseDialog();
}

// Sends all waiting uses in one request. closedialog tells who finishes: true means that this pass
// settles the record and ends the box, false that the calling pass goes on afterwards.
engine::Task<> Globals::request_Lost_Using(bool closedialog) {
    myShowDialog("");
    engine::WaitSeconds first = engine::waitSeconds(1.0);
    co_await first;
    const std::vector<std::string> buffer =
        loadBuffer(REQUEST_API::SHOP_USE, LoginData::mysid).value_or(std::vector<std::string>{});
    bool diceNext = false;
    mylog("request_Lost_Using " + summary(buffer));
    if (buffer.empty()) {
        requestResult = true;
        engine::NextFrame frame = engine::nextFrame();
        co_await frame;
        co_return;
    }
    // From here on the uses live only in the local copy, and this function does not write them
    // back if the exchange fails.
    saveBuffer(REQUEST_API::SHOP_USE, LoginData::mysid, nullptr);
    // Each entry goes through the JSON library again; one that is not an object is left out.
    std::string record;
    // Uses sent, summed by item id: entries of 2 and 1 for the same item allow the reply to
    // confirm at most 3.
    std::map<std::string, long long, std::less<>> sent;
    for (const std::string& entry : buffer) {
        const auto e = entryObject(entry);
        if (!e) {
            mylog("request_Lost_Using: a malformed use entry is left out");
            continue;
        }
        if (!record.empty()) record += ",";
        record += e->dump();
        sent[text(*e, "itemid")] += wholeNumber((*e)["itemnum"], kIntMax).value_or(0);
    }
    std::optional<std::vector<ConsumedItem>> items;
    // The callback holds references to items and sent. Both live in this coroutine's frame, which
    // lasts across the co_await, and must stay declared before the task.
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::SHOP_USE, consume_form(record), [&items, &sent](const nlohmann::json& reply) {
            items = decodeConsumeReply(reply, sent);
            if (!items) mylog("consumeItem: the reply failed its checks; nothing is applied");
            return items.has_value();
        });
    const std::optional<nlohmann::json> answer = co_await ask;
    std::vector<std::string> msg;
    if (answer) {
        // Dereferencing items relies on exchange giving an answer only when the callback accepted
        // the reply.
        for (const ConsumedItem& c : *items) {
            const std::string kind = c.itemid.substr(0, c.itemid.find('-'));
            const std::string number = c.itemid.substr(c.itemid.find('-') + 1);
            const std::string line = decodeItemIDName(c.itemid) + "x" + std::to_string(c.uses);
            if (kind == "C") {
                const int card = std::stoi(number);
                // One call takes one card off the pending list, so three confirmed uses need three
                // calls.
                for (long long i = 0; i < c.uses; ++i) CardShopPending::remove(card);
                msg.push_back(line);
                // The server's remaining count replaces the stored one; no subtraction is done on
                // the device. The load after it brings the values in memory into line with the
                // store.
                storeCount("ownedCard" + number, c.count);
                GameData::loadOwnedCards();
            } else if (kind == "TL") {
                msg.push_back(line);
                storeCount("ownedTool-" + number, c.count);
                GameData::loadOwnedTools();
                // "DO" selects the odd dice, and whichever other tool id passed the check selects
                // the even dice. The mode must be set before startPlayDice is called at the end of
                // the pass.
                if (GameData* gd = gameData())
                    gd->diceMode = number == "DO" ? _DICE_ODD_ : _DICE_EVEN_;
                diceNext = true;
            }
        }
    }
    std::string shownText;
    if (!msg.empty()) {
        shownText = REQUEST_API::getString("use_success") + ":";
        for (std::size_t i = 0; i < msg.size(); ++i) shownText += (i == 0 ? "" : ",\n") + msg[i];
    }
    if (closedialog) {
        engine::Task<> settle = settlePass();
        co_await settle;
        if (msg.empty()) {
            engine::WaitSeconds wait = engine::waitSeconds(1.0);
            co_await wait;
            myCloseDialog();
            co_return;
        }
        // A dice tool must not wait for an OK press. Its message shows for two seconds, the box
        // closes, and only then does the play controller start the dice.
        if (!diceNext) {
            myShowDialogOK(shownText);
            co_return;
        }
        myShowDialog(shownText);
        engine::WaitSeconds shownFor = engine::waitSeconds(2.0);
        co_await shownFor;
        myCloseDialog();
        if (engine::Behaviour* play = runtime().scene().findLive("ViewPlay"))
            play->callNow("startPlayDice");
        else
            mylog("no play controller for startPlayDice");
        co_return;
    }
    // Reached only when the upload pass called this step. The message stays for a second and the
    // box is left open, because the caller still has to go on or close it.
    if (msg.empty()) co_return;
    myShowDialog(shownText);
    engine::WaitSeconds wait = engine::waitSeconds(1.0);
    co_await wait;
}

engine::Task<> Globals::settlePass() {
    // The rollback comes before the download and its answer is kept for the end. Only if something
    // was undone are the save slots uploaded, and not before the download has finished.
    const bool rolledBack = CardShopPending::rollback();
    myShowDialog(REQUEST_API::getString("updating_record"));
    engine::Task<> download = downloadRecord(true);
    co_await download;
    if (rolledBack) {
        engine::Task<> slots = upload_GameDatas(false);
        co_await slots;
    }
}

// Sends the waiting purchases one at a time, applies each accepted reply at once and collects a
// line per outcome. The record download and the closing box come once, after the last entry.
engine::Task<> Globals::request_Lost_Shopping(bool closedialog) {
    (void)closedialog;  // the pass always ends its own box
    myShowDialog("");
    engine::WaitSeconds first = engine::waitSeconds(1.0);
    co_await first;
    const std::vector<std::string> buffer =
        loadBuffer(REQUEST_API::SHOP_BUY, LoginData::mysid).value_or(std::vector<std::string>{});
    mylog("request_Lost_Shopping " + summary(buffer));
    bool timeout = false;
    bool error = false;
    bool success = false;
    std::vector<std::string> lines;
    const std::size_t n = buffer.size();
    for (std::size_t p = 0; p < n; ++p) {
        const std::string busy = REQUEST_API::getString("shopping");
        // A single purchase shows the plain text; the second of three adds "2/3" to it.
        myShowDialog(n == 1 ? busy : busy + std::to_string(p + 1) + "/" + std::to_string(n));
        engine::WaitSeconds pause = engine::waitSeconds(0.5);
        co_await pause;
        const nlohmann::json entry = entryObject(buffer[p]).value_or(nlohmann::json::object());
        const std::string itemid = text(entry, "itemid");
        const std::string orderid = text(entry, "orderid");
        const std::string payby = text(entry, "payby");
        mylog("shopping " + itemid + " " + payby);
        const std::string name = decodeItemIDName(itemid);
        std::optional<Purchase> bought;
        // Up to three sends use the same stored order id, so a repeat after a lost reply is still
        // the same order. A reply that fails its checks clears `bought` and also uses up one send.
        for (int sends = 0; sends < 3; ++sends) {
            engine::Task<std::optional<nlohmann::json>> ask =
                exchange(REQUEST_API::SHOP_BUY, shop_form(itemid, payby, orderid),
                         [&bought](const nlohmann::json& reply) {
                             bought = decodeBuyReply(reply);
                             if (!bought) mylog("buyItem: the reply failed its checks");
                             return bought.has_value();
                         });
            const std::optional<nlohmann::json> answer = co_await ask;
            if (answer) break;  // `bought` holds the checked reply
        }
        if (!bought) {
            if (isTimeOut) {
                timeout = true;
                lines.push_back(itemid + REQUEST_API::getString("timeout"));
            } else {
                error = true;
                lines.push_back(name + " " + shown(text(jsonObj1, "Description")));
            }
            continue;
        }
        // Counts as neither success nor error and adds no line. If this was the only entry, the
        // pass closes its box without a message.
        if (bought->orderid != orderid) {
            mylog("buyItem: a reply for another order is ignored");
            continue;
        }
        if (!bought->status.empty()) {
            error = true;
            // The text is decoded first and made plain afterwards, so the length limit and the "<"
            // replacement apply to what the label really shows.
            lines.push_back(name + " " + shown(decodeLanguageString(bought->msg)));
            continue;
        }
        success = true;
        lines.push_back(name + " " + REQUEST_API::getString("shopping_success"));
        // Memory and store are set together, so a view that reads either one sees the new balance
        // before the record download.
        GameData::ownedToken = static_cast<int>(bought->token);
        GameData::ownedCoin = static_cast<int>(bought->coin);
        storeCount("ownedToken", bought->token);
        storeCount("ownedCoin", bought->coin);
        const std::string kind = bought->itemid.substr(0, bought->itemid.find('-'));
        const std::string inner = MyAppStore::getItemID(bought->itemid);
        if (kind == "UC") {
            const int id = std::stoi(inner);
            GameData::ownedChars[static_cast<std::size_t>(id)] = static_cast<int>(bought->itemNum);
            storeCount("ownedChar" + inner, bought->itemNum);
        } else if (kind == "C") {
            CardShopPending::remove(std::stoi(inner));
        } else if (kind == "M") {
            const int id = std::stoi(inner);
            GameData::ownedMaps[static_cast<std::size_t>(id)] = static_cast<int>(bought->itemNum);
            storeCount("ownedMap" + inner, bought->itemNum);
        } else if (kind == "SC") {
            // The costume and tool tables in memory hold their counts as text, while the store
            // takes an int; hence the two forms of one number.
            GameData::ownedSuit[inner] = std::to_string(bought->itemNum);
            storeCount("ownedSuit" + inner, bought->itemNum);
        } else if (kind == "TL") {
            const std::string tool = MyAppStore::getToolID(bought->itemid);
            // The tool table may not have been loaded yet, so it is created empty before the entry
            // is set.
            if (!GameData::ownedTool) GameData::ownedTool.emplace();
            (*GameData::ownedTool)[tool] = std::to_string(bought->itemNum);
            storeCount("ownedTool-" + tool, bought->itemNum);
        }
    }
    // Unlike the uses, the purchases stay saved until the whole loop is over. A pass cut short in
    // between still has them with their order ids, and a resend repeats the order instead of
    // making a new one.
    if (n > 0) saveBuffer(REQUEST_API::SHOP_BUY, LoginData::mysid, nullptr);
    engine::Task<> settle = settlePass();
    co_await settle;
    if (success) {
        // The selection view may not be open, and each operation is looked up first, so a view
        // without it is left alone.
        if (engine::Behaviour* select = runtime().scene().findLive("SelectView")) {
            for (const char* op : {"updateValidMaps", "updateDisableChars"})
                if (select->ops().find(op) != nullptr) select->callNow(op);
        }
        // If everything went well, the single lines give way to one general success message. With
        // a failure among them all lines stay, so the player sees which purchase went through.
        if (!error && !timeout) lines.clear();
    }
    engine::WaitSeconds last = engine::waitSeconds(1.0);
    co_await last;
    if (n == 0 || (lines.empty() && !success)) {
        // Nothing bought and nothing to say (a reply for another order): no success box.
        myCloseDialog();
    } else if (lines.empty()) {
        myShowDialogOK(REQUEST_API::getString("shopping_success"));
    } else {
        std::string all;
        for (std::size_t i = 0; i < lines.size(); ++i) all += (i == 0 ? "" : "\n") + lines[i];
        myShowDialogOK(all);
    }
}

}  // namespace game
