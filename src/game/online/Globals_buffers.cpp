// Globals: the upload buffers. One list of entries per request name and account, kept in
// the plain store under "<buffer>[<sid>]" as a JSON array of strings, each string the JSON
// text of one entry. Nothing is kept in memory between calls.

#include "engine/assets/Json.h"
#include "game/data/GameStores.h"
#include "game/data/JsonPrefs.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"

namespace game {

// A request missing from this table is not buffered. The nullopt is what makes loadBuffer,
// saveBuffer and addtoBuffer leave it alone.
std::optional<std::string> Globals::getBufferKey(std::string_view api) {
    if (api == "buyItem") return std::string("bufferShop");
    if (api == "consumeItem") return std::string("bufferConsume");
    if (api == "passMapLog") return std::string("bufferCoin");
    if (api == "tapjoyLog") return std::string("bufferTapjoy");
    if (api == "metapsLog") return std::string("bufferMetaps");
    return std::nullopt;
}

// For "buyItem" and sid "42" this gives "bufferShop[42]". An unlisted request gives an empty key,
// so loadBuffer and saveBuffer test getBufferKey before they use the result.
std::string Globals::bufferPrefKey(std::string_view api, std::string_view sid) {
    const std::optional<std::string> name = getBufferKey(api);
    return name ? *name + "[" + std::string(sid) + "]" : std::string();
}

// Nullopt means the request has no buffer at all, while an empty list means nothing usable is
// stored. addtoBuffer relies on the difference: it stops on the first and starts a new list on the
// second.
std::optional<std::vector<std::string>> Globals::loadBuffer(std::string_view api,
                                                            std::string_view sid) {
    if (!getBufferKey(api)) return std::nullopt;
    std::vector<std::string> out;
    const std::optional<engine::JsonValue> list = JsonPrefs::GetArrayList(bufferPrefKey(api, sid));
    if (!list) return out;
    for (const engine::JsonValue& v : *list) {
        // One element of another type drops the whole list, including the entries already read.
        if (!v.is_string()) return std::vector<std::string>{};  // not a list of texts
        out.push_back(v.get<std::string>());
    }
    return out;
}

// Replaces the stored list as a whole. Null and empty both delete the key, so an emptied buffer
// leaves no "[]" behind.
void Globals::saveBuffer(std::string_view api, std::string_view sid,
                         const std::vector<std::string>* buffer) {
    if (!getBufferKey(api)) return;
    const std::string key = bufferPrefKey(api, sid);
    if (buffer == nullptr || buffer->empty()) {
        if (engine::PrefStore* plain = GameStores::plain()) plain->deleteKey(key);
        return;
    }
    engine::JsonValue list = engine::JsonValue::array();
    for (const std::string& entry : *buffer) list.push_back(entry);
    JsonPrefs::SetArrayList(key, list);
}

// Reads the whole list, appends and writes it back. The text goes in as given, without a check
// that it is JSON.
void Globals::addtoBuffer(std::string_view api, const std::string& data) {
    std::optional<std::vector<std::string>> buffer = loadBuffer(api, LoginData::mysid);
    if (!buffer) return;
    buffer->push_back(data);
    saveBuffer(api, LoginData::mysid, &*buffer);
}

// Looks only at the two log buffers named in the loop, not at purchases or consumed items, and
// stops at the first that holds an entry. hasLostLogs ends up equal to the returned value on each
// path.
bool Globals::checkLostLog() {
    hasLostLogs = false;
    if (_Globals == nullptr || !LoginData::SIDUpDownloadable) return false;
    for (const char* api : {"passMapLog", "metapsLog"}) {
        const auto buffer = loadBuffer(api, LoginData::mysid);
        if (buffer && !buffer->empty()) {
            hasLostLogs = true;
            return true;
        }
    }
    return false;
}

// With mysid "42", item "7" and now() at 1000 the id is "42-7-1000".
std::string Globals::orderId(std::string_view itemId) {
    return LoginData::mysid + "-" + std::string(itemId) + "-" + std::to_string(now());
}

}  // namespace game
