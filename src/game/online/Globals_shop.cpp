// Globals: the shop list ("getStoreList") and the names of item ids. The list is fetched
// once per login; its sale windows come in the server's clock and are moved onto the
// device clock. The catalogue reads the list through the ShopLists service registered
// here. Also the small checks every purchase, use and reward reply goes through.

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <set>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/data/Enums.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/ShopLists.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/BasicView.h"

namespace game {

// Empty until the first successful fetch. request_Shop_List replaces this and suitlist together,
// so the costume order matches the items on sale.
std::optional<engine::JsonValue> Globals::shoplist;
std::optional<std::vector<std::string>> Globals::suitlist;

namespace {

// The bool exists to run its initialiser, which registers the reset at static initialisation.
// Without the reset the static lists would carry over past it into the next use.
const bool kShopReset = [] {
    engine::Runtime::registerStaticReset("online.Globals.shop", [] {
        Globals::shoplist.reset();
        Globals::suitlist.reset();
    });
    return true;
}();

// Held as long long because digitsUpTo and ownedBound work in that type, while the values must
// still fit an int.
constexpr long long kIntMax = INT_MAX;

// The costumes of letter B that lead the costume tab, in this order.
constexpr std::array<int, 32> kFixedSuitOrder = {32, 24, 19, 26, 30, 17, 25, 37, 1,  16, 35,
                                                 31, 10, 23, 3,  15, 0,  5,  2,  20, 14, 33,
                                                 22, 21, 9,  11, 4,  39, 8,  18, 7,  12};

// The online layer's answers to the catalogue.
class OnlineShopLists : public ShopLists {
public:
    bool SIDUpDownloadable() const override { return LoginData::SIDUpDownloadable; }
    const engine::JsonValue* shoplist() const override {
        // Points at the live list, not a copy, so its contents change with the next fetch and a
        // reset ends it. A null pointer means no list has been fetched.
        return Globals::shoplist ? &*Globals::shoplist : nullptr;
    }
    const std::vector<std::string>* suitlist() const override {
        return Globals::suitlist ? &*Globals::suitlist : nullptr;
    }
};

// Decimal digits only (no sign, no spaces), at most max.
std::optional<long long> digitsUpTo(std::string_view t, long long max) {
    // Eighteen digits fit a long long whatever they are, so overflow is ruled out by length.
    // Leading zeros count towards that length.
    if (t.empty() || t.size() > 18) return std::nullopt;
    long long v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first character it cannot use, so the end pointer must be checked
    // too: "12a" would otherwise pass as 12.
    if (ec != std::errc{} || p != t.data() + t.size() || v < 0 || v > max) return std::nullopt;
    // from_chars accepts a minus sign, and "-0" yields 0, which passes the range test above; this
    // line turns it away.
    if (t.front() == '-' || t.front() == '+') return std::nullopt;
    return v;
}

// A time stamp as a 64-bit whole number: an integer or decimal text with an optional "-".
std::optional<std::int64_t> stamp64(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        // An unsigned value above INT64_MAX would come out of the signed conversion as a different
        // number.
        if (v.is_number_unsigned() &&
            v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return v.get<std::int64_t>();
    }
    if (!v.is_string()) return std::nullopt;
    const std::string t = v.get<std::string>();
    // The longest valid text is "-9223372036854775808", 20 characters. A text of that length may
    // still be out of range, which from_chars reports through ec.
    if (t.empty() || t.size() > 20 || t.front() == '+') return std::nullopt;
    std::int64_t out = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (ec != std::errc{} || p != t.data() + t.size()) return std::nullopt;
    return out;
}

// Gives at least one piece, even for empty text, so callers may read p[0] unchecked. "SC-B-32"
// gives "SC", "B", "32", and "M-" gives "M" and an empty piece. The views point into id, which
// must outlive them.
std::vector<std::string_view> pieces(std::string_view id) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = id.find('-', start);
        out.push_back(id.substr(start, dash == std::string_view::npos ? id.npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    return out;
}

}  // namespace

// ---- Checks ----------------------------------------------------------------------------------

std::optional<long long> Globals::wholeNumber(const nlohmann::json& v, long long max) {
    // Unsigned is tested first because is_number_integer also holds for unsigned values, and a
    // huge one would be changed by the signed read below. Text such as "12" is accepted like the
    // number; fractions, even 12.0, are not.
    if (v.is_number_unsigned()) {
        const std::uint64_t n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(max)) return std::nullopt;
        return static_cast<long long>(n);
    }
    if (v.is_number_integer()) {
        const std::int64_t n = v.get<std::int64_t>();
        if (n < 0 || n > max) return std::nullopt;
        return n;
    }
    if (v.is_string()) return digitsUpTo(v.get<std::string>(), max);
    return std::nullopt;
}

// The number of pieces is checked for each kind, so "M-3-1" is refused even if map 3 is sold. With
// uses set, just cards and the two TL ids below pass.
bool Globals::knownItemId(std::string_view itemid, bool uses) {
    const std::vector<std::string_view> p = pieces(itemid);
    // A number of the list: decimal digits without a leading zero.
    const auto in = [](std::string_view t, auto list) {
        const auto n = digitsUpTo(t, 1000);
        // Refusing leading zeros keeps one spelling per item: "M-03" is not a second id beside
        // "M-3". A plain "0" is still allowed.
        if (!n || (t.size() > 1 && t.front() == '0')) return false;
        return std::find(list.begin(), list.end(), static_cast<int>(*n)) != list.end();
    };
    const std::string_view kind = p[0];
    if (uses) {
        if (kind == "TL") return p.size() == 2 && (p[1] == "DO" || p[1] == "DE");
        return kind == "C" && p.size() == 2 && in(p[1], MyAppStore::getCardsForSale());
    }
    if (kind == "UC") return p.size() == 2 && in(p[1], MyAppStore::getCharsForSale());
    if (kind == "VH") return p.size() == 2 && in(p[1], MyAppStore::getCharsForPlay());
    if (kind == "M") return p.size() == 2 && in(p[1], MyAppStore::getMapsForSale());
    if (kind == "C") return p.size() == 2 && in(p[1], MyAppStore::getCardsForSale());
    // value_or(0) makes unreadable text fail the same test as "R-0". The front() call is reached
    // just after a successful parse, so the piece is not empty there.
    if (kind == "R")
        return p.size() == 2 && digitsUpTo(p[1], kIntMax).value_or(0) > 0 && p[1].front() != '0';
    // The middle piece is one capital letter from A to G and the last a playable character:
    // "SC-B-32" passes if 32 is in getCharsForPlay.
    if (kind == "SC")
        return p.size() == 3 && p[1].size() == 1 && p[1][0] >= 'A' && p[1][0] <= 'G' &&
               in(p[2], MyAppStore::getCharsForPlay());
    if (kind == "TL") return MyAppStore::getDiceID(itemid) >= 0;
    return false;
}

long long Globals::ownedBound(std::string_view itemid) {
    // With no dash, find gives npos and the whole id is the kind. The id is not checked against
    // the catalogue, so an unknown kind gets the int limit.
    const std::string_view kind = itemid.substr(0, itemid.find('-'));
    if (kind == "M") return 5;
    if (kind == "UC" || kind == "SC" || kind == "VH") return 1;
    return kIntMax;
}

// ---- The list --------------------------------------------------------------------------------

std::vector<std::string> Globals::buildSuitList(const engine::JsonValue& items) {
    std::map<std::string, std::vector<int>> groups;  // by letter, in letter order
    if (items.is_object()) {
        for (const auto& [key, entry] : items.items()) {
            // rfind with position 0 tests for the prefix alone, without searching the rest of the
            // key.
            if (key.rfind("SC-", 0) != 0) continue;
            const std::string suit = key.substr(3);
            const std::size_t dash = suit.find('-');
            if (dash == std::string::npos) continue;
            // For "SC-B-32" suit is "B-32" and the dash is at 1, giving letter "B" and number 32.
            // A key whose number does not parse is left out.
            const auto n = digitsUpTo(std::string_view(suit).substr(dash + 1), 1000);
            if (!n) continue;
            groups[suit.substr(0, dash)].push_back(static_cast<int>(*n));
        }
    }
    std::vector<std::string> sorted;
    for (auto& [letter, numbers] : groups) {
        // Sorted as numbers, so 2 comes before 10, which a sort of the texts would reverse. unique
        // drops just neighbouring equals and needs this order.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        for (const int n : numbers) sorted.push_back(letter + "-" + std::to_string(n));
    }
    if (groups.count("B") == 0) return sorted;
    std::vector<std::string> out;
    // With A-1, B-2, B-32 and B-40 on sale, this pass picks B-32 and then B-2; the next appends
    // A-1 and B-40 in sorted order. Numbers not on sale are passed over.
    for (const int n : kFixedSuitOrder) {
        const std::string key = "B-" + std::to_string(n);
        if (std::find(sorted.begin(), sorted.end(), key) != sorted.end()) out.push_back(key);
    }
    for (const std::string& key : sorted)
        if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
    return out;
}

// Two levels of failure: a reply without a usable "Item" array, or with too many entries, gives
// std::nullopt, while a bad entry is just counted in skipped and the rest is kept.
std::optional<Globals::ShopList> Globals::decodeShopList(const nlohmann::json& reply,
                                                         std::int64_t localNow) {
    if (!reply.is_object() || !reply.contains("Item")) return std::nullopt;
    const nlohmann::json& list = reply["Item"];
    if (!list.is_array() || list.size() > kMaxShopEntries) return std::nullopt;
    // The device clock minus the server's; without a usable "NowTime" nothing is shifted.
    std::int64_t offset = 0;
    const std::optional<long long> serverNow =
        reply.contains("NowTime") ? wholeNumber(reply["NowTime"], GiftTime::kLargestStamp)
                                  : std::nullopt;
    // With a device clock of 1000 and a server clock of 940 the offset is 60, so a window from 900
    // to 1500 becomes 960 to 1560. Its length is unchanged.
    if (serverNow) offset = localNow - *serverNow;
    ShopList out;
    for (const nlohmann::json& element : list) {
        if (!element.is_object() || !element.contains("ItemID") || !element["ItemID"].is_string()) {
            ++out.skipped;
            continue;
        }
        const std::string id = element["ItemID"].get<std::string>();
        if (id.empty() || !knownItemId(id) || out.items.contains(id)) {
            ++out.skipped;  // no id, not in the catalogue, or listed twice (the first stays)
            continue;
        }
        const auto start =
            element.contains("StartTime") ? stamp64(element["StartTime"]) : std::nullopt;
        const auto end = element.contains("EndTime") ? stamp64(element["EndTime"]) : std::nullopt;
        std::int64_t localStart = 0;
        std::int64_t localEnd = 0;
        // The empty checks come first so that neither optional is read without a value. The
        // builtin returns true on overflow, which as a plain signed addition would be undefined
        // behaviour.
        if (!start || !end || __builtin_add_overflow(*start, offset, &localStart) ||
            __builtin_add_overflow(*end, offset, &localEnd)) {
            ++out.skipped;  // a sale window must be two whole numbers
            continue;
        }
        engine::JsonValue entry = engine::JsonValue::object();
        // Prices and the other members are single values; a nested one is left out.
        for (const auto& [key, value] : element.items()) {
            if (key == "ItemID" || value.is_structured()) continue;
            // The value crosses between the two JSON types as text.
            entry[key] = engine::JsonValue::parse(value.dump());
        }
        // Must follow the loop, which has copied the server's own StartTime and EndTime into the
        // entry; these lines overwrite them with device times, as text whatever type the server
        // sent.
        entry["StartTime"] = std::to_string(localStart);
        entry["EndTime"] = std::to_string(localEnd);
        out.items[id] = std::move(entry);
    }
    // Built from the accepted items, so skipped costumes do not appear in the order.
    out.suits = buildSuitList(out.items);
    return out;
}

engine::Task<> Globals::request_Shop_List(bool closedialog) {
    (void)kShopReset;
    std::optional<ShopList> list;
    // The check runs inside exchange and fills list by reference. That holds because this
    // coroutine awaits ask, keeping list alive in its frame. now() is read when the reply is
    // checked, so waiting time does not enter the clock offset.
    engine::Task<std::optional<nlohmann::json>> ask = exchange(
        REQUEST_API::SHOP_LIST, shoplist_form(),
        [&list](const nlohmann::json& reply) {
            list = decodeShopList(reply, now());
            if (!list) mylog("getStoreList: the reply holds no list of items; the shop list stays");
            return list.has_value();
        },
        REQUEST_API::getString("checking_shoplist"), 0.5);
    const std::optional<nlohmann::json> answer = co_await ask;
    // On failure the old lists and the stored fetch time stay, so a refresh that was due is still
    // due. With closedialog false the busy box is left for the caller to close.
    if (!answer) {
        if (closedialog) myCloseDialog();
        co_return;
    }
    if (engine::SealedStore* s = GameStores::sealed())
        s->setString("lastTimeUpdateStore", std::to_string(now()));
    // The counts are read before the moves below empty the decoded list.
    mylog("getStoreList: " + std::to_string(list->items.size()) + " items, " +
          std::to_string(list->suits.size()) + " costumes, " + std::to_string(list->skipped) +
          " skipped");
    shoplist = std::move(list->items);
    suitlist = std::move(list->suits);
    // Registered once, after the first success. OnlineShopLists holds no data and reads the
    // statics, so later fetches need no new object.
    if (runtime().services().find<ShopLists>() == nullptr)
        runtime().services().set<ShopLists>(std::make_unique<OnlineShopLists>());
    if (closedialog) myCloseDialog();
}

void Globals::updateShopList() {
    if (!LoginData::SIDUpDownloadable || !networkReachable()) return;
    const engine::SealedStore* s = GameStores::sealed();
    // With no store or no saved time the text is "0", which makes the last fetch look long past.
    const std::int64_t last =
        GiftTime::parseStamp(s != nullptr ? s->getString("lastTimeUpdateStore", "0") : "0");
    const auto* p = runtime().services().find<engine::Platform>();
    const std::int64_t period = p != nullptr && p->facts.isEditor ? 5'000 : 1'800'000;
    // The saved time can be recent while the list in memory is empty, as after a restart, so a
    // missing list forces a fetch whatever the period says.
    if (now() - last > period || !shoplist) {
        // Puts a box up at once; the flow replaces its text with its own busy message, and the
        // true has the flow close it on success and on failure.
        myShowDialog("");
        startSteps(request_Shop_List(true));
    }
}

std::string Globals::decodeItemIDName(std::string_view itemid) {
    const std::vector<std::string_view> p = pieces(itemid);
    // Ids without a second piece have no name. Like an unknown kind or an unreadable number they
    // give empty text, so callers must expect that.
    if (p.size() < 2 || itemid.size() < 3) return {};
    const std::string inner = MyAppStore::getItemID(itemid);
    const auto text = [](int family, std::string_view number) -> std::string {
        const auto n = digitsUpTo(number, 10000);
        return n ? SYSTEM_MSG::msgType(family, static_cast<int>(*n)) : std::string();
    };
    const std::string_view kind = p[0];
    // The amount is not part of the name: "R-100" and "R-500" read the same.
    if (kind == "R") return REQUEST_API::getString("title_coin");
    if (kind == "UC") return text(_SYS_TEXT_CHAR_NAME_, inner);
    if (kind == "C") return text(_SYS_TEXT_CARD_NAME_, inner);
    if (kind == "M") return text(_SYS_TEXT_MAP_NAME_, inner);
    // A costume goes by its character, taken from the last piece: "SC-B-32" gives the name of
    // character 32, whatever the letter.
    if (kind == "SC") return text(_SYS_TEXT_CHAR_NAME_, p.back());
    if (kind == "TL")
        return inner.empty() ? std::string() : REQUEST_API::getString("title_" + inner);
    return {};
}

// ---- Screens by name ---------------------------------------------------------------------------

bool Globals::callScreen(std::string_view className, std::string_view op, const std::string& arg) {
    // The true is fixed here, so callers of callScreen cannot choose it.
    return callScreenIn(runtime(), className, op, true, arg);
}

}  // namespace game
