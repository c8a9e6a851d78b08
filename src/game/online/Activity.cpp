/*
 * Keeps the server's lists in static fields and answers questions about them. The mail and gift
 * counts are recomputed from the lists together with read marks, which live in the sealed store
 * behind a small in-memory cache. Event data is checked and reshaped by decodeEventList into a
 * table of "EVENT-" keys, and the lookups at the end search gameActivityList, which has that form.
 * Time stamps kept as text tell through isStale whether a list is due for another fetch.
 */
#include "game/online/Activity.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/online/GiftTime.h"

namespace game {

std::vector<Notice> Activity::noticeList;
std::string Activity::lastTimeUpdateNotice = std::string(1, '0');
bool Activity::newgift = false;
// An empty optional means there is no list at all, which differs from a list with no entries; the
// counts treat both as zero.
std::optional<std::vector<nlohmann::json>> Activity::activityList;
std::optional<std::vector<nlohmann::json>> Activity::lotteryActivityList;
std::optional<std::vector<nlohmann::json>> Activity::giftList;
std::optional<Activity::EventTable> Activity::gameActivityList;
nlohmann::json Activity::dailyActivity;
int Activity::daily_day = 0;
bool Activity::actDownloaded = false;
bool Activity::giftDownloaded = false;
int Activity::mails = 0;
int Activity::gifts = 0;
int Activity::collected = 0;
bool Activity::showCollection = false;
std::string Activity::lastTimeUpdateEvent = std::string(1, '0');
std::string Activity::lastTimeUpdateAct = std::string(1, '0');
std::string Activity::lastTimeUpdateGift = std::string(1, '0');

namespace {

// The read marks as last read from or written to the sealed store, for the store they came
// from: the mail box asks for every row on every pass, and each store read is a database
// lookup and a decryption. Every write of a mark goes through Activity.
const engine::SealedStore* marksStore = nullptr;
std::map<std::string, bool, std::less<>> readMarks;

// The cache belongs to one store, told apart by its address. Asking with another store empties it
// first, so marks of one store never answer for another.
std::map<std::string, bool, std::less<>>& marksOf(const engine::SealedStore* store) {
    if (store != marksStore) {
        readMarks.clear();
        marksStore = store;
    }
    return readMarks;
}

const bool kReset = [] {
    engine::Runtime::registerStaticReset("online.Activity", [] {
        // The cache must go too: a later store could be created at the same address, and marksOf
        // would then take the old marks for its own.
        marksStore = nullptr;
        readMarks.clear();
        Activity::noticeList.clear();
        Activity::lastTimeUpdateNotice = std::string(1, '0');
        Activity::newgift = false;
        Activity::activityList.reset();
        Activity::lotteryActivityList.reset();
        Activity::giftList.reset();
        Activity::gameActivityList.reset();
        Activity::dailyActivity = nullptr;
        Activity::daily_day = 0;
        Activity::actDownloaded = false;
        Activity::giftDownloaded = false;
        Activity::mails = 0;
        Activity::gifts = 0;
        Activity::collected = 0;
        Activity::showCollection = false;
        Activity::lastTimeUpdateEvent = std::string(1, '0');
        Activity::lastTimeUpdateAct = std::string(1, '0');
        Activity::lastTimeUpdateGift = std::string(1, '0');
    });
    return true;
}();

// A missing key, a value that is not text and a non-object all give an empty string, so callers
// can compare the result without checks of their own.
std::string textOf(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return {};
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}

bool fail(std::string* why, const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
}

// An id of the server: a text or a whole number, printable ASCII of 1..32 characters.
std::optional<std::string> serverId(const nlohmann::json& v) {
    std::string id;
    if (v.is_string())
        id = v.get<std::string>();
    else if (v.is_number_unsigned() || v.is_number_integer())
        id = std::to_string(v.get<long long>());
    else
        return std::nullopt;
    if (id.empty() || id.size() > 32) return std::nullopt;
    // Spaces and control characters are refused, and so are the bytes of non-ASCII UTF-8 text,
    // whether char is signed (below 0x21) or unsigned (above 0x7e).
    for (const char c : id)
        if (c < 0x21 || c > 0x7e) return std::nullopt;
    return id;
}

// A list member of whole numbers within lo..hi, at most `most` of them.
bool numberList(const nlohmann::json& v, long long lo, long long hi, std::size_t most) {
    if (!v.is_array() || v.size() > most) return false;
    // An empty list passes, and repeated numbers are accepted.
    return std::all_of(v.begin(), v.end(), [lo, hi](const nlohmann::json& e) {
        return Activity::wholeIn(e, lo, hi).has_value();
    });
}

bool knownMap(long long id) {
    const auto maps = MyAppStore::getMapsForPlay();
    return std::find(maps.begin(), maps.end(), static_cast<std::int32_t>(id)) != maps.end();
}

// Both end days are included. Dates compare correctly as plain numbers because the year holds the
// highest digits, then the month, then the day.
bool eventDatesHoldToday(const nlohmann::json& event) {
    const std::optional<int> start =
        Activity::dateNumber(event.value("StartTime", nlohmann::json()));
    const std::optional<int> end = Activity::dateNumber(event.value("EndTime", nlohmann::json()));
    engine::Runtime* rt = engine::Runtime::current();
    if (!start || !end || rt == nullptr) return false;
    const int today = rt->wallClock().localDateNumber();
    return *start <= today && today <= *end;
}

std::optional<long long> eventType(const nlohmann::json& event) {
    const auto it = event.find("EventType");
    return it != event.end() ? Activity::wholeIn(*it, 0, 99) : std::nullopt;
}

// In the same unit as GiftTime::now(). Without a runtime or a Platform service the longer window
// applies.
double freshnessWindow() {
    engine::Runtime* rt = engine::Runtime::current();
    const engine::Platform* p = rt != nullptr ? rt->services().find<engine::Platform>() : nullptr;
    return p != nullptr && p->facts.isEditor ? 5'000 : 180'000;
}

}  // namespace

void Activity::doUpdateNoticeList() {
    (void)kReset;
    // The stamp in memory is renewed even when there is no sealed store to keep it in.
    lastTimeUpdateNotice = std::to_string(GiftTime::now());
    if (engine::SealedStore* s = GameStores::sealed())
        s->setString("lastTimeUpdateNotice", lastTimeUpdateNotice);
}

std::string Activity::loadLastTimeUpdateNotice() {
    engine::SealedStore* s = GameStores::sealed();
    lastTimeUpdateNotice = s != nullptr ? s->getString("lastTimeUpdateNotice", "0") : "0";
    return lastTimeUpdateNotice;
}

// The recounts come last because they read the lists just dropped. Notices and lottery activities
// are kept, so mails can stay above 0 after this.
void Activity::clearLoginLists() {
    newgift = false;
    activityList.reset();
    giftList.reset();
    updateUnReadMails();
    updateUnGetGifts();
}

// ---- Read marks and counts ----------------------------------------------------------------------

bool Activity::isRead(std::string_view aid) {
    const engine::SealedStore* s = GameStores::sealed();
    if (s == nullptr) return false;
    auto& marks = marksOf(s);
    // Unread answers are cached as well as read ones, so each id costs at most one store lookup
    // until its entry is dropped.
    if (const auto it = marks.find(aid); it != marks.end()) return it->second;
    const bool read = s->getInt("readAID" + std::string(aid), 0) == 1;
    marks.emplace(std::string(aid), read);
    return read;
}

void Activity::doRead(std::string_view aid) {
    if (isRead(aid)) return;
    // The cached mark changes only once the store has accepted the write, so the two agree after a
    // failure. The assignment has to overwrite, since the isRead call above has already cached
    // false for this id.
    if (engine::SealedStore* s = GameStores::sealed();
        s != nullptr && s->setInt("readAID" + std::string(aid), 1))
        marksOf(s)[std::string(aid)] = true;
    updateUnReadMails();
}

// Works on the loaded activityList, so without one no mark is touched. The store and the cache are
// both cleared, or isRead would go on answering from memory. The mail count is not renewed here.
void Activity::clearReadDaily() {
    engine::SealedStore* s = GameStores::sealed();
    if (s == nullptr || !activityList) return;
    auto& marks = marksOf(s);
    for (const nlohmann::json& a : *activityList)
        if (textOf(a, "Type") == "ticket") {
            const std::string aid = textOf(a, "ActivityID");
            s->deleteKey("readAID" + aid);
            marks.erase(aid);  // read again from the store next time
        }
}

// Notices and lottery activities count whether read or not; other activities count only while
// unread. Two notices, one lottery activity and three activities with one read give 2 + 1 + 2 = 5.
void Activity::updateUnReadMails() {
    int n = static_cast<int>(noticeList.size());
    if (lotteryActivityList) n += static_cast<int>(lotteryActivityList->size());
    if (activityList)
        for (const nlohmann::json& a : *activityList)
            if (!isRead(textOf(a, "ActivityID"))) ++n;
    mails = n;
}

void Activity::updateUnGetGifts() {
    int n = 0;
    if (giftList)
        for (const nlohmann::json& g : *giftList)
            if (textOf(g, "Get") == "NO") ++n;
    gifts = n;
}

void Activity::doUpdateEvent() {
    // This stamp and the two below stay in memory only, unlike the notice stamp.
    lastTimeUpdateEvent = std::to_string(GiftTime::now());
}
void Activity::doUpdateActivityList() {
    lastTimeUpdateAct = std::to_string(GiftTime::now());
}
void Activity::doUpdateGiftList() {
    lastTimeUpdateGift = std::to_string(GiftTime::now());
}

bool Activity::isStale(std::string_view stamp) {
    const std::int64_t t = GiftTime::parseStamp(stamp);
    // A stamp outside the valid range counts as stale, which leads to a new fetch rather than to
    // trust in a bad value. With a window of 180'000, a stamp of 1'000'000 is still fresh at
    // 1'180'000 and stale one later.
    if (t <= 0 || t > GiftTime::kLargestStamp) return true;
    return static_cast<double>(t) + freshnessWindow() < static_cast<double>(GiftTime::now());
}

// ---- The event table ------------------------------------------------------------------------

std::optional<long long> Activity::wholeIn(const nlohmann::json& v, long long lo, long long hi) {
    long long n = 0;
    // Unsigned comes first because nlohmann's is_number_integer is true for unsigned values too.
    // Comparing with hi before the cast keeps huge values from turning negative; this needs hi to
    // be 0 or more.
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return std::nullopt;
        n = static_cast<long long>(v.get<unsigned long long>());
    } else if (v.is_number_integer()) {
        n = v.get<long long>();
    } else if (v.is_string()) {
        const std::string t = v.get<std::string>();
        // Eighteen digits always fit a long long, so from_chars cannot overflow. A sign is
        // refused, while leading zeros pass: "007" gives 7.
        if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        std::from_chars(t.data(), t.data() + t.size(), n);
    } else {
        return std::nullopt;
    }
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

std::optional<int> Activity::dateNumber(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string t = v.get<std::string>();
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    const std::string digits = t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // The eight digits form year * 10000 + month * 100 + day, which fits an int. The day is
    // checked against 31 whatever the month.
    const int n = std::stoi(digits);
    const int month = n / 100 % 100;
    const int day = n % 100;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return n;
}

// All or nothing: the first bad event gives up the whole table, with the reason in why if the
// caller passed one. In each failing return the comma operator runs fail() for the reason and then
// yields nullopt. For example, EventID 7 with a map set of MapID 3 and Icon 2 becomes "EVENT-7",
// whose member "MAP-3" holds Icon 2.
std::optional<Activity::EventTable> Activity::decodeEventList(const nlohmann::json& list,
                                                              std::string* why) {
    if (!list.is_array()) return fail(why, "EventList is not a list"), std::nullopt;
    if (list.size() > kMaxEvents) return fail(why, "too many events"), std::nullopt;
    EventTable table;
    for (const nlohmann::json& e : list) {
        if (!e.is_object()) return fail(why, "an event that is not an object"), std::nullopt;
        const std::optional<std::string> id =
            e.contains("EventID") ? serverId(e["EventID"]) : std::nullopt;
        if (!id) return fail(why, "an event without a readable EventID"), std::nullopt;
        if (!e.contains("EventType") || !eventType(e))
            return fail(why, "EventType is not a small whole number"), std::nullopt;
        for (const char* date : {"StartTime", "EndTime"})
            if (!e.contains(date) || !dateNumber(e[date]))
                return fail(why, std::string(date) + " is not a date"), std::nullopt;
        if (e.contains("ItemCount") && !wholeIn(e["ItemCount"], 0, kMaxCount))
            return fail(why, "ItemCount out of range"), std::nullopt;
        nlohmann::json event = nlohmann::json::object();
        // Other members are copied as they came, even those not known here. The two lists are left
        // out because their entries become members of the event below.
        for (const auto& [k, v] : e.items())
            if (k != "EventID" && k != "MapSets" && k != "AwardList") event[k] = v;
        if (e.contains("MapSets")) {
            const nlohmann::json& sets = e["MapSets"];
            if (!sets.is_array() || sets.size() > kMaxSets)
                return fail(why, "MapSets is not a short list"), std::nullopt;
            for (const nlohmann::json& s : sets) {
                if (!s.is_object() || !s.contains("MapID"))
                    return fail(why, "a map set without MapID"), std::nullopt;
                const std::optional<long long> map = wholeIn(s["MapID"], 0, 999);
                if (!map || !knownMap(*map)) return fail(why, "an unknown map"), std::nullopt;
                if (s.contains("GenerateDay") && !numberList(s["GenerateDay"], 1, 31, 31))
                    return fail(why, "GenerateDay is not a list of days"), std::nullopt;
                if (s.contains("Gods") && !numberList(s["Gods"], 810, 820, 16))
                    return fail(why, "Gods is not a list of god figures"), std::nullopt;
                if (s.contains("Icon") && !wholeIn(s["Icon"], 0, 999))
                    return fail(why, "Icon is not a badge number"), std::nullopt;
                nlohmann::json entry = s;
                entry.erase("MapID");
                const std::string key = "MAP-" + std::to_string(*map);
                // The first set for a map wins, but repeats are still checked. The key is built
                // from the number, so "03" and 3 are the same map.
                if (!event.contains(key)) event[key] = entry;
            }
        }
        if (e.contains("AwardList")) {
            const nlohmann::json& awards = e["AwardList"];
            if (!awards.is_array() || awards.size() > kMaxSets)
                return fail(why, "AwardList is not a short list"), std::nullopt;
            for (const nlohmann::json& a : awards) {
                const std::optional<std::string> award =
                    a.is_object() && a.contains("AwardID") ? serverId(a["AwardID"]) : std::nullopt;
                if (!award) return fail(why, "an award without a readable AwardID"), std::nullopt;
                if (a.contains("ItemNum") && !wholeIn(a["ItemNum"], 0, kMaxCount))
                    return fail(why, "ItemNum out of range"), std::nullopt;
                if (a.contains("isRedeem") && !a["isRedeem"].is_string() &&
                    !a["isRedeem"].is_number_integer())
                    return fail(why, "isRedeem is neither text nor a number"), std::nullopt;
                nlohmann::json entry = a;
                entry.erase("AwardID");
                const std::string key = "GIFT-" + *award;
                // Here too the first entry wins. Award ids stay text, so "07" and "7" are two
                // different awards.
                if (!event.contains(key)) event[key] = entry;
            }
        }
        const std::string key = "EVENT-" + *id;
        // A repeated EventID is dropped after its checks. The table is a sequence, so events keep
        // the server's order, which the searches for the first match below rely on.
        const bool listed = std::any_of(table.begin(), table.end(),
                                        [&key](const auto& kv) { return kv.first == key; });
        if (!listed) table.emplace_back(key, std::move(event));
    }
    return table;
}

// One line of text for the whole table, such as "[EVENT-7 type 1 items 5 maps 1 awards 0]"; an
// empty table gives "[]". A missing ItemCount shows as 0.
std::string Activity::describeEvents(const EventTable& table) {
    std::string out = "[";
    for (const auto& [key, event] : table) {
        if (out.size() > 1) out += ", ";
        const std::optional<long long> type = eventType(event);
        const std::optional<long long> count =
            event.contains("ItemCount") ? wholeIn(event["ItemCount"], 0, kMaxCount) : 0;
        int sets = 0;
        int awards = 0;
        for (const auto& [k, v] : event.items()) {
            (void)v;
            sets += k.rfind("MAP-", 0) == 0 ? 1 : 0;
            awards += k.rfind("GIFT-", 0) == 0 ? 1 : 0;
        }
        out += key + " type " + std::to_string(type.value_or(0)) + " items " +
               std::to_string(count.value_or(0)) + " maps " + std::to_string(sets) + " awards " +
               std::to_string(awards);
    }
    return out + "]";
}

// Takes the first event of type 1 whatever its dates; collect_event_time_valid checks those
// separately. substr(6) cuts off "EVENT-".
std::optional<std::string> Activity::collect_event_id() {
    if (!gameActivityList) return std::nullopt;
    for (const auto& [key, event] : *gameActivityList)
        if (eventType(event) == 1) return key.substr(6);
    return std::nullopt;
}

bool Activity::collect_event_time_valid() {
    const std::optional<std::string> id = collect_event_id();
    const nlohmann::json* event = id ? findEvent(*id) : nullptr;
    return event != nullptr && eventDatesHoldToday(*event);
}

// Unlike the collect event, the dates are part of the search, so an event of type 2 outside its
// dates is passed over for a later one.
std::optional<std::string> Activity::stick_event_id() {
    if (!gameActivityList) return std::nullopt;
    for (const auto& [key, event] : *gameActivityList)
        if (eventType(event) == 2 && eventDatesHoldToday(event)) return key.substr(6);
    return std::nullopt;
}

// The pointer leads into gameActivityList, so changes through it reach the table, and it must not
// be kept once the list is replaced or reset.
nlohmann::json* Activity::findEvent(std::string_view id) {
    if (!gameActivityList) return nullptr;
    const std::string key = "EVENT-" + std::string(id);
    for (auto& [k, event] : *gameActivityList)
        if (k == key) return &event;
    return nullptr;
}

const nlohmann::json* Activity::collectionMapSet(int mapId) {
    const std::optional<std::string> id = collect_event_id();
    const nlohmann::json* event = id ? findEvent(*id) : nullptr;
    const std::string key = "MAP-" + std::to_string(mapId);
    // The contains check is required: operator[] on a const JSON object is undefined for a missing
    // key. The event's dates are not looked at here.
    if (event == nullptr || !event->contains(key)) return nullptr;
    return &(*event)[key];
}

}  // namespace game
