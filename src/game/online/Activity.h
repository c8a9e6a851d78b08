#pragma once
// Activity: the server lists shown around the menus, as static fields. The notice list (the
// online component's notice fetch fills it), the mail box's activities and lotteries, the
// gift box's gifts, the collection and god events, the daily check-in's awards, the counts
// the main menu shows as badges, and the stamps of every list's last fetch (milliseconds
// since 1970 as decimal text, "0" before the first).
//
// Everything here comes from the game server and is outside input: the decoders below check
// it whole before a list is replaced.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct Notice {
    std::string Site;  // the notice page's address (https, under the notice base)
    std::string Name;  // its title
};

class Activity {
public:
    Activity() = delete;

    static std::vector<Notice> noticeList;    // empty: no notice
    static std::string lastTimeUpdateNotice;  // stamp of the last fetch ("0" before)
    // Stamps the fetch with the time now and keeps it (sealed "lastTimeUpdateNotice").
    static void doUpdateNoticeList();
    static std::string loadLastTimeUpdateNotice();  // the kept stamp, "0" when none

    // The lists of the login (the activity and gift lists fill them).
    static bool newgift;  // a gift waits for the player
    // The end of a login: the new-gift mark and both lists cleared, the counts recounted.
    static void clearLoginLists();

    // ---- The mail box, the gift box, the events --------------------------------------------
    // One event of the event table: its key "EVENT-" + id and the event object, whose map
    // sets sit under "MAP-" + map id and whose awards under "GIFT-" + award id.
    using EventTable = std::vector<std::pair<std::string, nlohmann::json>>;

    // Activities ({"ActivityID", "Type", "Name", "Site", ...}), lotteries ({"LotteryID",
    // "Name", "Site"}) and gifts ({"giftID", "RecID", "Name", "Msg", "Get"}), in the reply's
    // order; nothing before the first download. "Site" is "" for an entry whose page may not
    // be opened.
    static std::optional<std::vector<nlohmann::json>> activityList;
    static std::optional<std::vector<nlohmann::json>> lotteryActivityList;
    static std::optional<std::vector<nlohmann::json>> giftList;
    static std::optional<EventTable> gameActivityList;  // in the reply's order
    static nlohmann::json dailyActivity;                // the check-in's awards; null: none
    static int daily_day;                               // the day reached on the board
    static bool actDownloaded;
    static bool giftDownloaded;
    static int mails;            // unread mails
    static int gifts;            // unclaimed gifts
    static int collected;        // items collected in the running collection event
    static bool showCollection;  // a collection event runs: the menu and board show its badge
    static std::string lastTimeUpdateEvent;
    static std::string lastTimeUpdateAct;
    static std::string lastTimeUpdateGift;

    // Read marks: the sealed key "readAID" + id holds 1 once the activity was opened.
    static bool isRead(std::string_view aid);
    static void doRead(std::string_view aid);  // marks it and recounts the mails
    static void clearReadDaily();              // every "ticket" activity unread again
    static void updateUnReadMails();           // notices + lotteries + activities not read
    static void updateUnGetGifts();            // gifts whose "Get" is "NO"
    static void doUpdateEvent();
    static void doUpdateActivityList();
    static void doUpdateGiftList();
    // A stamp plus the freshness window (3 minutes; 5 s in a development run) is earlier
    // than now; "0" and any text that is not a stamp are always stale.
    static bool isStale(std::string_view stamp);

    // The event table.
    // The id of the first event (in the reply's order) whose "EventType" reads 1; nothing
    // when there is none or no table.
    static std::optional<std::string> collect_event_id();
    // collect_event_id names an event and today (the device's date, yyyymmdd) lies within
    // its "StartTime" and "EndTime", both included.
    static bool collect_event_time_valid();
    // The first event of "EventType" 2 whose dates include today.
    static std::optional<std::string> stick_event_id();
    // The event of that id, or null.
    static nlohmann::json* findEvent(std::string_view id);
    // The running collection event's map set for a map, or null.
    static const nlohmann::json* collectionMapSet(int mapId);

    // The event table of an "EventList" member, checked whole: an array of at most
    // kMaxEvents event objects, each with an "EventID" (text or whole number, printable, at
    // most 32 characters), an "EventType", dates of the form "YYYY-MM-DD", an "ItemCount"
    // of 0..kMaxCount; "MapSets" of known maps with "GenerateDay" days 1..31 and "Gods"
    // figure numbers 810..820; "AwardList" with award ids like event ids and "ItemNum"
    // 0..kMaxCount. An event id listed twice keeps its first entry. Nothing for anything
    // else (the reason in `why`).
    static constexpr std::size_t kMaxEvents = 32;
    static constexpr std::size_t kMaxSets = 64;
    static constexpr long long kMaxCount = 1'000'000;
    static std::optional<EventTable> decodeEventList(const nlohmann::json& list,
                                                     std::string* why = nullptr);
    // A short account of the table for the log: event keys, types and counts.
    static std::string describeEvents(const EventTable& table);

    // A whole number from a reply member that is a whole JSON number or a text of decimal
    // digits, within lo..hi; nothing for anything else.
    static std::optional<long long> wholeIn(const nlohmann::json& v, long long lo, long long hi);
    // A date "YYYY-MM-DD" as the number yyyymmdd; nothing for any other text.
    static std::optional<int> dateNumber(const nlohmann::json& v);
};

}  // namespace game
