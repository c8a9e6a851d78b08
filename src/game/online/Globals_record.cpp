// Globals: the server record's text (encode, checked decode), its write-back, the reset to
// a fresh account, the device-server comparison, and the save-slot text.
//
// Received records and slot texts are outside input: a decode either gives a whole,
// well-formed value or nothing, and only a whole value is ever written.

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/JsonPrefs.h"
#include "game/data/MyAppStore.h"
#include "game/data/SaveSlot.h"
#include "game/data/SlotMigration.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {

template <class List>
bool contains(const List& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// A whole decimal number of digits only (no sign, no blanks), at most `max`.
std::optional<long long> digits(std::string_view t, long long max) {
    // The largest number of 18 digits still fits a long long, so longer input is refused before
    // parsing. Leading zeros pass: "007" gives 7. The sign test is needed because from_chars
    // accepts a minus, which would let "-0" through.
    if (t.empty() || t.size() > 18) return std::nullopt;
    long long v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || p != t.data() + t.size() || t.front() == '-' || t.front() == '+')
        return std::nullopt;
    if (v < 0 || v > max) return std::nullopt;
    return v;
}

// Gives at least one piece and keeps empty ones: "a,,b" becomes "a", "" and "b", and an empty text
// becomes one empty piece. The pieces are views, so the source text must outlive them.
std::vector<std::string_view> split(std::string_view t, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = t.find(sep, start);
        out.push_back(t.substr(start, at == std::string_view::npos ? t.npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

constexpr long long kIntMax = INT_MAX;

// What one count-list type may hold: its key prefix, which ids, and the largest count.
struct ListRule {
    // The id is joined straight onto the prefix to form the store key, so any separator belongs in
    // the prefix: "ownedCard" and "12" give "ownedCard12", "ownedTool-" and "DO" give
    // "ownedTool-DO".
    const char* prefix;
    // A larger count makes the decoder refuse the whole record; it is not cut down to the limit.
    long long maxCount;
    bool (*validId)(std::string_view id);
};

// The bound of 1000 keeps the cast to int exact; whether the id exists is decided by the list
// alone.
bool numericIn(std::string_view id, std::span<const std::int32_t> list) {
    const auto v = digits(id, 1000);
    return v && contains(list, static_cast<int>(*v));
}
bool mapId(std::string_view id) {
    return numericIn(id, MyAppStore::getMapsForSale());
}
bool charId(std::string_view id) {
    return numericIn(id, MyAppStore::getCharsForSale());
}
bool cardId(std::string_view id) {
    return numericIn(id, MyAppStore::getCardsForSale());
}
bool playCharId(std::string_view id) {
    const auto v = digits(id, 1000);
    return v && contains(MyAppStore::getCharsForPlay(), static_cast<int>(*v));
}
bool toolId(std::string_view id) {
    return id == "DO" || id == "DE";
}
bool anyNumber(std::string_view id) {
    return digits(id, kIntMax).has_value();
}
// A costume key: a costume letter of the edition, "-" and a playable character.
bool suitId(std::string_view id) {
    // Three characters are the shortest key, such as "B-3": letter B gives costume 1 and the rest
    // is character 3. The length test also keeps the index 1 and the substr in range.
    if (id.size() < 3 || id[1] != '-') return false;
    const int suit = id[0] - 'A';
    if (!contains(MyAppStore::getSuitForPlay(), suit)) return false;
    return playCharId(id.substr(2));
}

// Gives null for a type that is not a count list, among them token and coin, which the decoder
// handles before asking. The rules are static, so the returned pointer stays valid.
const ListRule* listRule(std::string_view type) {
    static const ListRule kSuit{"ownedSuit", 1, &suitId};
    static const ListRule kCard{"ownedCard", kIntMax, &cardId};
    static const ListRule kChar{"ownedChar", 1, &charId};
    static const ListRule kMap{"ownedMap", 5, &mapId};
    static const ListRule kVehicle{"ownedVehicle", 1, &playCharId};
    static const ListRule kGlory{"ownedGlory", kIntMax, &anyNumber};
    static const ListRule kTool{"ownedTool-", kIntMax, &toolId};
    if (type == UPLOAD_DATA_INDEX::TYPE_SUITS) return &kSuit;
    if (type == UPLOAD_DATA_INDEX::TYPE_CCARDS) return &kCard;
    if (type == UPLOAD_DATA_INDEX::TYPE_CHARS) return &kChar;
    if (type == UPLOAD_DATA_INDEX::TYPE_TICKETS) return &kMap;
    if (type == UPLOAD_DATA_INDEX::TYPE_VEHICLE) return &kVehicle;
    if (type == UPLOAD_DATA_INDEX::TYPE_GCARDS) return &kGlory;
    if (type == UPLOAD_DATA_INDEX::TYPE_TOOLS) return &kTool;
    return nullptr;
}

GameData* record() {
    RootViewController* root = RootViewController::shareDelegate;
    return root != nullptr && root->gamedata ? root->gamedata.get() : nullptr;
}

// Joins "id@count" pairs with commas: ids 1 and 2 with counts 0 and 3 give "1@0,2@3". Zeros are
// written too. The id is the index into counts, so that container must reach past the largest id.
template <class List, class Counts>
std::string countList(const List& ids, const Counts& counts) {
    std::string out;
    for (const int id : ids) {
        if (!out.empty()) out += ',';
        out += std::to_string(id) + "@" + std::to_string(counts[static_cast<std::size_t>(id)]);
    }
    return out;
}

}  // namespace

// ---- Encoding ------------------------------------------------------------------------------

std::string Globals::encodeRecordsToServerFormat(const std::string& type) {
    return encodeRecordsToServerFormat(std::vector<std::string>{type});
}

std::string Globals::encodeRecordsToServerFormat(const std::vector<std::string>& types) {
    std::vector<std::string> names = types;
    // The "all" type is expanded only when it stands first, and it then replaces the whole list.
    // These literals must equal the type constants compared below, or the name is passed over
    // without an entry.
    if (!names.empty() && names.front() == UPLOAD_DATA_INDEX::TYPE_ALL)
        names = {"token", "coin", "ticket", "unlockchar", "consumercard", "suit"};
    std::string out;
    for (const std::string& name : names) {
        std::string data;
        if (name == UPLOAD_DATA_INDEX::TYPE_TOKEN) {
            // Each value is loaded from the store again before it is encoded, so the text carries
            // what is saved and not an older value in memory.
            GameData::loadOwnedToken();
            data = std::to_string(GameData::ownedToken);
        } else if (name == UPLOAD_DATA_INDEX::TYPE_COIN) {
            GameData::loadOwnedCoin();
            data = std::to_string(GameData::ownedCoin);
        } else if (name == UPLOAD_DATA_INDEX::TYPE_TICKETS ||
                   name == UPLOAD_DATA_INDEX::TYPE_CHARS ||
                   name == UPLOAD_DATA_INDEX::TYPE_CCARDS ||
                   name == UPLOAD_DATA_INDEX::TYPE_SUITS ||
                   name == UPLOAD_DATA_INDEX::TYPE_GCARDS) {
            data = intArrayToString(name);
        } else {
            continue;
        }
        engine::JsonValue entry = engine::JsonValue::object();
        entry["type"] = name;
        entry["title"] = "";
        entry["data"] = data;
        // The entries are joined by commas with no brackets around them. If no name is known, the
        // result is an empty string.
        if (!out.empty()) out += ',';
        out += engine::dump(entry);
    }
    return out;
}

std::string Globals::intArrayToString(const std::string& type) {
    if (type == UPLOAD_DATA_INDEX::TYPE_TICKETS) {
        GameData::loadOwnedMaps();
        return countList(MyAppStore::getMapsForSale(), GameData::ownedMaps);
    }
    if (type == UPLOAD_DATA_INDEX::TYPE_CHARS) {
        GameData::loadOwnedChars();
        return countList(MyAppStore::getCharsForSale(), GameData::ownedChars);
    }
    if (type == UPLOAD_DATA_INDEX::TYPE_CCARDS) {
        GameData::loadOwnedCards();
        return countList(MyAppStore::getCardsForSale(), GameData::ownedCards);
    }
    if (type == UPLOAD_DATA_INDEX::TYPE_SUITS) {
        GameData::loadOwnedSuits();
        // The costume table is ordered by key, so the list goes out in a fixed order.
        std::string out;
        for (const auto& [key, value] : GameData::ownedSuit) {
            // Costumes of the "A-" group are never sent. differenceBetweenServerClient skips the
            // same keys, and the two must stay in step, or the comparison would report costumes
            // that the server was never given.
            if (key.rfind("A-", 0) == 0 || value == "0") continue;
            // Text that is empty or not a number counts as zero, and zeros are left out here,
            // unlike in countList. The receiving side reads a missing key as 0, so the meaning is
            // the same.
            const int n = value.empty() ? 0 : JsonPrefs::parseInt(value).value_or(0);
            if (n == 0) continue;
            if (!out.empty()) out += ',';
            out += key + "@" + std::to_string(n);
        }
        return out;
    }
    return {};
}

// ---- Decoding ------------------------------------------------------------------------------

std::optional<Globals::Record> Globals::decodeRecordsFrServerFormat(const nlohmann::json& list) {
    // Two kinds of problem are kept apart. Malformed entries, ids or counts refuse the record as a
    // whole, while unknown types and items without "@" are skipped, so a record may hold types
    // this code does not know.
    if (!list.is_array()) return std::nullopt;
    Record out;
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object()) return std::nullopt;
        // Every field must be text, even those not used here. This is also what lets
        // get<std::string>() below run without throwing.
        for (const auto& [k, v] : entry.items())
            if (!v.is_string()) return std::nullopt;
        const std::string t = entry.contains("type") ? entry["type"].get<std::string>() : "";
        const std::string d = entry.contains("data") ? entry["data"].get<std::string>() : "";
        if (t == UPLOAD_DATA_INDEX::TYPE_TOKEN || t == UPLOAD_DATA_INDEX::TYPE_COIN) {
            // Empty data means a balance of zero. Other text is parsed and written out again, so
            // "007" is kept as "7".
            if (!d.empty() && !digits(d, kIntMax)) return std::nullopt;
            out[t == UPLOAD_DATA_INDEX::TYPE_TOKEN ? "ownedToken" : "ownedCoin"] =
                d.empty() ? "0" : std::to_string(*digits(d, kIntMax));
            continue;
        }
        const ListRule* rule = listRule(t);
        if (rule == nullptr) continue;  // "achieve" and unknown types add nothing
        // For the ticket type, "1@2,3@0" gives ownedMap1 = "2" and ownedMap3 = "0", provided both
        // maps are for sale. Empty pieces, as after a trailing comma, are passed over.
        for (const std::string_view item : split(d, ',')) {
            if (item.empty()) continue;
            const std::vector<std::string_view> parts = split(item, '@');
            if (parts.size() < 2) continue;  // no "@": skipped
            // A ticket count of 6 fails here because its rule allows 5, and then nothing of the
            // record is returned. Text after a second "@" is not read.
            const auto count = digits(parts[1], rule->maxCount);
            if (!count || !rule->validId(parts[0])) return std::nullopt;
            // If an id comes twice, the later count replaces the earlier one.
            out[std::string(rule->prefix) + std::string(parts[0])] = std::to_string(*count);
        }
    }
    return out;
}

long long Globals::recordCount(const Record& record, const std::string& key) {
    const auto it = record.find(key);
    // A missing key and an empty value both read as 0, so callers need not tell "none owned" from
    // "not mentioned".
    if (it == record.end() || it->second.empty()) return 0;
    const std::string_view t = it->second;
    long long v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text has to be used up, so "12x" gives 0 and not 12. A minus is accepted here,
    // which is why writeGameData clamps the result.
    if (ec != std::errc{} || p != t.data() + t.size()) {
        mylog("record value of " + key + " is not a whole number: read as 0");
        return 0;
    }
    return v;
}

// ---- Write-back and reset ----------------------------------------------------------------------

bool Globals::writeGameData(const Record& rec) {
    mylog("writeGameData " + std::to_string(rec.size()) + " keys");
    engine::Stores* stores = GameStores::find();
    engine::SealedStore* s = GameStores::sealed();
    if (stores == nullptr || s == nullptr) return false;
    const auto it = rec.find("UpdateTime");
    const std::string update = it != rec.end() ? it->second : std::string();
    // The time is taken once, so the stored stamp and the one in LoginData are the same text.
    const std::string nowText = std::to_string(now());
    // A key missing from the record gives 0, so the write replaces the owned items instead of
    // merging: what the server does not list is set to none. The clamp keeps the cast to int
    // exact.
    const auto count = [&rec](const std::string& key) {
        return static_cast<int>(std::clamp<long long>(recordCount(rec, key), 0, kIntMax));
    };
    // The stamps and all counts go into one transaction, so a failure cannot leave new stamps
    // beside old counts. Values in memory are not touched until it has succeeded.
    const bool ok = stores->transaction([&] {
        s->setString("lastUploadTime", nowText);
        s->setString("lastUploadTime_server", update);
        s->setString("lastSyncTime_server", update);
        for (const char* key : {"ownedToken", "ownedCoin", "ownedTool-DO", "ownedTool-DE"})
            s->setInt(key, count(key));
        for (const int id : MyAppStore::getCardsForSale())
            s->setInt("ownedCard" + std::to_string(id), count("ownedCard" + std::to_string(id)));
        for (const int id : MyAppStore::getCharsForSale())
            s->setInt("ownedChar" + std::to_string(id), count("ownedChar" + std::to_string(id)));
        for (const int id : MyAppStore::getMapsForSale())
            s->setInt("ownedMap" + std::to_string(id), count("ownedMap" + std::to_string(id)));
        // The keys come from the costume table in memory and not from the record, so that table
        // has to be filled before this runs.
        for (const auto& [key, value] : GameData::ownedSuit)
            s->setInt("ownedSuit" + key, count("ownedSuit" + key));
        for (const int id : MyAppStore::getCharsForPlay())
            s->setInt("ownedVehicle" + std::to_string(id),
                      count("ownedVehicle" + std::to_string(id)));
    });
    if (!ok) {
        engine::logError("writeGameData: the record was not written");
        return false;
    }
    LoginData::lastUploadTime = nowText;
    LoginData::lastUploadTime_server = update;
    LoginData::lastSyncTime_server = update;
    // Memory is refreshed by loading from the store, not from the record, so both hold the clamped
    // numbers just written.
    GameData::loadOwnedToken();
    GameData::loadOwnedCoin();
    GameData::loadOwnedChars();
    GameData::loadOwnedCards();
    GameData::loadOwnedTools();
    GameData::loadOwnedMaps();
    GameData::loadOwnedVehicles();
    GameData::loadOwnedSuits();
    GameData::loadWearSuits();
    return true;
}

void Globals::newGameRecord() {
    engine::Stores* stores = GameStores::find();
    engine::SealedStore* s = GameStores::sealed();
    engine::PrefStore* plain = GameStores::plain();
    // All three stores are needed, since the reset touches both sealed values and plain save
    // slots. If one is missing, nothing is changed.
    if (stores == nullptr || s == nullptr || plain == nullptr) return;
    const std::vector<int> default1 = MyAppStore::getCardsForDefault1();
    // The session id, the save slots and the counts are reset in one transaction, so the account
    // cannot end up half old and half new.
    const bool ok = stores->transaction([&] {
        s->setString("sid", "");
        for (int slot = 0; slot < GameData::_SAVELOAD_DATA_NUMS_; ++slot)
            plain->deleteKey(GameData::saveSlotKey(slot));
        for (const char* key : {"ownedToken", "ownedCoin", "ownedTool-DO", "ownedTool-DE"})
            s->setInt(key, 0);
        // A fresh account is not without cards: each card of the default list starts with a count
        // of 1, the others with 0.
        for (const int id : MyAppStore::getCardsForSale())
            s->setInt("ownedCard" + std::to_string(id), contains(default1, id) ? 1 : 0);
        for (const int id : MyAppStore::getCharsForSale())
            s->setInt("ownedChar" + std::to_string(id), 0);
        for (const int id : MyAppStore::getMapsForSale())
            s->setInt("ownedMap" + std::to_string(id), 0);
        for (const int id : MyAppStore::getCharsForPlay())
            s->setInt("ownedVehicle" + std::to_string(id), 0);
    });
    if (!ok) {
        engine::logError("newGameRecord: the reset was not written");
        return;
    }
    // The session id in memory is cleared only after the stored one is gone. After a failed write
    // the early return leaves both as they were.
    LoginData::mysid.clear();
    LoginData::giftDate = std::string(1, '0');
    MyAppStore::checkMapCharCardState();
}

void Globals::newGameID() {
    // The stored date is deleted while the one in memory becomes the text "0", not an empty
    // string, as in newGameRecord.
    if (engine::SealedStore* s = GameStores::sealed()) s->deleteKey("giftDate");
    LoginData::giftDate = std::string(1, '0');
}

void Globals::recordToTempRecordList(const std::string& serversid, const std::string& sid,
                                     const Record& rec) {
    (void)serversid;
    (void)sid;
    // The list is rebuilt on each call and ends with exactly two rows, the server's first and the
    // device's second.
    records.clear();
    engine::SealedStore* s = GameStores::sealed();
    // Reads the saved counts and not the values in memory; without a sealed store the local row
    // shows zeros.
    const auto local = [s](const std::string& key) -> long long {
        return s != nullptr ? s->getInt(key, 0) : 0;
    };
    // Both rows are computed by the same code and differ only in the count function passed in, so
    // their numbers can be compared directly.
    const auto table = [](const char* title, const std::string& time,
                          const std::function<long long(const std::string&)>& count) {
        Record t;
        t["title"] = title;
        t["time"] = time;
        t["token"] = std::to_string(count("ownedToken"));
        t["coin"] = std::to_string(count("ownedCoin"));
        // Players counts the characters owned, while tickets and cards add up the counts:
        // characters at 1, 0 and 1 give 2 players, and tickets of 2 and 3 give 5.
        long long players = 0, tickets = 0, cards = 0;
        for (const int id : MyAppStore::getCharsForSale())
            players += count("ownedChar" + std::to_string(id)) > 0 ? 1 : 0;
        for (const int id : MyAppStore::getMapsForSale())
            tickets += count("ownedMap" + std::to_string(id));
        for (const int id : MyAppStore::getCardsForSale())
            cards += count("ownedCard" + std::to_string(id));
        t["players"] = std::to_string(players);
        t["tickets"] = std::to_string(tickets);
        t["ccards"] = std::to_string(cards);
        return t;
    };
    // A record's stamp as a local date and time, "y/m/d hh:mm:ss".
    const auto stamp = [&rec](const char* key) {
        const auto it = rec.find(key);
        if (it == rec.end()) return std::string();
        const engine::LocalDateTime t = GiftTime::getDateTime(GiftTime::parseStamp(it->second));
        // snprintf never writes past the buffer and always ends the text, so an odd date is at
        // worst cut short.
        char text[48];
        std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        return std::string(text);
    };
    records.push_back(table("Server Record", stamp("UpdateTime"),
                            [&rec](const std::string& k) { return recordCount(rec, k); }));
    // Only the counts of this row come from the device; its time is the NowTime of the received
    // record.
    records.push_back(table("Local Record", stamp("NowTime"), local));
}

// ---- Comparison ------------------------------------------------------------------------------

bool Globals::isEmptyServer() const {
    // With no server record loaded the answer is false, because "not known" must not be taken for
    // "empty".
    if (!hasServerRecord) return false;
    for (const auto& [key, value] : serverRecord) {
        // The stamps, the action and the two balances do not make a record count as filled. For
        // other keys their presence alone decides: an ownedMap1 of "0" already makes the server
        // record not empty.
        if (key == "NowTime" || key == "UpdateTime" || key == "action" || key == "ownedCoin" ||
            key == "ownedToken")
            continue;
        return false;
    }
    return true;
}

std::string Globals::differenceBetweenServerClient() const {
    std::vector<std::string> diff;
    const Record& r = serverRecord;
    if (GameData::ownedToken != recordCount(r, "ownedToken")) diff.emplace_back("Token");
    if (GameData::ownedCoin != recordCount(r, "ownedCoin")) diff.emplace_back("Coin");
    // Stops at the first id that differs, since only the name of the group is reported. An id
    // missing from the server record counts as 0 and so equals a device count of 0.
    const auto differs = [](auto ids, const auto& counts, const char* prefix) {
        for (const int id : ids)
            if (counts[static_cast<std::size_t>(id)] !=
                recordCount(serverRecord, prefix + std::to_string(id)))
                return true;
        return false;
    };
    if (differs(MyAppStore::getMapsForSale(), GameData::ownedMaps, "ownedMap"))
        diff.emplace_back("ticket");
    if (differs(MyAppStore::getCardsForSale(), GameData::ownedCards, "ownedCard"))
        diff.emplace_back("card");
    if (differs(MyAppStore::getCharsForSale(), GameData::ownedChars, "ownedChar"))
        diff.emplace_back("char");
    for (const auto& [key, value] : GameData::ownedSuit) {
        if (key.rfind("A-", 0) == 0) continue;
        const long long device = value.empty() ? 0 : JsonPrefs::parseInt(value).value_or(0);
        if (device != recordCount(r, "ownedSuit" + key)) {
            // One differing costume is enough; without the break "suit" would appear once for each
            // of them.
            diff.emplace_back("suit");
            break;
        }
    }
    std::string out;
    // Differing tokens and cards give "Token,card", and an empty result means that nothing
    // differs. isServerClientRecordSame relies on that.
    for (const std::string& d : diff) out += (out.empty() ? "" : ",") + d;
    return out;
}

bool Globals::isServerClientRecordSame() {
    MyAppStore::checkMapCharCardState();
    const std::string diff = differenceBetweenServerClient();
    if (diff.empty()) return true;
    mylog("#4 " + diff + " Show selection!");
    return false;
}

// ---- Save-slot text
// ------------------------------------------------------------------------------

std::string Globals::encodeGameDataToServerFormat(int save) {
    GameData* gd = record();
    if (gd == nullptr) return {};
    const std::optional<engine::JsonValue> list = gd->loadGame(save);
    // An empty result means that the slot has nothing to send; a list without elements is caught
    // here because back() below needs at least one.
    if (!list || !list->is_array() || list->empty()) return {};
    // The game id is the last element of the slot list. If it is not a number, -1 stands for "no
    // id", the same value the decoder accepts.
    int id = engine::jsonInt(list->back(), -1);
    // A game that can still be rewarded is sent as -1, so decodeGameDataFrServer will not record
    // its id as already played when the slot comes back.
    if (gd->isRewardableGameID(id)) id = -1;
    engine::PrefStore* plain = GameStores::plain();
    const std::string market =
        plain != nullptr ? plain->getString("system[" + std::to_string(save) + "]") : "";
    // Four parts joined by ";": the list, the market text, the game id and the version.
    // decodeServerSlot splits at every ";", so none of the parts may contain one.
    return engine::dump(*list) + ";" + market + ";" + std::to_string(id) + ";" +
           GameData::versionName();
}

std::optional<Globals::ServerSlot> Globals::decodeServerSlot(std::string_view text,
                                                             std::string* why) {
    // Each refusal goes through here, so the caller gets nothing plus a reason to log. Passing
    // null for why is allowed.
    const auto refuse = [why](const char* reason) -> std::optional<ServerSlot> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    const std::vector<std::string_view> parts = split(text, ';');
    if (parts.size() != 3 && parts.size() != 4) return refuse("not three or four parts");
    std::optional<engine::JsonValue> list = engine::parseJson(parts[0]);
    if (!list || !list->is_array()) return refuse("the first part is not a JSON list");
    // A text of three parts has no version part, and its list gets "7.0" put in front. This has to
    // happen before the conversion and the check, which both work on the list with that element in
    // place. In a text of four parts the last one is not read.
    if (parts.size() == 3) list->insert(list->begin(), engine::JsonValue("7.0"));
    // An older layout is brought to the current one (the way and the seat costumes).
    SlotMigration::toCurrent(*list);
    std::string error;
    // The check runs after the conversion, so it judges the layout that will really be stored, and
    // older layouts are not refused for their age.
    if (!SaveSlot::check(*list, &error)) return refuse("the slot list fails the slot check");
    const std::string_view idText = parts[2];
    int id = 0;
    const auto [p, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    // Accepts -1 for "no game" and 0 up to the largest game id. The end pointer must reach the end
    // of the text, so "12x" is refused.
    if (idText.empty() || ec != std::errc{} || p != idText.data() + idText.size() || id < -1 ||
        id > SaveSlot::kMaxGameId)
        return refuse("the game id is not a whole number of a game");
    ServerSlot slot;
    slot.list = std::move(*list);
    slot.market = std::string(parts[1]);
    slot.gameId = id;
    return slot;
}

void Globals::decodeGameDataFrServer(int mode) {
    // Uses the reply kept in jsonObj1, so it must run before another request replaces that one.
    decodeGameDataFrServer(mode, jsonObj1);
}

void Globals::decodeGameDataFrServer(int mode, const nlohmann::json& reply) {
    GameData* gd = record();
    engine::PrefStore* plain = GameStores::plain();
    engine::Stores* stores = GameStores::find();
    if (gd == nullptr || plain == nullptr || stores == nullptr) return;
    // Every slot text is checked before anything is deleted or written.
    std::array<std::optional<ServerSlot>, 4> slots;
    // A missing, empty or refused text leaves its place without a value, and the other slots go
    // on. One bad slot does not hold back the rest.
    for (int i = 0; i < 4; ++i) {
        const std::string key = "data_0" + std::to_string(i);
        if (!reply.is_object() || !reply.contains(key)) continue;
        const nlohmann::json& v = reply[key];
        if (!v.is_string()) {
            mylog("decodeGameDataFrServer[" + std::to_string(i) + "] skipped: not a text");
            continue;
        }
        const std::string t = v.get<std::string>();
        if (t.empty()) continue;
        std::string why;
        slots[static_cast<std::size_t>(i)] = decodeServerSlot(t, &why);
        if (!slots[static_cast<std::size_t>(i)])
            mylog("decodeGameDataFrServer[" + std::to_string(i) + "] skipped: " + why + " (" +
                  std::to_string(t.size()) + " bytes)");
        else
            mylog("decodeGameDataFrServer[" + std::to_string(i) + "] " + std::to_string(t.size()) +
                  " bytes");
    }
    // Marks the slots really stored. An accepted text is not enough, because mode 1 may keep the
    // slot on the device; the game ids recorded below must belong to stored slots only.
    std::array<bool, 4> written{};
    const bool ok = stores->transaction([&] {
        // Mode 0 replaces everything: all four slots are deleted first, so a place without an
        // accepted text ends up empty. Other modes leave such a place as it was.
        if (mode == 0)
            for (int i = 0; i < 4; ++i) plain->deleteKey(GameData::saveSlotKey(i));
        for (int i = 0; i < 4; ++i) {
            const auto& slot = slots[static_cast<std::size_t>(i)];
            if (!slot) continue;
            // Mode 1 only fills gaps: a slot that already exists on the device wins over the
            // received one.
            if (mode == 1 && plain->hasKey(GameData::saveSlotKey(i))) continue;
            plain->setString(GameData::saveSlotKey(i), engine::dump(slot->list));
            // This is the key from which encodeGameDataToServerFormat reads the market text, so
            // list and market have to be written together for the same slot.
            plain->setString("system[" + std::to_string(i) + "]", slot->market);
            written[static_cast<std::size_t>(i)] = true;
        }
    });
    if (!ok) {
        engine::logError("decodeGameDataFrServer: the slots were not written");
        return;
    }
    // The recorded ids change only after the slots are stored. A failed transaction returns above
    // and keeps the old ids beside the old slots.
    gd->clearRecordGameID();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (written[i] && slots[i]->gameId != -1) gd->recordGameID(slots[i]->gameId);
}

}  // namespace game
