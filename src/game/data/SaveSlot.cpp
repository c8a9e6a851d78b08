// The save-slot list: writer, checks, summary and restore.

#include "game/data/SaveSlot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/JsonPrefs.h"
#include "game/data/MAPS_INFO.h"
#include "game/data/SaveSlotVersion.h"
#include "game/data/SlotMigration.h"
#include "game/data/SlotParts.h"
#include "game/data/StockSystem.h"

namespace game {

namespace {

using engine::JsonValue;

// A whole number in the int32 range, written as a number or as decimal text.
std::optional<int> intItem(const JsonValue& v) {
    // Booleans, null and nested values are refused here, before jsonText turns the item into text.
    if (!v.is_number() && !v.is_string()) return std::nullopt;
    return JsonPrefs::parseInt(engine::jsonText(v));
}

// All or nothing: one bad item voids the whole list. An empty array gives a present but empty
// vector, so a caller that needs items must test for that itself.
std::optional<std::vector<int>> intList(const JsonValue& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<int> out;
    for (const JsonValue& item : v) {
        const auto i = intItem(item);
        if (!i) return std::nullopt;
        out.push_back(*i);
    }
    return out;
}

// Returns false so that a check can set its reason and leave in one statement.
bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

bool contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// Accepts exactly year/month/day and returns the three numbers in that order. The last part runs
// to the end of the text, so "2010/3/15/2" fails because "15/2" is not a whole number; build
// therefore cuts the week and weekday off before it stores the day.
std::optional<std::vector<int>> SaveSlot::parseDate(const std::string& text) {
    std::vector<int> parts;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = i < 2 ? text.find('/', start) : text.size();
        if (at == std::string::npos) return std::nullopt;
        const auto v = engine::parseWholeInt(std::string_view(text).substr(start, at - start));
        if (!v || *v < 0) return std::nullopt;
        parts.push_back(*v);
        start = at + 1;
    }
    using namespace std::chrono;
    // The year is bounded before it reaches chrono, whose year type holds no more than -32767 to
    // 32767.
    if (parts[0] < 1 || parts[0] > 9999) return std::nullopt;
    const year_month_day d{year{parts[0]}, month{static_cast<unsigned>(parts[1])},
                           day{static_cast<unsigned>(parts[2])}};
    // The calendar test refuses days such as 30 February, and 29 February outside leap years.
    if (!d.ok()) return std::nullopt;
    return parts;
}

// The order of the appends is the slot format: check finds items by index and restore reads them
// in sequence, so an item added or moved here must change there too. Seventeen header items come
// first, then one record per seat, the board and four closing items, which makes 26 items for four
// seats.
JsonValue SaveSlot::build(const GameData& gd, const SeatRecords& seats, const BoardRecord& board) {
    JsonValue list = JsonValue::array();
    // The game day without its week and weekday.
    const std::string info = gd.getGameDateInfo();
    // The third slash ends the day: "2010/3/15/11/1" is cut to "2010/3/15". The text needs at
    // least two slashes, since a failed search plus 1 wraps to 0 and starts over.
    std::size_t cut = info.find('/');
    cut = info.find('/', cut + 1);
    cut = info.find('/', cut + 1);
    list.push_back(GameData::versionName());
    list.push_back(info.substr(0, cut));
    list.push_back(gd.getGameDateStartInfo());
    list.push_back(gd.openMapWay);
    list.push_back(JsonPrefs::ConvertArray(gd.playSuits));
    list.push_back(JsonPrefs::ConvertArray(gd.playTurnIds));
    list.push_back(JsonPrefs::ConvertArray(gd.aiCharId));
    list.push_back(gd.gmode);
    list.push_back(static_cast<int>(gd.level));
    list.push_back(gd.round);
    list.push_back(gd.bankCaculateRound);
    list.push_back(gd.govChargeFeeRound);
    list.push_back(gd.whosTurn);
    list.push_back(gd.winCondition);
    list.push_back(gd.defaultMoney);
    list.push_back(gd.gameTime);
    list.push_back(gd.walkType);
    // check takes the number of seats from the stored playTurnIds, so totalPlayers must equal the
    // length of that list or the written slot is refused.
    for (int pos = 0; pos < gd.totalPlayers; ++pos) list.push_back(seats.saveSeat(pos));
    list.push_back(board.saveBoard());
    list.push_back(gd.completeLevelText());
    list.push_back(gd.lottery);
    list.push_back(gd.lotteryRound);
    list.push_back(gd.uniqueGameId);
    return list;
}

// Works from the outside in: the header's size, its items, the total length, then the records and
// closing items. Each step makes the indexing and the unguarded dereferences of the later ones
// valid. summary and restore also dereference intItem and intList results without a test, relying
// on this method having passed, so dropping a check here breaks them as well.
bool SaveSlot::check(const JsonValue& slot, std::string* error) {
    if (!slot.is_array()) return fail(error, "not a list");
    // This has to come before the first access by index; the exact length can be tested only once
    // the number of seats is known.
    if (slot.size() < static_cast<std::size_t>(kHeaderItems))
        return fail(error, "only " + std::to_string(slot.size()) + " items");
    if (!slot[SVINDEX_VER].is_string()) return fail(error, "version is not text");
    for (int at : {SVINDEX_DATE_NOW, SVINDEX_DATE_1}) {
        if (!slot[at].is_string() || !parseDate(slot[at].get<std::string>()))
            return fail(error, "item " + std::to_string(at) + " is not a date");
    }
    // The loop above has already parsed this item, so the result holds a value.
    const auto start = parseDate(slot[SVINDEX_DATE_1].get<std::string>());
    if ((*start)[1] != 1 || (*start)[2] != 1) return fail(error, "day 1 is not 1 January");

    const auto seats = intList(slot[SVINDEX_P]);
    // An empty seat list must not pass, because restore divides the turn count by the number of
    // seats.
    if (!seats || seats->empty() ||
        seats->size() > static_cast<std::size_t>(GameData::_MAX_PLAYERS_))
        return fail(error, "the seat list is not 1 to 6 character ids");
    for (std::size_t i = 0; i < seats->size(); ++i) {
        const int id = (*seats)[i];
        // restore uses the id as an index into GameData::wearSuit, so this bound must not exceed
        // that array's length.
        if (id < 0 || id >= 42) return fail(error, "character id out of range");
        if (std::count(seats->begin(), seats->end(), id) > 1)
            return fail(error, "a character sits twice");
    }
    const int n = static_cast<int>(seats->size());
    const auto suits = intList(slot[SVINDEX_SUIT]);
    if (!suits || suits->size() != seats->size())
        return fail(error, "costume list does not fit the seats");
    for (int s : *suits)
        if (s < 0 || s > 25) return fail(error, "costume out of range");
    const auto ai = intList(slot[SVINDEX_AI]);
    // The list holds character ids, not seat positions. It may be empty or name every seat, but
    // each id must be seated and appear once.
    if (!ai || ai->size() > seats->size())
        return fail(error, "computer seat list is not a list of seats");
    for (int id : *ai)
        if (!contains(*seats, id) || std::count(ai->begin(), ai->end(), id) > 1)
            return fail(error, "computer seat not among the seats");

    // Covers the single numbers from the way to the start vehicle; the three lists in between were
    // checked above. The dereferences that follow depend on this loop.
    for (int at = SVINDEX_WAY; at <= SVINDEX_WALKTYPE; ++at) {
        if (at == SVINDEX_SUIT || at == SVINDEX_P || at == SVINDEX_AI) continue;
        if (!intItem(slot[at]))
            return fail(error, "item " + std::to_string(at) + " is not a whole number");
    }
    const int level = *intItem(slot[SVINDEX_MAPID]);
    if (level < 0 || level >= GameData::_VALID_LEVELS_) return fail(error, "map id out of range");
    if (*intItem(slot[SVINDEX_ROUND]) < 0) return fail(error, "negative turn count");
    const int turn = *intItem(slot[SVINDEX_WHOSTURN]);
    // The turn is a seat position counted from 0, so four seats allow 0 to 3.
    if (turn < 0 || turn >= n) return fail(error, "whose turn is not a seat");
    if (*intItem(slot[SVINDEX_WALKTYPE]) < 0) return fail(error, "start vehicle out of range");

    const std::size_t size = slot.size();
    // The seat records fill the n places after the header, and the board record comes right behind
    // them.
    const std::size_t board = static_cast<std::size_t>(kHeaderItems + n);
    // The length must match exactly, so a missing or surplus record is caught before the closing
    // items are read by position.
    if (size != static_cast<std::size_t>(itemCount(n)))
        return fail(error, std::to_string(size) + " items for " + std::to_string(n) + " seats");
    // The upper bound is inclusive so that the board is tested together with the seats.
    for (std::size_t i = kHeaderItems; i <= board; ++i)
        if (!slot[i].is_array())
            return fail(error, "item " + std::to_string(i) + " is not a record list");
    if (!slot[board + 1].is_string()) return fail(error, "map flags are not text");
    // These are the lottery, its round and the game id; the game id is last, which is why it is
    // read from the end below.
    for (std::size_t i = board + 2; i < size; ++i)
        if (!intItem(slot[i]))
            return fail(error, "item " + std::to_string(i) + " is not a whole number");
    const int id = *intItem(slot[size - 1]);
    // -1 is a valid stored id besides 0 to kMaxGameId.
    if (id < -1 || id > kMaxGameId) return fail(error, "game id out of range");
    // Seat records of an older layout (all of one older length) are brought up to date
    // first; written or loaded as they are, the seats would misread them.
    if (const SaveSlotVersion v = slotVersionOf(slot); v != kCurrentSlotVersion)
        return fail(error, std::string("a slot of the older layout ") + slotVersionName(v));
    return true;
}

// Takes the slot by value, so the repairs work on a copy and the stored value keeps its old
// layout. The repairs must run before check, which refuses a slot that is not in the current
// layout.
std::optional<JsonValue> SaveSlot::readable(JsonValue slot, std::string* error) {
    const SaveSlotVersion from = SlotMigration::toCurrent(slot);
    std::string why;
    if (check(slot, &why)) return slot;
    // Names the original layout when repairs ran, so that the reason does not read as a fault of a
    // slot written in the current one.
    if (from != kCurrentSlotVersion)
        why += " (after the repairs of layout " + std::string(slotVersionName(from)) + ")";
    fail(error, why);
    return std::nullopt;
}

// Goes through the same repairs and checks as restore, but not through the checks of the seat and
// board records' contents, so a slot shown as Ready can still be refused on loading. A damaged
// slot carries the reason in error and gets no info.
SlotSummary SaveSlot::summary(const JsonValue& stored) {
    SlotSummary s;
    const std::optional<JsonValue> current = readable(stored, &s.error);
    if (!current) {
        s.state = SlotSummary::State::Damaged;
        return s;
    }
    s.state = SlotSummary::State::Ready;
    const JsonValue& slot = *current;
    // The nine entries have their own order, with the game id second. Numbers stored as decimal
    // text come out as real numbers here.
    s.info = JsonValue::array({slot[SVINDEX_VER], *intItem(slot.back()), slot[SVINDEX_DATE_NOW],
                               *intItem(slot[SVINDEX_MODE]), *intItem(slot[SVINDEX_MAPID]),
                               JsonPrefs::ConvertArray(*intList(slot[SVINDEX_AI])),
                               JsonPrefs::ConvertArray(*intList(slot[SVINDEX_P])),
                               *intItem(slot[SVINDEX_WAY]),
                               JsonPrefs::ConvertArray(*intList(slot[SVINDEX_SUIT]))});
    return s;
}

// Runs in two phases: everything that can refuse the slot comes first, then the running game is
// overwritten without a further exit on failure. A new check belongs before loadBoard, or a
// refusal would leave the game half replaced.
bool SaveSlot::restore(GameData& gd, int slotNo, const JsonValue& stored, SeatRecords& seats,
                       BoardRecord& board, std::string* error) {
    std::string why;
    auto refuse = [&](const std::string& text) {
        engine::logError("save slot " + std::to_string(slotNo) + " not loaded: " + text);
        return fail(error, text);
    };
    const std::optional<JsonValue> current = readable(stored, &why);
    if (!current) return refuse(why);
    const JsonValue& slot = *current;
    const std::vector<int> ids = *intList(slot[SVINDEX_P]);
    const int n = static_cast<int>(ids.size());
    // All seat records are checked before any is loaded, and before the board is replaced, so one
    // bad seat leaves the earlier seats and the board alone.
    for (int i = 0; i < n; ++i)
        if (!seats.checkSeat(ids[static_cast<std::size_t>(i)],
                             slot[static_cast<std::size_t>(kHeaderItems + i)]))
            return refuse("seat record " + std::to_string(i) + " refused");
    // The board refuses a damaged record without changing anything, so it goes before the
    // first change: a refused slot leaves the running game as it was.
    const int level = *intItem(slot[SVINDEX_MAPID]);
    if (!board.loadBoard(level, slot[static_cast<std::size_t>(kHeaderItems + n)]))
        return refuse("board record refused");

    // The cursor moves on with each read, so the reads must follow the order in build. Even unused
    // items have to be read, or all later fields would take the wrong values.
    JsonPrefs::Cursor c(slot);
    JsonPrefs::NextString(c);  // the version
    JsonPrefs::NextString(c);  // the current day: recomputed from the turns
    gd.initGameDate(JsonPrefs::NextString(c));
    gd.playTurnIds.clear();
    gd.aiCharId.clear();
    // build stores neither of these two as an item of its own, so they are set to fixed values and
    // do not carry over from the previous game.
    gd.govChargeFeeRate = 0;
    gd.govPriceIndex = 1;
    gd.contiGameId = slotNo;
    gd.openMapWay = JsonPrefs::NextInt(c);
    // The three lists are dereferenced without a test because check has proved them to be lists of
    // whole numbers.
    gd.playSuits = *JsonPrefs::NextIntArray(c);
    gd.playTurnIds = *JsonPrefs::NextIntArray(c);
    gd.aiCharId = *JsonPrefs::NextIntArray(c);
    gd.gmode = JsonPrefs::NextInt(c);
    gd.level = static_cast<LEVEL_ID>(JsonPrefs::NextInt(c));
    gd.round = JsonPrefs::NextInt(c);
    gd.bankCaculateRound = JsonPrefs::NextInt(c);
    gd.govChargeFeeRound = JsonPrefs::NextInt(c);
    gd.whosTurn = JsonPrefs::NextInt(c);
    gd.winCondition = JsonPrefs::NextInt(c);
    gd.defaultMoney = JsonPrefs::NextInt(c);
    gd.gameTime = JsonPrefs::NextInt(c);
    gd.walkType = JsonPrefs::NextInt(c);
    // Taken from the length of the seat list, as the slot has no separate item for it.
    gd.totalPlayers = n;
    Game::washCardBuffer();
    // The map's names and land prices: an app started afresh has none loaded, and without
    // them every land of the restored game would cost, charge and be worth nothing.
    MAPS_INFO::loadAllFromMapID(MAPS_INFO::mapWord(static_cast<int>(gd.level)));
    StockSystem::loadSystem(slotNo);
    // The cursor stands on the first seat record here; exactly n reads leave it on the board
    // record.
    for (int i = 0; i < n; ++i)
        seats.loadSeat(i, ids[static_cast<std::size_t>(i)], *JsonPrefs::NextArray(c));
    // Turns are counted per seat, rounds per full circle: with four seats, turn 8 gives 7 / 4 + 1
    // = 2 and turn 9 gives 8 / 4 + 1 = 3.
    gd.roundCount = (gd.round - 1) / n + 1;
    JsonPrefs::NextArray(c);                         // the board, restored above
    gd.loadCompleteLevel(JsonPrefs::NextString(c));  // reads the sealed record instead
    gd.lottery = JsonPrefs::NextInt(c);
    gd.lotteryRound = JsonPrefs::NextInt(c);
    gd.uniqueGameId = JsonPrefs::NextInt(c);

    engine::SealedStore* sealed = GameStores::sealed();
    // Puts the restored costumes into the table kept per character. The slot lists costumes by
    // seat, so ids translates: a seat with character 12 and costume 3 sets wearSuit[12] and the
    // key "wearSuit12" to 3. Without a sealed store only the table in memory changes.
    GameStores::transaction([&] {
        for (int i = 0; i < n; ++i) {
            const int id = ids[static_cast<std::size_t>(i)];
            GameData::wearSuit[static_cast<std::size_t>(id)] =
                gd.playSuits[static_cast<std::size_t>(i)];
            if (sealed != nullptr)
                sealed->setInt("wearSuit" + std::to_string(id),
                               gd.playSuits[static_cast<std::size_t>(i)]);
        }
    });
    return true;
}

}  // namespace game
