#pragma once
// Activity: the server lists shown around the menus. So far the notice list, which the
// online component's notice fetch fills, and the stamp of that fetch.

#include <string>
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
    static bool newgift;                           // a gift waits for the player
    static std::vector<std::string> activityList;  // entries as JSON text
    static std::vector<std::string> giftList;      // entries as JSON text
    static int unreadMails;
    static int unclaimedGifts;
    // The end of a login: the new-gift mark and both lists cleared, the counts recounted.
    static void clearLoginLists();

    // ---- The daily check-in (Activity_daily.cpp) -----------------------------------------
    // The gift board's awards ("day0".."dayN" -> gift text) and today's slot, from the
    // check-in reply; null and 0 before.
    static nlohmann::json dailyActivity;
    static int daily_day;
    // Deletes the read mark ("readAID" + id) of every daily ("ticket") activity.
    static void clearReadDaily();
};

}  // namespace game
